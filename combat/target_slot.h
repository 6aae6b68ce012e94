#pragma once
// Which installation of an area an attack aims at.

#include "world/objects.h"

// The highest slot holding an aircraft-producing installation with HP left; else,
// outside sea zones, the highest slot with a standing installation (not "-1" and
// not "空き地"); -1 when there is none. Attacks on sea zones and on allied areas
// aim at slot 0.
int ChooseTargetSlot(const TCamp& attacker, const TArea& area);
