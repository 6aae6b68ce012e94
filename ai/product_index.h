#pragma once
// The arms each camp's product list names, resolved once per planning step: the
// planning rules look at the same 101 or 151 names for every area and unit, and a
// lookup by name for each of them is the planning's biggest cost.

#include <array>
#include <bitset>
#include <cstdint>

#include "ai/planning_context.h"

class TProductIndex {
  public:
    explicit TProductIndex(const TPlanningContext& ctx);

    // Arms index found by product name `position` of camp `camp` (-1 when the name is
    // empty, "-1" or finds no arms).
    int ArmsAt(int camp, int position) const;
    // The camp may produce the arms (its product list names it): CanProduce.
    bool CanProduce(int camp, int armsIndex) const;

    // Units of the camp per arms index and per weapon kind (a transport ship counts
    // as the kind of the arms it carries), kept up to date by the planning as it
    // creates units.
    int UnitsOfArms(int camp, int armsIndex) const;
    int UnitsOfKind(int camp, int kind) const;
    void NoteNewUnit(const TButai& unit);

  private:
    std::array<std::array<int16_t, kProductCount>, kMaxCamps> arms_at_{};
    std::array<std::bitset<kMaxArms>, kMaxCamps> products_{};
    std::array<std::array<int32_t, kMaxArms>, kMaxCamps> units_of_arms_{};
    std::array<std::array<int32_t, 22>, kMaxCamps> units_of_kind_{};
    const TPlanningContext& ctx_;
};

// The kind a unit counts as in the force mix.
int ForceMixKind(const TPlanningContext& ctx, const TButai& unit);
