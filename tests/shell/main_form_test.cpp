// The main window: start-up, the loop's order, the root state machine, the keys every
// screen shares and the background ticks.

#include "shell/main_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>

#include "frontend/config_file.h"
#include "frontend/settings_startup.h"
#include "media/log.h"
#include "media/random.h"
#include "platform/headless/headless_platform.h"
#include "script/scene_state.h"
#include "script/script_vars.h"
#include "shell/confirm_keys.h"
#include "shell/screen_registry.h"

namespace {

// A top-level screen that finishes with a chosen code when told to.
class TFakeScreen : public TMode {
  public:
    // The name is what the tests compare to tell which screen opened; the state starts at 0 so
    // that UpdateFrame does not free the screen before Finish has been called.
    TFakeScreen(TMode* owner, const char* name) : TMode(owner) {
        ModeName = name;
        State = 0;
    }
    // A null Sender marks a background tick, so updates counts frames and ticks together while
    // background_updates counts the ticks alone. The finished state is looked at last: the frame
    // after Finish is still counted before the screen frees itself.
    void UpdateFrame(TObject* Sender, int LagCount) override {
        TMode::UpdateFrame(Sender, LagCount);
        ++updates;
        if (Sender == nullptr) ++background_updates;
        if (State == kStateFinished) Free();
    }
    // Hands the code to the parent at once but leaves the screen alive; the next UpdateFrame sees
    // the finished state and frees it. A test therefore has to run frames after this call before
    // it looks for the next screen.
    void Finish(int code) {
        ReturnResult({this, Parent, code});
        State = kStateFinished;
    }
    int updates = 0, background_updates = 0;
};

// Runs a real TMainForm on the headless platform with fake screens in place of the four top-level
// ones. No form exists until a test calls Start, so a test can change the platform or the
// registered screens first.
class MainFormTest : public ::testing::Test {
  protected:
    MainFormTest() {
        SetErrorLogFile("");
        SetPlatform(&platform);
        // The process id in the name keeps test processes that run side by side out of each
        // other's game directory.
        dir = std::filesystem::temp_directory_path() /
              ("tarvex-main-form-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        for (TScreen s : kScreens) {
            // The factory captures this fixture, so it must not stay registered after the fixture
            // is gone; the destructor replaces each one with nullptr.
            RegisterScreen(s, [this, s](TMode* owner) {
                // Indexed by the numeric value of TScreen, so the order here has to follow the
                // enumerators and not the order of kScreens.
                static const char* names[] = {"TitleMode", "SelHeadTutor", "SlgMode",
                                              "gALLERYMode"};
                auto* screen = new TFakeScreen(owner, names[static_cast<int>(s)]);
                opened.push_back(screen);
                return screen;
            });
        }
    }
    ~MainFormTest() override {
        // The form goes first, while the platform it closes its window and audio on is still set
        // and the game directory still exists.
        form.reset();
        for (TScreen s : kScreens) RegisterScreen(s, nullptr);
        SetPlatform(nullptr);
        std::filesystem::remove_all(dir);
        // These switches are globals that outlive the form; without this a test that turned one on
        // would change the start of the next test.
        SkipEffects = false;
        AutoPlay = DebugMode = false;
        SetDebugLogEnabled(false);
    }
    // Assigning to form builds the new window before the old one is destroyed, so a test that
    // starts more than once calls form.reset() first; otherwise two forms would share the globals
    // and the platform for a moment.
    void Start(std::vector<std::string> args = {}) {
        TStartOptions options;
        options.Args = std::move(args);
        options.GameDir = dir.string();
        options.Settings = GameSettingsStartup();
        form = std::make_unique<TMainForm>(options);
    }
    // Gives nullptr while the root is the current mode, because the root is not a TFakeScreen.
    // Tests assert on it before using it where no screen may have opened.
    TFakeScreen* Current() { return dynamic_cast<TFakeScreen*>(form->CurMode); }
    // Drops the result of each turn. Tests that care whether the loop has ended call
    // form->Iterate() themselves.
    void Iterate(int n = 1) {
        for (int i = 0; i < n; ++i) form->Iterate();
    }

