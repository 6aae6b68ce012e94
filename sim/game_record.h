#pragma once
// What tarvex-sim writes about a game: one record a turn and one for the end, each
// written as one line of JSON.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct TCampFigures {
    int Index = 0;
    std::string Name;  // UTF-8
    int32_t Funds = 0, Materials = 0, Research = 0;
    int Areas = 0, Units = 0;
};

struct TBattleRecord {
    std::string Area;  // UTF-8; the area fought over
    int Attacker = -1, Defender = -1;
    // "taken" when the attacker owns the area at the end of the turn, else "held".
    std::string Outcome;
};

// Milliseconds a turn spent, by the phase the loop was in (turn start and Info,
// Prepare, Command, Faction, Move, turn end), and its longest posted step.
struct TTurnTiming {
    std::vector<std::pair<std::string, double>> PhaseMs;
    double TurnMs = 0;
    double LongestStepMs = 0;
    std::string LongestStepPhase;
    double LongestStepCpuMs = 0;  // processor time, of whichever step took the most
};

struct TTurnRecord {
    int Game = 1;
    uint32_t Seed = 0;
    int Turn = 0;
    std::string Date;  // YYYY-MM-DD
    std::vector<TCampFigures> Camps;
    std::vector<TBattleRecord> Battles;
    std::vector<int> EventPoints;  // in the order they were passed
    std::string Digest;            // of the world tables and the units
    bool HasTiming = false;
    TTurnTiming Timing;
};

struct TGameEnd {
    int Game = 1;
    uint32_t Seed = 0;
    // "victory" (a region conquered or the game cleared), "defeat", "turn-over",
    // "turn-limit", "ending" (the scripts' ending ran), "left" (the scripts went back
    // to the title) or "watchdog".
    std::string How;
    int Code = 0;  // the game-over code
    int Turn = 0;
    std::string Winner;                                   // the bloc holding the most areas
    std::vector<std::pair<std::string, int>> BlocAreas;   // most first
    std::vector<std::pair<std::string, int>> MajorAreas;  // in camp order
    std::string Watchdog;                                 // what fired, for "watchdog"
};

std::string TurnJson(const TTurnRecord& record);
std::string EndJson(const TGameEnd& end);
