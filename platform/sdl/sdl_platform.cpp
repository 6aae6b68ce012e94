/*
 * Runs the window, input and sound through SDL2, with everything it holds kept in one state
 * object. Frames passed to Present are merged into a copy of the client area, which is uploaded to
 * a texture and scaled to the window; PollEvent turns SDL events into the program's own and notes
 * when the picture must be shown again. WaitFrame, WaitEvent and OpenWindow share one deadline
 * that paces frames. Sound is pulled by a callback on SDL's audio thread, so the stored fill
 * function may change only while no device is open. Drawing needs a successful OpenWindow first.
 */
#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/abitmap.h"

namespace {
constexpr double kFramePeriodMs = 1000.0 / 60.0;
}

// The window, renderer, texture and cursor are owned here and released by CloseWindow. Null
// pointers and an audio id of 0 mean not open, which the methods test before using them.
struct TSdlPlatform::TState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_Cursor* cursor = nullptr;
    bool vsync = false;         // the renderer can wait for the display's refresh
    bool present_waits = true;  // and does
    bool active = true;
    bool full_screen = false;
    int width = 0, height = 0;
    TABitmap window_image;  // what the client area shows, in client pixels
    // The last position from a motion or button event, given to wheel events when they are handed
    // out.
    int mouse_x = 0, mouse_y = 0;
    float wheel = 0;  // wheel motion not yet handed out as whole notches
    // Signed count of notches still to be handed out: positive is up, negative is down. PollEvent
    // moves it one step towards 0 per call.
    int pending_notches = 0;
    double next_frame = 0;  // when the next frame is due, in milliseconds
    bool must_show = true;  // the window lost its contents: show the next frame even if unchanged
    SDL_AudioDeviceID audio = 0;
    // The audio device holds the address of this member, so it must outlive the device.
    TAudioFill fill;
};

namespace {

// SDL gives the length in bytes, and a stereo frame of 16-bit samples takes 4, so 4096 bytes ask
// for 1024 frames.
void AudioCallback(void* user, Uint8* stream, int len) {
    auto* fill = static_cast<TAudioFill*>(user);
    (*fill)(reinterpret_cast<int16_t*>(stream), len / 4);
}

uint32_t ShiftFromSdl(SDL_Keymod mod, uint32_t buttons) {
    uint32_t shift = 0;
    if (mod & KMOD_SHIFT) shift |= ssShift;
    if (mod & KMOD_ALT) shift |= ssAlt;
    if (mod & KMOD_CTRL) shift |= ssCtrl;
    if (buttons & SDL_BUTTON_LMASK) shift |= ssLeft;
    if (buttons & SDL_BUTTON_RMASK) shift |= ssRight;
    if (buttons & SDL_BUTTON_MMASK) shift |= ssMiddle;
    return shift;
}

// Returns false for buttons beyond these three and leaves `out` alone; PollEvent then drops the
// event.
bool ButtonFromSdl(Uint8 b, MouseButton& out) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            out = MouseButton::Left;
            return true;
        case SDL_BUTTON_RIGHT:
            out = MouseButton::Right;
            return true;
        case SDL_BUTTON_MIDDLE:
            out = MouseButton::Middle;
            return true;
        default:
            return false;
    }
}

}  // namespace

// The hints are set before any window or texture exists, because SDL reads the scale quality when
// a texture is created. Auto capture keeps mouse motion coming while a button is held outside the
// window, and the minimize hint keeps a full-screen window up when it loses focus.
TSdlPlatform::TSdlPlatform() : s_(std::make_unique<TState>()) {
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The click that brings the window back from another one is a click on the game,
    // as on the desktop the game was made for; SDL would drop it.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
}

// The device is closed first because its callback uses the state object, and SDL itself is shut
// down last because the other two steps still call it.
TSdlPlatform::~TSdlPlatform() {
    StopAudio();
    CloseWindow();
    SDL_Quit();
}

