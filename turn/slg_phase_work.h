#pragma once
// The work the strategy mode's phases hand to other parts of the game. The game
// installs every entry in one place (InstallGameParts), a test may install stand-ins;
// an entry that is not installed is skipped, with the effect written next to it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "world/world_loader.h"

class TMode;
class TSLGMode;

struct TSlgPhaseWork {
    // Where the data files of a new game come from (unset: the game's own files).
    std::function<std::unique_ptr<TWorldFileSource>()> WorldSource;
    // Creates the scene child that runs the main script at the event points (unset: no
    // scene, every event point returns at once).
    std::function<TMode*(TSLGMode&)> CreateScene;
    // The messages the scripts queued during the last scene (unset: none).
    std::function<std::vector<std::string>()> TakeScriptMessages;
    // Restores the saved game LoadFileName names: the world is built from the data
    // files and replaced with the saved one. The reason when it cannot (unset: saved
    // games cannot be restored).
    std::function<std::optional<std::string>(TSLGMode&)> RestoreGame;

    // The strategy screen: interface pictures, map and panels; the map scrolled to the
    // player's capital (unset: nothing is shown). Called once a frame, a part of the
    // work each time, until it answers true.
    std::function<bool(TSLGMode&)> LoadScreen;
    // Map colours, panels and stocks after the world changed (unset: nothing).
    std::function<void(TSLGMode&)> Refresh;
    // The pictures of the phase button and the panel for the Prepare (2) and Command
    // (4) phases (unset: nothing).
    std::function<void(TSLGMode&, int phase)> ShowPhasePictures;

    // Income, production and development progress, construction, weather; it ends by
    // opening the Info dialog (unset: the Info dialog hand-over follows at once).
    std::function<void(TSLGMode&)> InfoPhase;
    // Computer production planning (unset: nothing is planned).
    std::function<void(TSLGMode&)> ComputerProduction;
    // Computer operations planning (unset: nothing is ordered).
    std::function<void(TSLGMode&)> ComputerOperations;
    // The computer planning shows the area it considers on the mini map; -1 when the
    // planning step is over and the map comes back (unset: nothing is shown). The
    // planning leaves it out while Caps Lock is on.
    std::function<void(TSLGMode&, int areaIndex)> ShowPlanningArea;
    // The start of the Faction phase, before the conflict list: the battle marks
    // reset, pointless orders dropped, idle units attacking where they stand (the
    // player's as well), patrols, fighters held back, bombing raids formed (unset:
    // nothing is prepared). The strategy mode then builds the conflict list and
    // fights the battles.
    std::function<void(TSLGMode&)> PrepareFactionPhase;
    // The panels after a dialog opened from them answered (TSLGMode::PanelDialogAnswer).
    // ShowArea of the area the panels show, orders dropped, with the installation of
    // `slot` selected; -1 keeps the installation shown now (unset: nothing is shown).
    std::function<void(TSLGMode&, int slot)> ShowAreaAgain;
    // Every unit of the shown installation loses its selection, and the unit detail of
    // the unit the dialog was opened for is shown again (unset: nothing is shown).
    std::function<void(TSLGMode&)> ShowUnitAgain;
    // The game menu's save, load and configuration entries (1, 2, 3), and the keys
    // C, F, L, S of the strategy screen (unset: nothing opens).
    std::function<void(TSLGMode&, int entry)> GameMenuAction;
};

// The one set of entries the strategy mode uses.
TSlgPhaseWork& SlgPhaseWork();
