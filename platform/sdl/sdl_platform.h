#pragma once
// The SDL2 back end: one window whose 1024 × 600 picture is scaled to the window with
// its aspect kept (letterbox), full screen as a desktop-sized borderless window,
// input translated to client pixels and Windows key codes, frames paced by the
// display or a 60 Hz sleep, and audio output through an SDL audio device.

#include <memory>

#include "platform/platform.h"

// The key code the game compares for an SDL key code (SDL_Keycode), or 0 for a key
// the game has no code for.
int VirtualKeyFromSdl(int sdl_keycode);

class TSdlPlatform : public TPlatform {
  public:
    TSdlPlatform();
    ~TSdlPlatform() override;
    TSdlPlatform(const TSdlPlatform&) = delete;
    TSdlPlatform& operator=(const TSdlPlatform&) = delete;

    bool OpenWindow(const std::string& title, int width, int height) override;
    void CloseWindow() override;
    void SetTitle(const std::string& title) override;
    void SetWindowIcon(const TABitmap& picture) override;
    void SetFullScreen(bool full_screen) override;
    bool FullScreen() const override;
    void Present(const TABitmap& frame, int left, int top) override;
    void SetPresentWaits(bool wait) override;
    bool PollEvent(TInputEvent& event) override;
    void PumpEvents() override;
    void WaitFrame() override;
    void WaitEvent(uint32_t ms) override;
    void Sleep(uint32_t ms) override;
    uint32_t Ticks() const override;
    uint32_t ClockSeed() const override;
    bool Active() const override;
    void WarpMouse(int x, int y) override;
    void SetCursorPicture(const TABitmap& picture, int hot_x, int hot_y) override;
    uint32_t ShiftState() const override;
    bool CapsLockOn() const override;
    bool StartAudio(TAudioFill fill) override;
    void StopAudio() override;
    void LockAudio() override;
    void UnlockAudio() override;

  private:
    struct TState;
    std::unique_ptr<TState> s_;
};
