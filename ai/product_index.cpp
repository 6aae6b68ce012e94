/*
 * Turns the camps' product names into arms indices once and counts their units by arms and by
 * kind, so later queries are plain table reads. The constructor counts the existing units through
 * NoteNewUnit. A unit created afterwards has to be passed to it exactly once, since the counts
 * only grow and duplicates are not noticed.
 */
#include "ai/product_index.h"

#include "world/vocabulary.h"

// A transport ship whose saved index finds no arms counts as its own kind; a unit without arms
// gives -1 and enters no kind count.
int ForceMixKind(const TPlanningContext& ctx, const TButai& unit) {
    if (unit.Arms == nullptr) return -1;
    if (unit.Arms->Kind == kKindTransportShip) {
        if (const TArmsRec* saved = ctx.Arms(unit.SavedArmsIndex)) return saved->Kind;
    }
    return unit.Arms->Kind;
}

TProductIndex::TProductIndex(const TPlanningContext& ctx) : ctx_(ctx) {
    for (int c = 0; c < ctx.CampCount(); ++c) {
        const TCampRec& rec = ctx.Tables.Camps[c];
        for (int p = 0; p < kProductCount; ++p) {
            const std::string_view name = rec.ProductNames[p].View();
            int index = -1;
            if (!name.empty() && name != EmptySlotTypeName()) index = FindArms(name);
            // An index beyond the arms in use is treated as not found, so it reaches neither the
            // position table nor the product set.
            if (index >= ctx.ArmsCount()) index = -1;
            arms_at_[c][p] = static_cast<int16_t>(index);
            if (index >= 0) products_[c].set(static_cast<size_t>(index));
        }
    }
    for (const TButai* unit : ctx.World.AllButai) NoteNewUnit(*unit);
}

int TProductIndex::ArmsAt(int camp, int position) const {
    if (camp < 0 || camp >= kMaxCamps || position < 0 || position >= kProductCount) return -1;
    return arms_at_[camp][position];
}

bool TProductIndex::CanProduce(int camp, int armsIndex) const {
    if (camp < 0 || camp >= kMaxCamps || armsIndex < 0 || armsIndex >= kMaxArms) return false;
    return products_[camp].test(static_cast<size_t>(armsIndex));
}

int TProductIndex::UnitsOfArms(int camp, int armsIndex) const {
    if (camp < 0 || camp >= kMaxCamps || armsIndex < 0 || armsIndex >= kMaxArms) return 0;
    return units_of_arms_[camp][armsIndex];
}

int TProductIndex::UnitsOfKind(int camp, int kind) const {
    if (camp < 0 || camp >= kMaxCamps || kind < 0 || kind >= 22) return 0;
    return units_of_kind_[camp][kind];
}

void TProductIndex::NoteNewUnit(const TButai& unit) {
    if (unit.Camp == nullptr || unit.Camp->Index < 0 || unit.Camp->Index >= kMaxCamps) return;
    const int camp = unit.Camp->Index;
    if (unit.ArmsIndex >= 0 && unit.ArmsIndex < kMaxArms) ++units_of_arms_[camp][unit.ArmsIndex];
    const int kind = ForceMixKind(ctx_, unit);
    // A unit of a kind outside 0 to 21 still counts by arms, so the two tallies can differ.
    if (kind >= 0 && kind < 22) ++units_of_kind_[camp][kind];
}
