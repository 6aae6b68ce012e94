#pragma once
// One game played by the computer on the headless back end, from a new game to its
// end: the real program with its real screens, every camp played by the computer
// (-auto), scenes fast-forwarded, OK dialogs paging themselves (Caps Lock) and the
// Yes/No questions answered by a fixed policy:
//
//   "プレイを続けますか？" (play on after the game was cleared?)  no, so the game ends;
//   every other question                                         yes.
//
// The virtual clock moves on by kIdleClockMs in every loop turn that has no posted
// step queued, so that timed waits of scenes and dialogs pass; frames are not drawn
// unless the options ask for it. A record is handed out at the end of every turn and
// once at the game's end.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sim/game_record.h"
#include "sim/sim_options.h"

constexpr uint32_t kIdleClockMs = 100;

struct TGameResult {
    TGameEnd End;
    // Theatre areas of each major camp at the end of every turn, turn by turn.
    std::vector<std::vector<int>> MajorAreasByTurn;
    std::vector<int> MajorCamps;
    std::vector<uint32_t> MajorColours;   // pixel values
    std::vector<std::string> MajorNames;  // Shift-JIS
    // Every turn's timing (filled with --timing).
    std::vector<TTurnTiming> Timings;
    double LongestStepMs = 0;
    double LongestStepCpuMs = 0;  // the most processor time one posted step took
    // The longest frame (a loop turn without its posted step), and the mode it showed.
    double LongestFrameMs = 0;
    std::string LongestFrameMode;
    bool WatchdogFired = false;
};

class TGameRunner {
  public:
    // `emit` receives every JSON line of the game (its turns, then its end).
    TGameRunner(const TSimOptions& options, int game, uint32_t seed,
                std::function<void(const std::string&)> emit);
    // Plays the game in the current folder, which must be a game folder whose Save/
    // the game may write.
    TGameResult Play();

  private:
    const TSimOptions& options_;
    int game_;
    uint32_t seed_;
    std::function<void(const std::string&)> emit_;
};
