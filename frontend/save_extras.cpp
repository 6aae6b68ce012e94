/*
 * Carries values the save's own blocks lack between the running game and spare bytes of the save
 * records. On saving, CaptureSaveExtras gathers them and PackSaveExtras lays them out; on loading,
 * UnpackSaveExtras checks and rebuilds them before ApplySaveExtras writes them back. Camp planning
 * values take a parallel path through the camp records, with their range check in a separate
 * function that has to run before unpacking. On both paths a missing mark means absent data, not
 * an error.
 */
#include "frontend/save_extras.h"

#include <cstring>

#include "media/random.h"
#include "world/camp_affinity.h"
#include "world/objects.h"
#include "world/tables.h"

namespace {

constexpr size_t kExtrasOffset = 248;
constexpr uint8_t kExtrasMark[4] = {'T', 'v', 'X', '1'};
constexpr size_t kExtrasHead = 16;
// Cells with this value are left out of the save, so it has to stay equal to what
// ResetCampAffinity restores.
constexpr uint8_t kNeutralAffinity = 10;

uint8_t* FreeBytes(TGameStateRec& state) {
    return state.Unused248;
}
const uint8_t* FreeBytes(const TGameStateRec& state) {
    return state.Unused248;
}
// The offset is part of the file layout: a field moved in the record stops the build here instead
// of shifting saved data.
static_assert(offsetof(TGameStateRec, Unused248) == kExtrasOffset);
constexpr size_t kFreeSize = sizeof(TGameStateRec::Unused248);

// Copies bytes instead of casting the pointer, so an offset needs no alignment. Offsets count from
// the free bytes: 12 here is 260 in the record.
template <typename T>
void PutAt(uint8_t* base, size_t at, T value) {
    std::memcpy(base + at, &value, sizeof value);
}
template <typename T>
T GetAt(const uint8_t* base, size_t at) {
    T value;
    std::memcpy(&value, base + at, sizeof value);
    return value;
}

}  // namespace

TSaveExtras CaptureSaveExtras(const TWorld& world) {
    TSaveExtras extras;
    extras.RandomState = RandomSeed();
    extras.ColdWave = ColdWave;
    // A missing area is stored as 0 rather than skipped, so that an entry's index remains its area
    // number.
    for (int a = 0; a < AreaCount; ++a) {
        const TArea* area = world.AreaAt(a);
        extras.GarrisonPower.push_back(area != nullptr ? area->GarrisonPower : 0);
    }
    for (int f = 0; f < kMaxCamps; ++f)
        for (int t = 0; t < kMaxCamps; ++t)
            if (CampAffinity[f][t] != kNeutralAffinity)
                extras.Affinities.push_back(
                    {static_cast<uint8_t>(f), static_cast<uint8_t>(t), CampAffinity[f][t]});
    return extras;
}

void ApplySaveExtras(const TSaveExtras& extras, TWorld& world) {
    SetRandomSeed(extras.RandomState);
    ColdWave = extras.ColdWave;
    for (int a = 0; a < AreaCount; ++a) {
        if (TArea* area = world.AreaAt(a))
            area->GarrisonPower =
                static_cast<size_t>(a) < extras.GarrisonPower.size() ? extras.GarrisonPower[a] : 0;
    }
    // The reset comes first because the list holds only changed cells; without it, cells changed
    // in the replaced game would survive. Entries index the table directly, so their camps must
    // already be in range.
    ResetCampAffinity();
    for (const TAffinityEntry& e : extras.Affinities) CampAffinity[e.Firer][e.Target] = e.Value;
}

std::optional<std::string> PackSaveExtras(const TSaveExtras& extras, TGameStateRec& state) {
    // For example, 50 areas and 20 changed affinities need 16 + 200 + 60 = 276 bytes. The size is
    // tested before the first write, so a refusal leaves the record untouched.
    const size_t need =
        kExtrasHead + extras.GarrisonPower.size() * 4 + extras.Affinities.size() * 3;
    if (need > kFreeSize) {
        return "the game holds too many changed camp affinities to be saved (" +
               std::to_string(extras.Affinities.size()) + ")";
    }
    uint8_t* base = FreeBytes(state);
    // Clears the whole area so that no bytes of an earlier, longer list remain behind the new one.
    std::memset(base, 0, kFreeSize);
    std::memcpy(base, kExtrasMark, sizeof kExtrasMark);
    PutAt<uint32_t>(base, 4, extras.RandomState);
    PutAt<int32_t>(base, 8, extras.ColdWave);
    PutAt<uint16_t>(base, 12, static_cast<uint16_t>(extras.GarrisonPower.size()));
    PutAt<uint16_t>(base, 14, static_cast<uint16_t>(extras.Affinities.size()));
    size_t at = kExtrasHead;
    for (int32_t power : extras.GarrisonPower) {
        PutAt<int32_t>(base, at, power);
        at += 4;
    }
    for (const TAffinityEntry& e : extras.Affinities) {
        base[at++] = e.Firer;
        base[at++] = e.Target;
        base[at++] = e.Value;
    }
    return std::nullopt;
}

