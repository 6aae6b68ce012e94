/*
 * Runs the battles of one phase as a chain of steps. BuildConflictList gathers the units under
 * orders that meet others and sorts them; the front unit then leads one battle after another until
 * the list is empty. Step runs the case named by step_, which sets the following step and either
 * posts it or hands control to a host callback for events, messages, unit choice or fighting. The
 * steps share info_: OpenConflict fills the attackers, Decide the defenders, and later steps the
 * target and the places. Pending marks units whose battle is still to come, and AfterBattle moves
 * in those that have lost the mark. Limits on battles and on steps per battle end a chain that
 * would not stop by itself.
 */
#include "combat/battle_sequence.h"

#include <algorithm>
#include <set>
#include <utility>

#include "combat/area_links.h"
#include "combat/arrival.h"
#include "combat/battle_formation.h"
#include "combat/target_slot.h"
#include "media/log.h"
#include "media/random.h"
#include "media/sjis.h"
#include "script/script_vars.h"
#include "world/operations.h"
#include "world/tables.h"
#include "world/vocabulary.h"

namespace {

// The battle's values for the event scripts (entries of kVarBattleState).
constexpr int kEntryEventPoint = 52;
constexpr int kEntryArea = 62;
constexpr int kEntryAttacker = 65;
constexpr int kEntryDefender = 66;
constexpr int kEntryAttackKind = 69;
constexpr int kBattleMusic = 3;

// Returns a reference, so assigning to the result writes the script variable itself.
int32_t& GameState(int entry) {
    return ScriptVars[static_cast<size_t>(kVarBattleState + entry)];
}

bool InfantryOnCarrier(const TButai& unit) {
    return UnitKind(unit) == kKindInfantry && unit.State == kStateLoaded;
}

std::string NameOf(const TCamp* camp) {
    return camp != nullptr && camp->Rec != nullptr ? camp->Rec->Name.Str() : std::string();
}

std::string ArmsNameOf(const TButai& unit) {
    return unit.Arms != nullptr ? unit.Arms->Name.Str() : std::string();
}

// Compares addresses, so it holds only when Arms points at the table's own transport record.
bool IsTransportForm(const TButai& unit) {
    return unit.Arms != nullptr && unit.Arms == ArmsRecAt(TransportArmsIndex);
}

// Land 3, sea 2, air 1, missile 0, boat 1.
int CategoryOrder(int category) {
    switch (category) {
        case kCategoryLand:
            return 3;
        case kCategorySea:
            return 2;
        case kCategoryMissile:
            return 0;
        default:
            return 1;
    }
}

// The route step farthest from the unit's area by land distance (-1 for an empty
// route); the first of equal distances.
int FarthestRouteStep(const TButai& unit) {
    if (unit.Area == nullptr) return -1;
    int farthest = -1, best = -1;
    for (int k = 0; k < kRouteLength && unit.Route[k] != -1; ++k) {
        const int area = unit.Route[k];
        if (area < 0 || area >= kMaxAreas) break;
        // The cast reads a negative entry as a large distance, -1 as 65535, so such a step would
        // count as the farthest.
        const int d = static_cast<uint16_t>(LandDistance[unit.Area->Index][area]);
        // Because best starts at -1, a step at distance 0 is still taken; the strict comparison
        // keeps the first of equal steps.
        if (d > best) {
            best = d;
            farthest = area;
        }
    }
    return farthest;
}

// Counts the steps before the first -1, at most kRouteLength for a route without an end mark.
int CountRoute(const TButai& unit) {
    int n = 0;
    while (n < kRouteLength && unit.Route[n] != -1) ++n;
    return n;
}

// An area without an owner gives false, so it is never marked as a place where units meet others.
bool NotAlliedOwner(const TArea* area, const TButai& unit) {
    return area != nullptr && area->Owner != nullptr && unit.Camp != nullptr &&
           !IsAllied(CampRelation(*unit.Camp, *area->Owner));
}

void Remove(TButaiList& list, const TButai* unit) {
    std::erase(list, unit);
}

// The null test comes first so that a missing camp is not taken for the player while PlayerCamp is
// null as well.
bool IsPlayer(const TCamp* camp) {
    return camp != nullptr && camp == PlayerCamp;
}

}  // namespace

TBattleSequence::TBattleSequence(TWorld& world, TCombatInfo& info, int32_t& step, TBattleHost host)
    : world_(world), info_(info), step_(step), host_(std::move(host)) {}

// Asks the host for the next step. Without a PostStep callback nothing runs until Step is called
// again, and step_ keeps the place.
void TBattleSequence::Post() {
    if (host_.PostStep) host_.PostStep();
}

// --- the conflict list ------------------------------------------------------

