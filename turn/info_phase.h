#pragma once
// The Info phase at the start of every turn, for all camps at once: installation
// income, construction, production and modification, weapon development, the camp
// statistics and attitude flags, the weather and the cold wave.
//
// RunInfoPhase does the world's part. It fills DialogLines with the player's three
// income figures and `messages` with the turn's reports; the strategy mode then
// opens the Info dialog (OpenReportDialog) and shows `messages` after it.

#include <functional>
#include <string>
#include <vector>

#include "turn/construction.h"
#include "world/objects.h"

// What the phase asks of the strategy screen; each hook may be left empty.
struct TInfoPhaseHooks {
    std::function<void()> CentreOnCapital;  // scroll the map to the player's capital
    TConstructionHooks Construction;
    std::function<void()> RedrawMap;
};

void RunInfoPhase(TWorld& world, TCamp& player, std::vector<std::string>& messages,
                  const TInfoPhaseHooks& hooks = {});

// The phase's steps, in the order RunInfoPhase runs them.
void RevealPlayerNeighbours(const TWorld& world, const TCamp& player);
void SetIncomeFactors(const TWorld& world, const TCamp& player, bool hardMode);
void PayIncome(const TWorld& world);
// 0, or on the hard level the player's share of the areas in play, in percent.
int ProductionBonus(const TCamp& player, bool hardMode);
void ClearDebts(const TWorld& world);
void AdvanceConstruction(const TWorld& world, const TCamp& player,
                         std::vector<std::string>& messages, const TConstructionHooks& hooks);
void AdvanceProduction(TWorld& world, const TCamp& player, int bonus);
void AdvanceDevelopment(const TWorld& world, const TCamp& player, int bonus,
                        std::vector<std::string>& messages);
void ClearFinishedActivities(const TWorld& world);
// Camps 4 to 6 with attitude flags draw the income of areas 78, 77 and 76.
void PaySubsidies(const TWorld& world);
void RollWeather(const TWorld& world, int month);
