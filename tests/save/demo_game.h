#pragma once
// The demo campaign played through the game as it is assembled, on the headless
// platform in a game folder of the test's own: scenes are skipped with Ctrl, the
// strategy mode's dialogs are closed with Space, and the player ends each of its
// phases until the game is idle in the phase a test wants.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frontend/save_game.h"
#include "platform/headless/headless_platform.h"
#include "shell/main_form.h"
#include "turn/slg_mode.h"
#include "world/world_loader.h"

// A game folder with the demo archives and an empty Save/; empty when the demo
// content was not built.
std::string MakeDemoGameFolder(const std::string& name);

class TDemoGame {
  public:
    // Starts a new game (head 0) or, with `load_file`, restores that save as a load
    // from the title does.
    explicit TDemoGame(const std::string& game_dir, const std::string& load_file = "");
    ~TDemoGame();

    // Plays until the strategy mode waits for the player in `phase` (2 or 4) of
    // `turn`; false when that does not come within the frame budget.
    bool PlayUntilIdle(int turn, int phase, int max_frames = 200000);
    TSLGMode* Slg() const;
    // Turns of the game's loop, 20 ms apart.
    void Frames(int n);
    // A left (or other) click at a place, a click on a sprite, a key pressed.
    void Click(int x, int y, MouseButton button = MouseButton::Left);
    void ClickSprite(const TModeSprite* sprite) { Click(sprite->X + 4, sprite->Y + 4); }
    void Key(int key);
    TSavedGameParts Parts();

    THeadlessPlatform platform;
    std::unique_ptr<TMainForm> form;
    TGameWorldSource files;
};
