#pragma once
// LoadSlot: the save slot chosen for loading, 0 = none. Set by the save/load screen;
// the first script command that completes after a restore sets it back to 0, which
// ends the restore.

#include <cstdint>

extern int32_t LoadSlot;
