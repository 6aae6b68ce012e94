#pragma once
// The human-readable side of a run: one summary line a game and the table of the
// winners of several games.

#include <string>
#include <vector>

#include "sim/game_record.h"

// "game 3 (seed 3): turn-limit at turn 200; leader ドイツ・イタリア 61 areas
// (イギリス 30, …)".
std::string GameSummary(const TGameEnd& end);
// Per bloc that led at least one game: its wins, and how the games ended.
std::string WinnersTable(const std::vector<TGameEnd>& ends);
