// The window's own keys and its close question, on the assembled demo: Alt+Enter and
// F11 switch full screen and the settings keep it, F12 writes the screen to
// Save/shots/ with a notice, and closing the window asks first during a game only.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/game_parts.h"
#include "dialogs/confirm_dlg_mode.h"
#include "dialogs/player_notice.h"
#include "frontend/config_file.h"
#include "media/log.h"
#include "media/picture_decoder.h"
#include "media/sjis.h"
#include "platform/common/safe_file.h"
#include "platform/headless/headless_platform.h"
#include "script/script_vars.h"
#include "shell/main_form.h"
#include "shell/screen_registry.h"
#include "turn/slg_phase_work.h"

namespace fs = std::filesystem;

namespace {

// Runs the assembled demo on a headless platform in a scratch player folder and checks what the
// window itself does with keys and a close request. Each test builds its own TMainForm from the
// options the fixture prepared, queues input on the platform, and lets frames pass so the form can
// take it up. Results are read back from the platform, the global Config, the form and the files
// under Save/. The platform, phase work, screen registry and current directory are process-wide,
// so they are set before a form exists and put back once it is gone.
class WindowKeys : public testing::Test {
  protected:
    void SetUp() override {
        game_ = TARVEX_GAME_DIR;
        if (!fs::exists(game_ / "Text.nsr")) GTEST_SKIP() << "no demo content built";
        SetErrorLogFile("");
        SetPlatform(&platform_);
        ScriptVars.fill(0);
        // The player's folder is a folder of the test's own, apart from the archives,
        // as in an installed game.
        start_ = fs::current_path();
        // The process id keeps test processes running side by side out of each other's folder.
        user_ = fs::path(testing::TempDir()) / ("tarvex-window-keys-" + std::to_string(getpid()));
        fs::remove_all(user_);
        fs::create_directories(user_);
        // UserDir is "." and the tests open "Save/..." by relative path, so both depend on the
        // current directory being this folder.
        fs::current_path(user_);
        SlgPhaseWork() = TSlgPhaseWork{};
        // Also fills the settings hooks in options_, so it has to run before a form is built from
        // them.
        InstallGameParts(options_);
        options_.GameDir = fs::absolute(game_).string();
        options_.UserDir = ".";
    }
    void TearDown() override {
        // start_ stays empty when SetUp skipped; nothing was changed beyond that point, and an
        // empty path could not be returned to.
        if (start_.empty()) return;
        // Leave the folder before deleting it, or the process would be left in a directory that no
        // longer exists.
        fs::current_path(start_);
        fs::remove_all(user_);
        SlgPhaseWork() = TSlgPhaseWork{};
        for (int i = 0; i < kScreenCount; ++i) RegisterScreen(static_cast<TScreen>(i), nullptr);
        SetPlatform(nullptr);
    }
    // Queues press and release together with the same shift state, then runs two frames so the
    // form can act on them.
    void Key(TMainForm& form, int key, uint32_t shift = 0) {
        TInputEvent down;
        down.kind = TInputEvent::Kind::KeyDown;
        down.key = key;
        down.shift = shift;
        platform_.PushEvent(down);
        TInputEvent up = down;
        up.kind = TInputEvent::Kind::KeyUp;
        platform_.PushEvent(up);
        Frames(form, 2);
    }
    void Quit(TMainForm& form) {
        TInputEvent quit;
        quit.kind = TInputEvent::Kind::Quit;
        platform_.PushEvent(quit);
        Frames(form, 1);
    }
    // Time moves only by hand: each frame advances the platform clock 16 ms before the form
    // iterates, so 30 frames are 480 ms.
    void Frames(TMainForm& form, int n) {
        for (int i = 0; i < n; ++i) {
            platform_.Advance(16);
            form.Iterate();
        }
    }

    THeadlessPlatform platform_;
    TStartOptions options_;
    fs::path game_, user_, start_;
};

TEST_F(WindowKeys, FullScreenAndScreenshotKeysWorkOnTheTitle) {
    TMainForm form(options_);
    Frames(form, 30);
    EXPECT_EQ(platform_.WindowIconSize(), 64) << "the window shows the game's emblem";
    ASSERT_FALSE(platform_.FullScreen());
    Key(form, vk::Return, ssAlt);
    EXPECT_TRUE(platform_.FullScreen());
    EXPECT_EQ(Config[kFullScreen], 1) << "the settings keep the display mode";
    // F11 toggles the same state Alt+Enter set, so here it leads back to the window.
    Key(form, vk::F(11));
    EXPECT_FALSE(platform_.FullScreen());
    EXPECT_EQ(Config[kFullScreen], 0);

    Key(form, vk::F(12));
    ASSERT_TRUE(fs::exists("Save/shots"));
    int shots = 0;
    for (const auto& entry : fs::directory_iterator("Save/shots")) {
        ++shots;
        EXPECT_EQ(entry.path().extension(), ".png");
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        TABitmap picture;
        std::string error;
        ASSERT_TRUE(DecodePng(bytes.data(), bytes.size(), picture, error)) << error;
        EXPECT_EQ(picture.Width(), 1024);
        EXPECT_EQ(picture.Height(), 600);
    }
    EXPECT_EQ(shots, 1);
    EXPECT_TRUE(form.Notice().Visible());
    // The clock jumps the notice's whole time at once; the frame after it adds 16 ms and lets the
    // form drop the notice.
    platform_.Advance(kNoticeMs);
    Frames(form, 1);
    EXPECT_FALSE(form.Notice().Visible()) << "the notice goes after its time";
    // A second shot in the same second gets a name of its own.
    Key(form, vk::F(12));
    Key(form, vk::F(12));
    shots = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("Save/shots")) ++shots;
    // One shot from before plus these two; a reused name would overwrite a file and leave fewer.
    EXPECT_EQ(shots, 3);
}

