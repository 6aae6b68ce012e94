#pragma once
// The headless back end: no window and no sound card, for tests and the step-file
// driver. Its clock stands still until the test advances it; input is what the test
// queues; frames land in a memory window image that can be written to PNG.
//
// Audio: StartAudio keeps the fill callback, and every Advance of the clock calls it
// for the frames of audio that elapsed (44.1 a millisecond, the fractions carried
// over), on the caller's thread. The samples (interleaved stereo s16) are kept in a
// buffer that AudioSamples() reads: the most recent kAudioKeepSeconds of them.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/abitmap.h"
#include "platform/platform.h"

class THeadlessPlatform : public TPlatform {
  public:
    static constexpr int kAudioKeepSeconds = 30;

    THeadlessPlatform();

    // --- what the test controls ---
    // Moves the virtual clock forward, rendering the audio of that time.
    void Advance(uint32_t ms);
    void SetTicks(uint32_t ms) { ticks_ = ms; }
    // What ClockSeed answers (0 until set), so that a game seeded from the clock is the
    // same on every run.
    void SetClockSeed(uint32_t seed) { clock_seed_ = seed; }
    void PushEvent(const TInputEvent& event) { events_.push_back(event); }
    void PushMouse(TInputEvent::Kind kind, int x, int y, MouseButton button = MouseButton::Left);
    void PushKey(TInputEvent::Kind kind, int key);
    // Modifier keys and mouse buttons reported as held (ShiftBits).
    void SetShiftState(uint32_t shift) { shift_ = shift; }
    void SetCapsLock(bool on) { caps_lock_ = on; }
    // Every present takes this long on the virtual clock (a slow display).
    void SetPresentCost(uint32_t ms) { present_cost_ = ms; }
    // Pretend that the system has no audio output device.
    void SetAudioDeviceAvailable(bool available) { audio_device_ = available; }
    size_t PendingEvents() const { return events_.size(); }

    // --- what the test reads ---
    const TABitmap& WindowImage() const { return window_image_; }
    int PresentCount() const { return present_count_; }
    bool WindowOpen() const { return window_open_; }
    const std::string& Title() const { return title_; }
    int CursorSetCount() const { return cursor_sets_; }
    const TABitmap& CursorPicture() const { return cursor_; }
    int WarpCount() const { return warps_; }
    // The pointer as the last move, button event or warp left it.
    int PointerX() const { return pointer_x_; }
    int PointerY() const { return pointer_y_; }
    bool AudioRunning() const { return static_cast<bool>(fill_); }
    // The kept samples, oldest first.
    std::vector<int16_t> AudioSamples() const;
    void ClearAudioSamples() { kept_first_ = kept_count_ = 0; }

    // --- TPlatform ---
    bool OpenWindow(const std::string& title, int width, int height) override;
    void CloseWindow() override;
    void SetTitle(const std::string& title) override { title_ = title; }
    void SetWindowIcon(const TABitmap& picture) override { icon_size_ = picture.Width(); }
    // The width of the icon the game set (0: none), for tests.
    int WindowIconSize() const { return icon_size_; }
    void SetFullScreen(bool full_screen) override { full_screen_ = full_screen; }
    bool FullScreen() const override { return full_screen_; }
    void Present(const TABitmap& frame, int left, int top) override;
    void SetPresentWaits(bool wait) override { present_waits_ = wait; }
    bool PresentWaits() const { return present_waits_; }
    // Presents made while SetPresentWaits was on.
    int WaitingPresentCount() const { return waiting_presents_; }
    bool PollEvent(TInputEvent& event) override;
    void PumpEvents() override {}
    // Counts the waits: the clock stands still.
    void WaitFrame() override { ++frame_waits_; }
    int FrameWaits() const { return frame_waits_; }
    void WaitEvent(uint32_t) override {}
    // The program stands still for `ms`: the virtual clock moves on by that much.
    void Sleep(uint32_t ms) override { Advance(ms); }
    uint32_t Ticks() const override { return ticks_; }
    uint32_t ClockSeed() const override { return clock_seed_; }
    bool Active() const override { return active_; }
    // A warp moves the pointer and queues the motion event a real pointer would send.
    void WarpMouse(int x, int y) override;
    void SetCursorPicture(const TABitmap& picture, int hot_x, int hot_y) override;
    uint32_t ShiftState() const override { return shift_; }
    bool CapsLockOn() const override { return caps_lock_; }
    bool StartAudio(TAudioFill fill) override;
    void StopAudio() override { fill_ = nullptr; }
    void LockAudio() override {}
    void UnlockAudio() override {}

  private:
    uint32_t ticks_ = 0;
    uint32_t clock_seed_ = 0;
    std::deque<TInputEvent> events_;
    uint32_t shift_ = 0;
    bool caps_lock_ = false;
    bool active_ = true;
    bool window_open_ = false;
    int icon_size_ = 0;
    bool full_screen_ = false;
    std::string title_;
    TABitmap window_image_;
    int present_count_ = 0;
    uint32_t present_cost_ = 0;
    bool present_waits_ = true;
    int waiting_presents_ = 0;
    TABitmap cursor_;
    int cursor_sets_ = 0;
    int warps_ = 0;
    int frame_waits_ = 0;
    int pointer_x_ = 0, pointer_y_ = 0;
    bool audio_device_ = true;
    TAudioFill fill_;
    uint64_t audio_remainder_ = 0;  // thousandths of a frame not yet rendered
    // The kept samples in a ring of kAudioKeepSeconds, made at the first sound: a run
    // of a whole game renders hours of it, which a queue would allocate and free piece
    // by piece.
    void KeepSamples(const int16_t* samples, size_t count);
    std::vector<int16_t> kept_;
    size_t kept_first_ = 0, kept_count_ = 0;
    std::vector<int16_t> chunk_;
};
