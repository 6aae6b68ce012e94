#pragma once
// The options of tarvex-sim, the runner that lets the computer play whole games on
// the headless back end:
//
//   tarvex-sim [--game DIR] [--turns N] [--seed S] [--games G] [--player CAMP]
//              [--out FILE.jsonl] [--chart FILE.png] [--timing] [--compose]
//              [--save-at TURN FILE] [--log FILE]
//
// --save-at writes the first game as the Prepare phase of TURN begins, through the
// game's own SaveGame, to FILE: a save as a player idle in that phase would make.
// CAMP is a camp's index or its name (UTF-8). --compose draws every frame as the
// game would; without it no frame is drawn, which changes nothing but the speed.
// --log writes the developer log (UTF-8), as "-debug" shows it, to FILE.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TSimOptions {
    std::string GameDir = ".";
    int Turns = 200;  // a game still running after this many turns ends by the limit
    uint32_t Seed = 1;
    int Games = 1;
    std::string Player;     // empty: the first selectable camp
    int PlayerHead = 1;     // the player-selection choice: camp 2 + this (set from Player)
    std::string OutPath;    // empty: the JSON lines go to standard output
    std::string ChartPath;  // empty: no chart
    std::string LogPath;    // empty: no developer log
    bool Timing = false;
    bool ComposeFrames = false;
    bool ShowHelp = false;   // --help: print the usage and play nothing
    int SaveAtTurn = 0;      // 0: no save
    std::string SaveAtPath;  // where that save goes
    // Watchdogs: a game that exceeds one of these has hung.
    int MaxStepsPerPhase = 100000;
    int MaxBattlesPerPhase = 2000;
    int MaxLoopTurnsPerEventPoint = 20000;
};

// Reads the command line (without the program name); an empty optional, with the
// reason in `error`, when it cannot be read.
std::optional<TSimOptions> ParseSimOptions(const std::vector<std::string>& args,
                                           std::string& error);

extern const char* const kSimUsage;