    static constexpr TScreen kScreens[] = {TScreen::Title, TScreen::PlayerSelection,
                                           TScreen::Strategy, TScreen::RootGallery};
    THeadlessPlatform platform;
    std::filesystem::path dir;
    std::unique_ptr<TMainForm> form;
    std::vector<TFakeScreen*> opened;
};

TEST_F(MainFormTest, StartUpPreparesTheSharedObjects) {
    Start();
    EXPECT_TRUE(platform.WindowOpen());
    EXPECT_EQ(platform.Title(), "Tarvex");
    EXPECT_EQ(ScriptVars[1004], 194201);
    EXPECT_EQ(form->RootMode->State, 1);
    EXPECT_EQ(form->RootMode->ModeName, "Root");
    ASSERT_NE(form->HintSprite, nullptr);
    EXPECT_EQ(form->HintSprite->Z, 1000);
    EXPECT_FALSE(form->HintSprite->Visible);
    EXPECT_EQ(form->HintSprite->Picture->Width(), 96);
    ASSERT_NE(SnapshotBitmap, nullptr);
    EXPECT_EQ(SnapshotBitmap->Width(), 1024);
    EXPECT_EQ(ThumbBitmap->Height(), 100);
    EXPECT_EQ(platform.CursorSetCount(), 1);
    EXPECT_TRUE(platform.AudioRunning());
    EXPECT_FALSE(form->NoSound());
    // Destroying the form must undo what start-up did outside it: window and audio closed, and the
    // global bitmap pointer cleared so that nothing can follow it to a freed picture.
    form.reset();
    EXPECT_FALSE(platform.WindowOpen());
    EXPECT_FALSE(platform.AudioRunning());
    EXPECT_EQ(SnapshotBitmap, nullptr);
}

TEST_F(MainFormTest, WithoutAnAudioDeviceTheGameRunsSilent) {
    platform.SetAudioDeviceAvailable(false);
    Start();
    EXPECT_TRUE(form->NoSound());
    // With no device the request has to be swallowed: no sound number is recorded as playing, so
    // CurSE stays 0.
    form->PlaySE(102, false);
    EXPECT_EQ(form->CurSE(), 0);
}

TEST_F(MainFormTest, TheCommandLineCountsOnlyWhenItIsOneExactArgument) {
    struct Case {
        std::vector<std::string> args;
        bool debug, autoplay;
    } cases[] = {
        {{"-debug"}, true, false},           {{"-auto"}, false, true},
        {{"-nomovie"}, false, false},        {{"-Debug"}, false, false},
        {{"-debug", "-auto"}, false, false}, {{}, false, false},
    };
    for (const Case& c : cases) {
        // Both are globals, so a switch set by the previous case would still be on and hide a case
        // that should leave it off.
        AutoPlay = DebugMode = false;
        Start(c.args);
        EXPECT_EQ(DebugMode, c.debug) << c.args.size();
        EXPECT_EQ(AutoPlay, c.autoplay) << c.args.size();
        // Holds in all six cases, so it does not depend on "-nomovie" being given.
        EXPECT_TRUE(form->NoMovie);
        form.reset();
        SetDebugLogEnabled(false);
    }
}

TEST_F(MainFormTest, TheFirstScreenOpensOnTheSecondFrame) {
    Start();
    Iterate();
    // The root starts in state 1 and the first frame only takes it to 3, with the root still the
    // current mode. The second frame opens the title and leaves the root in -1, waiting for a
    // result.
    EXPECT_EQ(form->RootMode->State, 3);
    EXPECT_EQ(form->CurMode, form->RootMode);
    Iterate();
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->ModeName, "TitleMode");
    EXPECT_EQ(form->RootMode->State, -1);
}

