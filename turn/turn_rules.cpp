// Calendar, victory test, surrenders.
#include "turn/turn_rules.h"

#include <chrono>

#include "media/sjis.h"
#include "script/script_vars.h"
#include "world/operations.h"
#include "world/tables.h"

TDate TurnDate(int32_t turn) {
    using namespace std::chrono;
    const sys_days start = year{1940} / September / 22;
    // The product is taken in 64 bits so that a large turn number cannot overflow it. Turn 0 gives
    // 22 September 1940, and turn 2 adds 14 days and gives 6 October 1940.
    const year_month_day date{start + days{int64_t{7} * turn}};
    return {static_cast<int32_t>(int{date.year()}), static_cast<int32_t>(unsigned{date.month()}),
            static_cast<int32_t>(unsigned{date.day()})};
}

int32_t CountCampsInPlay() {
    int32_t count = 0;
    for (int c = 0; c < CampCount - 2; ++c) {
        if (CampTable[c].CampStatus != 6) ++count;
    }
    return count;
}

void CopyAllianceSnapshots(const TWorld& world) {
    for (int c = 3; c < CampCount; ++c) {
        ScriptVars[kVarAllianceSnapshot + c] = CampTable[c].AllianceMask;
    }
    for (int a = 0; a < AreaCount; ++a) {
        const TArea* area = world.AreaAt(a);
        const TCamp* owner = area != nullptr ? area->Owner : nullptr;
        // An area without an owner writes 0, so the mask of an earlier owner does not linger in
        // the variable.
        ScriptVars[kVarOwnerAlliance + a] =
            owner != nullptr && owner->Rec != nullptr ? owner->Rec->AllianceMask : 0;
    }
}

void RunVictoryTest(const TWorld& world, const TCamp* player, bool autoPlay, int areasInPlay) {
    // None of the tests here clears the code, so a value set earlier stays when no test applies.
    if (ScriptVars[kVarTurn] == kLastTurn) ScriptVars[kVarGameOverCode] = kGameTurnOver;
    // The loop below only increments these counters, so without the reset each call would add to
    // the previous totals.
    for (int c = 0; c < kMaxCamps; ++c) ScriptVars[kVarCampAreaCount + c] = 0;
    int outside = 0, allied = 0, own = 0;
    for (int a = 0; a < AreaCount; ++a) {
        const TArea* area = world.AreaAt(a);
        if (area == nullptr || area->Owner == nullptr) continue;
        const TCamp& owner = *area->Owner;
        if (owner.Index >= 0 && owner.Index < kMaxCamps)
            ++ScriptVars[kVarCampAreaCount + owner.Index];
        if (owner.Rec != nullptr && (owner.Rec->PeaceMask & 8) != 0) ++outside;
        if (player != nullptr && IsAllied(CampRelation(owner, *player))) ++allied;
        // Compares addresses, not indexes. With a null player this never counts, so own stays 0
        // and the test below applies unless autoPlay is set.
        if (&owner == player) ++own;
    }
    if (!autoPlay && own == 0) ScriptVars[kVarGameOverCode] = kGameAllAreasLost;
    // With 113 areas in play and 13 outside the war, 100 allied areas are needed. An area without
    // an owner adds to neither count.
    if (areasInPlay - outside == allied) ScriptVars[kVarGameOverCode] = kGameRegionConquered;
}

void RunSurrenderCheck(TWorld& world, std::vector<std::string>& messages) {
    for (int c = 3; c < CampCount; ++c) {
        TCampRec& camp = CampTable[c];
        // The name "-1" marks a camp without a capital, which therefore cannot surrender here.
        if (camp.CapitalName.View() == "-1") continue;
        // A capital that names no area counts as none.
        TArea* capital = world.FindAreaObj(camp.CapitalName.View());
        if (capital == nullptr || capital->Owner == nullptr || capital->Owner->Index == c) continue;
        // The flag stays set, so a camp that regains its capital and loses it again does not
        // surrender twice.
        if (ScriptVars[kVarSurrendered + c] != 0) continue;
        messages.push_back(camp.Name.Str() + SJ("は降伏しました。"));
        ScriptVars[kVarSurrendered + c] = 1;
        ScriptVars[kVarSurrenderTurn + c] = ScriptVars[kVarTurn];
        // With its flags and capacity at 0 the installation adds nothing to the port or airfield
        // capacity at the next RecountArea.
        if (TInst* seat = capital->Slots[0]) {
            seat->Rec.Capacity = 0;
            seat->Rec.InstClass = 0;
            seat->Rec.InstFlags = 0;
        }
    }
}

std::string GameOverMessage(int32_t code) {
    switch (code) {
        case kGameRegionConquered:
            return SJ("全域を勢力下に収めました。");
        case kGameTurnOver:
            return SJ("ターンオーバーです。");
        case kGameAllAreasLost:
            return SJ("全てのエリアを失いました。");
        case kGameCleared:
            return SJ("ゲームクリアです。");
        default:
            return {};
    }
}
