/*
 * Turns events and frames into text steps while tracking the clock those steps have reached.
 * Frames are only counted until something ends the run; an input, a Caps Lock change or a flush
 * first writes the pending run, then the leftover time as a wait, then its own line. That order
 * keeps the written clock in step with the real one.
 */
#include "shell/session_recorder.h"

namespace {

const char* ButtonName(MouseButton button) {
    switch (button) {
        case MouseButton::Left:
            return "left";
        case MouseButton::Right:
            return "right";
        default:
            return "middle";
    }
}

// A key as the step file names it: letters and digits by themselves, others by code.
std::string KeyName(int key) {
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        return std::string(1, static_cast<char>(key));
    return std::to_string(key);
}

}  // namespace

TSessionRecorder::TSessionRecorder(std::ostream& out, uint32_t seed, uint32_t now,
                                   const std::string& note)
    : out_(out), seed_(seed), clock_(now) {
    out_ << "# a session recorded by tarvex --record";
    if (!note.empty()) out_ << " (" << note << ")";
    out_ << "\nseed " << seed << "\n";
}

TSessionRecorder::~TSessionRecorder() {
    FlushRun();
    out_.flush();
}

// A clock step of 0 is left out, so the line is then just "frames N".
void TSessionRecorder::FlushRun() {
    if (run_frames_ == 0) return;
    out_ << "frames " << run_frames_;
    if (run_step_ != 0) out_ << ' ' << run_step_;
    out_ << '\n';
    run_frames_ = 0;
}

// The unsigned difference stays right when the millisecond clock wraps past its maximum.
void TSessionRecorder::Wait(uint32_t now) {
    const uint32_t step = now - clock_;
    if (step != 0) out_ << "wait " << step << '\n';
    clock_ = now;
}

void TSessionRecorder::Input(const TInputEvent& event, uint32_t now) {
    using Kind = TInputEvent::Kind;
    // Returning before FlushRun means these events neither leave a line nor split a run of frames.
    if (event.kind == Kind::Repaint || event.kind == Kind::Quit) return;
    FlushRun();
    Wait(now);
    switch (event.kind) {
        case Kind::MouseMove:
            out_ << "move " << event.x << ' ' << event.y << '\n';
            break;
        case Kind::MouseDown:
            out_ << "press " << event.x << ' ' << event.y << ' ' << ButtonName(event.button)
                 << '\n';
            break;
        case Kind::MouseUp:
            out_ << "release " << event.x << ' ' << event.y << ' ' << ButtonName(event.button)
                 << '\n';
            break;
        case Kind::WheelUp:
        case Kind::WheelDown:
            out_ << "wheel " << (event.kind == Kind::WheelUp ? "up " : "down ") << event.x << ' '
                 << event.y << '\n';
            break;
        case Kind::KeyDown:
            out_ << "keydown " << KeyName(event.key) << '\n';
            break;
        case Kind::KeyUp:
            out_ << "keyup " << KeyName(event.key) << '\n';
            break;
        case Kind::Activate:
            out_ << "activate\n";
            break;
        case Kind::Deactivate:
            out_ << "deactivate\n";
            break;
        default:
            break;
    }
}

void TSessionRecorder::Frame(uint32_t now, bool caps_lock) {
    // The toggle is written before the frame that sees it. Wait has moved the clock to now, so
    // that frame starts a new run with step 0.
    if (caps_lock != caps_lock_) {
        FlushRun();
        Wait(now);
        caps_lock_ = caps_lock;
        out_ << "capslock " << (caps_lock ? "on" : "off") << '\n';
    }
    // From clock 1000, frames at 1016, 1032 and 1048 form one run, "frames 3 16"; a next frame at
    // 1058 has step 10, so that run is written and a new one begins.
    const uint32_t step = now - clock_;
    if (run_frames_ > 0 && step != run_step_) FlushRun();
    run_step_ = step;
    ++run_frames_;
    clock_ = now;
}

void TSessionRecorder::Flush(uint32_t now) {
    FlushRun();
    Wait(now);
    out_.flush();
}