TEST_F(MainFormTest, WithoutARegisteredTitleTheRootWaitsWithTheWindowOpen) {
    // Must come before Start and the frames, since the fixture has already registered a title. The
    // root then stays in state 3 over five frames where it would otherwise reach -1 on the second.
    RegisterScreen(TScreen::Title, nullptr);
    Start();
    Iterate(5);
    EXPECT_EQ(form->RootMode->State, 3);
    EXPECT_FALSE(form->Closed());
}

// The root state machine's table: a code handed back by a screen, the screen that
// comes next (or none), and the root's state then.
TEST_F(MainFormTest, RootStateMachineFollowsTheResultCodes) {
    struct Case {
        int code;
        const char* next;  // nullptr: no screen opens
        int root_state;
    } cases[] = {
        {0, "SelHeadTutor", 9},  // new game: player selection, root waits in 9
        {1, "SlgMode", -1},      // a saved game chosen
        {3, "gALLERYMode", -1}, {10, "TitleMode", -1},  // the strategy mode ended
        {21, "TitleMode", -1},                          // back
        {5, nullptr, 7},                                // state 7 does nothing
        {42, nullptr, -1},                              // unknown codes leave the root waiting
    };
    // Each code gets a fresh form, so the root's state from one case cannot lead into the next.
    // Two frames bring up the title, which then hands back the code under test.
    for (const Case& c : cases) {
        Start();
        Iterate(2);
        ASSERT_EQ(Current()->ModeName, "TitleMode");
        Current()->Finish(c.code);
        Iterate(3);  // the title frees itself, the root moves on, the next screen opens
        if (c.next) {
            ASSERT_NE(Current(), nullptr) << c.code;
            EXPECT_EQ(Current()->ModeName, c.next) << c.code;
        } else {
            // When no screen follows, the freed title must not linger as the current mode: the
            // root takes its place.
            EXPECT_EQ(form->CurMode, form->RootMode) << c.code;
        }
        EXPECT_EQ(form->RootMode->State, c.root_state) << c.code;
        form.reset();
    }
}

TEST_F(MainFormTest, PlayerSelectionLeadsToTheStrategyOrBackToTheTitle) {
    // The root's state decides what a result means. Code 21 from the title just reopens the title,
    // but in state 9 the root looks at SelectedHead: -1 goes back to the title, 2 goes on to the
    // strategy mode.
    for (int head : {-1, 2}) {
        Start();
        Iterate(2);
        Current()->Finish(0);
        Iterate(3);
        ASSERT_EQ(Current()->ModeName, "SelHeadTutor");
        // Set before Finish because the root reads the choice when it handles the result, in the
        // frames that follow.
        form->SelectedHead = head;
        Current()->Finish(21);  // selection returns; the root is in state 9
        Iterate(3);
        ASSERT_NE(Current(), nullptr);
        EXPECT_EQ(Current()->ModeName, head == -1 ? "TitleMode" : "SlgMode");
        if (head != -1) {
            // The form also keeps its own pointer to the strategy mode, which has to be the very
            // screen that is current.
            EXPECT_EQ(form->SLGMode, Current());
        }
        form.reset();
    }
}

TEST_F(MainFormTest, LeavingFromTheTitleEndsTheProgram) {
    Start();
    Iterate(2);
    Current()->Finish(4);
    // The title has to free itself and the root has to act on code 4 before the window counts as
    // closed; after that a further turn returns false instead of running.
    Iterate(4);
    EXPECT_TRUE(form->Closed());
    EXPECT_FALSE(form->Iterate());
}

TEST_F(MainFormTest, ThePointerOfTheStrategyModeIsClearedWhenItEnds) {
    Start();
    // Puts the root straight into the state that opens the strategy mode, so one frame is enough
    // and no title or player selection comes before it.
    form->RootMode->State = 5;
    Iterate();
    ASSERT_NE(form->SLGMode, nullptr);
    int steps = 0;
    form->OnPhaseStep = [&] { ++steps; };
    // Two steps are queued, but a turn runs one of them before its frame. The strategy mode ends
    // in that frame, so the second step is still waiting and must be dropped along with the
    // handler, or it would run for a mode that no longer exists.
    form->PostStep(WM_PHASESTEP);
    form->PostStep(WM_PHASESTEP);
    Current()->Finish(10);
    Iterate();  // the strategy mode frees itself in this frame
    EXPECT_EQ(form->SLGMode, nullptr);
    EXPECT_EQ(steps, 1) << "one step ran before the frame";
    EXPECT_EQ(form->PendingSteps(), 0u) << "the rest went with the strategy mode";
    EXPECT_FALSE(form->OnPhaseStep);
}