void TBattleSequence::BuildConflictList() {
    ConflictList.clear();
    battles_ = 0;
    steps_in_battle_ = 0;
    // Drawn once for the whole list, so units with the same destination area and slot get the same
    // random part of the key and sort close together.
    const int32_t r = Random(256);
    for (TButai* unit : world_.AllButai) {
        if (unit->DestArea == -1 || unit->Area == nullptr || unit->Camp == nullptr ||
            unit->Arms == nullptr)
            continue;
        unit->RouteFarthest = FarthestRouteStep(*unit);
        TArea* dest = world_.AreaAt(unit->DestArea);
        if (dest == nullptr) continue;
        // The conversion comes before the key is worked out, so the key uses the category the unit
        // has afterwards.
        if (UnitCategory(*unit) == kCategoryLand &&
            (IsSeaArea(*dest) || (IsIslandArea(*dest) && dest != unit->Area)))
            ConvertToTroopTransport(*unit);
        // Computed in 64 bits so the product cannot overflow before the remainder is taken. Area
        // 12, slot 3 and r = 100 give 3600, and 3600 % 256 = 16; a land unit adds 3 * 65536, so
        // its key is 196624.
        const int64_t product = int64_t{unit->DestArea} * unit->DestSlot * r;
        int32_t key =
            static_cast<int32_t>(product % 256) + CategoryOrder(UnitCategory(*unit)) * 65536;
        const TArea* farthest = world_.AreaAt(unit->RouteFarthest);
        if (farthest != nullptr && farthest->Owner != nullptr &&
            CampRelation(*unit->Camp, *farthest->Owner) != 0)
            key += 1000;
        unit->ConflictKey = key;
        unit->CheckMark = 1;
        unit->Pending = 1;
        // A carrier's cargo gets the mark along with the carrier, but is listed only if it has a
        // destination of its own.
        if (UnitKind(*unit) == kKindAircraftCarrier) {
            for (TButai* cargo : unit->Carried) {
                if (cargo != nullptr) cargo->Pending = 1;
            }
        }
        ConflictList.push_back(unit);
        std::string line = NameOf(unit->Camp) + " " +
                           (unit->Arms != nullptr ? unit->Arms->ShortName.Str() : std::string()) +
                           SJ(" 遠") + std::to_string(unit->RouteFarthest) + " ";
        // DestSlot may lie outside the slots, so it is clamped before it serves as an index. From
        // here to the end of the loop only the log line is built.
        const int slot = std::clamp(unit->DestSlot, 0, kSlotCount - 1);
        const TInst* target = dest->Slots[slot];
        if (dest->Owner != nullptr && IsHostile(CampRelation(*unit->Camp, *dest->Owner)) &&
            target != nullptr && (target->Rec.HP != 0 || slot != 0))
            line += SJ("@敵地 ");
        if (HasHostile(*dest, *unit->Camp)) line += SJ("@敵性部隊 ");
        if (dest->Owner != nullptr && dest->Owner->Index < 3 && !IsSeaArea(*dest))
            line += SJ("@無所属 ");
        if (dest == unit->Area && UnitCategory(*unit) == kCategoryAir)
            line += CountRoute(*unit) <= 1 ? SJ("@自陣哨戒 ") : SJ("@爆撃 ");
        line += unit->Area->Rec->Name.Str() + "->" + dest->Rec->Name.Str() + " " +
                (target != nullptr ? target->Rec.InstName.Str() : std::string());
        DebugLog(line);
    }
    // Areas where a listed unit meets others: its destination and route areas whose
    // owner is not allied with it. The marks serve every unit, whatever its camp.
    std::vector<uint8_t> marked(kMaxAreas, 0);
    for (TButai* unit : ConflictList) {
        if (NotAlliedOwner(world_.AreaAt(unit->DestArea), *unit)) marked[unit->DestArea] = 1;
        for (int k = 0; k < kRouteLength && unit->Route[k] != -1; ++k) {
            TArea* area = world_.AreaAt(unit->Route[k]);
            if (area == nullptr) break;
            if (NotAlliedOwner(area, *unit)) {
                marked[area->Index] = 1;
                // Only areas on the player's route become visible here; a destination that is not
                // on the route is marked without being shown.
                if (IsPlayer(unit->Camp)) area->Rec->Visible = 1;
            }
        }
    }
    auto meets_others = [&](const TButai& unit) {
        // The range test guards the index into `marked`, which has kMaxAreas entries.
        if (unit.DestArea >= 0 && unit.DestArea < kMaxAreas && marked[unit.DestArea]) return true;
        for (int k = 0; k < kRouteLength && unit.Route[k] != -1; ++k) {
            const int area = unit.Route[k];
            if (area >= 0 && area < kMaxAreas && marked[area]) return true;
        }
        return false;
    };
    // Walks a copy, because Remove changes ConflictList during the loop. A removed unit loses its
    // list entry but keeps its orders.
    for (TButai* unit : TButaiList(ConflictList)) {
        if (meets_others(*unit)) continue;
        DebugLog((unit->Arms != nullptr ? unit->Arms->ShortName.Str() : std::string()) + "@" +
                 unit->Area->Rec->Name.Str() + SJ(" 抗争なし"));
        Remove(ConflictList, unit);
    }
    // Set before the list is tested, so the step is the same whether the phase ends here or the
    // first battle opens.
    step_ = kStepOpen;
    if (ConflictList.empty()) {
        Finish();
        return;
    }
    // Equal keys keep the order of the unit list.
    std::stable_sort(
        ConflictList.begin(), ConflictList.end(),
        [](const TButai* a, const TButai* b) { return a->ConflictKey < b->ConflictKey; });
    if (host_.PlayMusic) host_.PlayMusic(kBattleMusic);
    // The first step runs directly instead of being posted, so the first battle opens within this
    // call.
    Step();
}

