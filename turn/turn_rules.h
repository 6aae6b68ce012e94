#pragma once
// The rules of the turn cycle that need no screen: the calendar, the count of camps
// in play, the alliance snapshots, the victory test and the surrender of minor
// camps. They read and write the world and the shared script variables.

#include <cstdint>
#include <string>
#include <vector>

#include "script/script_vars.h"
#include "world/objects.h"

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
