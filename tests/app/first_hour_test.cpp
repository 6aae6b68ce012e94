// A new player's first hour on the demo as built: a game folder with the archives
// and the shipped settings but an empty Save/, driven by step files the way
// tarvex-headless runs them, through the logos, the opening (advanced by clicks on
// its text), the title, the player selection and the first scenes of a new game.
// The frames are kept in first-hour/ under the build folder for a person to
// look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/game_parts.h"
#include "app/step_driver.h"
#include "frontend/config_file.h"
#include "media/log.h"
#include "platform/headless/headless_platform.h"
#include "shell/main_form.h"

namespace {

namespace fs = std::filesystem;

// Steps: `frames N 50` lets N frames pass at 20 frames a second.
std::string Repeat(const std::string& steps, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += steps;
    return out;
}

bool Dark(uint32_t p) {
    return PixelRed(p) < 24 && PixelGreen(p) < 24 && PixelBlue(p) < 24;
}

TEST(FirstHour, ANewPlayerGoesFromTheLogosIntoTheFirstScenesOfAGame) {
    const fs::path game = TARVEX_GAME_DIR;
    if (!fs::exists(game / "Text.nsr")) GTEST_SKIP() << "no demo content built";
    const fs::path run = fs::path(TARVEX_BINARY_DIR) / "first-hour";
    fs::remove_all(run);
    fs::create_directories(run / "game" / "Save");
    for (const fs::directory_entry& entry : fs::directory_iterator(game))
        if (entry.path().extension() == ".nsr" || entry.path().filename() == kShippedSettingsName)
            fs::copy_file(entry.path(), run / "game" / entry.path().filename());

    SetErrorLogFile("");
    THeadlessPlatform platform;
    SetPlatform(&platform);
    TStartOptions options;
    options.GameDir = (run / "game").string();
    InstallGameParts(options);
    {
        TMainForm form(options);
        // A first run hears the game and sees its animations.
        EXPECT_GT(Config[kMusicVolume], 0);
        EXPECT_GT(Config[kEffectVolume], 0);
        EXPECT_GT(Config[kVoiceVolume], 0);
        EXPECT_EQ(Config[kEffectsOn], 1);
        EXPECT_TRUE(fs::exists(run / "game" / "Save" / "config.sav"));

        std::ostringstream out, err;
        TStepDriver driver(platform, form, out, err, run.string());
        auto steps = [&](const std::string& text) {
            out.str("");
            EXPECT_EQ(driver.RunText(text), 0) << err.str();
            return out.str();
        };

        // The logos, then the opening; each click lands on the message window.
        EXPECT_EQ(steps("frames 260 50\nshot 01-opening.png\nmode\n"),
                  "mode: Root -1 > TitleMode -1 > AdvMode 2\n");
        const uint32_t centre = form.Screen->BackBuffer.Pixel(512, 240);
        EXPECT_FALSE(Dark(centre)) << "the opening's picture shows";
        steps("click 300 560\nframes 15 50\nshot 02-opening-text.png\n");
        EXPECT_EQ(steps(Repeat("click 300 560\nframes 15 50\n", 30) + "frames 60 50\nmode\n" +
                        "shot 03-title.png\n"),
                  "mode: Root -1 > TitleMode 2\n");

        // New game, the selection, hard, start.
        EXPECT_EQ(steps("click 914 412\nframes 40 50\nshot 04-selection.png\nmode\n"),
                  "mode: Root 9 > SelHeadTutor 2\n");
        EXPECT_EQ(steps("click 990 570\nclick 130 565\nframes 80 50\nshot 05-first-scene.png\n"
                        "mode\n"),
                  "mode: Root -1 > SlgMode -1 > AdvMode 2\n");
        EXPECT_FALSE(Dark(form.Screen->BackBuffer.Pixel(512, 240)))
            << "the first scene's background shows";

        // The first scenes, advanced by clicks on the text, until the map asks for an OK.
        std::string modes;
        for (int i = 1; i <= 12 && modes.find("ConfirmDlg") == std::string::npos; ++i)
            modes = steps("click 300 560\nframes 20 50\nshot 06-scene-" + std::to_string(i) +
                          ".png\nmode\n");
        EXPECT_NE(modes.find("SlgMode -1 > ConfirmDlg"), std::string::npos) << modes;
    }
    SetPlatform(nullptr);
    EXPECT_TRUE(fs::exists(run / "05-first-scene.png"));
}

}  // namespace