// --- the steps --------------------------------------------------------------

void TBattleSequence::Step() {
    // Counts each step before it runs. OpenConflict resets the count, so the limit applies to one
    // battle and not to the phase.
    if (++steps_in_battle_ > kMaxStepsPerBattle) {
        Watchdog("a battle took more than " + std::to_string(kMaxStepsPerBattle) + " steps");
        return;
    }
    switch (step_) {
        case kStepOpen:
            OpenConflict();
            break;
        case kStepDecide:
            Decide();
            break;
        case kStepConfirmed:
            AfterConfirmation();
            break;
        case kStepShownBattle:
            ShownBattle();
            break;
        case kStepAutoBattle:
            AutoBattle();
            break;
        case kStepNoBattle:
            NoBattle();
            break;
        case kStepAfterBattle:
            AfterBattle();
            break;
        case kStepConfirm:
            ShowConfirmation();
            break;
        case kStepAfterEvent:
            AfterEvent();
            break;
        default:
            LogError("combat step " + std::to_string(step_) + " has no case; the battles end");
            Finish();
            break;
    }
}

void TBattleSequence::OpenConflict() {
    // Starts at 1, not 0, because the step that called this method belongs to the new battle.
    steps_in_battle_ = 1;
    // Units that left the map or lost their camp cannot lead a battle.
    while (!ConflictList.empty() &&
           (ConflictList.front()->Area == nullptr || ConflictList.front()->Camp == nullptr ||
            ConflictList.front()->Arms == nullptr)) {
        ClearOrders(*ConflictList.front());
        ConflictList.erase(ConflictList.begin());
    }
    if (ConflictList.empty()) {
        Finish();
        return;
    }
    // This count runs through the whole phase and is reset only by BuildConflictList.
    if (++battles_ > kMaxBattles) {
        Watchdog("more than " + std::to_string(kMaxBattles) + " battles in one phase");
        return;
    }
    TButai& lead = *ConflictList.front();
    // The battle takes place in the first area of the lead's route, or in its own area when the
    // route is empty, even if its destination lies farther on.
    int e = lead.Route[0] != -1 ? lead.Route[0] : lead.Area->Index;
    TArea* area = world_.AreaAt(e);
    if (area == nullptr || area->Slots[0] == nullptr) {
        LogError("battle area " + std::to_string(e) + " of " + lead.Name.Str() + " is no area");
        // The lead has to leave the list before the step is posted again; otherwise the same unit
        // would come up with the same bad area.
        ClearOrders(lead);
        lead.Pending = 0;
        Remove(ConflictList, &lead);
        step_ = kStepOpen;
        Post();
        return;
    }
    info_.NotPlayerAttack = IsPlayer(lead.Camp) ? 0 : 1;
    info_.AtkCamp = lead.Camp;
    info_.DefCamp = nullptr;
    info_.AtkDomain = CombatGroup(UnitCategory(lead));
    info_.DefDomain = kDomainLand;
    info_.Initiative = kInitiativeNone;
    // Units placed for the previous battle must not carry over into this one.
    info_.ClearPlaces();
    const int slot = std::clamp(lead.DestSlot, 0, kSlotCount - 1);
    // Slot 0 was tested above, so TargetInst is set from here on and the code below can read it.
    info_.TargetInst = area->Slots[slot] != nullptr ? area->Slots[slot] : area->Slots[0];
    info_.Area = info_.TargetInst->Area != nullptr ? info_.TargetInst->Area : area;
    info_.Attackers = {&lead};
    info_.Defenders.clear();
    // Airborne and other units do not attack together: a companion must match the lead in this as
    // well as in camp, domain and area.
    const bool lead_on_target = lead.State == kStateAirborne;
    for (TButai* unit : ConflictList) {
        if (unit == &lead || unit->Camp != lead.Camp || unit->Arms == nullptr) continue;
        if (CombatGroup(UnitCategory(*unit)) != info_.AtkDomain || InfantryOnCarrier(*unit))
            continue;
        if (unit->Route[0] != e || (unit->State == kStateAirborne) != lead_on_target) continue;
        info_.Attackers.push_back(unit);
    }
    SetEventValues();
    DebugLog("childMode:1 " + ArmsNameOf(lead) + SJ("の戦闘(") + std::to_string(lead.Id));
    DebugLog(lead.Area->Rec->Name.Str() + SJ("の") + NameOf(lead.Camp) + SJ("が") +
             info_.Area->Rec->Name.Str() + SJ("に進攻してきました"));
    if (host_.ShowPlanningArea) host_.ShowPlanningArea(*info_.Area);
    Messages.clear();
    // The following step is set before the events run, so the sequence continues correctly
    // whenever the host calls Step again.
    step_ = kStepDecide;
    GameState(kEntryEventPoint) = kEventBeforeBattle;
    if (host_.RunBattleEvents) {
        host_.RunBattleEvents(kEventBeforeBattle);
    } else {
        Post();
    }
}

