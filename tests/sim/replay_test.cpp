// A session recorded the way `tarvex --record` records it plays back in the headless
// driver to the same game: the title, a new game and two turns, then the same script
// variables and the same frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/game_parts.h"
#include "app/step_driver.h"
#include "media/log.h"
#include "platform/headless/headless_platform.h"
#include "script/script_vars.h"
#include "shell/main_form.h"
#include "shell/session_recorder.h"
#include "turn/turn_rules.h"

namespace {

namespace fs = std::filesystem;

// A game folder of its own (the settings a session writes stay in it).
fs::path GameFolder(const std::string& name) {
    const fs::path dir =
        fs::temp_directory_path() / ("tarvex-replay-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "Save");
    for (const char* archive : {"Graph.nsr", "Graph2.nsr", "Sound.nsr", "Text.nsr"})
        fs::create_symlink(fs::path(TARVEX_GAME_DIR) / archive, dir / archive);
    return dir;
}

struct TSession {
    std::array<int32_t, kScriptVarCount> Vars{};
    TABitmap Frame;
    std::string Out, Err;
    int Code = 0;
};

// Runs `steps` on a new program in `dir` with -auto, recording into `record` if given.
TSession RunSession(const fs::path& dir, const std::string& steps, std::ostream* record) {
    TSession session;
    THeadlessPlatform platform;
    SetPlatform(&platform);
    ScriptVars.fill(0);
    // The game's own folder is the current one, as for the programs: what the session
    // writes (screenshots, the error log) stays there.
    const fs::path start_dir = fs::current_path();
    fs::current_path(dir);
    {
        TStartOptions options;
        options.Args = {"-auto"};
        options.GameDir = ".";
        InstallGameParts(options);
        std::unique_ptr<TSessionRecorder> recorder;
        TMainForm form(options);
        if (record != nullptr) {
            recorder = std::make_unique<TSessionRecorder>(*record, 4242, platform.Ticks(), "-auto");
            form.NewGameSeed = 4242;
            form.Recorder = recorder.get();
        }
        std::ostringstream out, err;
        TStepDriver driver(platform, form, out, err, dir.string());
        session.Code = driver.RunText(steps);
        if (recorder) recorder->Flush(platform.Ticks());
        session.Out = out.str();
        session.Err = err.str();
        session.Vars = ScriptVars;
        session.Frame = platform.WindowImage();
        form.Recorder = nullptr;
    }
    SetPlatform(nullptr);
    fs::current_path(start_dir);
    return session;
}

TEST(Replay, ARecordedSessionPlaysBackToTheSameGame) {
    if (!fs::exists(fs::path(TARVEX_GAME_DIR) / "Text.nsr")) GTEST_SKIP() << "no demo content";
    SetErrorLogFile("");
    // Through the logos to the menu, a new game, then the scenes and dialogs of two
    // turns clicked through (Caps Lock pages the dialogs).
    std::string steps =
        "frames 4\nwait 1200\nframes 2\nkey Esc\nframes 2\nwait 1001\nframes 2\n"
        "click 900 410\nframes 2\nclick 130 565\nframes 2\ncapslock on\n";
    for (int i = 0; i < 700; ++i) steps += "wait 37\nkey Space\nframes 3\n";
    steps += "mode\n";
    const fs::path first = GameFolder("record"), second = GameFolder("play");
    std::ostringstream record;
    const TSession recorded = RunSession(first, steps, &record);
    ASSERT_EQ(recorded.Code, 0) << recorded.Err;
    ASSERT_GE(recorded.Vars[kVarTurn], 3) << "two whole turns were played\n" << recorded.Out;
    const std::string file = record.str();
    EXPECT_EQ(file.rfind("# a session recorded by tarvex --record (-auto)\nseed 4242\n", 0), 0u);

    const TSession played = RunSession(second, file, nullptr);
    ASSERT_EQ(played.Code, 0) << played.Err;
    EXPECT_EQ(played.Vars, recorded.Vars);
    ASSERT_EQ(played.Frame.Width(), recorded.Frame.Width());
    int differing = 0;
    for (int y = 0; y < played.Frame.Height(); ++y)
        for (int x = 0; x < played.Frame.Width(); ++x)
            differing += played.Frame.Pixel(x, y) != recorded.Frame.Pixel(x, y);
    EXPECT_EQ(differing, 0);
    // The runs of frames were written compactly.
    EXPECT_LT(std::count(file.begin(), file.end(), '\n'), 400 * 8);
    fs::remove_all(first);
    fs::remove_all(second);
}

}  // namespace
