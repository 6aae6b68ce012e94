/*
 * Gives shell tests a live form and a mode that records its input. The platform is installed
 * before the form is made; inherited helpers then feed the form events, which the recording mode
 * notes before passing them to TMode.
 */
#pragma once
// A window on the headless platform with helpers that drive it the way the loop does.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "shell/mode_form.h"
#include "tests/support/window_test.h"

class ShellTest : public TWindowTest<TModeForm> {
  protected:
    ShellTest() {
        SetPlatform(&platform);
        form = std::make_unique<TModeForm>();
    }
    ~ShellTest() override {
        // The form goes while the platform is still installed and the test's pictures, which its
        // sprites may use, still exist.
        form.reset();
        SetPlatform(nullptr);
        SkipEffects = false;
    }

    void Wait(uint32_t ms) { platform.Advance(ms); }

    // A solid picture owned by the test.
    TABitmap* Solid(int w, int h, uint32_t colour) {
        // Each bitmap has its own allocation, so pointers returned earlier stay valid when the
        // vector grows.
        pictures.push_back(std::make_unique<TABitmap>(w, h));
        pictures.back()->Fill(colour);
        return pictures.back().get();
    }

    std::vector<std::unique_ptr<TABitmap>> pictures;
};

// A mode that counts what reaches it.
class TRecordingMode : public TMode {
  public:
    explicit TRecordingMode(TMode* owner, const char* name = "Recording") : TMode(owner) {
        ModeName = name;
        State = 0;
    }
    void UpdateFrame(TObject* Sender, int LagCount) override {
        TMode::UpdateFrame(Sender, LagCount);
        ++frames;
        // Comes after the base update and the count, so the finishing frame is counted too.
        if (State == kStateFinished) Free();
    }
    void Click(TModeSprite* sprite) override {
        ++clicks;
        last_click = sprite;
        TMode::Click(sprite);
    }
    void RightClick(TModeSprite* sprite) override {
        ++right_clicks;
        TMode::RightClick(sprite);
    }
    void MiddleClick(TModeSprite* sprite) override {
        ++middle_clicks;
        TMode::MiddleClick(sprite);
    }
    void KeyDown(TObject* Sender, int& Key, TShiftState Shift) override {
        // Key is a reference, so it is stored before the base handler can change it.
        keys.push_back(Key);
        TMode::KeyDown(Sender, Key, Shift);
    }
    int frames = 0, clicks = 0, right_clicks = 0, middle_clicks = 0;
    TModeSprite* last_click = nullptr;
    std::vector<int> keys;
};