void TBattleSequence::SetEventValues() {
    GameState(kEntryArea) = info_.Area->Index;
    GameState(kEntryAttacker) = info_.AtkCamp->Index;
    // The defender value is the owner of the target's area, because DefCamp is still null at this
    // point; -1 stands for no owner.
    const TArea* target_area = info_.TargetInst->Area;
    GameState(kEntryDefender) =
        target_area != nullptr && target_area->Owner != nullptr ? target_area->Owner->Index : -1;
    // Indexed by domain. Transport form adds 16 once, however many attackers have it: a sea attack
    // with two such units gives 2 + 16 = 18.
    static constexpr int kKindBits[] = {1, 2, 4, 4};
    int32_t bits = info_.AtkDomain >= 0 && info_.AtkDomain < 4 ? kKindBits[info_.AtkDomain] : 0;
    for (const TButai* unit : info_.Attackers) {
        if (IsTransportForm(*unit)) {
            bits += 16;
            break;
        }
    }
    GameState(kEntryAttackKind) = bits;
}

// An attacker without its CheckMark is no longer offered as a candidate by TBattleLine.
void TBattleSequence::UncheckAttackers() {
    for (TButai* unit : info_.Attackers) unit->CheckMark = 0;
}

// Overwrites step_ with the confirmation step. A caller that wants another step, such as
// PlayerAttacks without a worthwhile target, has to set it after this call.
void TBattleSequence::ShowMessages(int32_t code) {
    MessageCode = code;
    step_ = kStepConfirm;
}

void TBattleSequence::CallOff(bool playerMessages, const std::string& reason) {
    DebugLog(reason);
    // With messages the confirmation step replaces this one, and ShowConfirmation leads back to it
    // through kConfirmCalledOff; without them the sequence goes there directly.
    step_ = kStepNoBattle;
    if (playerMessages) {
        Messages = {info_.Area->Rec->Name.Str() + SJ("には中立条約国がいます"),
                    SJ("作戦を中止します")};
        ShowMessages(kConfirmCalledOff);
    }
}

// The scenes before and after a battle may remove units (DELBUTAI): the lists and
// places forget them.
void TBattleSequence::ForgetRemovedUnits() {
    // Removed units are recognised by address alone. Their pointers are looked up in the set and
    // not followed, since the object may no longer exist.
    const std::set<const TButai*> alive(world_.AllButai.begin(), world_.AllButai.end());
    const auto gone = [&](const TButai* unit) { return alive.count(unit) == 0; };
    std::erase_if(ConflictList, gone);
    std::erase_if(info_.Attackers, gone);
    std::erase_if(info_.Defenders, gone);
    for (int side : {kSideAttacker, kSideDefender}) {
        for (int place = 0; place < kPlacesPerSide; ++place) {
            // A reference to the place, so setting it to null empties the place in info_ itself.
            TButai*& unit = info_.PlaceOf(side, place);
            if (unit != nullptr && gone(unit)) unit = nullptr;
        }
    }
}

void TBattleSequence::Decide() {
    DebugLog("childMode:4");
    // Must come first: the events before the battle may have removed attackers that the tests
    // below would read.
    ForgetRemovedUnits();
    if (info_.Attackers.empty()) {
        step_ = kStepNoBattle;
        Post();
        return;
    }
    // FindDefenders only ever raises this flag, so it is reset for each battle.
    neutral_present_ = false;
    const auto alive = [](const TButai* u) { return u->Strength > 0; };
    const auto pending = [](const TButai* u) { return u->Pending != 0; };
    if (std::none_of(info_.Attackers.begin(), info_.Attackers.end(), alive)) {
        step_ = kStepNoBattle;
        DebugLog(SJ("4:遭遇戦闘で全滅"));
        UncheckAttackers();
    } else if (std::none_of(info_.Attackers.begin(), info_.Attackers.end(), pending)) {
        step_ = kStepNoBattle;
    } else if (IsClosedTo(*info_.Area, *info_.AtkCamp)) {
        // The attackers lose their orders in an area closed to their camp. A player is told of it,
        // while a computer's attack ends with a log line.
        for (TButai* unit : info_.Attackers) {
            ClearOrders(*unit);
            unit->CheckMark = 0;
        }
        CallOff(IsPlayer(info_.AtkCamp), SJ("4:不戦国部隊がいる-1"));
    } else {
        // Missiles look for no defending units. DefCamp then stays null, and DecideWithEnemy can
        // only take the area's owner as the opponent.
        if (info_.AtkDomain != kDomainMissile) FindDefenders();
        DecideWithEnemy();
    }
    Post();
}

