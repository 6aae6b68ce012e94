#pragma once
// What the benchmarks share: the clock and the best of several timed rounds, the
// figure lines, and the demo of the game folder, loaded as a new game's world or put
// together as the game and played by the computer.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/headless/headless_platform.h"
#include "shell/main_form.h"
#include "world/objects.h"
#include "world/world_loader.h"

using TBenchClock = std::chrono::steady_clock;

double MillisecondsSince(TBenchClock::time_point since);
// Milliseconds a run of `work`: the fastest of `rounds` rounds of `reps` runs each (the
// machine is shared, so the fastest round is the one least disturbed).
double BestMs(int rounds, int reps, const std::function<void()>& work);
// One figure line, "name = value".
void PrintFigure(const char* name, double value);

// The demo's world of the game folder, set up as a new game sets it up. False, said
// on standard error, when the folder holds no world data.
bool LoadDemoWorld(TWorld& world, TGameWorldSource& source);

// The demo of the game folder put together as the game is, on the headless platform,
// with the computer playing every camp (-auto) and the scenes left out (their event
// points pass at once). Caps Lock is held, so the report dialogs page on as they do
// for a player watching. The phase work may be wrapped before Start.
class TDemoAutoGame {
  public:
    // False, said on standard error, when the game folder holds no demo content.
    static bool Available();

    TDemoAutoGame();
    ~TDemoAutoGame();
    TDemoAutoGame(const TDemoAutoGame&) = delete;
    TDemoAutoGame& operator=(const TDemoAutoGame&) = delete;

    // Opens the main window on a new game with the first camp offered, from `seed`.
    TMainForm& Start(uint32_t seed);

    THeadlessPlatform Platform;

  private:
    TStartOptions options_;
    std::unique_ptr<TMainForm> form_;
};
