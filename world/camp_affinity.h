#pragma once
// How well one camp fights another: a multiplier in tenths applied to attacks,
// indexed by (camp of the firer, camp of the target). Every entry is 10 when the
// program starts; a script command sets single entries.

#include <array>
#include <cstdint>

#include "world/records.h"

using TCampAffinity = std::array<std::array<uint8_t, kMaxCamps>, kMaxCamps>;
extern TCampAffinity CampAffinity;

// Every entry back to 10.
void ResetCampAffinity();
// The entry of two camp indexes; 10 for an index outside the table.
int Affinity(int firerCamp, int targetCamp);