// A failure part way returns false with whatever was already created still in the state, where
// CloseWindow or the destructor releases it.
bool TSdlPlatform::OpenWindow(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "tarvex: cannot start the display: %s\n", SDL_GetError());
        return false;
    }
    s_->width = width;
    s_->height = height;
    s_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!s_->window) {
        std::fprintf(stderr, "tarvex: cannot open the window: %s\n", SDL_GetError());
        return false;
    }
    s_->renderer =
        SDL_CreateRenderer(s_->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Software drawing is the fallback when no accelerated renderer with vsync can be made.
    if (!s_->renderer) s_->renderer = SDL_CreateRenderer(s_->window, -1, SDL_RENDERER_SOFTWARE);
    if (!s_->renderer) {
        std::fprintf(stderr, "tarvex: cannot draw into the window: %s\n", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    // The flag is read back from the renderer, since the fallback did not ask for vsync.
    // SetPresentWaits does nothing when it is false.
    if (SDL_GetRendererInfo(s_->renderer, &info) == 0)
        s_->vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    // From here on SDL scales the picture to the window with its aspect kept and maps mouse events
    // back to client pixels, so the rest of the code can ignore the real window size.
    SDL_RenderSetLogicalSize(s_->renderer, width, height);
    s_->texture = SDL_CreateTexture(s_->renderer, SDL_PIXELFORMAT_ARGB8888,
                                    SDL_TEXTUREACCESS_STREAMING, width, height);
    SDL_SetTextureBlendMode(s_->texture, SDL_BLENDMODE_NONE);  // the 4th byte is not alpha
    s_->window_image.SetSize(width, height);
    SDL_StopTextInput();
    s_->next_frame = static_cast<double>(SDL_GetTicks64());
    return true;
}

// The texture goes before its renderer and the renderer before its window, as each belongs to the
// next. The pointers are then cleared so that a second call, or a later Present, finds nothing to
// work on.
void TSdlPlatform::CloseWindow() {
    if (s_->cursor) SDL_FreeCursor(s_->cursor);
    if (s_->texture) SDL_DestroyTexture(s_->texture);
    if (s_->renderer) SDL_DestroyRenderer(s_->renderer);
    if (s_->window) SDL_DestroyWindow(s_->window);
    s_->cursor = nullptr;
    s_->texture = nullptr;
    s_->renderer = nullptr;
    s_->window = nullptr;
}

void TSdlPlatform::SetTitle(const std::string& title) {
    if (s_->window) SDL_SetWindowTitle(s_->window, title.c_str());
}

void TSdlPlatform::SetFullScreen(bool full_screen) {
    if (!s_->window || full_screen == s_->full_screen) return;
    // The flag follows only a switch that succeeded, so FullScreen reports the real mode after a
    // refusal.
    if (SDL_SetWindowFullscreen(s_->window, full_screen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        s_->full_screen = full_screen;
    s_->must_show = true;
}

bool TSdlPlatform::FullScreen() const {
    return s_->full_screen;
}

void TSdlPlatform::Present(const TABitmap& frame, int left, int top) {
    if (!s_->renderer) return;
    // A screen that redraws every frame mostly shows the same picture again; handing
    // it to the display costs far more than comparing it, so unchanged frames stay.
    const bool whole = left == 0 && top == 0 && frame.Width() == s_->window_image.Width() &&
                       frame.Height() == s_->window_image.Height();
    // Only a frame that covers the whole client area can be compared byte for byte, at 4 bytes a
    // pixel. Returning here also skips the vsync wait, which leaves the pacing to WaitFrame. A
    // pending must_show overrides the comparison, because the window may have lost a picture that
    // is itself unchanged.
    if (whole && !s_->must_show &&
        std::memcmp(frame.Data(), s_->window_image.Data(),
                    static_cast<size_t>(frame.Width()) * frame.Height() * 4) == 0)
        return;
    s_->must_show = false;
    // Merging into the kept image preserves the strips that a smaller frame does not cover; the
    // upload then sends the whole image.
    CopyPixels(s_->window_image, left, top, frame, 0, 0, frame.Width(), frame.Height());
    SDL_UpdateTexture(s_->texture, nullptr, s_->window_image.Data(), s_->window_image.Width() * 4);
    // Black fills the letterbox bars, which the texture does not reach.
    SDL_SetRenderDrawColor(s_->renderer, 0, 0, 0, 255);
    SDL_RenderClear(s_->renderer);
    SDL_RenderCopy(s_->renderer, s_->texture, nullptr, nullptr);
    SDL_RenderPresent(s_->renderer);
}

// The stored setting changes only when SDL accepts the switch, so a refused request is tried again
// on the next call.
void TSdlPlatform::SetPresentWaits(bool wait) {
    if (!s_->renderer || !s_->vsync || wait == s_->present_waits) return;
    if (SDL_RenderSetVSync(s_->renderer, wait ? 1 : 0) == 0) s_->present_waits = wait;
}

// Notches left from an earlier wheel event come out first, one per call, before SDL's queue is
// read. In the loop, `continue` drops an event the program has no use for and fetches the next, so
// false means the queue is empty.
bool TSdlPlatform::PollEvent(TInputEvent& out) {
    if (s_->pending_notches != 0) {
        out = TInputEvent{};
        out.kind =
            s_->pending_notches > 0 ? TInputEvent::Kind::WheelUp : TInputEvent::Kind::WheelDown;
        s_->pending_notches += s_->pending_notches > 0 ? -1 : 1;
        out.x = s_->mouse_x;
        out.y = s_->mouse_y;
        out.shift = ShiftState();
        return true;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        out = TInputEvent{};
        switch (e.type) {
            case SDL_QUIT:
                out.kind = TInputEvent::Kind::Quit;
                return true;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        // Activation is reported only on a change. The state starts as active, so
                        // the first focus gain of a new window produces no event.
                        if (s_->active) continue;
                        s_->active = true;
                        out.kind = TInputEvent::Kind::Activate;
                        return true;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        if (!s_->active) continue;
                        s_->active = false;
                        out.kind = TInputEvent::Kind::Deactivate;
                        return true;
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESTORED:
                        s_->must_show = true;
                        out.kind = TInputEvent::Kind::Repaint;
                        return true;
                    default:
                        continue;
                }
            case SDL_MOUSEMOTION:
                // With a logical size set, SDL hands out client pixels.
                s_->mouse_x = e.motion.x;
                s_->mouse_y = e.motion.y;
                out.kind = TInputEvent::Kind::MouseMove;
                out.x = e.motion.x;
                out.y = e.motion.y;
                // Motion events carry their own button mask. Button and key events do not, so for
                // those the buttons held now are asked for instead.
                out.shift = ShiftFromSdl(SDL_GetModState(), e.motion.state);
                return true;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (!ButtonFromSdl(e.button.button, out.button)) continue;
                s_->mouse_x = e.button.x;
                s_->mouse_y = e.button.y;
                out.kind = e.type == SDL_MOUSEBUTTONDOWN ? TInputEvent::Kind::MouseDown
                                                         : TInputEvent::Kind::MouseUp;
                out.x = e.button.x;
                out.y = e.button.y;
                out.shift = ShiftFromSdl(SDL_GetModState(), SDL_GetMouseState(nullptr, nullptr));
                return true;
            case SDL_MOUSEWHEEL: {
                // Touchpads send fractions of a notch: hand out whole notches only.
                float y = e.wheel.preciseY;
                // A flipped direction means the system reversed the scrolling; the sign is turned
                // back so that up stays up.
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
                s_->wheel += y;
                // Truncating towards zero treats both directions alike: 2.5 hands out 2 and keeps
                // 0.5, while -1.25 hands out -1 and keeps -0.25.
                const int notches = static_cast<int>(std::trunc(s_->wheel));
                s_->wheel -= static_cast<float>(notches);
                if (notches == 0) continue;
                s_->pending_notches = notches;
                // The nested call goes straight to the branch at the top, which returns the first
                // notch without reading the queue. The count was 0 before this event, so the
                // assignment above overwrites nothing.
                return PollEvent(out);
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const int key = VirtualKeyFromSdl(e.key.keysym.sym);
                // A key with no virtual code gives 0 and is dropped.
                if (key == 0) continue;
                out.kind =
                    e.type == SDL_KEYDOWN ? TInputEvent::Kind::KeyDown : TInputEvent::Kind::KeyUp;
                out.key = key;
                out.shift = ShiftFromSdl(static_cast<SDL_Keymod>(e.key.keysym.mod),
                                         SDL_GetMouseState(nullptr, nullptr));
                return true;
            }
            default:
                continue;
        }
    }
    return false;
}

void TSdlPlatform::PumpEvents() {
    SDL_PumpEvents();
}

void TSdlPlatform::WaitFrame() {
    // A vsynced present already waited for the display; this sleep keeps an idle
    // screen (which presents nothing) or a display without vsync at 60 frames.
    const double now = static_cast<double>(SDL_GetTicks64());
    // The deadline moves by exact periods, not by the time slept, so rounding does not add up.
    // With a deadline of 1000 and a clock at 1005, the next is 1016.67 and the sleep is 11 ms; the
    // lost fraction shortens no later frame's schedule.
    s_->next_frame += kFramePeriodMs;
    if (s_->next_frame < now - kFramePeriodMs) s_->next_frame = now;  // fell behind: no burst
    const double wait = s_->next_frame - now;
    if (wait >= 1.0) SDL_Delay(static_cast<Uint32>(wait));
}

void TSdlPlatform::WaitEvent(uint32_t ms) {
    // With a null event SDL leaves what arrived in the queue, so PollEvent still gets it. One wait
    // lasts at most a second, even if `ms` is larger.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<uint32_t>(ms, 1000)));
    // The deadline restarts here, so the first WaitFrame afterwards counts a full period from now.
    s_->next_frame = static_cast<double>(SDL_GetTicks64());
}

void TSdlPlatform::Sleep(uint32_t ms) {
    // In slices, letting the system queue its events so the window is not thought hung.
    const Uint64 end = SDL_GetTicks64() + ms;
    for (Uint64 now = SDL_GetTicks64(); now < end; now = SDL_GetTicks64()) {
        SDL_PumpEvents();
        // A sleep of 120 ms runs as slices of about 50, 50 and 20. Events that arrive meanwhile
        // wait in the queue until PollEvent is called.
        SDL_Delay(static_cast<Uint32>(std::min<Uint64>(end - now, 50)));
    }
}

// Keeping the low 32 bits makes the value wrap after about 49.7 days, so intervals should be taken
// by unsigned subtraction.
uint32_t TSdlPlatform::Ticks() const {
    return static_cast<uint32_t>(SDL_GetTicks64());
}

uint32_t TSdlPlatform::ClockSeed() const {
    return static_cast<uint32_t>(SDL_GetPerformanceCounter());
}

bool TSdlPlatform::Active() const {
    return s_->active;
}

void TSdlPlatform::WarpMouse(int x, int y) {
    if (!s_->window) return;
    int wx = x, wy = y;
    if (s_->renderer) {
        // Converts client pixels to window coordinates, the reverse of what SDL does for mouse
        // events: in a window twice the client size, (100, 50) becomes (200, 100).
        SDL_RenderLogicalToWindow(s_->renderer, static_cast<float>(x), static_cast<float>(y), &wx,
                                  &wy);
    }
    SDL_WarpMouseInWindow(s_->window, wx, wy);
}

namespace {

// The picture as an ARGB surface (alpha = 255 − transparency); null when SDL refuses.
SDL_Surface* ArgbSurface(const TABitmap& picture) {
    // The caller owns the surface and must free it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, picture.Width(), picture.Height(), 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    for (int y = 0; y < picture.Height(); ++y) {
        // Rows are found through the pitch, since SDL may pad them beyond width × 4 bytes.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                y * surface->pitch);
        for (int x = 0; x < picture.Width(); ++x) {
            const uint32_t p = picture.Pixel(x, y);
            // The colour bits stay and the top byte is replaced: transparency 0 gives alpha 255,
            // and 55 gives 200. Widening to 32 unsigned bits before the shift keeps it out of the
            // sign bit of an int.
            row[x] = (p & 0xFFFFFF) | uint32_t{static_cast<uint8_t>(255 - PixelTransparency(p))}
                                          << 24;
        }
    }
    return surface;
}

}  // namespace

void TSdlPlatform::SetWindowIcon(const TABitmap& picture) {
    if (!s_->window || picture.Empty()) return;
    SDL_Surface* surface = ArgbSurface(picture);
    if (!surface) return;
    SDL_SetWindowIcon(s_->window, surface);
    SDL_FreeSurface(surface);
}

void TSdlPlatform::SetCursorPicture(const TABitmap& picture, int hot_x, int hot_y) {
    if (!s_->window || picture.Empty()) return;
    SDL_Surface* surface = ArgbSurface(picture);
    if (!surface) return;
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hot_x, hot_y);
    SDL_FreeSurface(surface);
    if (!cursor) return;
    // The new cursor is put in use before the old one is freed, because freeing the current cursor
    // makes SDL fall back to its default. If any earlier step fails, the old cursor stays.
    SDL_SetCursor(cursor);
    if (s_->cursor) SDL_FreeCursor(s_->cursor);
    s_->cursor = cursor;
}

uint32_t TSdlPlatform::ShiftState() const {
    return ShiftFromSdl(SDL_GetModState(), SDL_GetMouseState(nullptr, nullptr));
}

bool TSdlPlatform::CapsLockOn() const {
    return (SDL_GetModState() & KMOD_CAPS) != 0;
}

bool TSdlPlatform::StartAudio(TAudioFill fill) {
    // Closing a running device first means the fill function is not replaced while the audio
    // thread may be calling it.
    StopAudio();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    s_->fill = std::move(fill);
    SDL_AudioSpec want{}, have{};
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    // The buffer holds 1024 frames, about 23 ms of sound at 44100 Hz.
    want.samples = 1024;
    want.callback = AudioCallback;
    want.userdata = &s_->fill;
    // The final 0 allows no change of format, so SDL converts for the hardware and the callback
    // can rely on 16-bit stereo at the requested rate.
    s_->audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (s_->audio == 0) {
        s_->fill = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens devices paused; the callback begins to run only after this call.
    SDL_PauseAudioDevice(s_->audio, 0);
    return true;
}

void TSdlPlatform::StopAudio() {
    // Without an open device there is nothing to undo, and returning early keeps the audio
    // subsystem's start and quit calls in balance.
    if (s_->audio == 0) return;
    SDL_CloseAudioDevice(s_->audio);  // waits for a running callback
    s_->audio = 0;
    // Cleared only after the device is closed, because until then the callback may still be using
    // it.
    s_->fill = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// With no device open there is no callback to hold off, so both calls do nothing and silent runs
// need no special case. The device must not be opened or closed between a lock and its unlock, or
// the pair would not match.
void TSdlPlatform::LockAudio() {
    if (s_->audio) SDL_LockAudioDevice(s_->audio);
}

void TSdlPlatform::UnlockAudio() {
    if (s_->audio) SDL_UnlockAudioDevice(s_->audio);
}
