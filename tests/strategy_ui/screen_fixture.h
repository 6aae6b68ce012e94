#pragma once
// The demo campaign played through the game's own wiring on the headless platform,
// in a game folder of the test's own: a new game as Germany, its scenes read through
// with the space key and its report dialogs answered, up to a phase of the player.
// Frames the tests look at are written under the build folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "adv/adv_mode.h"
#include "app/game_parts.h"
#include "media/log.h"
#include "media/picture_writer.h"
#include "platform/headless/headless_platform.h"
#include "shell/abmp_sprite.h"
#include "shell/main_form.h"
#include "strategy_ui/strategy_screen.h"
#include "turn/slg_mode.h"

class StrategyScreenTest : public ::testing::Test {
  protected:
    static bool HaveDemo() {
        return std::filesystem::exists(std::filesystem::path(TARVEX_GAME_DIR) / "Graph.nsr");
    }

    StrategyScreenTest() {
        SetErrorLogFile("");
        SetPlatform(&platform);
        game_dir = testing::TempDir() + "tarvex-screen-" + std::to_string(getpid());
        std::filesystem::remove_all(game_dir);
        std::filesystem::create_directories(game_dir + "/Save");
        for (const char* archive : {"Graph.nsr", "Graph2.nsr", "Sound.nsr", "Text.nsr"})
            std::filesystem::create_symlink(std::string(TARVEX_GAME_DIR) + "/" + archive,
                                            game_dir + "/" + archive);
        SetScreenshotFolder(game_dir + "/Save");
        TStartOptions options;
        options.GameDir = game_dir;
        InstallGameParts(options);
        form = std::make_unique<TMainForm>(options);
    }
    ~StrategyScreenTest() override {
        form.reset();
        SetScreenshotFolder("Save");
        SetPlatform(nullptr);
        std::filesystem::remove_all(game_dir);
    }

    TSLGMode* Slg() const { return dynamic_cast<TSLGMode*>(form->SLGMode); }
    TStrategyScreen& Screen() const { return *Slg()->StrategyScreen; }

    // Starts a new game as Germany and plays until the player's phase `phase` waits
    // for input (false when it does not come).
    bool PlayTo(int32_t phase, int limit = 20000) {
        if (Slg() == nullptr) {
            form->SelectedHead = 1;
            form->RootMode->State = 5;
        }
        platform.SetCapsLock(true);  // report dialogs answer themselves
        for (int i = 0; i < limit; ++i) {
            TSLGMode* slg = Slg();
            if (slg != nullptr && form->CurMode == slg && slg->SlgPhase == phase &&
                slg->SlgState == kSlgIdle && slg->PhaseButtonEnabled) {
                platform.SetCapsLock(false);
                Frames(2);
                return true;
            }
            // The Prepare phase ends with the phase button on the way to the Command phase.
            if (slg != nullptr && form->CurMode == slg && phase == 4 && slg->SlgPhase == 2 &&
                slg->SlgState == kSlgIdle && slg->PhaseButtonEnabled && slg->StrategyScreen) {
                platform.SetCapsLock(false);
                Frames(1);
                TButtonSprite* button = Screen().PhaseButton;
                Click(button->X + button->Picture->Width() / 2,
                      button->Y + button->Picture->Height() / 2);
                platform.SetCapsLock(true);
                continue;
            }
            if (form->CurMode != nullptr && form->CurMode->ModeName == "AdvMode") {
                platform.PushKey(TInputEvent::Kind::KeyDown, ' ');
                platform.PushKey(TInputEvent::Kind::KeyUp, ' ');
            }
            platform.Advance(20);
            form->Iterate();
        }
        platform.SetCapsLock(false);
        return false;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            platform.Advance(16);
            form->Iterate();
        }
    }
    void MoveTo(int x, int y) {
        platform.PushMouse(TInputEvent::Kind::MouseMove, x, y);
        Frames(1);
    }
    void Click(int x, int y, MouseButton button = MouseButton::Left) {
        MoveTo(x, y);
        platform.PushMouse(TInputEvent::Kind::MouseDown, x, y, button);
        platform.PushMouse(TInputEvent::Kind::MouseUp, x, y, button);
        Frames(1);
    }
    void Key(int key) {
        platform.PushKey(TInputEvent::Kind::KeyDown, key);
        platform.PushKey(TInputEvent::Kind::KeyUp, key);
        Frames(1);
    }
    // The area the player's capital is, and an area by name (nullptr when absent).
    TArea* Capital() const { return Slg()->World.FindAreaObj(PlayerCamp->Rec->CapitalName.View()); }
    // Scrolls the map so that the area's paint point is in the viewport and clicks it
    // (the click map is read 6 pixels right of and below the pointer).
    void ClickArea(const TArea& area, MouseButton button = MouseButton::Left) {
        TStrategyScreen& screen = Screen();
        screen.MapLeft = std::clamp(300 - area.Rec->MapX, kViewportWidth - screen.MapWidth(), 0);
        screen.MapTop = std::clamp(250 - area.Rec->MapY, 563 - screen.MapHeight(), 0);
        screen.ApplyMapScroll();
        Click(area.Rec->MapX - 6 + screen.MapLeft, area.Rec->MapY - 6 + screen.MapTop, button);
    }
    // The middle of a sprite on the screen.
    TPoint Middle(const TModeSprite* sprite) const {
        return {sprite->X + sprite->Picture->Width() / 2,
                sprite->Y + sprite->Picture->Height() / 2};
    }
    void ClickSprite(const TModeSprite* sprite, MouseButton button = MouseButton::Left) {
        const TPoint at = Middle(sprite);
        Click(at.X, at.Y, button);
    }
    // The screen point of a map point at the current scroll.
    TPoint OnScreen(int mapX, int mapY) const {
        return {mapX + Screen().MapLeft, mapY + Screen().MapTop};
    }

    // The frame as the window shows it.
    const TABitmap& Frame() {
        form->Screen->Dirty = true;
        Frames(1);
        return platform.WindowImage();
    }
    // Writes the frame under the build folder, for a person to look at.
    void SaveShot(const std::string& name) {
        const std::filesystem::path dir =
            std::filesystem::path(TARVEX_BINARY_DIR) / "test-artefacts" / "strategy_ui";
        std::filesystem::create_directories(dir);
        SavePng(Frame(), (dir / name).string());
    }

    THeadlessPlatform platform;
    std::string game_dir;
    std::unique_ptr<TMainForm> form;
};
