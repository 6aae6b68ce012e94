#pragma once
// Checks for scenario writers beyond what loading refuses: data the game accepts
// but that plays wrongly (phantom edges to area 0, a one-way distance, a sea zone
// whose installation can be shot down for good, a missing aircraft transport row).
// tarvex-world prints them as warnings.

#include <string>
#include <vector>

#include "world/objects.h"

std::vector<std::string> WorldWarnings(const TWorld& world);
