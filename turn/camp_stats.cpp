/*
 * Condenses the world into seven figures a camp and compares the player's with those of the other
 * camps. Build gathers totals and unit counts, Stat turns them into means or clamped sums on
 * request, and both Log and UpdateAttitudeFlags read them through Stat. Build must therefore run
 * before either, or they see the previous figures, which are zeros at the start. The shared
 * instance keeps its figures until the next Build.
 */
#include "turn/camp_stats.h"

#include <algorithm>
#include <limits>
#include <string>

#include "media/log.h"
#include "media/sjis.h"
#include "world/tables.h"
#include "world/vocabulary.h"

namespace {

// Both bounds matter: kMaxCamps is the size of the tables here, CampCount the number of camps in
// the current data.
bool ValidCamp(int camp) {
    return camp >= 0 && camp < kMaxCamps && camp < CampCount;
}

// Which mean a unit counts towards: land units and boats 0, sea 1, air 2; missiles
// none (-1).
int UnitStatSlot(int category) {
    switch (category) {
        case kCategoryLand:
        case kCategoryBoat:
            return 0;
        case kCategorySea:
            return 1;
        case kCategoryAir:
            return 2;
        default:
            return -1;
    }
}

int32_t ToInt32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

void TCampStats::Build(const TWorld& world) {
    // Starting from zero lets the same object be rebuilt each phase without adding to the old
    // totals.
    sums_ = {};
    counts_ = {};
    for (const TButai* unit : world.AllButai) {
        if (unit->Camp == nullptr || unit->Arms == nullptr || !ValidCamp(unit->Camp->Index)) {
            continue;
        }
        const int k = UnitStatSlot(unit->Arms->Category);
        if (k < 0) continue;
        const auto c = static_cast<size_t>(unit->Camp->Index);
        sums_[c][static_cast<size_t>(k)] += unit->Arms->PowerValue;
        counts_[c][static_cast<size_t>(k)] += 1;
    }
    for (int a = 0; a < AreaCount; ++a) {
        const TArea* area = world.AreaAt(a);
        if (area == nullptr || area->Owner == nullptr || !ValidCamp(area->Owner->Index)) continue;
        auto& sum = sums_[static_cast<size_t>(area->Owner->Index)];
        for (const TInst* inst : area->Slots) {
            if (inst == nullptr) continue;
            const TInstRec& r = inst->Rec;
            sum[3] += r.Income1;
            // One installation can feed several sums: a class-1 one with the airfield flag adds
            // its capacity to both figure 4 and figure 6.
            if (r.InstClass == 1) sum[4] += r.Capacity;
            if (r.InstClass == 4) sum[5] += r.Capacity;
            if ((r.InstFlags & kInstFlagAirfield) != 0) sum[6] += r.Capacity;
        }
    }
}

int32_t TCampStats::Stat(int camp, int k) const {
    if (camp < 0 || camp >= kMaxCamps || k < 0 || k >= kCampStatCount) return 0;
    const auto c = static_cast<size_t>(camp);
    const auto i = static_cast<size_t>(k);
    // The zero check avoids a division by zero for a camp without such units. The mean drops its
    // fraction: powers 3 and 4 give 7 / 2 = 3.
    if (k <= 2) return counts_[c][i] == 0 ? 0 : ToInt32(sums_[c][i] / counts_[c][i]);
    return ToInt32(sums_[c][i]);
}

void TCampStats::Log() const {
    static const std::array<std::string, kCampStatCount> labels{
        SJ(" 陸 "), SJ(" 海 "), SJ(" 空 "), SJ(" 金 "), SJ(" 工 "), " AP ", " AF "};
    for (int c = 0; c < CampCount && c < kMaxCamps; ++c) {
        std::string line = CampTable[static_cast<size_t>(c)].Name.Str();
        for (int k = 0; k < kCampStatCount; ++k) {
            line += labels[static_cast<size_t>(k)] + std::to_string(Stat(c, k));
        }
        DebugLog(line);
    }
}

TCampStats& InfoCampStats() {
    static TCampStats stats;
    return stats;
}

void UpdateAttitudeFlags(const TWorld& world, const TCamp& player, const TCampStats& stats) {
    for (int c = 0; c < CampCount && c < kMaxCamps; ++c) {
        TCamp* camp = world.CampAt(c);
        if (camp == nullptr || camp == &player || camp->Rec == nullptr) continue;
        // Starting from the present value keeps any bits above the seven handled here.
        int32_t flags = camp->Rec->AttitudeFlags;
        for (int k = 0; k < kCampStatCount; ++k) {
            const int32_t bit = 1 << k;
            // The comparison is strict: against a figure of 100, 150 clears the bit and 151 sets
            // it. Against 0, a player figure of 1 is enough.
            if (stats.Stat(player.Index, k) > 1.5 * stats.Stat(c, k)) {
                flags |= bit;
            } else {
                flags &= ~bit;
            }
        }
        camp->Rec->AttitudeFlags = flags;
        DebugLog(camp->Rec->Name.Str() + " " + std::to_string(flags));
    }
}