TEST_F(MainFormTest, EveryFrameDrawsVariable1010WithoutTouchingTheGamesGenerator) {
    Start();
    // A fixed seed for the game's generator; its state is noted below and compared after twenty
    // frames.
    form->NewGameSeed = 7;
    form->SeedNewGame();
    const uint32_t game = RandomSeed();
    std::set<int32_t> values;
    for (int i = 0; i < 20; ++i) {
        // -1 lies outside the valid range of 0 to 255, so a frame that failed to write the
        // variable would be caught by the next check.
        ScriptVars[1010] = -1;
        Iterate();
        EXPECT_GE(ScriptVars[1010], 0);
        EXPECT_LT(ScriptVars[1010], 256);
        values.insert(ScriptVars[1010]);
    }
    EXPECT_GT(values.size(), 1u) << "a new value every frame";
    // However many frames were drawn, the war's next draw is the same.
    EXPECT_EQ(RandomSeed(), game);
}

TEST_F(MainFormTest, VariableTenTenLeavesTheGamesGeneratorAlone) {
    Start();
    // The seed is set directly here, as opposed to through SeedNewGame, and three frames must
    // leave it at exactly 77.
    SetRandomSeed(77);
    Iterate(3);
    EXPECT_EQ(RandomSeed(), 77u);  // a loaded game draws on as the saved one would have
}

TEST_F(MainFormTest, EveryMusicStartIsTheGamesMusicNumber) {
    Start();
    Config[kMusicVolume] = 1000;
    form->ApplyDisplayMode();
    form->PlayBGM(7);
    EXPECT_EQ(SceneState.Music, 7);
    form->PlayBGMEx(3, false);
    EXPECT_EQ(SceneState.Music, 3);
    form->PlayBGM(0);  // stopping starts nothing: the number stays for a restart
    EXPECT_EQ(SceneState.Music, 3);
    // Playback was stopped above, yet SceneState.Music still holds 3. With RestartMusic set,
    // ApplyDisplayMode starts that number again, so CurBGM comes back as 3 without another PlayBGM
    // call.
    form->Settings.RestartMusic = true;
    form->ApplyDisplayMode();
    EXPECT_EQ(form->CurBGM(), 3);
}

TEST_F(MainFormTest, ALoopTurnTakesInputThenOneStepThenAFrame) {
    Start();
    Iterate(2);
    std::vector<std::string> order;
    // The handler posts its own successor, which goes to the back of the queue. Starting from
    // phase, combat: turn one runs phase and leaves combat, phase; turn two runs combat; turn
    // three runs phase again. One handler that keeps posting therefore cannot starve the other.
    form->OnPhaseStep = [&] {
        order.push_back("phase");
        form->PostStep(WM_PHASESTEP);  // waits for the next turn
    };
    form->OnCombatStep = [&] { order.push_back("combat"); };
    Current()->OnMouseMove = [&](TObject*, TShiftState, int, int) { order.push_back("input"); };
    const int updates = Current()->updates;
    form->PostStep(WM_PHASESTEP);
    form->PostStep(WM_COMBATSTEP);
    // Pushed after both steps were posted, yet it is recorded first: a turn handles waiting input
    // before it takes a step.
    platform.PushMouse(TInputEvent::Kind::MouseMove, 5, 5);
    Iterate();
    EXPECT_EQ(order, (std::vector<std::string>{"input", "phase"}));
    EXPECT_EQ(Current()->updates, updates + 1);
    Iterate();
    EXPECT_EQ(order.back(), "combat");
    Iterate();
    EXPECT_EQ(order.back(), "phase");
    // The phase handler has just posted again, so the queue would never run empty by itself; the
    // purge has to remove that waiting step.
    form->PurgeSteps();
    EXPECT_EQ(form->PendingSteps(), 0u);
}