TEST_F(WindowKeys, AScreenshotThatCannotBeWrittenIsToldToThePlayer) {
    struct TCase {
        const char* what;
        bool folder_blocked;    // a file where the screenshot folder should be
        TFileFaultHook faults;  // failures of the file layer while the shot is written
        const char* file_line;  // how the dialog's second line ends
    };
    const TCase cases[] = {
        {"a file in the folder's place", true, nullptr, "Save/shots"},
        {"a full disk", false,
         [](TFileOp op, const std::string& path) {
             // Only writes to .png paths fail, so other files the form writes in the meantime are
             // unaffected.
             return op == TFileOp::Write && path.ends_with(".png") ? TFileFault{ENOSPC}
                                                                   : TFileFault{};
         },
         ".png"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case left, including the blocking file. Save itself must exist
        // again because ofstream creates no folders.
        fs::remove_all("Save");
        fs::create_directories("Save");
        if (c.folder_blocked) std::ofstream("Save/shots") << "in the way";
        TMainForm form(options_);
        Frames(form, 10);
        {
            // The faults last only for the frames that take the shot; the dialog afterwards runs
            // with a working file layer.
            TScopedFileFaults faults(c.faults);
            Key(form, vk::F(12));
        }
        EXPECT_TRUE(form.Notice().Visible());
        ASSERT_TRUE(NoticePosted())
            << "a message dialog follows at the next screen that can show it";
        // The title's menu shows it once it is up.
        for (int i = 0; i < 400 && NoticePosted(); ++i) {
            // Steps of 100 ms give the menu up to 40 seconds of platform time, with a right click
            // every 2 seconds.
            platform_.Advance(100);
            if (i % 20 == 0) {  // past the logos and the opening scene
                platform_.PushMouse(TInputEvent::Kind::MouseDown, 5, 5, MouseButton::Right);
                platform_.PushMouse(TInputEvent::Kind::MouseUp, 5, 5, MouseButton::Right);
            }
            form.Iterate();
        }
        EXPECT_FALSE(NoticePosted());
        Frames(form, 2);
        ASSERT_NE(form.CurMode, nullptr);
        ASSERT_EQ(form.CurMode->ModeName, "ConfirmDlg");
        const auto* dialog = dynamic_cast<TConfirmDlgMode*>(form.CurMode);
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->PageLines.size(), 2u);
        EXPECT_EQ(dialog->PageLines[0], SJ("スクリーンショットを保存できませんでした"));
        EXPECT_TRUE(dialog->PageLines[1].ends_with(c.file_line)) << dialog->PageLines[1];
        // In the blocked case Save/shots is a plain file with text in it, so the emptiness check
        // fits only the full disk.
        if (!c.folder_blocked) {
            EXPECT_TRUE(fs::is_empty("Save/shots")) << "no temporary file is left";
        }
    }
}

TEST_F(WindowKeys, ClosingAsksDuringAGameAndAtTheTitleClosesAtOnce) {
    {
        TMainForm form(options_);
        Frames(form, 10);
        Quit(form);
        EXPECT_TRUE(form.Closed()) << "nothing is lost at the title";
    }
    TMainForm form(options_);
    form.SelectedHead = 0;
    // Starts a new game directly, without clicking through the title; the loop below stops as soon
    // as the strategy mode exists.
    form.RootMode->State = 5;
    for (int i = 0; i < 200 && !form.SLGMode; ++i) Frames(form, 1);
    ASSERT_NE(form.SLGMode, nullptr);
    // Mode and state are noted before the close request, then compared after 21 frames in which a
    // running screen could have moved on.
    TMode* const current = form.CurMode;
    const int state = current->State;
    Quit(form);
    Frames(form, 20);
    EXPECT_FALSE(form.Closed());
    EXPECT_TRUE(form.QuitQuestionOpen());
    EXPECT_EQ(form.CurMode, current) << "the question is the window's, not a child of the screen";
    EXPECT_EQ(current->State, state) << "the screen stands still, its state untouched";
    Key(form, 'N');
    EXPECT_FALSE(form.Closed());
    EXPECT_FALSE(form.QuitQuestionOpen());
    // Asks a second time, showing that a refusal does not use up the question.
    Quit(form);
    Key(form, 'Y');
    EXPECT_TRUE(form.Closed());
}

}  // namespace
