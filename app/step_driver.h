#pragma once
// The headless driver: runs the real program on the headless back end from a plain
// step file, one step a line (blank lines and lines starting with '#' are skipped):
//
//   frames N                  run N turns of the loop (frames while active)
//   frames N MS               N times: the clock moves on by MS, then one turn (a
//                             recording's run of frames)
//   wait MS                   advance the virtual clock (background ticks run while inactive)
//   move X Y                  move the pointer to client pixel (X, Y)
//   click X Y [left|right|middle]
//                             move there, one frame, press and release, one frame
//   press [X Y] [button]      press a mouse button (at the pointer when X Y are left out)
//   release [X Y] [button]    release it
//   wheel up|down [X Y]       one notch of the wheel
//   key NAME                  press and release a key: a letter, a digit, Space, Esc,
//                             Enter, Tab, Backspace, Ctrl, Shift, Alt, Left, Right, Up,
//                             Down, PageUp, PageDown, Home, End, Insert, Delete, F1–F12,
//                             or a key code number
//   keydown NAME, keyup NAME  hold a key down or let it go (Ctrl, Shift and Alt then
//                             count as held for the events that follow)
//   capslock on|off           the Caps Lock toggle
//   activate, deactivate      the application gains or loses activation
//   shot FILE.png             write the window as a PNG picture
//   vars FILE                 write the 4097 script variables, "index value" a line
//   mode                      print the mode chain, root first, with each State
//   seed N                    every new game from here on starts the random generator
//                             from N (without it: from the clock, which stands at 0)
//
// Input steps hand their events to the program at once; only frames and click run
// frames. The driver prints what `mode` says on its output and each error on its
// error stream, naming the line; an unknown or malformed step stops it with a
// failure. When the program ends (root state 8) the remaining steps are skipped.

#include <iosfwd>
#include <string>

#include "platform/headless/headless_platform.h"
#include "shell/main_form.h"

class TStepDriver {
  public:
    // Files named by `shot` and `vars` are relative to `base_dir` (empty: as given).
    TStepDriver(THeadlessPlatform& platform, TMainForm& form, std::ostream& out, std::ostream& err,
                std::string base_dir = "")
        : platform_(platform), form_(form), out_(out), err_(err), base_dir_(std::move(base_dir)) {}

    // Runs one step; false when it is unknown or malformed (the error is printed).
    bool RunLine(const std::string& line, int line_number);
    // Runs a step file; answers the exit code of the driver (0 = every step ran).
    int RunFile(const std::string& path);
    int RunText(const std::string& text);

    // The mode chain as `mode` prints it: "Root -1 > TitleMode 11".
    std::string ModeChain() const;
    // The key code for a key name, or 0 when the name is unknown.
    static int KeyCode(const std::string& name);

  private:
    bool Fail(int line_number, const std::string& message);
    void Frames(int count);
    void Wait(uint32_t ms);
    std::string OutputPath(const std::string& name) const;

    THeadlessPlatform& platform_;
    TMainForm& form_;
    std::ostream& out_;
    std::ostream& err_;
    std::string base_dir_;
};