void TBattleSequence::FindDefenders() {
    const TCamp& attacker = *info_.AtkCamp;
    // First search: listed units bound for this area that are neither allied with nor neutral to
    // the attacker. If it finds one, the units standing in the area are not searched.
    for (TButai* unit : ConflictList) {
        if (unit->DestArea != info_.Area->Index || unit->Camp == nullptr) continue;
        const int r = CampRelation(*unit->Camp, attacker);
        if (IsAllied(r) || IsNeutral(r) || unit->Strength <= 0 || InfantryOnCarrier(*unit))
            continue;
        DebugLog(SJ("敵性部隊1：") + unit->Name.Str());
        info_.Defenders.push_back(unit);
    }
    if (!info_.Defenders.empty()) {
        // The first unit found decides the defending camp. Units not allied with that camp are
        // dropped, so rivals of one another do not fight side by side.
        info_.DefCamp = info_.Defenders.front()->Camp;
        std::erase_if(info_.Defenders, [&](const TButai* u) {
            return !IsAllied(CampRelation(*u->Camp, *info_.DefCamp));
        });
        return;
    }
    for (TButai* unit : info_.Area->Slots[0]->Units) {
        if (unit->Camp == nullptr || unit->State != kStateStandby || unit->Strength <= 0) continue;
        if (InfantryOnCarrier(*unit)) continue;
        const int r = CampRelation(*unit->Camp, attacker);
        if (IsAllied(r)) continue;
        DebugLog(SJ("敵性部隊2：") + unit->Name.Str());
        // A neutral unit still joins the list, but the flag makes DecideWithEnemy stop the attack
        // before any formation is built.
        if (IsNeutral(r)) neutral_present_ = true;
        info_.Defenders.push_back(unit);
    }
    if (!info_.Defenders.empty()) info_.DefCamp = info_.Defenders.front()->Camp;
}

void TBattleSequence::DecideWithEnemy() {
    TArea& area = *info_.Area;
    const TCamp& attacker = *info_.AtkCamp;
    // No unit defends. The owner of a land area can still be the opponent, provided its relation
    // to the attacker permits it and something in the area is standing.
    if (info_.DefCamp == nullptr) {
        const int r = area.Owner != nullptr ? CampRelation(*area.Owner, attacker) : 1;
        if (!IsSeaArea(area) && area.Owner != nullptr &&
            (r == 0 || (r & kRelationMajorInvolved) != 0) && AreaIntegrity(area) > 0) {
            info_.DefCamp = area.Owner;
        } else {
            step_ = kStepNoBattle;
            // The first camp to enter uncontested keeps the claim, since a Claimant other than -1
            // is not overwritten.
            if (!IsSeaArea(area) && area.Claimant == -1) area.Claimant = attacker.Index;
            DebugLog(SJ("敵がいない"));
            UncheckAttackers();
            return;
        }
    }
    if (neutral_present_) {
        if (IsPlayer(info_.AtkCamp)) {
            CallOff(true, SJ("4:不戦国部隊がいる-2"));
        } else {
            DebugLog(SJ("4:不戦国部隊がいる-2"));
            step_ = kStepNoBattle;
        }
        return;
    }
    // A razed area is still fought over while units defend it: otherwise its
    // defenders could never be beaten and the area never change hands.
    if (AreaIntegrity(area) <= 0 && info_.Defenders.empty()) {
        step_ = kStepNoBattle;
        DebugLog(SJ("敵がいない、攻撃側の施設攻撃力=0"));
        UncheckAttackers();
        return;
    }
    DebugLog(SJ("攻：") + NameOf(info_.AtkCamp) + SJ("vs 防：") + NameOf(info_.DefCamp));
    TButaiList& slot0 = area.Slots[0]->Units;
    // When a computer attacks an ally of the player and the player has a living standby unit
    // there, the player takes over as the defending camp.
    if (!IsPlayer(info_.AtkCamp) && PlayerCamp != nullptr && info_.DefCamp != PlayerCamp &&
        IsAllied(CampRelation(*info_.DefCamp, *PlayerCamp))) {
        for (const TButai* unit : slot0) {
            if (unit->Camp == PlayerCamp && unit->State == kStateStandby && unit->Strength > 0) {
                info_.DefCamp = PlayerCamp;
                DebugLog(SJ("同盟軍の防衛支援：防衛者がPLAYERへ"));
                break;
            }
        }
    }
    // The opposite case: the player would defend without a unit of its own while an ally has one
    // in standby. The ally's camp then defends, so the player is not asked to command. With no
    // allied unit either, the player remains the defender.
    if (!IsPlayer(info_.AtkCamp) && IsPlayer(info_.DefCamp)) {
        int k = 0, l = 0;
        TCamp* ally = nullptr;
        for (const TButai* unit : slot0) {
            if (unit->State != kStateStandby || unit->Camp == nullptr) continue;
            if (unit->Camp == PlayerCamp) {
                ++k;
            } else if (IsAllied(CampRelation(*unit->Camp, *info_.DefCamp))) {
                ++l;
                ally = unit->Camp;
            }
        }
        // Adds the player's units found by FindDefenders, including those still on their way. A
        // unit may be counted twice, which does no harm as k is only compared with 0.
        for (const TButai* unit : info_.Defenders) k += unit->Camp == PlayerCamp;
        if (k == 0 && l > 0) {
            info_.DefCamp = ally;
            DebugLog(SJ("同盟軍によるPL防衛：防衛者がCOMへ"));
        }
    }
    if (IsPlayer(info_.AtkCamp)) {
        PlayerAttacks();
    } else if (IsPlayer(info_.DefCamp)) {
        PlayerDefends();
    } else {
        ComputersFight();
    }
}

