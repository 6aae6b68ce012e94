#pragma once
// The top-level screens the root mode opens (title, player selection, strategy,
// gallery) are registered here by the modules that build them, each with a factory
// that opens the screen over the given owner. A module registers with a static
// TScreenRegistration in one of its source files; the game programs link the whole
// core library, so such a file needs no other reference to be kept.
//
// While a screen is not registered, the root mode waits in its state with the window
// open.

#include <functional>

class TMode;

enum class TTopScreen { Title, PlayerSelection, Strategy, Gallery };

using TScreenFactory = std::function<TMode*(TMode* owner)>;

void RegisterTopScreen(TTopScreen screen, TScreenFactory factory);
bool TopScreenRegistered(TTopScreen screen);
// Opens the screen over `owner`; nil when no module registered it.
TMode* OpenTopScreen(TTopScreen screen, TMode* owner);

struct TScreenRegistration {
    TScreenRegistration(TTopScreen screen, TScreenFactory factory) {
        RegisterTopScreen(screen, std::move(factory));
    }
};
