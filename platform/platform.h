#pragma once
// The platform layer as the rest of the program sees it. Two back ends implement
// it: SDL2 (platform/sdl) for play and a headless one (platform/headless) for tests
// and the step-file driver. Nothing outside platform/ includes SDL.

#include <cstdint>
#include <functional>
#include <string>

class TABitmap;

// Windows-style virtual key codes, as the game's key handlers compare them.
namespace vk {
constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Pause = 19,
              Capital = 20, Escape = 27, Space = 32, Prior = 33, Next = 34, End = 35, Home = 36,
              Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46;
constexpr int Digit(int d) {
    return '0' + d;
}  // 48–57
constexpr int Letter(char upper) {
    return upper;
}  // 'A'–'Z' = 65–90
constexpr int F(int n) {
    return 111 + n;
}  // F1 = 112 … F12 = 123
}  // namespace vk

// The shift state handed to mouse and key handlers (a set of these bits).
enum ShiftBits : uint32_t {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
};

enum class MouseButton { Left, Right, Middle };

struct TInputEvent {
    enum class Kind {
        MouseMove,   // x, y in client pixels (also outside the window while a button is held)
        MouseDown,   // button, x, y
        MouseUp,     // button, x, y
        WheelUp,     // x, y
        WheelDown,   // x, y
        KeyDown,     // key (vk code)
        KeyUp,       // key
        Activate,    // the application became the active one
        Deactivate,  // the application lost activation
        Repaint,     // the system asks the window to repaint
        Quit,        // the user closed the window
    };
    Kind kind = Kind::MouseMove;
    int x = 0, y = 0;
    MouseButton button = MouseButton::Left;
    int key = 0;
    uint32_t shift = 0;  // ShiftBits held at the time of the event
};

// Audio output is 44 100 Hz, signed 16-bit, interleaved stereo. The fill callback
// runs on the back end's audio thread and must write exactly `frames` frames.
using TAudioFill = std::function<void(int16_t* stereo, int frames)>;
constexpr int kAudioRate = 44100;

class TPlatform {
  public:
    virtual ~TPlatform() = default;

    // Window with a client area of width × height, titled in UTF-8.
    virtual bool OpenWindow(const std::string& title, int width, int height) = 0;
    virtual void CloseWindow() = 0;
    // Full screen is a desktop-sized window with the picture scaled, aspect kept.
    virtual void SetFullScreen(bool full_screen) = 0;
    // Shows a composed frame (the client-sized back buffer).
    virtual void Present(const TABitmap& frame) = 0;

    // Takes the next pending input or window event; false when none is pending.
    virtual bool PollEvent(TInputEvent& event) = 0;
    // Lets time pass until the next frame is due (display pacing or a 60 Hz sleep),
    // or for `ms` milliseconds when the application is inactive.
    virtual void WaitFrame() = 0;
    virtual void Sleep(uint32_t ms) = 0;
    // Milliseconds since an arbitrary start; wraps at 2^32.
    virtual uint32_t Ticks() const = 0;
    virtual bool Active() const = 0;

    virtual void WarpMouse(int x, int y) = 0;
    virtual void SetCursorPicture(const TABitmap& picture, int hot_x, int hot_y) = 0;
    virtual uint32_t ShiftState() const = 0;
    virtual bool CapsLockOn() const = 0;

    // Starts audio output; false when the system has no output device (the game
    // then runs silent). StopAudio waits until the callback is no longer running.
    virtual bool StartAudio(TAudioFill fill) = 0;
    virtual void StopAudio() = 0;
};

// The back end the program runs on; set once by the program's entry point.
TPlatform& Platform();
void SetPlatform(TPlatform* platform);