void TBattleSequence::PlayerAttacks() {
    DebugLog(SJ("プレイヤーが攻撃"));
    const std::string camp = NameOf(info_.AtkCamp), area = info_.Area->Rec->Name.Str();
    if (info_.AtkDomain == kDomainMissile) {
        Messages = {camp + SJ("軍のミサイルが"), area + SJ("に着弾します")};
    } else {
        Messages = {camp + SJ("軍が"), area + SJ("に進攻します")};
    }
    ShowMessages(kConfirmPlayerAttacks);
    if (info_.AtkDomain == kDomainSea && info_.DefDomain == kDomainSea &&
        !SeaTargetFound(*info_.Area)) {
        Messages.push_back(SJ("攻撃目標を発見できませんでした"));
        MessageCode = kConfirmCalledOff;
        return;
    }
    // With neither defenders nor any strength against installations there is nothing to fight. The
    // step set below then replaces the confirmation, so the messages built above are not shown.
    if (!info_.Defenders.empty() || AttackSum(info_.Attackers, kAttackSumInstallation) > 0) return;
    step_ = kStepNoBattle;
    DebugLog(SJ("敵がいない、攻撃側の施設攻撃力=0"));
    UncheckAttackers();
}

void TBattleSequence::PlayerDefends() {
    DebugLog(SJ("プレイヤーが防衛"));
    auto any_group = [&](int group) {
        return std::any_of(info_.Defenders.begin(), info_.Defenders.end(),
                           [&](const TButai* u) { return CombatGroup(UnitCategory(*u)) == group; });
    };
    // Air is preferred to sea and sea to land; a mix of sea and air defenders gives air. Without
    // defenders the domain is land.
    info_.DefDomain = any_group(kDomainAir)   ? kDomainAir
                      : any_group(kDomainSea) ? kDomainSea
                                              : kDomainLand;
    ShowMessages(kConfirmPlayerDefends);
    if (info_.AtkDomain == kDomainSea && info_.DefDomain == kDomainSea &&
        !SeaTargetFound(*info_.Area)) {
        // The new code replaces kConfirmPlayerDefends, so the confirmation leads to no battle, and
        // the method returns before a formation is built.
        Messages = {SJ("攻撃部隊は目標を見失ったようです")};
        MessageCode = kConfirmCalledOff;
        return;
    }
    BuildFormation(info_, info_.Attackers, kSideAttacker);
    // On failure ChooseTarget has already replaced the confirmation step with kStepNoBattle.
    if (!ChooseTarget()) return;
    const std::string camp = NameOf(info_.AtkCamp), area = info_.Area->Rec->Name.Str();
    if (info_.AtkDomain == kDomainMissile) {
        Messages = {camp + SJ("軍のミサイルが"), area + SJ("に着弾します")};
    } else if (info_.Area->Owner == info_.AtkCamp) {
        Messages = {camp + SJ("軍が"), SJ("迎撃してきました")};
    } else {
        Messages = {camp + SJ("軍が"), area + SJ("に進攻してきました")};
    }
}

void TBattleSequence::ComputersFight() {
    DebugLog(SJ("COM同士の戦闘"));
    step_ = kStepAutoBattle;
    if (info_.AtkDomain == kDomainMissile) {
        PlaceMissiles();
    } else {
        BuildFormation(info_, info_.Attackers, kSideAttacker);
        // Comes before ChooseTarget, which reads DefDomain to decide whether the battle is fought
        // over the port.
        ChooseDefenseDomain(info_);
        if (!ChooseTarget()) return;
    }
    // Fights between other camps are announced only in an area the player owns. The confirmation
    // then leads back to kStepAutoBattle through kConfirmOthersFight.
    if (IsPlayer(info_.Area->Owner)) {
        Messages = {NameOf(info_.AtkCamp) + SJ("軍と") + NameOf(info_.DefCamp) + SJ("軍が"),
                    info_.Area->Rec->Name.Str() + SJ("で交戦しています")};
        ShowMessages(kConfirmOthersFight);
    }
}

