#pragma once
// How areas connect for movement: the kinds of area, sea links between them, the
// areas a camp may not enter, and distances read the one way all rules share.

#include "world/objects.h"

// Slot 0 of type "海" makes a sea zone, "島" an island; any other type a land area.
bool IsLandArea(const TArea& area);

// The area named by the last used neighbour entry (by data convention the sea zone
// in front of the area's port), whatever its kind; -1 when there is none.
int PortSeaZoneIndex(const TArea& area);

// The sea-link test between two areas (ships move only along sea links).
bool IsSeaLinked(const TArea& a, const TArea& b);

// `camp` may not enter `area`: the owner, or a camp with units based there, is
// non-belligerent towards it.
bool IsClosedTo(const TArea& area, const TCamp& camp);

// Distances of the land matrix read as unsigned 16-bit values, so that a negative
// entry of the data means "out of reach" (65535) for every rule alike. Indexes
// outside the table are out of reach too.
constexpr int kUnreachableDistance = 65535;
int LandSteps(int from, int to);
