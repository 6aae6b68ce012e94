// tarvex-sim's runner on the demo of the game folder: the assembled game played by
// the computer, its lines, its watchdogs, and the tables it prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frontend/load_game.h"
#include "frontend/save_format.h"
#include "media/log.h"
#include "media/sjis.h"
#include "sim/area_chart.h"
#include "sim/game_runner.h"
#include "sim/sim_options.h"
#include "sim/sim_sandbox.h"
#include "sim/winners_table.h"

namespace {

// Plays whole games of the assembled program without a user and checks what they report. The
// fixture opens a sandbox over the game folder before a test, and its Play runs one seeded game
// there, gathering the lines the runner hands out together with the final result. The tests then
// compare runs of equal seed, tighten one limit or option at a time, or read back a file the game
// left in the sandbox. The last three tests need no game: they give hand-made input to the option
// parser, the winners table and the area chart.
struct TRun {
    std::vector<std::string> Lines;
    TGameResult Result;
};

class SimRunner : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skipping here also keeps the test body from running, so the tests may take the sandbox
        // for granted.
        if (!std::filesystem::exists(std::filesystem::path(TARVEX_GAME_DIR) / "Text.nsr"))
            GTEST_SKIP() << "no demo content built";
        SetErrorLogFile("");
        std::string error;
        // The constructor reports failure through the error text, which is therefore checked
        // before the sandbox is entered.
        sandbox = std::make_unique<TSimSandbox>(TARVEX_GAME_DIR, error);
        ASSERT_TRUE(error.empty()) << error;
        ASSERT_TRUE(sandbox->Enter());
    }
    // GoogleTest calls this even when SetUp skipped or failed, so the pointer may still be null;
    // resetting it then does nothing.
    void TearDown() override { sandbox.reset(); }

    TRun Play(const TSimOptions& options, uint32_t seed) {
        // Some tests play twice in one sandbox, and the second game must not meet saves of the
        // first.
        sandbox->ClearSaves();
        TRun run;
        // The callback holds a reference to the local run, which is declared before the runner and
        // so outlives it. The 1 is the game number that the lines show as "game":1.
        TGameRunner runner(options, 1, seed,
                           [&](const std::string& line) { run.Lines.push_back(line); });
        run.Result = runner.Play();
        return run;
    }

    std::unique_ptr<TSimSandbox> sandbox;
};

TEST_F(SimRunner, TheSameSeedGivesTheSameLinesWhetherOrNotFramesAreDrawn) {
    TSimOptions options;
    options.Turns = 3;
    // The lambda changes a copy, so drawing frames stays off in the options used for the second
    // run.
    const TRun drawn = [&] {
        TSimOptions o = options;
        o.ComposeFrames = true;
        return Play(o, 7);
    }();
    const TRun blind = Play(options, 7);
    ASSERT_GE(blind.Lines.size(), 2u) << "at least one turn and the end";
    EXPECT_EQ(drawn.Lines, blind.Lines);
    EXPECT_FALSE(blind.Result.WatchdogFired) << blind.Result.End.Watchdog;
    // Every turn's line names the game, its seed and turn, and the last line the end.
    EXPECT_EQ(
        blind.Lines.front().rfind("{\"game\":1,\"seed\":7,\"turn\":1,\"date\":\"1940-09-29\"", 0),
        0u)
        << blind.Lines.front();
    EXPECT_NE(blind.Lines.back().find("\"end\":"), std::string::npos);
    // One line per recorded turn and one for the end: three turns give four lines.
    EXPECT_EQ(blind.Lines.size(), blind.Result.MajorAreasByTurn.size() + 1);
}

// The demo's scenes and data act on the real world here: a script that names an area,
// a camp or a free slot the world does not have logs a fault the player never sees.
TEST_F(SimRunner, TheDemosFirstTurnsLogNoFaults) {
    const std::string log = sandbox->Path() + "/faults.log";
    SetErrorLogFile(log);
    TSimOptions options;
    options.Turns = 4;
    Play(options, 3);
    SetErrorLogFile("");
    std::ifstream file(log, std::ios::binary);
    // A log file that was never created also reads as an empty string. The conversion to UTF-8
    // makes any logged fault readable in the failure message.
    EXPECT_EQ(SjisToUtf8(std::string(std::istreambuf_iterator<char>(file), {})), "");
}