TEST_F(MainFormTest, BackgroundTicksReachOnlyTheFourNamedModes) {
    for (const char* name : {"AdvMode", "SlgMode", "ConfirmDlg", "TCombatDlgMode", "TitleMode",
                             "InfoDlg", "gALLERYMode"}) {
        Start();
        auto* screen = new TFakeScreen(form->RootMode, name);
        Iterate();
        // Only the input is processed here, not a whole turn, so the counters read next are taken
        // after deactivation and before the first background tick.
        platform.PushEvent({TInputEvent::Kind::Deactivate});
        form->ProcessInput();
        const int cursor_sets = platform.CursorSetCount();
        const uint64_t composed = form->Screen->ComposeCount;
        for (int i = 0; i < 10; ++i) {
            // The headless clock moves only when told to. One tick interval per turn makes a tick
            // due in each of the ten turns, hence exactly 10 for the named modes and 0 for the
            // others.
            platform.Advance(kBackgroundTickMs);
            Iterate();
        }
        const bool named = std::string(name) != "TitleMode" && std::string(name) != "InfoDlg" &&
                           std::string(name) != "gALLERYMode";
        EXPECT_EQ(screen->background_updates, named ? 10 : 0) << name;
        EXPECT_EQ(form->Screen->ComposeCount, composed) << "nothing is drawn while inactive";
        // Read again because background ticks also raise updates; the check after activation must
        // see one more call than this and not one more than at the start.
        const int frames = screen->updates;
        platform.PushEvent({TInputEvent::Kind::Activate});
        Iterate();
        EXPECT_EQ(screen->updates, frames + 1) << "frames again after activation";
        EXPECT_EQ(platform.CursorSetCount(), cursor_sets + 1) << "the cursor is set again";
        form.reset();
    }
}

// A confirmation dialog for the key test. It offers its buttons through TYesNoButtons, which lets
// the form press them for Y and N, and writes down each press in order.
class TFakeConfirm : public TFakeScreen, public TYesNoButtons {
  public:
    explicit TFakeConfirm(TMode* owner) : TFakeScreen(owner, "ConfirmDlg") {
        yes = new TButtonSprite();
        no = new TButtonSprite();
        AddSpriteTo(yes, nullptr, 0, 0, 0, 255, false, true);
        AddSpriteTo(no, nullptr, 0, 0, 0, 255, false, true);
        yes->OnClick = [this](TModeSprite*) { answers.push_back('Y'); };
        no->OnClick = [this](TModeSprite*) { answers.push_back('N'); };
    }
    TButtonSprite* YesButton() const override { return yes; }
    TButtonSprite* NoButton() const override { return no; }
    TButtonSprite *yes, *no;
    std::string answers;
};

TEST_F(MainFormTest, YAndNPressTheConfirmationButtonsUnlessCtrlOrAltAloneIsHeld) {
    Start();
    auto* dialog = new TFakeConfirm(form->RootMode);
    // Sends the key through the platform's event queue and handles it at once, without running a
    // frame.
    auto press = [&](int key, TShiftState shift) {
        TInputEvent e;
        e.kind = TInputEvent::Kind::KeyDown;
        e.key = key;
        e.shift = shift;
        platform.PushEvent(e);
        form->ProcessInput();
    };
    // Y alone and N with Shift count; Ctrl alone and Alt alone are ignored; Ctrl with Shift counts
    // again; the last N finds its button hidden. What remains is "YNY".
    press('Y', 0);
    press('N', ssShift);
    press('Y', ssCtrl);
    press('N', ssAlt);
    press('Y', ssCtrl | ssShift);
    dialog->no->SetVisible(false);
    press('N', 0);
    EXPECT_EQ(dialog->answers, "YNY");
}

