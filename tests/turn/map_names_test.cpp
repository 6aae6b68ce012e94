// The area names of the demo's map stay as drawn when the strategy screen colours
// the map by owner and hatches the player's allies and the non-participants: their
// letters are white on the map as shipped and must stay white on the screen.
#include <gtest/gtest.h>

#include <memory>

#include "app/game_parts.h"
#include "media/log.h"
#include "media/picture_writer.h"
#include "platform/headless/headless_platform.h"
#include "script/script_vars.h"
#include "shell/main_form.h"
#include "shell/picture_source.h"
#include "strategy_ui/strategy_screen.h"
#include "tests/support/game_folder.h"
#include "turn/slg_mode.h"
#include "turn/slg_phase_work.h"
#include "turn/turn_rules.h"

namespace {

bool White(uint32_t p) {
    return PixelRed(p) > 235 && PixelGreen(p) > 235 && PixelBlue(p) > 235;
}

TEST(MapNames, TheNamesKeepTheirLettersOverColouredAndHatchedAreas) {
    if (!TDemoGameFolder::Available()) GTEST_SKIP() << "no demo content built";
    const TDemoGameFolder folder("map-names");
    SetErrorLogFile("");
    THeadlessPlatform platform;
    SetPlatform(&platform);
    TStartOptions options;
    options.GameDir = folder.String();
    InstallGameParts(options);
    SlgPhaseWork().CreateScene = nullptr;  // the event points pass at once
    AutoPlay = false;
    ScriptVars.fill(0);
    {
        TMainForm form(options);
        form.NewGameSeed = 5;
        form.SelectedHead = 1;  // Germany: its own areas and its allies are hatched
        form.RootMode->State = 5;
        auto slg = [&] { return dynamic_cast<TSLGMode*>(form.SLGMode); };
        auto waits = [&] {
            return slg() != nullptr && slg()->SlgPhase == kPhasePrepare &&
                   slg()->SlgState == kSlgIdle && form.CurMode == slg();
        };
        platform.SetCapsLock(true);  // the report dialog pages on
        for (int i = 0; i < 20000 && !waits(); ++i) {
            form.Iterate();
            platform.Advance(20);
        }
        platform.SetCapsLock(false);
        ASSERT_TRUE(waits());
        ASSERT_NE(slg()->StrategyScreen, nullptr);
        const TModeSprite* map = slg()->StrategyScreen->MapSprite;
        ASSERT_NE(map, nullptr);
        const TABitmap& shown = *map->Picture;
        const std::unique_ptr<TStgBitmap> shipped = LoadPictureFile("KWA_Map.bmp");
        ASSERT_NE(shipped, nullptr);
        ASSERT_EQ(shown.Width(), shipped->Width());
        int letters = 0, kept = 0;
        for (int y = 0; y < shown.Height(); ++y)
            for (int x = 0; x < shown.Width(); ++x) {
                if (!White(shipped->Pixel(x, y))) continue;
                ++letters;
                kept += White(shown.Pixel(x, y));
            }
        ASSERT_GT(letters, 1000) << "the shipped map has its names";
        // Weather icons and port marks cover a few letters.
        EXPECT_GT(kept * 100, letters * 90) << kept << " of " << letters << " letter pixels";
        SavePng(platform.WindowImage(), "map-names.png");
    }
    SlgPhaseWork() = TSlgPhaseWork{};
    SetPlatform(nullptr);
}

}  // namespace