bool TBattleSequence::ChooseTarget() {
    int slot = ChooseTargetSlot(*info_.AtkCamp, *info_.Area);
    if (!IsSeaArea(*info_.Area) &&
        (info_.AtkDomain == kDomainSea || info_.DefDomain == kDomainSea)) {
        // A battle with ships on either side at a land area goes for the port; without one the
        // slot chosen above stays.
        if (const TInst* port = FindPortInst(*info_.Area)) slot = port->SlotIndex;
    }
    // Nothing left standing to aim at, but units to fight: the battle is theirs, over
    // the ruins of the area's seat.
    if (slot < 0 && !info_.Defenders.empty()) slot = 0;
    // The caller must stop on false: step_ is already set to no battle and TargetInst is
    // unchanged.
    if (slot < 0 || slot >= kSlotCount || info_.Area->Slots[slot] == nullptr) {
        step_ = kStepNoBattle;
        return false;
    }
    info_.TargetInst = info_.Area->Slots[slot];
    return true;
}

void TBattleSequence::PlaceMissiles() {
    info_.TargetInst = info_.Area->Slots[MissileTargetSlot(*info_.Area)];
    if (info_.TargetInst == nullptr) info_.TargetInst = info_.Area->Slots[0];
    // Takes the attackers in list order without a formation. Two missiles fill places 0 and 1 and
    // leave 2 to 5 null; attackers beyond the last place are not placed.
    for (int place = 0; place < kPlacesPerSide; ++place) {
        TButai* unit =
            place < static_cast<int>(info_.Attackers.size()) ? info_.Attackers[place] : nullptr;
        info_.PlaceOf(kSideAttacker, place) = unit;
        if (unit != nullptr) {
            unit->Side = kSideAttacker;
            unit->Place = place;
        }
    }
}

// The computer's rule for the player's side, when no player chooses.
void TBattleSequence::PlaceByComputerRule() {
    // An attacking player needs both formations and a target. For a defending player PlayerDefends
    // has already built the attackers' formation and chosen the target, so just the defence is
    // missing.
    if (IsPlayer(info_.AtkCamp)) {
        BuildFormation(info_, info_.Attackers, kSideAttacker);
        ChooseDefenseDomain(info_);
        ChooseTarget();
    } else {
        ChooseDefenseDomain(info_);
    }
}

void TBattleSequence::AfterConfirmation() {
    if (info_.AtkDomain == kDomainMissile) {
        PlaceMissiles();
        step_ = kStepShownBattle;
    } else if (IsPlayer(info_.AtkCamp) || !info_.Defenders.empty()) {
        // Set before SelectUnits, because control passes to the host there and this method posts
        // nothing itself.
        step_ = kStepShownBattle;
        if (host_.SelectUnits && !host_.AutoPlay) {
            host_.SelectUnits(info_);
            return;
        }
        PlaceByComputerRule();
        // ChooseTarget may have called the battle off inside PlaceByComputerRule; the changed step
        // is kept.
        if (step_ != kStepShownBattle) {
            Post();
            return;
        }
    } else {
        // A defending player without units has nothing to choose, so the battle is shown at once.
        step_ = kStepShownBattle;
    }
    Post();
}

void TBattleSequence::ShownBattle() {
    // An empty first front place means that no defence has been formed yet. The player's own
    // defence is left as it was chosen, even if that place is empty.
    if (info_.DefVan[0] == nullptr && !IsPlayer(info_.DefCamp)) ChooseDefenseDomain(info_);
    // Diplomacy: the attacked camp and every camp not allied with the attacker think
    // worse of it.
    const TArea* target_area = info_.TargetInst->Area;
    TCamp* attacked = target_area != nullptr ? target_area->Owner : nullptr;
    TCampRec& atk = *info_.AtkCamp->Rec;
    if (attacked != nullptr) {
        // Both directions drop by 10 but not below 0, so a value of 6 becomes 0.
        atk.Relations[attacked->Index] = std::max(atk.Relations[attacked->Index] - 10, 0);
        int32_t& back = attacked->Rec->Relations[info_.AtkCamp->Index];
        back = std::max(back - 10, 0);
    }
    // Camps 0 to 2 are left out; the log in BuildConflictList marks areas of such owners as
    // unaffiliated. An attacked camp from 3 up that is not allied with the attacker is reached
    // here too, so its view falls by 12 in total: 50 becomes 40, then 38.
    for (int c = 3; c < CampCount; ++c) {
        TCamp* camp = world_.CampAt(c);
        if (camp == nullptr || CampRelation(*camp, *info_.AtkCamp) == 1) continue;
        int32_t& relation = camp->Rec->Relations[info_.AtkCamp->Index];
        relation = std::max(relation - 2, 0);
    }
    if (host_.FightBattle) {
        host_.FightBattle(info_, true);
    } else {
        step_ = kStepAfterEvent;
        Post();
    }
}

// Unlike ShownBattle this changes no relations between camps, and it passes false to the host's
// FightBattle.
void TBattleSequence::AutoBattle() {
    if (host_.FightBattle) {
        host_.FightBattle(info_, false);
    } else {
        step_ = kStepAfterEvent;
        Post();
    }
}

