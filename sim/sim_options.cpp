/*
 * Reads the command line in one pass from left to right into a TSimOptions that starts from its
 * defaults. Flags that stand alone are matched first; any other argument takes the one after it as
 * its value before its name is looked at. The first argument that cannot be read ends the pass
 * with a message and no options, and an option given twice keeps its last value.
 */
#include "sim/sim_options.h"

#include <charconv>

const char* const kSimUsage =
    "usage: tarvex-sim [--game DIR] [--turns N] [--seed S] [--games G] [--player CAMP]\n"
    "                  [--out FILE.jsonl] [--chart FILE.png] [--timing] [--compose]\n"
    "                  [--save-at TURN FILE] [--log FILE] [--help]\n";

namespace {

// The whole text has to be one number: "12x", "+5" and an empty text fail. `value` may already be
// overwritten when the answer is false, as "0" is against a least of 1, so the caller must drop it
// then.
template <typename T>
bool ParseNumber(const std::string& text, T& value, T least) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value >= least;
}

}  // namespace

std::optional<TSimOptions> ParseSimOptions(const std::vector<std::string>& args,
                                           std::string& error) {
    TSimOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--timing") {
            o.Timing = true;
            continue;
        }
        if (arg == "--help") {
            o.ShowHelp = true;
            continue;
        }
        if (arg == "--compose") {
            o.ComposeFrames = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            error = arg.rfind("--", 0) == 0 ? arg + " needs a value" : "unknown argument " + arg;
            return std::nullopt;
        }
        const std::string& value = args[++i];
        bool ok = true;
        // This option takes two values: `value` is already the turn, and the file is fetched by a
        // second step of `i`.
        if (arg == "--save-at") {
            if (i + 1 >= args.size()) {
                error = "--save-at needs a turn and a file";
                return std::nullopt;
            }
            if (!ParseNumber(value, o.SaveAtTurn, 1)) {
                error = "--save-at needs a turn of 1 or more, not '" + value + "'";
                return std::nullopt;
            }
            o.SaveAtPath = args[++i];
            continue;
        }
        if (arg == "--game")
            o.GameDir = value;
        else if (arg == "--turns")
            ok = ParseNumber(value, o.Turns, 1);
        else if (arg == "--seed")
            ok = ParseNumber(value, o.Seed, 0u);
        else if (arg == "--games")
            ok = ParseNumber(value, o.Games, 1);
        else if (arg == "--player")
            o.Player = value;
        else if (arg == "--out")
            o.OutPath = value;
        else if (arg == "--chart")
            o.ChartPath = value;
        else if (arg == "--log")
            o.LogPath = value;
        else {
            error = "unknown argument " + arg;
            return std::nullopt;
        }
        if (!ok) {
            // A seed may be 0, so its message names no lower bound.
            error = arg + " needs a number" + (arg == "--seed" ? "" : " of 1 or more") + ", not '" +
                    value + "'";
            return std::nullopt;
        }
    }
    return o;
}
