#pragma once
// World operations shared by the scenario scripts, production and the computer
// camps: handing an area over, building installations, the production request
// queue, the area query of script operands and the parameter keys of the script
// parameter commands.

#include <cstdint>
#include <string_view>

#include "world/objects.h"

// Hands `area` to `camp`: units there change side (production in progress is lost,
// modifications and airborne states end), construction stops unless the new owner
// is allied with the old one, development at the area stops, the level bonus is
// cleared.
void TransferArea(TCamp& camp, TArea& area);

// Every slot whose type is not "-1" writes its installation's own name into the
// area record's slot text.
void RefreshSlotSpecs(TArea& area);

// Starts building `type` at `inst` (the area owner pays); type 1 demolishes at once
// into type 0. False (nothing changes) for a type outside the table.
bool StartConstruction(TInst& inst, int type);
// Turns `inst` into `type` at once, keeping its place, owner and own name; the
// slot 0 of a capital keeps its capital role.
bool BuildNow(TInst& inst, int type);

// Queues a production request of a computer camp in the first empty entry, unless
// more than 30 are in use already.
void AddRequest(TCampRec& camp, int32_t code, int32_t value);

// The installation where `arms` is being developed (its DevArea and DevSlot); nil when
// they name no installation.
const TInst* DevelopmentLab(const TWorld& world, const TArmsRec& arms);

// The first slot of `area` whose type is not "-1" and whose class is the arms'
// production class, while the area still has room in the arms' domain; -1 if none.
int ProductionSlot(TArea& area, const TArmsRec& arms);

// The host query of script "@" operands: "A" + three-digit area index + one
// character + property ("IsPrd", "Pwr", "IsEnemy"). Anything else answers 0.
int32_t AreaQuery(const TWorld& world, std::string_view key);

// The integer fields the camp and arms parameter keys name (upper-case keys), or
// nullptr for a key that names none.
int32_t* CampParamField(TCampRec& camp, std::string_view key);
int32_t* ArmsParamField(TArmsRec& arms, std::string_view key);
