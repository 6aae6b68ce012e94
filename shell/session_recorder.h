#pragma once
// Records a session of the real game as a step file of the headless driver, so that
// `tarvex-headless --game DIR FILE` plays it back to the same game: the seed of the
// new games (a `seed` step), every input event at the loop turn it arrived in,
// activation changes, the Caps Lock toggle, and the clock of every frame (typing and
// animations count frames, and the headless clock moves only on `wait`). A run of
// frames with the same clock step and nothing between them is one `frames N MS`.

#include <cstdint>
#include <ostream>
#include <string>

#include "platform/platform.h"

class TSessionRecorder {
  public:
    // Writes to `out`, which must outlive the recorder; `note` goes into the file's
    // first comment (the option the game ran with, for the playback).
    TSessionRecorder(std::ostream& out, uint32_t seed, uint32_t now, const std::string& note);
    ~TSessionRecorder();

    // An input or window event handed to the program at `now`.
    void Input(const TInputEvent& event, uint32_t now);
    // A loop turn about to draw its frame at `now` (only while active), and the Caps
    // Lock toggle as it stands.
    void Frame(uint32_t now, bool caps_lock);
    uint32_t Seed() const { return seed_; }
    // Writes what is pending (the last run of frames, the clock since).
    void Flush(uint32_t now);

  private:
    void FlushRun();
    void Wait(uint32_t now);

    std::ostream& out_;
    uint32_t seed_;
    uint32_t clock_;         // the clock the written steps have reached
    uint32_t run_step_ = 0;  // the clock step of the pending run of frames
    int run_frames_ = 0;
    bool caps_lock_ = false;
};
