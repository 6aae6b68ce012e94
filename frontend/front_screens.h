#pragma once
// The screens the title and the game menu open over themselves: the opening scene,
// the save and load screens, the gallery and the configuration screen. The modules
// that build them register a factory here (the top-level screens of the root mode
// have their own registry, shell/screen_registry.h); a factory opens its screen over
// the given owner, which then waits in State -1.
//
// The opening scene, the gallery and the configuration screen are registered here; a screen that
// no module registered is shown as a disabled button on the title and in the game
// menu (and without an opening the title goes straight on to its menu).

#include <functional>
#include <string>

class TMode;

enum class TFrontScreen { OpeningScene, SaveScreen, LoadScreen, Gallery, Config };

// The opening scene plays this script with this message line list.
const std::string& OpeningScript();    // "opening.txt"
const std::string& OpeningLineList();  // its line list, Shift-JIS

using TFrontScreenFactory = std::function<TMode*(TMode* owner)>;

// A nil factory takes the registration back.
void RegisterFrontScreen(TFrontScreen screen, TFrontScreenFactory factory);
bool FrontScreenAvailable(TFrontScreen screen);
TFrontScreenFactory FrontScreenFactory(TFrontScreen screen);
// Opens the screen over `owner`; nil when it is not available.
TMode* OpenFrontScreen(TFrontScreen screen, TMode* owner);

struct TFrontScreenRegistration {
    TFrontScreenRegistration(TFrontScreen screen, TFrontScreenFactory factory) {
        RegisterFrontScreen(screen, std::move(factory));
    }
};
