/*
 * Defines the restore variables; at start no restore is pending.
 */
#include "script/load_slot.h"

int32_t LoadSlot = 0;
std::string LoadFileName;
bool LoadChangedScenario = false;
int32_t LoadedProgramCounter = 0;
