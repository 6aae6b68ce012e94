/*
 * Sorts the arguments into TCommandLine in one pass from left to right. Words without a leading
 * "--" are kept in order for the game, flags set a bool, and valued options are stored through a
 * table of member pointers. The first bad option ends the pass, so the other fields then hold only
 * what came before it.
 */
#include "app/command_line.h"

#include <string_view>

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    TCommandLine line;
    // Ties an option's spelling to the string it fills, so one loop serves every row.
    struct TValued {
        std::string_view name;
        std::string TCommandLine::*field;
    };
    const TValued valued[] = {{"--data", &TCommandLine::DataDir},
                              {"--save", &TCommandLine::SaveDir},
                              {"--record", &TCommandLine::RecordPath}};
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A single dash is not enough: -debug goes to GameArgs, and so does an empty argument.
        if (!StartsWith(arg, "--")) {
            line.GameArgs.push_back(arg);
            continue;
        }
        if (arg == "--help") {
            line.Help = true;
            continue;
        }
        if (arg == "--version") {
            line.Version = true;
            continue;
        }
        if (arg == "--log") {
            line.LogToStderr = true;
            continue;
        }
        bool known = false;
        for (const TValued& option : valued) {
            if (arg == option.name) {
                known = true;
                if (i + 1 >= args.size() || args[i + 1].empty()) {
                    line.Error = std::string(option.name) + " needs a value";
                    return line;
                }
                // Stepping i keeps the loop from reading the value again as an argument of its
                // own. A repeated option overwrites the earlier value.
                line.*option.field = args[++i];
            } else if (StartsWith(arg, std::string(option.name) + "=")) {
                known = true;
                // In --data=DIR the name has 6 characters, so the value starts at index 7. The '='
                // in the test above keeps --database from matching.
                line.*option.field = arg.substr(option.name.size() + 1);
                if ((line.*option.field).empty()) {
                    line.Error = std::string(option.name) + " needs a value";
                    return line;
                }
            }
            if (known) break;
        }
        if (!known) {
            line.Error = "unknown option " + arg + " (see --help)";
            return line;
        }
    }
    return line;
}

// Written out by hand, so an option added to the parser must be added here too.
std::string CommandLineHelp() {
    return "usage: tarvex [--data DIR] [--save DIR] [--record FILE] [-debug | -auto | -nomovie]\n"
           "\n"
           "  -debug          write the developer log to standard error\n"
           "  -auto           the computer plays every camp\n"
           "  -nomovie        (accepted, no effect)\n"
           "  --data DIR      read the archives from DIR\n"
           "  --save DIR      keep saves, settings and the player's loose files in DIR\n"
           "  --record FILE   record the session as a step file for tarvex-headless\n"
           "  --log           write the developer log to standard error\n"
           "  --help          print this text\n"
           "  --version       print the version\n"
           "\n"
           "The game option counts only when it is the only one given.\n"
           "Installed, saves live in $XDG_DATA_HOME/tarvex (~/.local/share/tarvex).\n"
           "Alt+Enter or F11 toggles full screen; F12 saves a screenshot in Save/shots/.\n";
}