TEST_F(MainFormTest, KeysInTheStrategyModeTakeHoverPicturesOffItsButtons) {
    Start();
    auto* slg = new TFakeScreen(form->RootMode, "SlgMode");
    TABitmap normal(4, 4), hover(4, 4);
    auto* button = new TButtonSprite();
    slg->AddSpriteTo(button, &normal, 0, 0, 0, 255, false, true);
    button->HoverPicture = &hover;
    // Puts the button into its hovered look by hand, so no pointer movement or frame is needed
    // before the key arrives.
    button->SetPicture(&hover);
    int key = 'Q';
    form->KeyDownHandler(nullptr, key, 0);
    EXPECT_EQ(button->Picture, &normal);
    // The sprite points at the two local bitmaps, and the fixture's form would outlive them.
    // Destroying it here keeps it from being torn down with pointers to dead pictures.
    form.reset();
}

TEST_F(MainFormTest, ApplyDisplayModeSetsFullScreenAndTheEffectsSwitch) {
    Start();
    Config[kFullScreen] = 1;
    // The setting and the global have opposite senses: effects 0 gives SkipEffects true, and 1
    // gives false.
    Config[kEffectsOn] = 0;
    form->ApplyDisplayMode();
    EXPECT_TRUE(platform.FullScreen());
    EXPECT_TRUE(SkipEffects);
    EXPECT_TRUE(form->Screen->Dirty);
    Config[kFullScreen] = 0;
    Config[kEffectsOn] = 1;
    form->ApplyDisplayMode();
    EXPECT_FALSE(platform.FullScreen());
    EXPECT_FALSE(SkipEffects);
}

TEST_F(MainFormTest, ARepaintRequestComposesAtOnce) {
    Start();
    // With constant redrawing off, a present has to have a cause; and since only ProcessInput runs
    // after the event, the one extra present must come from the repaint request itself.
    form->Screen->AlwaysRedraw = false;
    Iterate();
    const int presents = platform.PresentCount();
    platform.PushEvent({TInputEvent::Kind::Repaint});
    form->ProcessInput();
    EXPECT_EQ(platform.PresentCount(), presents + 1);
}

// Fails in each frame, but only after the base class has counted it, so updates still shows how
// many frames were attempted.
class TThrowingScreen : public TFakeScreen {
  public:
    explicit TThrowingScreen(TMode* owner) : TFakeScreen(owner, "AdvMode") {}
    void UpdateFrame(TObject* Sender, int LagCount) override {
        TFakeScreen::UpdateFrame(Sender, LagCount);
        throw std::runtime_error("damaged picture pic00001.jpg");
    }
};

TEST_F(MainFormTest, AnErrorReachingTheLoopIsLoggedOnceAndTheLoopGoesOn) {
    const auto log = dir / "errors.log";
    SetErrorLogFile(log.string());
    Start();
    auto* screen = new TThrowingScreen(form->RootMode);
    // The exception must stay inside Iterate, which still returns true: five turns, five attempted
    // frames, and a single line in the log because the repeated message is not written again.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(form->Iterate());
    EXPECT_EQ(screen->updates, 5);
    std::ifstream in(log);
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        EXPECT_EQ(line, "Err:damaged picture pic00001.jpg");
        ++lines;
    }
    EXPECT_EQ(lines, 1);
    SetErrorLogFile("");
}

TEST_F(MainFormTest, ClosingTheWindowEndsTheLoop) {
    Start();
    platform.PushEvent({TInputEvent::Kind::Quit});
    EXPECT_FALSE(form->Iterate());
}

}  // namespace

