#pragma once
// The per-camp strength figures of the Info phase and the computer camps' attitude
// flags derived from them: the mean power of land (boats included), sea and air
// units, and the sums of income, class-1 and class-4 capacities and airfield
// capacities of the areas a camp owns.

#include <array>
#include <cstdint>

#include "world/objects.h"

constexpr int kCampStatCount = 7;

class TCampStats {
  public:
    // Fills both tables from the units and the areas of `world`.
    void Build(const TWorld& world);
    // Statistic k (0..6) of camp `camp`: a mean for k = 0..2 (0 without units), a
    // sum for k = 3..6; 0 outside the tables.
    int32_t Stat(int camp, int k) const;
    // One debug-log line per camp with its seven figures.
    void Log() const;

  private:
    std::array<std::array<int64_t, kCampStatCount>, kMaxCamps> sums_{};
    std::array<std::array<int64_t, kCampStatCount>, kMaxCamps> counts_{};
};

// The statistics of the last Info phase.
TCampStats& InfoCampStats();
inline int32_t CampStat(int camp, int k) {
    return InfoCampStats().Stat(camp, k);
}

// Every camp but the player's gets bit 2^k of AttitudeFlags when the player's
// statistic k exceeds 1.5 times its own; each result goes to the debug log.
void UpdateAttitudeFlags(const TWorld& world, const TCamp& player, const TCampStats& stats);
