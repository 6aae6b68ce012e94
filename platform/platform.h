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
    virtual void SetTitle(const std::string& title) = 0;
    // The window's icon; pixels with transparency 255 are see-through.
    virtual void SetWindowIcon(const TABitmap& picture) = 0;
    // Full screen is a desktop-sized borderless window with the picture scaled, aspect
    // kept (letterbox); the display mode is never switched. Windowed, the window has a
    // border and may be resized by the user, with the same scaling.
    virtual void SetFullScreen(bool full_screen) = 0;
    virtual bool FullScreen() const = 0;
    // Shows a composed frame (the client-sized back buffer) with its top-left corner at
    // (left, top) of the client area; strips it does not cover keep what they showed.
    virtual void Present(const TABitmap& frame, int left, int top) = 0;
    // Whether a present waits for the display's next refresh (on by default where the
    // display offers it). A busy program turns it off: its computing then does not wait
    // for the display, and an idle one turns it on again.
    virtual void SetPresentWaits(bool wait) = 0;

    // Takes the next pending input or window event; false when none is pending.
    virtual bool PollEvent(TInputEvent& event) = 0;
    // Lets the system queue its events without handing them out, so that a long step
    // does not make the desktop think the window hangs.
    virtual void PumpEvents() = 0;
    // Lets time pass until the next frame is due: display pacing or a 60 Hz sleep, so
    // that an idle game does not keep a core busy.
    virtual void WaitFrame() = 0;
    // Waits up to `ms` milliseconds, returning early when an event arrives (used while
    // the application is inactive).
    virtual void WaitEvent(uint32_t ms) = 0;
    // Waits `ms` milliseconds, the whole program standing still.
    virtual void Sleep(uint32_t ms) = 0;
    // Milliseconds since an arbitrary start; wraps at 2^32.
    virtual uint32_t Ticks() const = 0;
    // A number that differs from run to run and from moment to moment (the low bits of
    // the high-resolution clock), for seeding a new game.
    virtual uint32_t ClockSeed() const = 0;
    // True while the application is the active one (after the last Activate event
    // handed out, until a Deactivate).
    virtual bool Active() const = 0;

    // Moves the pointer to client pixel (x, y). Some desktops refuse this.
    virtual void WarpMouse(int x, int y) = 0;
    // Uses `picture` as the mouse cursor; pixels with transparency 255 are invisible.
    virtual void SetCursorPicture(const TABitmap& picture, int hot_x, int hot_y) = 0;
    // The ShiftBits of the modifier keys and mouse buttons held now.
    virtual uint32_t ShiftState() const = 0;
    // The Caps Lock toggle state (not whether the key is held).
    virtual bool CapsLockOn() const = 0;

    // Starts audio output; false when the system has no output device (the game
    // then runs silent). StopAudio waits until the callback is no longer running.
    virtual bool StartAudio(TAudioFill fill) = 0;
    virtual void StopAudio() = 0;
    // While locked, the fill callback does not run: the game thread changes what the
    // mixer plays between LockAudio and UnlockAudio.
    virtual void LockAudio() = 0;
    virtual void UnlockAudio() = 0;
};

// The back end the program runs on; set once by the program's entry point.
TPlatform& Platform();
void SetPlatform(TPlatform* platform);
