#pragma once
// What the strategy screen needs from the strategy mode it belongs to. The screen
// lives below the mode in the program's layers, so the mode hands these in when it
// creates the screen; an entry left empty answers the default written next to it.

#include <cstdint>
#include <functional>

class TMode;
class TWorld;

struct TStrategyHost {
    TMode* Mode = nullptr;    // owns the screen's sprites and opens its dialogs
    TWorld* World = nullptr;  // the world the screen shows
    // The current phase step (SlgPhase; unset: 0).
    std::function<int32_t()> Phase;
    // The turn number and whether the game is played on the hard level (unset: 0, no).
    std::function<int32_t()> Turn;
    std::function<bool()> HardMode;
    // The mode waits for input (unset: always). Input that arrives while a phase
    // step, a scene or a dialog has the mode is ignored.
    std::function<bool()> Idle;
    // The screen opened a child mode whose answer the strategy mode takes.
    std::function<void()> ChildOpened;
    // The phase button may be pressed; the tool buttons may be offered (unset: no).
    std::function<bool()> PhaseButtonEnabled;
    std::function<bool()> ToolButtonsEnabled;
    // Ends the player's phase (the phase button).
    std::function<void()> EndPlayerPhase;
    // Opens the game menu (the menu button).
    std::function<void()> OpenGameMenu;
    // Opens the save (1), load (2) or configuration (3) screen (keys S, F and L, C).
    std::function<void(int entry)> OpenMenuScreen;
};
