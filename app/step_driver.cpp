/*
 * Turns the text of a step file into events, clock time and loop turns for the form on the
 * headless platform. RunFile reads the text, RunText numbers its lines, and RunLine checks the
 * words of one line and carries it out. Input steps push events on the platform and then have the
 * form process them, while the form's loop turns only in Frames and Wait. A failure is printed by
 * Fail and travels back as false, which ends the run with code 1. Once the form has closed, no
 * further line is run.
 */
#include "app/step_driver.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <vector>

#include "media/picture_writer.h"
#include "script/script_vars.h"

namespace {

// Splits at any white space, so a file name with a space in it counts as two words and fails the
// word count of its step.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The whole text must be a number within the range of int; a leading plus sign is refused. value
// may change even when the answer is false: "12a" stores 12 and then fails because the a is left
// over.
bool ParseInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool ParseButton(const std::string& name, MouseButton& button) {
    const std::string n = Lower(name);
    if (n == "left")
        button = MouseButton::Left;
    else if (n == "right")
        button = MouseButton::Right;
    else if (n == "middle")
        button = MouseButton::Middle;
    else
        return false;
    return true;
}

// Ordinary keys give 0, so setting or clearing their bit leaves the shift state as it was and the
// caller needs no special case.
uint32_t ModifierBit(int key) {
    switch (key) {
        case vk::Shift:
            return ssShift;
        case vk::Control:
            return ssCtrl;
        case vk::Menu:
            return ssAlt;
        default:
            return 0;
    }
}

uint32_t ButtonBit(MouseButton b) {
    switch (b) {
        case MouseButton::Left:
            return ssLeft;
        case MouseButton::Right:
            return ssRight;
        default:
            return ssMiddle;
    }
}

}  // namespace

// The readings are tried in order: one letter or digit, a name, F1 to F12, then a code from 1 to
// 255. So "5" is the digit key with code 53, while "05" falls through to code 5. The answer 0 is
// free to mean unknown because no reading gives it.
int TStepDriver::KeyCode(const std::string& name) {
    if (name.size() == 1) {
        const unsigned char c =
            static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(name[0])));
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    }
    static const std::map<std::string, int> names = {
        {"space", vk::Space},      {"esc", vk::Escape},    {"escape", vk::Escape},
        {"enter", vk::Return},     {"return", vk::Return}, {"tab", vk::Tab},
        {"backspace", vk::Back},   {"ctrl", vk::Control},  {"control", vk::Control},
        {"shift", vk::Shift},      {"alt", vk::Menu},      {"left", vk::Left},
        {"right", vk::Right},      {"up", vk::Up},         {"down", vk::Down},
        {"pageup", vk::Prior},     {"pagedown", vk::Next}, {"home", vk::Home},
        {"end", vk::End},          {"insert", vk::Insert}, {"delete", vk::Delete},
        {"capslock", vk::Capital}, {"pause", vk::Pause},
    };
    const std::string n = Lower(name);
    if (auto it = names.find(n); it != names.end()) return it->second;
    int f = 0;
    // "f5" gives F5. "f13" fails the range, is no plain number either, and ends as unknown.
    if (n.size() >= 2 && n[0] == 'f' && ParseInt(n.substr(1), f) && f >= 1 && f <= 12)
        return vk::F(f);
    int code = 0;
    if (ParseInt(name, code) && code > 0 && code < 256) return code;
    return 0;
}

// The walk goes from the current mode up to the root, so the chain is collected innermost first
// and written out in reverse.
std::string TStepDriver::ModeChain() const {
    std::vector<const TMode*> chain;
    for (const TMode* m = form_.CurMode; m; m = m->Parent) chain.push_back(m);
    std::string text;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!text.empty()) text += " > ";
        text += (*it)->ModeName + " " + std::to_string((*it)->State);
    }
    return text;
}

// Only a leading slash counts as absolute; such a name ignores the base folder.
std::string TStepDriver::OutputPath(const std::string& name) const {
    if (base_dir_.empty() || name.empty() || name[0] == '/') return name;
    return base_dir_ + "/" + name;
}

// Always answers false, so that a step can print its error and return in one statement.
bool TStepDriver::Fail(int line_number, const std::string& message) {
    err_ << "line " << line_number << ": " << message << "\n";
    return false;
}

