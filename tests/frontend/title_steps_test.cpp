// The program from start-up through the title menu into the player selection, driven
// by a step file the way tarvex-headless runs it, on the demo archives.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/step_driver.h"
#include "frontend_fixture.h"

namespace {

TEST_F(FrontendTest, StepFileFromStartUpIntoThePlayerSelection) {
    const std::string out_dir =
        testing::TempDir() + "tarvex-title-steps-" + std::to_string(getpid());
    std::filesystem::create_directories(out_dir);
    std::ostringstream out, err;
    TStepDriver driver(platform, *form, out, err, out_dir);
    EXPECT_EQ(driver.RunFile(std::string(TARVEX_TEST_DATA) + "/frontend/title_to_selection.steps"),
              0)
        << err.str();
    EXPECT_EQ(out.str(),
              "mode: Root -1 > TitleMode 3\n"    // the first logo fades in
              "mode: Root -1 > TitleMode 11\n"   // its pause
              "mode: Root -1 > TitleMode 12\n"   // the cross-fade
              "mode: Root -1 > TitleMode 11\n"   // the second logo's pause
              "mode: Root -1 > TitleMode 2\n"    // Escape: the menu
              "mode: Root 9 > SelHeadTutor 2\n"  // new game
              "mode: Root -1 > SlgMode 0\n");    // hard, then start: on to the strategy
    EXPECT_EQ(form->SelectedHead, 1);
    EXPECT_EQ(form->HardChosen, 1);
    for (const char* shot : {"title-logos.png", "title-menu.png", "selection.png"})
        EXPECT_TRUE(std::filesystem::exists(out_dir + "/" + shot)) << shot;
    std::filesystem::remove_all(out_dir);
}

}  // namespace
