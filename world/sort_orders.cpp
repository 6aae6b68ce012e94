/*
 * Puts lists of units, arms and areas in order in place, moving only the pointers and leaving the
 * records they point to untouched. SortUnits and SortArms pick a key and a direction for the
 * requested order, while SortAreasByWorth has one fixed key; all three hand these to SortBy, which
 * does the sorting. Since equal keys keep their places, sorting by a minor key first and a major
 * key second gives a two-level order.
 */
#include "world/sort_orders.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "world/operations.h"
#include "world/vocabulary.h"

namespace {

// The key is computed for both elements in each comparison, so it must give the same answer for an
// object throughout the sort. The list must hold no null pointers, since its elements are
// dereferenced here.
template <typename T, typename Key>
void SortBy(std::vector<T*>& list, Key key, bool descending) {
    // Descending swaps the operands instead of reversing a sorted list, which would turn ties
    // around. Strengths 5 (A), 3 (B), 5 (C) become A, C, B; a reversed ascending sort would give
    // C, A, B.
    std::stable_sort(list.begin(), list.end(), [&](const T* a, const T* b) {
        return descending ? key(*b) < key(*a) : key(*a) < key(*b);
    });
}

// A unit without arms gets key 0 and ties with arms whose value is 0.
int64_t ArmsKey(const TButai& unit, const std::function<int64_t(const TArmsRec&)>& key) {
    return unit.Arms != nullptr ? key(*unit.Arms) : 0;
}

}  // namespace

void SortUnits(TButaiList& units, TUnitOrder order) {
    switch (order) {
        // Units without a camp get -1, which puts them ahead of camp index 0.
        case TUnitOrder::CampIndex:
            SortBy(
                units, [](const TButai& u) { return u.Camp != nullptr ? u.Camp->Index : -1; },
                false);
            break;
        case TUnitOrder::Kind:
            SortBy(
                units,
                [](const TButai& u) {
                    return ArmsKey(u, [](const TArmsRec& a) { return a.Kind; });
                },
                false);
            break;
        case TUnitOrder::State:
            SortBy(
                units, [](const TButai& u) { return u.State; }, false);
            break;
        case TUnitOrder::ArmsName:
            SortBy(
                units,
                [](const TButai& u) {
                    // The key is a view into the arms record, so no string is built per
                    // comparison. Bytes compare as unsigned, which puts Shift-JIS lead bytes after
                    // ASCII; a unit without arms has an empty key and comes first.
                    return u.Arms != nullptr ? u.Arms->Name.View() : std::string_view();
                },
                false);
            break;
        case TUnitOrder::AreaIndex:
            SortBy(
                units, [](const TButai& u) { return u.Area != nullptr ? u.Area->Index : -1; },
                false);
            break;
        case TUnitOrder::StrengthAscending:
            SortBy(
                units, [](const TButai& u) { return u.Strength; }, false);
            break;
        case TUnitOrder::StrengthDescending:
            SortBy(
                units, [](const TButai& u) { return u.Strength; }, true);
            break;
        case TUnitOrder::PowerAscending:
            SortBy(
                units, [](const TButai& u) { return UnitPower(u); }, false);
            break;
        case TUnitOrder::DefenseMobility:
            SortBy(
                units,
                [](const TButai& u) {
                    // Widened before the multiplication: 100000 × 30000 is 3000000000, more than
                    // an int32_t holds.
                    return ArmsKey(
                        u, [](const TArmsRec& a) { return int64_t{a.Defense} * a.Mobility; });
                },
                true);
            break;
    }
}

void SortArms(TArmsList& arms, TArmsOrder order) {
    auto by = [&](auto key, bool descending) { SortBy(arms, key, descending); };
    switch (order) {
        case TArmsOrder::Index:
            by([](const TArmsRec& a) { return a.Index; }, false);
            break;
        case TArmsOrder::Kind:
            by([](const TArmsRec& a) { return a.Kind; }, false);
            break;
        case TArmsOrder::Name:
            by([](const TArmsRec& a) { return a.Name.View(); }, false);
            break;
        case TArmsOrder::DevCost:
            by([](const TArmsRec& a) { return a.DevCost; }, false);
            break;
        case TArmsOrder::Price1:
            by([](const TArmsRec& a) { return a.Price1; }, false);
            break;
        case TArmsOrder::Price2:
            by([](const TArmsRec& a) { return a.Price2; }, false);
            break;
        case TArmsOrder::Range:
            by([](const TArmsRec& a) { return a.Range; }, true);
            break;
        case TArmsOrder::Defense:
            by([](const TArmsRec& a) { return a.Defense; }, true);
            break;
        case TArmsOrder::Mobility:
            by([](const TArmsRec& a) { return a.Mobility; }, true);
            break;
        case TArmsOrder::Attack0:
            by([](const TArmsRec& a) { return a.Attack[0]; }, true);
            break;
        case TArmsOrder::Attack1:
            by([](const TArmsRec& a) { return a.Attack[1]; }, true);
            break;
        case TArmsOrder::Attack2:
            by([](const TArmsRec& a) { return a.Attack[2]; }, true);
            break;
        case TArmsOrder::Attack3:
            by([](const TArmsRec& a) { return a.Attack[3]; }, true);
            break;
        case TArmsOrder::Attack4:
            by([](const TArmsRec& a) { return a.Attack[4]; }, true);
            break;
        // The test is on Category, not Kind. A sea arm with MaxStrength 10 counts as 1, so it
        // sorts behind a land arm with 2 and ties with one that has 1.
        case TArmsOrder::MaxStrength:
            by([](const TArmsRec& a) { return a.Category == kCategorySea ? 1 : a.MaxStrength; },
               true);
            break;
    }
}

void SortAreasByWorth(std::vector<TArea*>& areas) {
    SortBy(
        areas,
        [](const TArea& area) {
            int64_t cost = 0;
            for (const TInst* inst : area.Slots) {
                // Empty slots add nothing, so an area without installations has worth 0.
                if (inst != nullptr) cost += inst->Rec.BuildCost1;
            }
            // At integrity 50, slots costing 300 and 200 give 25000, ahead of a single 400 at
            // integrity 60 with 24000.
            return AreaIntegrity(area) * cost;
        },
        true);
}