void TStepDriver::Frames(int count) {
    for (int i = 0; i < count && !form_.Closed(); ++i) form_.Iterate();
}

void TStepDriver::Wait(uint32_t ms) {
    // In slices of the background period, so that an inactive program ticks as the
    // time passes.
    while (ms > 0 && !form_.Closed()) {
        // The last slice is whatever remains, so the slices add up to exactly ms unless the form
        // closes. The clock moves before the turn, which therefore sees the new time. While the
        // form is active no turn is run here.
        const uint32_t slice = std::min(ms, kBackgroundTickMs);
        platform_.Advance(slice);
        ms -= slice;
        if (!form_.Active()) form_.Iterate();
    }
}

bool TStepDriver::RunLine(const std::string& line, int n) {
    const std::vector<std::string> w = Words(line);
    if (w.empty() || w[0][0] == '#') return true;
    const std::string& step = w[0];
    auto number = [&](size_t i, int& value) { return i < w.size() && ParseInt(w[i], value); };
    using Kind = TInputEvent::Kind;

    // The form with three words must be tested first, since the next block accepts just one count.
    // "frames 3 16" advances 16 ms and runs one turn, three times, 48 ms in all; while the form is
    // inactive, Wait adds its own turns.
    if (step == "frames" && w.size() == 3) {
        // N frames, the clock moving on by MS before each (a recorded run).
        int count = 0, ms = 0;
        if (!number(1, count) || count < 0 || !number(2, ms) || ms < 0)
            return Fail(n, "frames needs a count and, if given, milliseconds, 0 or more");
        for (int i = 0; i < count && !form_.Closed(); ++i) {
            Wait(static_cast<uint32_t>(ms));
            Frames(1);
        }
        return true;
    }
    if (step == "frames" || step == "wait") {
        int count = 0;
        if (w.size() != 2 || !number(1, count) || count < 0)
            return Fail(n, step + " needs one count of 0 or more");
        if (step == "frames")
            Frames(count);
        else
            Wait(static_cast<uint32_t>(count));
        return true;
    }
    if (step == "move") {
        int x = 0, y = 0;
        if (w.size() != 3 || !number(1, x) || !number(2, y)) return Fail(n, "move needs X Y");
        platform_.PushMouse(Kind::MouseMove, x, y);
        form_.ProcessInput();
        return true;
    }
    if (step == "click" || step == "press" || step == "release") {
        int x = platform_.PointerX(), y = platform_.PointerY();
        MouseButton button = MouseButton::Left;
        size_t next = 1;
        // Coordinates are looked for only with three words or more, so "press right" keeps the
        // pointer's place and reads the button. "press 10" is refused as an unknown button. next
        // then marks the first word not yet used.
        if (w.size() >= 3 && number(1, x)) {
            if (!number(2, y)) return Fail(n, step + ": X without Y");
            next = 3;
        } else if (step == "click") {
            return Fail(n, "click needs X Y");
        }
        if (next < w.size() && !ParseButton(w[next++], button))
            return Fail(n, "unknown mouse button '" + w[next - 1] + "'");
        if (next != w.size()) return Fail(n, "too many words for " + step);
        // The pointer arrives and gets a frame of its own, so the program has reacted to the new
        // place before the button goes down.
        if (step == "click") {
            platform_.PushMouse(Kind::MouseMove, x, y);
            form_.ProcessInput();
            Frames(1);
        }
        // A click passes through both blocks below, press and release through one each. The
        // button's bit is set after the down event is pushed and cleared after the up event, the
        // reverse of the order for keys. After a click the button counts as up, even if an earlier
        // press was holding it.
        const uint32_t held = platform_.ShiftState();
        if (step != "release") {
            platform_.PushMouse(Kind::MouseDown, x, y, button);
            platform_.SetShiftState(held | ButtonBit(button));
        }
        if (step != "press") {
            platform_.PushMouse(Kind::MouseUp, x, y, button);
            platform_.SetShiftState(held & ~ButtonBit(button));
        }
        form_.ProcessInput();
        if (step == "click") Frames(1);
        return true;
    }
    if (step == "wheel") {
        int x = platform_.PointerX(), y = platform_.PointerY();
        // The word count is tested first because w[1] may be read only once it is known to exist.
        if ((w.size() != 2 && w.size() != 4) || (w[1] != "up" && w[1] != "down") ||
            (w.size() == 4 && (!number(2, x) || !number(3, y))))
            return Fail(n, "wheel needs up or down, then X Y if given");
        platform_.PushMouse(w[1] == "up" ? Kind::WheelUp : Kind::WheelDown, x, y);
        form_.ProcessInput();
        return true;
    }
    if (step == "key" || step == "keydown" || step == "keyup") {
        // A wrong number of words and an unknown name both end as 0 and share one message.
        const int key = w.size() == 2 ? KeyCode(w[1]) : 0;
        if (key == 0) return Fail(n, step + " needs one known key name");
        const uint32_t bit = ModifierBit(key);
        // The modifier bit changes before each event is pushed: Shift already counts as held at
        // its own key down and as let go at its key up.
        if (step != "keyup") {
            platform_.SetShiftState(platform_.ShiftState() | bit);
            platform_.PushKey(Kind::KeyDown, key);
        }
        if (step != "keydown") {
            platform_.SetShiftState(platform_.ShiftState() & ~bit);
            platform_.PushKey(Kind::KeyUp, key);
        }
        form_.ProcessInput();
        return true;
    }
    if (step == "capslock") {
        if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) return Fail(n, "capslock on|off");
        // Sets the toggle without pushing an event, whereas "key capslock" sends the key's down
        // and up events.
        platform_.SetCapsLock(w[1] == "on");
        return true;
    }
    if (step == "activate" || step == "deactivate") {
        if (w.size() != 1) return Fail(n, step + " takes nothing");
        TInputEvent e;
        e.kind = step == "activate" ? Kind::Activate : Kind::Deactivate;
        platform_.PushEvent(e);
        form_.ProcessInput();
        return true;
    }
    if (step == "shot") {
        if (w.size() != 2) return Fail(n, "shot needs a file name");
        std::string error;
        if (!SavePng(platform_.WindowImage(), OutputPath(w[1]), &error))
            return Fail(n, "shot: " + error);
        return true;
    }
    if (step == "vars") {
        if (w.size() != 2) return Fail(n, "vars needs a file name");
        std::ofstream file(OutputPath(w[1]), std::ios::binary | std::ios::trunc);
        for (int i = 0; i < kScriptVarCount; ++i) file << i << ' ' << ScriptVars[i] << '\n';
        // A stream that failed to open ignores the writes, so this one test catches a failed
        // opening as well as a failed write.
        if (!file.flush()) return Fail(n, "vars: cannot write " + w[1]);
        return true;
    }
    if (step == "seed") {
        // The seed every new game from here on starts from.
        uint32_t seed = 0;
        bool valid = w.size() == 2;
        if (valid) {
            // ParseInt stops at 2147483647, so the seed is parsed as unsigned here: 4294967295
            // passes, while 4294967296 and a minus sign are refused.
            const char* end = w[1].data() + w[1].size();
            const auto [ptr, ec] = std::from_chars(w[1].data(), end, seed);
            valid = ec == std::errc() && ptr == end;
        }
        if (!valid) return Fail(n, "seed needs one number from 0 to 4294967295");
        form_.NewGameSeed = seed;
        return true;
    }
    if (step == "mode") {
        if (w.size() != 1) return Fail(n, "mode takes nothing");
        out_ << "mode: " << ModeChain() << "\n";
        return true;
    }
    return Fail(n, "unknown step '" + step + "'");
}

int TStepDriver::RunText(const std::string& text) {
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Tested before every line, blank ones included. Ending early counts as success, so a
        // script may close the program on purpose.
        if (form_.Closed()) {
            out_ << "the program has ended; the steps from line " << n << " on are skipped\n";
            return 0;
        }
        if (!RunLine(line, n)) return 1;
    }
    return 0;
}

int TStepDriver::RunFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err_ << "cannot read the step file " << path << "\n";
        return 1;
    }
    // The whole file is in memory before the first step runs. An empty file gives an empty text
    // and the answer 0.
    std::stringstream text;
    text << in.rdbuf();
    return RunText(text.str());
}