namespace {

TEST_F(MainFormTest, ABusyProgramGoesOnWithoutWaitingAndShowsAFrameOnceInTheBusyTime) {
    Start();
    Iterate(2);  // the title is open
    form->PacePresents = true;
    int steps = 0;
    form->OnPhaseStep = [&] {
        // A step of 5 ms that changes the screen and posts the next; the last ends.
        ++steps;
        // Work is simulated by moving the headless clock, so the timing is exact and does not
        // depend on the machine: 40 steps of 5 ms make 200 ms.
        platform.Advance(5);
        form->Screen->Dirty = true;
        if (steps < 40)
            form->PostStep(WM_PHASESTEP);
        else
            form->Close();
    };
    form->PostStep(WM_PHASESTEP);
    const int presents = platform.PresentCount(), waits = platform.FrameWaits();
    const int waiting_presents = platform.WaitingPresentCount();
    // Run returns only because the fortieth step closes the form; a step that neither posted
    // another nor closed would leave it looping.
    form->Run();
    EXPECT_EQ(steps, 40);
    EXPECT_EQ(platform.FrameWaits(), waits) << "no loop turn waited for the display";
    EXPECT_EQ(platform.WaitingPresentCount(), waiting_presents)
        << "no frame shown while busy waited for the display's refresh";
    // 200 ms of steps: a frame shown at most once in every 33 ms, and shown.
    const int shown = platform.PresentCount() - presents;
    // With 33 ms between frames this allows 200 / 33 + 1 = 7: six full intervals, and one more
    // because the first frame may be shown at once.
    EXPECT_LE(shown, 200 / static_cast<int>(kBusyPresentMs) + 1);
    EXPECT_GE(shown, 3);
}

TEST_F(MainFormTest, ABusyProgramSpendsAtMostAFifthOfItsTimeShowingFramesAndStepsShowNoMore) {
    // Steps of 5 ms that change the screen, on displays whose present takes 0, 10 or
    // 30 ms; the steps show their progress (as the battles' mini map does) or not.
    for (const uint32_t cost : {0u, 10u, 30u}) {
        for (const bool progress : {false, true}) {
            SCOPED_TRACE("present cost " + std::to_string(cost) + " ms, progress " +
                         std::to_string(progress));
            form.reset();
            // Presents cost nothing while the form starts and the title opens; the cost under test
            // is set just before the measured run.
            platform.SetPresentCost(0);
            Start();
            Iterate(2);
            form->PacePresents = true;
            int steps = 0;
            form->OnPhaseStep = [&] {
                ++steps;
                platform.Advance(5);
                form->Screen->Dirty = true;
                if (progress) form->PresentProgress();
                if (steps < 80)
                    form->PostStep(WM_PHASESTEP);
                else
                    form->Close();
            };
            form->PostStep(WM_PHASESTEP);
            platform.SetPresentCost(cost);
            const uint32_t start = platform.Ticks();
            const int presents = platform.PresentCount();
            form->Run();
            // Covers the steps, 80 times 5 = 400 ms, and also the time the presents themselves
            // take, so a slow display lengthens the very time its share is measured against.
            const uint32_t wall = platform.Ticks() - start;
            const int shown = platform.PresentCount() - presents;
            EXPECT_EQ(steps, 80);
            EXPECT_GE(shown, 3) << "a busy program still shows how it goes on";
            EXPECT_LE(shown, static_cast<int>(wall / kBusyPresentMs) + 1);
            // One present more than the share allows: the first comes at once.
            EXPECT_LE(cost * (shown - 1), wall / kBusyPresentCostShare);
        }
    }
    platform.SetPresentCost(0);
}

TEST_F(MainFormTest, AnIdleLoopTurnIsNotBusyAndPresentsWhatChanged) {
    Start();
    Iterate(3);
    form->PacePresents = true;
    EXPECT_FALSE(form->Busy()) << "the title stands still";
    const int presents = platform.PresentCount();
    platform.SetPresentWaits(false);  // as a busy time left it
    const int waiting_presents = platform.WaitingPresentCount();
    form->Screen->Dirty = true;
    Iterate();
    EXPECT_EQ(platform.PresentCount(), presents + 1) << "an idle program shows a change at once";
    EXPECT_EQ(platform.WaitingPresentCount(), waiting_presents + 1)
        << "and waits for the display's refresh to do it";
    // An empty handler is enough: having had a step to run is what makes the turn busy, whatever
    // the step does.
    form->OnPhaseStep = [] {};
    form->PostStep(WM_PHASESTEP);
    Iterate();
    EXPECT_TRUE(form->Busy());
}

}  // namespace
