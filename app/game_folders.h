#pragma once
// Where the game reads its archives from and where it keeps the player's files.
//
// A folder that holds the archives beside the program (the build folder, a modder's
// folder of loose files) is played in place: archives, Save/ and the loose folders
// all live there. An installed game (the program in P/bin, the archives in
// P/share/tarvex) reads its archives from the installation and keeps Save/ and the
// player's loose folders in $XDG_DATA_HOME/tarvex (~/.local/share/tarvex when unset),
// so that nothing is ever written into the installation; so does a folder of
// archives the player may not write in. --data and --save override either folder.

#include <string>

struct TGameFolders {
    std::string Data;  // the archives, and loose folders looked up after the player's
    std::string User;  // Save/ and the player's own loose folders (the working folder)
    bool Installed = false;
};

struct TFolderInputs {
    std::string ProgramDir;   // the folder of the running program
    std::string DataOption;   // --data DIR (empty: not given)
    std::string SaveOption;   // --save DIR (empty: not given)
    std::string XdgDataHome;  // $XDG_DATA_HOME (empty: unset)
    std::string Home;         // $HOME (empty: unset)
};

// The file every game folder holds; its presence tells a game folder from a program
// folder without one.
constexpr const char* kGameFolderMark = "Graph.nsr";

// Whether `folder` holds the game's archives.
bool HoldsArchives(const std::string& folder);

// The inputs of this run: the program's folder, the two options and the environment.
TFolderInputs CurrentFolderInputs(std::string data_option, std::string save_option);

// Decides the two folders, as absolute paths; an empty User with a message in `error`
// when no folder for the player's files can be named (no $HOME and no $XDG_DATA_HOME).
TGameFolders ResolveGameFolders(const TFolderInputs& in, std::string& error);

// Creates the player's folder when missing and makes it the working folder; false, with
// a message, when it cannot be created or entered.
bool EnterUserFolder(const std::string& folder, std::string& error);