TEST_F(SimRunner, SaveAtWritesTheGameAsThePreparePhaseOfThatTurnBegins) {
    TSimOptions options;
    options.Turns = 3;
    options.SaveAtTurn = 2;
    // Play clears the saves before the game starts, so the file written during turn 2 is still
    // there afterwards.
    options.SaveAtPath = sandbox->Path() + "/Save/Tarvex000.sav";
    Play(options, 7);
    std::string bytes;
    // Reading and parsing both return a value that tests true on failure, hence the inverted
    // assertions.
    ASSERT_FALSE(ReadSaveFile(options.SaveAtPath, bytes));
    auto image = NewSaveImage();
    ASSERT_FALSE(ParseSaveImage(bytes, *image));
    EXPECT_EQ(image->Vars[1001], 2);  // the turn
    EXPECT_EQ(image->Vars[1002], 1);  // the event point before the Prepare phase
}

TEST_F(SimRunner, TimingAddsTheMillisecondsOfEveryPhase) {
    TSimOptions options;
    options.Turns = 1;
    options.Timing = true;
    const TRun run = Play(options, 1);
    ASSERT_FALSE(run.Lines.empty());
    // The fragment with the brace also fixes "start" as the first phase listed; the others may
    // stand anywhere in the line.
    for (const char* field :
         {"\"turn_ms\":", "\"phase_ms\":{\"start\":", "\"faction\":", "\"longest_step_ms\":"})
        EXPECT_NE(run.Lines.front().find(field), std::string::npos) << field;
    EXPECT_GT(run.Result.LongestStepMs, 0.0);
}

TEST_F(SimRunner, AWatchdogEndsAGameThatStandsStill) {
    TSimOptions options;
    options.MaxLoopTurnsPerEventPoint = 3;  // the opening scene alone takes longer
    const TRun run = Play(options, 1);
    EXPECT_TRUE(run.Result.WatchdogFired);
    EXPECT_EQ(run.Result.End.How, "watchdog");
    EXPECT_NE(run.Result.End.Watchdog.find("loop turns without a posted step"), std::string::npos)
        << run.Result.End.Watchdog;
    EXPECT_FALSE(RecentDebugLog().empty()) << "the lines to print were kept";
}

TEST_F(SimRunner, TheBattleWatchdogCountsTheBattlesOfOnePhaseNotOfTheGame) {
    TSimOptions options;
    options.Turns = 4;
    const TRun free_run = Play(options, 3);
    int most = 0, all = 0;
    // Each line's battles are counted by their "outcome" keys. Lines with 2, 0 and 3 battles would
    // give a most of 3 and an all of 5.
    for (const std::string& line : free_run.Lines) {
        int battles = 0;
        // Searching on from one past the last match keeps the same key from being counted twice.
        for (size_t at = line.find("\"outcome\":"); at != std::string::npos;
             at = line.find("\"outcome\":", at + 1))
            ++battles;
        most = std::max(most, battles);
        all += battles;
    }
    // With every battle in one turn the two numbers are equal, and the bound could not tell a
    // count per phase from one over the whole game.
    if (all <= most) GTEST_SKIP() << "the demo fought in one turn only";
    // A bound that each turn keeps but the game as a whole does not.
    options.MaxBattlesPerPhase = most;
    // The seed is that of the free run, so a watchdog that does not fire must leave the lines
    // identical.
    const TRun bounded = Play(options, 3);
    EXPECT_FALSE(bounded.Result.WatchdogFired) << bounded.Result.End.Watchdog;
    EXPECT_EQ(bounded.Lines, free_run.Lines);
}

