#pragma once
// LoadSlot: the save slot chosen for loading, 0 = none. Set by the save/load screen;
// the first script command that completes after a restore sets it back to 0, which
// ends the restore. LoadFileName is the path of that save; LoadChangedScenario is
// set when the player chose to load it although the game's data or scripts have
// changed since it was saved. LoadedProgramCounter is the script position as the
// loaded file held it (the restore lowers it by one), so that a game saved again
// before the restore ended holds the same position.

#include <cstdint>
#include <string>

extern int32_t LoadSlot;
extern std::string LoadFileName;
extern bool LoadChangedScenario;
extern int32_t LoadedProgramCounter;
