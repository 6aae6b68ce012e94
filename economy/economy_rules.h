#pragma once
// The rules of the player's economy: what the production, development, construction
// and modification dialogs offer, what each start costs, and the starts themselves;
// demolition and scrapping; and when the strategy screen offers each tool.
//
// Every "Can…" and every list changes nothing, so a screen can ask whether an action
// would be taken (and show why not) before it takes it. Every "Start…" pays at once
// from the camp's stocks; the work itself advances in the Info phase.

#include <cstdint>
#include <vector>

#include "world/objects.h"

// What a start takes from the camp's stocks.
struct TCosts {
    int64_t Funds = 0;
    int64_t Materials = 0;
    int64_t Research = 0;
};
// True when the camp holds at least each of the costs.
bool CanPay(const TCampRec& camp, const TCosts& costs);

// --- production ----------------------------------------------------------------
// The arms the area owner `owner` may start at `inst`: its product names in order,
// each that names a developed arms whose production class fits the installation.
std::vector<int> ProductionCandidates(const TCamp& owner, const TInst& inst);
// Units at `inst` being produced.
int UnitsInProduction(const TInst& inst);
// How many units `inst` can have in production at once: its capacity, or the room
// its area has left in the installation's domain plus what is already in production.
// Recounts the area.
int ProductionSlots(TInst& inst);
TCosts ProductionCosts(const TArmsRec& arms);
// The start button's rule: the camp can pay and a production slot is free.
bool CanStartProduction(const TCampRec& camp, const TArmsRec& arms, int inProduction, int slots);
// A new unit of the installation's owner, in production for the arms' turns; the
// owner pays. nullptr (nothing paid) when the unit cannot be created.
TButai* StartProduction(TInst& inst, int armsIndex);

// --- development ---------------------------------------------------------------
// The arms `camp` may start developing: its product names in order, each that names
// an arms not developed yet (and with a development cost), developed by this camp,
// whose predecessor (if any) is developed.
std::vector<int> DevelopmentCandidates(const TCamp& camp);
TCosts DevelopmentCosts(const TArmsRec& arms);
bool CanStartDevelopment(const TCampRec& camp, const TArmsRec& arms);
// Development of the arms at `inst` (its area and slot) for `camp`, which pays.
void StartDevelopment(TCamp& camp, TInst& inst, int armsIndex);

// --- construction --------------------------------------------------------------
// The installation types `inst` may be upgraded into, in the order of its upgrade
// list: types reserved to another camp than `player` are left out, and a type of
// class 8 is offered only once one of the arms rows that open it has been developed.
std::vector<int> ConstructionTargets(const TInst& inst, const TCamp& player);
TCosts ConstructionCosts(const TInstRec& type);
bool CanStartConstruction(const TCampRec& camp, const TInstRec& type);

// --- modification --------------------------------------------------------------
struct TModifyTarget {
    int Slot = 0;       // the position in the arms' upgrade list (0..4)
    int ArmsIndex = 0;  // the arms it names
};
// The upgrades of `from` that `player` may produce, in list order.
std::vector<TModifyTarget> ModificationTargets(const TArmsRec& from, const TCamp& player);
// What one unit pays to be modified from `from` into `to` (never below 0).
TCosts ModificationCosts(const TArmsRec& from, const TArmsRec& to);
// A target can be offered for `units` units when it is developed and the camp can pay
// for all of them.
bool IsModificationOfferable(const TCampRec& camp, const TArmsRec& from, const TArmsRec& to,
                             int units);
// Starts the modification of every unit into upgrade `slot`; each pays its own cost.
void StartModification(const std::vector<TButai*>& units, int slot);

// --- demolition and scrapping -------------------------------------------------
// The installation is torn down into the vacant type: `camp` gets half its building
// materials back, then pays the vacant type's construction costs (no check: they are
// nothing in the game's data).
void Demolish(TCamp& camp, TInst& inst);
// The unit is deleted; `camp` gets back the materials of its remaining strength, half
// of them.
void Scrap(TCamp& camp, TButai* unit);

// --- when the strategy screen offers each tool --------------------------------
// Every economy tool needs the Prepare phase, an area of the player's camp and no
// hostile unit in it.
bool EconomyToolsOpen(const TArea& area, const TCamp& player, bool preparePhase);
bool OffersBuild(const TInst& inst);
bool OffersProduce(const TInst& inst);
bool OffersDevelop(const TInst& inst);  // takes the place of produce when both apply
bool OffersDemolish(const TInst& inst);
// `selected` are the selected units of the area list; `unit` the first of them.
bool OffersModify(const TButai& unit, const std::vector<TButai*>& selected, const TCamp& player);
bool OffersScrap(const TButai& unit, const TCamp& player);