// Three outcomes: no mark gives neither extras nor error, damage gives only the error, and success
// gives only the extras.
TUnpackedExtras UnpackSaveExtras(const TGameStateRec& state, int area_count, int camp_count) {
    const uint8_t* base = FreeBytes(state);
    if (std::memcmp(base, kExtrasMark, sizeof kExtrasMark) != 0) return {};
    TSaveExtras extras;
    extras.RandomState = GetAt<uint32_t>(base, 4);
    extras.ColdWave = GetAt<int32_t>(base, 8);
    const size_t garrisons = GetAt<uint16_t>(base, 12);
    const size_t affinities = GetAt<uint16_t>(base, 14);
    auto damaged = [](std::string why) { return TUnpackedExtras{std::nullopt, std::move(why)}; };
    if (extras.ColdWave < 0 || extras.ColdWave > 2)
        return damaged("the cold wave " + std::to_string(extras.ColdWave) + " is outside 0..2");
    // Fewer powers than areas is accepted; ApplySaveExtras gives the remaining areas 0.
    if (garrisons > static_cast<size_t>(area_count))
        return damaged("the save keeps garrison powers for more areas than the game has");
    // Must precede the loops, which read without bounds checks. Both counts are 16-bit, so the sum
    // stays below 458,762 and cannot wrap.
    if (kExtrasHead + garrisons * 4 + affinities * 3 > kFreeSize)
        return damaged("the saved camp affinities overrun their record");
    size_t at = kExtrasHead;
    for (size_t i = 0; i < garrisons; ++i, at += 4)
        extras.GarrisonPower.push_back(GetAt<int32_t>(base, at));
    for (size_t i = 0; i < affinities; ++i, at += 3) {
        const TAffinityEntry e{base[at], base[at + 1], base[at + 2]};
        if (e.Firer >= camp_count || e.Target >= camp_count)
            return damaged("a saved camp affinity names a camp the game does not have");
        extras.Affinities.push_back(e);
    }
    return {std::move(extras), std::nullopt};
}

namespace {

// Stored low byte first, the number reads as the four letters in the file.
constexpr int32_t kCampPlanningMark = 0x31437654;  // "TvC1"

}  // namespace

void PackCampPlanning(const TWorld& world, std::array<TCampRec, kMaxCamps>& camps) {
    for (int c = 0; c < CampCount; ++c) {
        const TCamp* camp = world.CampAt(c);
        if (camp == nullptr) continue;
        int32_t* w = camps[size_t(c)].Work15c8;
        w[0] = kCampPlanningMark;
        w[1] = camp->FrontCount;
        w[2] = camp->DevTarget;
        w[3] = camp->Power;
        w[4] = camp->AllyBalance;
        w[5] = camp->PlanSum;
        w[6] = camp->Threatened;
    }
}

void UnpackCampPlanning(const std::array<TCampRec, kMaxCamps>& camps, TWorld& world) {
    for (int c = 0; c < CampCount; ++c) {
        TCamp* camp = world.CampAt(c);
        const int32_t* w = camps[size_t(c)].Work15c8;
        // Without the mark the camp keeps the values it already has. Only the mark is tested here;
        // ranges are left to CheckCampPlanning.
        if (camp == nullptr || w[0] != kCampPlanningMark) continue;
        camp->FrontCount = w[1];
        camp->DevTarget = w[2];
        camp->Power = w[3];
        camp->AllyBalance = w[4];
        camp->PlanSum = w[5];
        camp->Threatened = static_cast<uint8_t>(w[6]);
    }
}

std::optional<std::string> CheckCampPlanning(const std::array<TCampRec, kMaxCamps>& camps,
                                             int camp_count, int arms_count) {
    for (int c = 0; c < camp_count; ++c) {
        const int32_t* w = camps[size_t(c)].Work15c8;
        if (w[0] != kCampPlanningMark) continue;
        // A development target of -1 is allowed: with 30 arms, -1 to 29 pass. The last word must
        // be 0 or 1 because unpacking narrows it to a byte, where 256 would turn into 0.
        if (w[1] < 0 || w[2] < -1 || w[2] >= arms_count || (w[6] != 0 && w[6] != 1))
            return "the planning values of camp " + std::to_string(c) + " are damaged";
    }
    return std::nullopt;
}
