#pragma once
// The scenario digest a save carries: the SHA-256 of the six data files, the main
// script and the scripts the saved game had appended. A changed file means that the
// saved line state and records may no longer fit the game's scripts and data.

#include <string_view>

#include "frontend/save_format.h"

class TWorldFileSource;

TScenarioDigest ScenarioDigest(TWorldFileSource& source, const TGameStateRec& state);