void TBattleSequence::NoBattle() {
    DebugLog("childMode:22 ");
    DebugLog(SJ("戦闘発生せず⇒全戦闘部隊チェック外す"));
    // Clearing Pending makes AfterBattle move these units in, just as after a battle. The events
    // after a battle also run on this path.
    for (TButai* unit : info_.Attackers) unit->Pending = 0;
    step_ = kStepAfterEvent;
    Post();
}

void TBattleSequence::AfterEvent() {
    // Despite the names, this step comes before kStepAfterBattle: the events run first, and the
    // units move afterwards.
    step_ = kStepAfterBattle;
    GameState(kEntryEventPoint) = kEventAfterBattle;
    if (host_.RunBattleEvents) {
        host_.RunBattleEvents(kEventAfterBattle);
    } else {
        Post();
    }
}

void TBattleSequence::MoveIn(TButai& unit) {
    DebugLog(ArmsNameOf(unit) + SJ(" 戦闘後移動実行(") + std::to_string(unit.Id) +
             " to:" + std::to_string(unit.DestArea));
    ArriveStep(unit);
    // A unit with route steps left stays listed and can lead or join a further battle in the next
    // area.
    if (unit.Route[0] == -1 && (unit.DestArea == info_.Area->Index || unit.DestArea == -1))
        Leave(unit);
}

void TBattleSequence::Leave(TButai& unit) {
    DebugLog(unit.Name.Str() + SJ(" 抗争リスト削除"));
    // Taken from both lists, so that the test for pending attackers in AfterBattle and the choice
    // of the next lead no longer see it.
    Remove(info_.Attackers, &unit);
    Remove(ConflictList, &unit);
}

void TBattleSequence::AfterBattle() {
    DebugLog("childMode:33 ");
    ForgetRemovedUnits();
    // Read before any unit moves in, so nothing the arrivals do to the area affects the decision
    // below.
    const bool razed = AreaIntegrity(*info_.Area) == 0;
    const TButaiList list = ConflictList;
    // Goes from back to front over a copy, because MoveIn may take units out of ConflictList. The
    // search in the live list skips a unit that has left it in the meantime.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        TButai& unit = **it;
        if (unit.Pending == 0 &&
            std::find(ConflictList.begin(), ConflictList.end(), &unit) != ConflictList.end())
            MoveIn(unit);
    }
    // With nothing left standing in the area, attackers still marked Pending move in too instead
    // of fighting for it again.
    if (razed) {
        for (TButai* unit : TButaiList(info_.Attackers)) {
            if (unit->Pending != 0) MoveIn(*unit);
        }
    }
    info_.ClearPlaces();
    if (!MusicLocked && host_.PlayMusic) host_.PlayMusic(kBattleMusic);
    const bool any_pending = std::any_of(info_.Attackers.begin(), info_.Attackers.end(),
                                         [](const TButai* u) { return u->Pending != 0; });
    // While an attacker is still pending, the next step opens another battle without a redraw.
    // Should the list be empty by then, OpenConflict ends the phase itself.
    if (!any_pending) {
        if (host_.Redraw) host_.Redraw();
        if (ConflictList.empty()) {
            Finish();
            return;
        }
    }
    step_ = kStepOpen;
    Post();
}

void TBattleSequence::ShowConfirmation() {
    static constexpr std::pair<int32_t, int32_t> kNext[] = {
        {kConfirmPlayerDefends, kStepConfirmed},
        {kConfirmPlayerAttacks, kStepConfirmed},
        {kConfirmOthersFight, kStepAutoBattle},
        {kConfirmCalledOff, kStepNoBattle},
    };
    // A code without an entry in kNext leads to no battle.
    int32_t next = kStepNoBattle;
    for (const auto& [code, step] : kNext) {
        if (code == MessageCode) next = step;
    }
    // Set before Confirm is called, so the host can continue with Step once the messages are
    // dismissed. With AutoPlay, no callback or no messages, the step is posted at once.
    step_ = next;
    if (host_.AutoPlay || !host_.Confirm || Messages.empty()) {
        Post();
        return;
    }
    host_.Confirm(Messages, MessageCode);
}

void TBattleSequence::Finish() {
    ConflictList.clear();
    info_.Attackers.clear();
    info_.Defenders.clear();
    info_.ClearPlaces();
    step_ = kStepOpen;
    if (host_.HidePlanningArea) host_.HidePlanningArea();
    // Comes last, so the callback finds the lists empty and the step reset, and a new phase can
    // start from there.
    if (host_.Finished) host_.Finished();
}

void TBattleSequence::Watchdog(const std::string& why) {
    // The message has to be built before Finish, which empties the list it counts.
    LogError("battles: " + why + "; the orders of the " + std::to_string(ConflictList.size()) +
             " units still in the conflict list are dropped");
    // Orders and Pending are cleared while the units are still listed, since Finish drops the list
    // without touching the units.
    for (TButai* unit : ConflictList) {
        ClearOrders(*unit);
        unit->Pending = 0;
    }
    Finish();
}
