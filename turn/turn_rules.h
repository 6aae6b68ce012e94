#pragma once
// The rules of the turn cycle that need no screen: the calendar, the count of camps
// in play, the alliance snapshots, the victory test and the surrender of minor
// camps. They read and write the world and the shared script variables.

#include <cstdint>
#include <string>
#include <vector>

#include "world/objects.h"

// Script variables of the game state.
constexpr int kVarPlayerCampIndex = 1000;
constexpr int kVarTurn = 1001;
constexpr int kVarEventPoint = 1002;
constexpr int kVarGameOverCode = 1005;
constexpr int kVarStayInPhase = 1007;
constexpr int kVarCampsInPlay = 1008;
constexpr int kVarHardMode = 1029;
constexpr int kVarYear = 1030;
constexpr int kVarMonth = 1031;
constexpr int kVarDay = 1032;
constexpr int kVarAllianceSnapshot = 400;  // + camp
constexpr int kVarSurrenderTurn = 450;     // + camp
constexpr int kVarSurrendered = 500;       // + camp
constexpr int kVarCampAreaCount = 1050;    // + camp
constexpr int kVarOwnerAlliance = 1150;    // + area

// Game-over codes.
constexpr int32_t kGameRegionConquered = 1;
constexpr int32_t kGameTurnOver = 2;
constexpr int32_t kGameAllAreasLost = 3;
constexpr int32_t kGameCleared = 4;

// The last turn; reaching it ends the game.
constexpr int32_t kLastTurn = 9999;
// Areas in play: the player wins when allied camps hold all of them but those of
// camps outside the war (peace bit 8).
constexpr int kScenarioAreasInPlay = 113;

struct TDate {
    int32_t Year, Month, Day;
};
// The date of turn `turn`: the start date 1940-09-22 plus 7 days a turn.
TDate TurnDate(int32_t turn);

// Camps among the first CampCount - 2 whose CampStatus is not 6.
int32_t CountCampsInPlay();

// #400 + c := AllianceMask of camp c (c >= 3); #1150 + a := AllianceMask of area a's
// owner.
void CopyAllianceSnapshots(const TWorld& world);

// The victory test at the end of the Move phase: recounts #1050 + c and sets
// GameOverCode when the game is over (turn limit, all areas lost unless the computer
// plays the player's camp, region conquered; the last test wins).
void RunVictoryTest(const TWorld& world, const TCamp* player, bool autoPlay,
                    int areasInPlay = kScenarioAreasInPlay);

// Camps 3 and up whose capital is held by another camp surrender, once each: the
// message "<name>は降伏しました。" is appended to `messages`, #500 + c := 1, #450 + c
// := Turn, and the capital's slot-0 installation loses its capital role.
void RunSurrenderCheck(TWorld& world, std::vector<std::string>& messages);

// The end-of-game message of a game-over code (empty for 0 or an unknown code).
std::string GameOverMessage(int32_t code);
