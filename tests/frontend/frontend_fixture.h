#pragma once
// The main window on the headless platform with the demo archives of the game folder,
// driven through its real loop, and stand-ins for the screens the title and the game
// menu open (each records that it was opened and answers the code a test gives it).

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_parts.h"
#include "frontend/config_file.h"
#include "media/log.h"
#include "platform/headless/headless_platform.h"
#include "shell/abmp_sprite.h"
#include "shell/main_form.h"
#include "shell/screen_registry.h"
#include "tests/support/game_folder.h"

// A screen opened over the title or the menu; it finishes with `code` once told.
class TAnsweringMode : public TMode {
  public:
    TAnsweringMode(TMode* owner, const char* name) : TMode(owner) {
        ModeName = name;
        State = 0;
    }
    void UpdateFrame(TObject* Sender, int LagCount) override {
        TMode::UpdateFrame(Sender, LagCount);
        if (State == kStateFinished) Free();
    }
    // Writes the code into the parent directly, the way the front-end screens answer.
    void Answer(int32_t code) {
        Parent->ResultCode = code;
        State = kStateFinished;
    }
};

class FrontendTest : public ::testing::Test {
  protected:
    FrontendTest() {
        SetErrorLogFile("");
        SetPlatform(&platform);
        InstallGameParts(options);
        for (size_t i = 0; i < kScreens.size(); ++i) {
            factories[i] = ScreenFactory(kScreens[i]);
            RegisterScreen(kScreens[i], nullptr);
        }
        // The root opens a stand-in for the strategy screen.
        RegisterScreen(TScreen::Strategy, [this](TMode* owner) {
            auto* mode = new TAnsweringMode(owner, "SlgMode");
            strategies.push_back(mode);
            return mode;
        });
        Start();
    }
    // A new main window on the game folder, with the animations on and the music and
    // the effects turned up.
    void Start() {
        form.reset();
        options.GameDir = game_dir;
        form = std::make_unique<TMainForm>(options);
        Config[kEffectsOn] = 1;
        Config[kMusicVolume] = Config[kEffectVolume] = TSoundSystem::kMaxVolume;
        form->ApplyDisplayMode();
    }
    ~FrontendTest() override {
        form.reset();
        for (size_t i = 0; i < kScreens.size(); ++i) RegisterScreen(kScreens[i], factories[i]);
        RegisterScreen(TScreen::Strategy, nullptr);
        SetPlatform(nullptr);
        SkipEffects = false;
    }

    // Registers a stand-in for `screen`; the screens it opens are collected in `opened`.
    void Offer(TScreen screen, const char* name) {
        RegisterScreen(screen, [this, name](TMode* owner) {
            auto* mode = new TAnsweringMode(owner, name);
            opened.push_back(mode);
            return mode;
        });
    }

    // Turns of the loop with the clock standing still.
    void Iterate(int n = 1) {
        for (int i = 0; i < n; ++i) form->Iterate();
    }
    // Advances the clock by `step` ms a loop turn until `done` holds (at most `limit`
    // ms); answers the time that passed, or -1 when it did not come.
    template <class Pred>
    int RunUntil(Pred done, int limit = 20000, uint32_t step = 1) {
        for (int t = 0; t <= limit; t += static_cast<int>(step)) {
            if (done()) return t;
            platform.Advance(step);
            form->Iterate();
        }
        return -1;
    }
    // A click at a pixel of the sprite that its hit test takes, as a person makes it.
    void ClickOn(const TModeSprite* sprite, MouseButton button = MouseButton::Left) {
        const TPoint at = HitPoint(sprite);
        Click(at.X, at.Y, button);
    }
    void Click(int x, int y, MouseButton button = MouseButton::Left) {
        platform.PushMouse(TInputEvent::Kind::MouseMove, x, y);
        Iterate();
        platform.PushMouse(TInputEvent::Kind::MouseDown, x, y, button);
        platform.PushMouse(TInputEvent::Kind::MouseUp, x, y, button);
        Iterate();
    }
    void Key(int key) {
        platform.PushKey(TInputEvent::Kind::KeyDown, key);
        platform.PushKey(TInputEvent::Kind::KeyUp, key);
        Iterate();
    }
    static TPoint HitPoint(const TModeSprite* sprite) {
        const TABitmap* p = sprite->Picture;
        for (int y = p->Height() / 2; y < p->Height(); ++y)
            for (int x = p->Width() / 2; x < p->Width(); ++x)
                if (sprite->HitAt(sprite->X + x, sprite->Y + y))
                    return {sprite->X + x, sprite->Y + y};
        ADD_FAILURE() << "no pixel of the sprite takes a click";
        return {sprite->X, sprite->Y};
    }
    TMode* Root() { return form->RootMode; }
    template <class T>
    T* Current() {
        return dynamic_cast<T*>(form->CurMode);
    }

    static constexpr std::array<TScreen, 5> kScreens = {TScreen::OpeningScene, TScreen::SaveScreen,
                                                        TScreen::LoadScreen, TScreen::Gallery,
                                                        TScreen::Config};
    std::array<TScreenFactory, 5> factories;  // the program's, put back at the end
    // A game folder of the test's own (the settings file is written there).
    TDemoGameFolder game_folder{"frontend", false};
    std::string game_dir = game_folder.String();
    TStartOptions options;
    THeadlessPlatform platform;
    std::unique_ptr<TMainForm> form;
    std::vector<TAnsweringMode*> opened;
    std::vector<TAnsweringMode*> strategies;
};
