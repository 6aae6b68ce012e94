// The headless driver: step files run against the real main window.

#include "app/step_driver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "media/log.h"
#include "media/random.h"
#include "script/script_vars.h"
#include "shell/screen_registry.h"

namespace {

// A title screen with one button that counts its clicks and finishes on Esc.
class TDriverTitle : public TMode {
  public:
    // The 100 by 40 picture placed at 50, 50 makes a click at 60, 60 hit the button and one at 5,
    // 5 miss it. State 11 is the number the mode step prints for this screen.
    explicit TDriverTitle(TMode* owner) : TMode(owner) {
        ModeName = "TitleMode";
        State = 11;
        picture.SetSize(100, 40);
        picture.Fill(MakePixel(200, 10, 10));
        TModeSprite* button = AddSpriteBitmap(&picture, 50, 50, 0, 255, false, true);
        button->OnClick = [](TModeSprite*) { ScriptVars[3000] += 1; };
    }
    // The mode is freed here, one step after KeyDown marked it finished, so it is not destroyed
    // while its own key handler is still running. Nothing may touch the object after Free.
    void UpdateFrame(TObject* Sender, int LagCount) override {
        TMode::UpdateFrame(Sender, LagCount);
        if (State == kStateFinished) Free();
    }
    void KeyDown(TObject* Sender, int& Key, TShiftState Shift) override {
        TMode::KeyDown(Sender, Key, Shift);
        if (Key == vk::Escape) {
            ReturnResult({this, Parent, 4});
            State = kStateFinished;
        }
    }
    // The button's sprite is given this bitmap's address, so it is a member and not a local of the
    // constructor.
    TABitmap picture;
};

class StepDriver : public ::testing::Test {
  protected:
    // The platform and the stub title are in place before the main window is built, so the window
    // runs on the headless platform and opens this title instead of a real one.
    StepDriver() {
        SetErrorLogFile("");
        SetPlatform(&platform);
        dir = std::filesystem::temp_directory_path() /
              ("tarvex-driver-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        RegisterScreen(TScreen::Title, [](TMode* owner) { return new TDriverTitle(owner); });
        TStartOptions options;
        options.GameDir = dir.string();
        form = std::make_unique<TMainForm>(options);
        driver = std::make_unique<TStepDriver>(platform, *form, out, err, dir.string());
    }
    // Teardown runs against the order of construction: the driver was built on the window, and the
    // window may still need the platform, so the platform is unset after both are gone. The
    // registered factory is global and would otherwise reach later tests.
    ~StepDriver() override {
        driver.reset();
        form.reset();
        RegisterScreen(TScreen::Title, nullptr);
        SetPlatform(nullptr);
        std::filesystem::remove_all(dir);
    }
    THeadlessPlatform platform;
    std::filesystem::path dir;
    std::unique_ptr<TMainForm> form;
    std::ostringstream out, err;
    std::unique_ptr<TStepDriver> driver;
};

TEST_F(StepDriver, AStepFileDrivesTheProgram) {
    // The script variables are global and outlive the fixture, so the click count has to start
    // from zero.
    ScriptVars[3000] = 0;
    const int code = driver->RunText(
        "# open the title\n"
        "frames 2\n"
        "mode\n"
        "click 60 60\n"
        "click 5 5\n"
        "move 70 70\n"
        "frames 1\n"  // the hover follows the pointer in frames only
        "press\n"
        "release\n"
        "wait 250\n"
        "shot frame.png\n"
        "vars vars.txt\n"
        "key Esc\n"
        "frames 3\n"
        "mode\n");
    EXPECT_EQ(code, 0) << err.str();
    // The click at 60, 60 is the first; the press and release after the move to 70, 70 are the
    // second. The click at 5, 5 adds nothing.
    EXPECT_EQ(ScriptVars[3000], 2) << "two clicks landed on the button";
    // The whole 250 comes from the wait step: frames without a second number leave the clock where
    // it is.
    EXPECT_EQ(platform.Ticks(), 250u);
    EXPECT_TRUE(std::filesystem::exists(dir / "frame.png"));
    std::ifstream vars(dir / "vars.txt");
    int lines = 0;
    std::string line, line_3000;
    // Lines are counted from zero, so the line at position 3000 is the one for variable 3000.
    while (std::getline(vars, line))
        if (lines++ == 3000) line_3000 = line;
    EXPECT_EQ(lines, 4097);
    EXPECT_EQ(line_3000, "3000 2");
    EXPECT_EQ(out.str(),
              "mode: Root -1 > TitleMode 11\n"
              "the program has ended; the steps from line 15 on are skipped\n");
}

TEST_F(StepDriver, UnknownOrMalformedStepsFailNamingTheLine) {
    // The seed cases mark the edges of a 32-bit unsigned number: missing, below zero, one past the
    // largest value 4294967295, and digits with a letter after them.
    for (const char* text : {"frames 1\nfly 3\n", "click 10\n", "key Hyper\n", "wait -4\n",
                             "capslock maybe\n", "click 1 2 sideways\n", "seed\n", "seed -1\n",
                             "seed 4294967296\n", "seed 12x\n"}) {
        // Without clearing, the message of an earlier case would satisfy the check for this one.
        err.str("");
        EXPECT_EQ(driver->RunText(text), 1) << text;
        EXPECT_NE(err.str().find("line "), std::string::npos) << text;
    }
}

TEST_F(StepDriver, TheSeedStepSeedsEveryNewGame) {
    // This is the largest seed accepted. The step itself leaves the number on the window;
    // SeedNewGame then applies it to the random generator and logs it.
    EXPECT_EQ(driver->RunText("seed 4294967295\n"), 0) << err.str();
    ASSERT_TRUE(form->NewGameSeed.has_value());
    EXPECT_EQ(*form->NewGameSeed, 4294967295u);
    EXPECT_EQ(form->SeedNewGame(), 4294967295u);
    EXPECT_EQ(RandomSeed(), 4294967295u);
    const std::vector<std::string> log = RecentDebugLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "seed 4294967295");
    // Without the step a new game takes the clock's seed.
    form->NewGameSeed.reset();
    platform.SetClockSeed(91);
    EXPECT_EQ(form->SeedNewGame(), 91u);
    EXPECT_EQ(RandomSeed(), 91u);
}

// Held keys last from one RunText call to the next until a keyup releases them, and key names
// match in either case: Ctrl goes down, ctrl comes up.
TEST_F(StepDriver, HeldKeysAndCapsLockReachThePlatform) {
    EXPECT_EQ(driver->RunText("keydown Ctrl\ncapslock on\n"), 0);
    EXPECT_EQ(platform.ShiftState() & ssCtrl, ssCtrl);
    EXPECT_TRUE(platform.CapsLockOn());
    EXPECT_EQ(driver->RunText("keyup ctrl\ncapslock off\n"), 0);
    EXPECT_EQ(platform.ShiftState(), 0u);
    EXPECT_FALSE(platform.CapsLockOn());
    EXPECT_EQ(TStepDriver::KeyCode("F5"), 116);
    // A single letter gives the code of its capital, while a number such as 32 is taken as the key
    // code itself.
    EXPECT_EQ(TStepDriver::KeyCode("y"), 'Y');
    EXPECT_EQ(TStepDriver::KeyCode("32"), 32);
}

// The driver as a program: no screens are registered in it yet, so the root waits.
TEST(HeadlessProgram, RunsAStepFileInAGameFolder) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("tarvex-headless-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "steps.txt") << "frames 3\nmode\nshot shot.png\n";
    std::ofstream(dir / "bad.txt") << "frames 1\nnonsense\n";
    const std::string exe = std::string(TARVEX_GAME_DIR) + "/tarvex-headless";
    // The shell changes into the folder first, so the relative names of the step files and of the
    // redirected output resolve there.
    const std::string base = "cd " + dir.string() + " && " + exe + " --game " + dir.string();
    EXPECT_EQ(std::system((base + " steps.txt > out.txt").c_str()), 0);
    std::ifstream in(dir / "out.txt");
    std::string first;
    std::getline(in, first);
    // Finding the text at position 0 is a starts-with test; the state number after the name is
    // left open.
    EXPECT_EQ(first.rfind("mode: Root", 0), 0u) << first;
    EXPECT_TRUE(std::filesystem::exists(dir / "shot.png"));
    // The first line of bad.txt is valid, so the failure comes from the second and has to reach
    // the exit status.
    EXPECT_NE(std::system((base + " bad.txt 2> err.txt").c_str()), 0);
    EXPECT_NE(std::system((exe + " > /dev/null 2>&1").c_str()), 0) << "no step file";
    std::filesystem::remove_all(dir);
}

}  // namespace
