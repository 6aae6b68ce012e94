#pragma once
// The screens one part of the game opens without knowing the module that builds them:
// the top-level screens the root mode opens (title, player selection, strategy, the
// gallery after the title), and the screens the title, the game menu and the strategy
// keys open over themselves (the opening scene, save, load, gallery, settings). The
// game registers a factory for each in one place (InstallGameParts); a factory opens
// its screen over the given owner.
//
// While a top-level screen is not registered, the root mode waits in its state with the
// window open; a screen the title or the game menu would open is shown there as a
// disabled button (and without an opening the title goes straight on to its menu).

#include <functional>

class TMode;

enum class TScreen {
    // The root mode's screens.
    Title,
    PlayerSelection,
    Strategy,
    RootGallery,  // the gallery the root opens when the title hands back for it
    // Opened over the title, the game menu or the strategy screen, which then waits in
    // State -1.
    OpeningScene,
    SaveScreen,
    LoadScreen,
    Gallery,
    Config,
};
constexpr int kScreenCount = static_cast<int>(TScreen::Config) + 1;

using TScreenFactory = std::function<TMode*(TMode* owner)>;

// A nil factory takes the registration back.
void RegisterScreen(TScreen screen, TScreenFactory factory);
bool ScreenAvailable(TScreen screen);
TScreenFactory ScreenFactory(TScreen screen);
// Opens the screen over `owner`; nil when no factory is registered.
TMode* OpenScreen(TScreen screen, TMode* owner);