TEST(SimOptions, ReadsTheCommandLineAndRejectsWhatItCannotRead) {
    std::string error;
    const auto o = ParseSimOptions(
        {"--game", "g", "--turns", "40", "--seed", "4294967295", "--games", "20", "--player",
         "ドイツ", "--out", "a.jsonl", "--chart", "a.png", "--timing", "--log", "dev.log"},
        error);
    // This has to stop the test on failure, because the result is dereferenced below.
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->GameDir, "g");
    EXPECT_EQ(o->Turns, 40);
    // The largest 32-bit unsigned value is accepted; the list of bad input holds the number one
    // above it.
    EXPECT_EQ(o->Seed, 4294967295u);
    EXPECT_EQ(o->Games, 20);
    EXPECT_EQ(o->Player, "ドイツ");
    EXPECT_TRUE(o->Timing);
    EXPECT_FALSE(o->ComposeFrames);
    EXPECT_EQ(o->LogPath, "dev.log");
    EXPECT_FALSE(o->ShowHelp);
    const auto help = ParseSimOptions({"--help"}, error);
    ASSERT_TRUE(help) << error;
    EXPECT_TRUE(help->ShowHelp);
    const auto save = ParseSimOptions({"--save-at", "5", "x.sav"}, error);
    ASSERT_TRUE(save) << error;
    EXPECT_EQ(save->SaveAtTurn, 5);
    EXPECT_EQ(save->SaveAtPath, "x.sav");
    // Covers zero and non-numeric counts, seeds beyond either end of the range, options lacking a
    // value, an unknown option and a stray word.
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"--turns", "0"},
                                               {"--games", "x"},
                                               {"--seed", "-1"},
                                               {"--seed", "4294967296"},
                                               {"--chart"},
                                               {"--log"},
                                               {"--save-at", "3"},
                                               {"--save-at", "0", "x.sav"},
                                               {"--fly", "1"},
                                               {"stray"}}) {
        // Without this, a message left by the previous case would satisfy the check for an error
        // text.
        error.clear();
        EXPECT_FALSE(ParseSimOptions(bad, error)) << bad[0];
        EXPECT_FALSE(error.empty()) << bad[0];
    }
}

TEST(WinnersTable, CountsTheLeadersAndHowTheGamesEnded) {
    auto end = [](const char* winner, int areas, const char* how) {
        TGameEnd e;
        e.Winner = winner;
        // The second bloc holds one area and wins no game, so it must not appear in the table.
        e.BlocAreas = {{winner, areas}, {"other", 1}};
        e.How = how;
        return e;
    };
    const std::string table = WinnersTable(
        {end("A", 40, "turn-limit"), end("B", 30, "victory"), end("A", 50, "victory")});
    // A won with 40 and 50 areas, a mean of 45.0 over its two wins; B won once with 30.
    EXPECT_EQ(table,
              "winners of 3 games:\n"
              "  wins  mean areas  bloc\n"
              "     2        45.0  A\n"
              "     1        30.0  B\n"
              "ended by: turn-limit 1 victory 2\n");
}

TEST(AreaChart, DrawsEachCampInItsColourWithALegend) {
    const uint32_t red = MakePixel(200, 0, 0), blue = MakePixel(0, 0, 200);
    // The two camps mirror each other and meet at the third value, 15. The first name is passed as
    // Shift-JIS.
    const TABitmap chart =
        DrawAreaChart({{SJ("ドイツ"), red, {{10, 12, 15, 20}}}, {"B", blue, {{20, 18, 15, 10}}}});
    int reds = 0, blues = 0;
    for (int y = 0; y < chart.Height(); ++y)
        for (int x = 0; x < chart.Width(); ++x) {
            // Only pixels of exactly the camp's colour count, each comparison adding 0 or 1.
            reds += chart.Pixel(x, y) == red;
            blues += chart.Pixel(x, y) == blue;
        }
    // A thick line across the plot and the legend's mark.
    EXPECT_GT(reds, 1000);
    EXPECT_GT(blues, 1000);
    // The first camp rises: its line is lower on the left than on the right.
    auto red_row = [&](int x) {
        // Scans from the top, so the result is the highest red pixel of the column, or -1 if it
        // has none.
        for (int y = 0; y < chart.Height(); ++y)
            if (chart.Pixel(x, y) == red) return y;
        return -1;
    };
    // Rows are numbered downwards, so the greater row on the left is the lower point.
    EXPECT_GT(red_row(70), red_row(700));
}

}  // namespace
