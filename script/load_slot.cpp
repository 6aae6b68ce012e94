#include "script/load_slot.h"

int32_t LoadSlot = 0;
