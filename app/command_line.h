#pragma once
// The game's command line. The long options are taken out first, wherever they
// stand; what is left is the game's own one option, looked at only when it is the
// only argument left ("-debug", "-auto" or "-nomovie", exact case), so that two
// arguments or a wrong letter case still have no effect.

#include <string>
#include <vector>

struct TCommandLine {
    std::string DataDir;                // --data DIR: the archives and their loose folders
    std::string SaveDir;                // --save DIR: Save/ and the player's loose folders
    std::string RecordPath;             // --record FILE: the session as a step file
    bool Help = false;                  // --help
    bool Version = false;               // --version
    bool LogToStderr = false;           // --log: the developer log on standard error
    std::vector<std::string> GameArgs;  // what is left, for the game's one option
    std::string Error;                  // a misspelt or incomplete long option; exit status 2
};

// Options take their value as the next argument or after '=' (--data=DIR).
TCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The text --help prints.
std::string CommandLineHelp();
