// The command line: the long options come out wherever they stand, and what is left
// is the game's one option under the old rule.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TCase {
    std::vector<std::string> args;
    std::vector<std::string> game_args;  // what the one-argument rule sees
    std::string data, save, record, error;
    bool help = false, version = false;
};

TEST(CommandLine, LongOptionsComeOutAndTheRestKeepsTheOneArgumentRule) {
    const TCase cases[] = {
        {{}, {}, "", "", "", ""},
        {{"-debug"}, {"-debug"}, "", "", "", ""},
        {{"--data", "/d", "-auto"}, {"-auto"}, "/d", "", "", ""},
        {{"-auto", "--save=/s"}, {"-auto"}, "", "/s", "", ""},
        {{"--record", "r.txt", "-Debug"}, {"-Debug"}, "", "", "r.txt", ""},
        // Two game arguments stay two: the rule gives them no effect.
        {{"-debug", "--data", "/d", "-auto"}, {"-debug", "-auto"}, "/d", "", "", ""},
        {{"--help"}, {}, "", "", "", "", true},
        {{"--version", "-auto"}, {"-auto"}, "", "", "", "", false, true},
        {{"--sav", "/s"}, {}, "", "", "", "unknown option --sav (see --help)"},
        {{"--DATA", "/d"}, {}, "", "", "", "unknown option --DATA (see --help)"},
        {{"--data"}, {}, "", "", "", "--data needs a value"},
        {{"--save="}, {}, "", "", "", "--save needs a value"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const TCommandLine line = ParseCommandLine(c.args);
        EXPECT_EQ(line.Error, c.error);
        if (!c.error.empty()) continue;
        EXPECT_EQ(line.GameArgs, c.game_args);
        EXPECT_EQ(line.DataDir, c.data);
        EXPECT_EQ(line.SaveDir, c.save);
        EXPECT_EQ(line.RecordPath, c.record);
        EXPECT_EQ(line.Help, c.help);
        EXPECT_EQ(line.Version, c.version);
    }
}

}  // namespace
