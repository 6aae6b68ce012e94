#pragma once
// TMainForm: the program's one window. It creates and frees the shared resources in
// a fixed order, runs the loop that drives every screen, picks the next top-level
// screen with the root mode's state machine, and handles the keys every screen
// shares, the display mode and the ticking while the application is inactive.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "media/random.h"
#include "media/sound_system.h"
#include "media/stg_bitmap.h"
#include "media/string_list.h"
#include "script/load_slot.h"    // LoadSlot
#include "script/read_labels.h"  // ReadLabels
#include "shell/mode_form.h"
#include "shell/quit_question.h"
#include "shell/session_recorder.h"
#include "shell/window_notice.h"

// The posted step messages of the strategy mode.
constexpr int WM_PHASESTEP = 1034;
constexpr int WM_COMBATSTEP = 1035;

// While the application is inactive the scene, strategy, confirmation and combat
// modes keep updating on this period instead of frames. The interval is the
// effective rate of the system timer the game was made with (asked for 1 ms, it
// delivers about 64 ticks a second).
constexpr uint32_t kBackgroundTickMs = 16;
// Height of a window caption bar, used where the game places the pointer.
constexpr int kCaptionHeight = 23;
// A busy program (posted steps queued, a script between commands) presents at most
// once in this time: every other refresh of a 60 Hz display, so that the computing
// is not held up by showing every step.
constexpr uint32_t kBusyPresentMs = 33;
// Nor more often than once in this many times what the last present took: where
// showing a frame is dear (a software renderer, a slow X server), a busy program
// spends at most a fifth of its time on it.
constexpr uint32_t kBusyPresentCostShare = 5;

// The product title: application title and window caption.
extern const char* const kProductTitle;

// What ApplyDisplayMode applies (read from the player's settings).
struct TDisplaySettings {
    bool FullScreen = false;
    bool EffectsOn = true;
    bool RestartMusic = false;  // the configuration screen asks for the music to restart
    int VoiceVolume = 0, MusicVolume = 0, EffectVolume = 0;
};

// The player's settings and the gallery's list around the main window's life. The
// game's are filled in by InstallGameParts; a test may hand in its own. Unset entries
// do nothing (no settings file: the display settings stay as they are).
struct TSettingsStartup {
    // Once the archives are open: the gallery's list, the settings file of the
    // player's folder (first copied from the game folder's shipped one when the
    // player has none), and the scene host that reads them.
    std::function<void(const std::string& player_dir, const std::string& game_dir)> Load;
    // Without a sound device: the volumes read 0 for this run (the file keeps its own).
    std::function<void()> SilenceForThisRun;
    // The display settings and volumes as the settings give them.
    std::function<void(TDisplaySettings&)> Read;
    // The window's full-screen key changed the display mode: the settings keep it.
    std::function<void(bool full_screen)> StoreFullScreen;
    // Once the screens are gone: the settings are saved, the scene host taken back.
    std::function<void()> Shutdown;
};

// A file the player asked for could not be written (a screenshot): the game tells
// the player in a message dialog at the next screen that can show one. Set by
// InstallGameParts; unset, the window's notice line is all the player sees.
using TWriteFailureReport = std::function<void(const std::string& utf8_error)>;

struct TStartOptions {
    std::vector<std::string> Args;  // the command line without the program name
    std::string GameDir = ".";      // the game folder: archives, loose folders, Save/
    // An installed game keeps the player's files apart from the archives: Save/ and
    // the loose folders looked up first are here (empty: the game folder).
    std::string UserDir;
    TSettingsStartup Settings;
    TWriteFailureReport ReportScreenshotFailure;
};

class TMainForm : public TModeForm {
  public:
    explicit TMainForm(const TStartOptions& options);
    ~TMainForm() override;

    bool TitleShown = false;
    bool NoMovie = true;
    int SelectedHead = -1;
    int HardChosen = 0;
    TMode* SLGMode = nullptr;
    uint32_t LastFrameTick = 0;  // the time of the previous frame
    int CaptionHeight = kCaptionHeight;
    TDisplaySettings Settings;
    std::unique_ptr<TSoundSystem> Sound;

    // --- sound: forwarded to the sound system ---
    void PlaySE(int No, bool Loop = false);
    void PlayBGM(int No);
    void PlayBGMEx(int No, bool Loop);
    void PlayVoice(const std::string& Name, bool Loop);
    bool NoSound() const;
    int CurBGM() const;
    int CurSE() const;
    std::string CurVoice() const;

    void ApplyDisplayMode();
    // Alt+Enter and F11: full screen on or off, kept in the settings.
    void ToggleFullScreen();
    // F12: the screen as a PNG in Save/shots/, with a notice of where it went.
    void SaveScreenshot();
    // The window is being closed: during a game it asks first (the question belongs to
    // the window, see shell/quit_question.h), elsewhere it closes at once.
    void RequestClose();
    bool QuitQuestionOpen() const { return quit_question_->IsOpen(); }
    const TWindowNotice& Notice() const { return *notice_; }

    // --- the seed of a new game ---
    // When set, every new game starts the random generator from this seed (the
    // headless driver's `seed` step, tarvex-sim's --seed, a recording); otherwise from
    // the clock.
    std::optional<uint32_t> NewGameSeed;
    // Seeds the random generator for a new game, writes "seed N" to the developer log
    // and answers the seed.
    uint32_t SeedNewGame();
    // The seed the last new game started from.
    uint32_t GameSeed() const { return game_seed_; }
    // Script variable #1010 takes a new value every frame from a generator of its own,
    // seeded from the game's seed: how many frames are drawn never changes the war.
    TRandomGenerator FrameRandom;

    // --- posted steps: one runs per loop turn, after the pending input ---
    void PostStep(int message);
    void PurgeSteps() { steps_.clear(); }
    size_t PendingSteps() const { return steps_.size(); }
    // Set by the strategy mode while it exists; when it ends they are cleared and its
    // queued steps dropped.
    std::function<void()> OnPhaseStep, OnCombatStep;
    // Called around every posted step that runs, with its message (runners and the
    // step timing watch the steps through them).
    std::function<void(int message)> OnStepBegin, OnStepEnd;
    // When set, every input event and the clock of every frame are recorded into it
    // (tarvex --record); not owned.
    TSessionRecorder* Recorder = nullptr;

    // --- the loop ---
    // One turn: pending input, at most one posted step, then a frame while active or
    // the background ticks that are due while inactive. False once the program ended.
    bool Iterate();
    // Hands every pending input and window event to its handler.
    void ProcessInput();
    // Runs the loop until the program ends, pacing the frames: a loop turn waits for
    // the display only when the program is idle (no posted step queued, the mode chain
    // unchanged); a busy one goes on at once.
    int Run();
    // While the program is busy, a frame is presented at most once in kBusyPresentMs of
    // the clock, and at most once in kBusyPresentCostShare times what the last present
    // took; set by the real program, whose presents wait for the display. Off, every
    // frame that changed is presented.
    bool PacePresents = false;
    // The last loop turn ran a posted step, left one queued or changed the mode chain.
    bool Busy() const { return busy_; }
    // Writes how long the turn that just ended took, in wall time and computing (posted
    // steps and the modes' frame updates), to the developer log; the first call only
    // starts the count. Called by the strategy mode as each turn starts.
    void LogTurnPace(int turn);
    bool Active() const { return active_; }
    bool Closed() const { return closed_; }
    // Ends the program (root state 8, or the window closed).
    void Close() { closed_ = true; }
    void HandleEvent(const TInputEvent& event);
    // The window must be shown again now: compose and present at once (also from inside
    // a long step, to show its progress).
    void PresentNow();
    // One tick of the background timer.
    void BackgroundTick();

    void FrameTick(TObject* Sender, int LagCount) override;
    // With PacePresents, a step's progress is shown only when a busy frame would be;
    // what it skips stays marked and comes with the next frame shown.
    void PresentProgress() override;
    // One step of the root mode's state machine.
    void RootStep();
    void FormKeyDown(TObject* Sender, int& Key, TShiftState Shift);
    void FormKeyUp(TObject* Sender, int& Key, TShiftState Shift);

  private:
    void ReadCommandLine(const std::vector<std::string>& args);
    void OpenStrategy();
    void ForgetEndedStrategy();
    void OnActivate();
    void OnDeactivate();
    void SetGameCursor();
    void ShowDebugLabels();
    void Shutdown();
    void Guarded(const std::function<void()>& work);

    TSettingsStartup settings_startup_;
    TWriteFailureReport report_screenshot_failure_;
    std::deque<int> steps_;
    bool active_ = true;
    bool closed_ = false;
    bool shut_down_ = false;
    uint32_t background_due_ = 0;
    uint32_t game_seed_ = 0;
    bool busy_ = false;
    // Presents a frame when one is due (always when not busy or not pacing).
    void PresentPaced(bool busy);
    uint32_t last_present_ = 0;
    uint32_t busy_present_gap_ = kBusyPresentMs;
    // For the turn pace: the wall clock when the turn began, the microseconds spent
    // computing since (posted steps and the modes' frame updates, without the frames
    // they composed or showed), and the screen's drawing time and frame count then.
    class TComputeTimer {
      public:
        explicit TComputeTimer(TMainForm& form);
        ~TComputeTimer();
        TComputeTimer(const TComputeTimer&) = delete;
        TComputeTimer& operator=(const TComputeTimer&) = delete;

      private:
        TMainForm& form_;
        int64_t start_, draw_start_;
    };
    int64_t pace_start_us_ = -1;
    int64_t compute_us_ = 0;
    int64_t pace_draw_us_ = 0;
    uint64_t pace_presents_ = 0;
    std::unique_ptr<TStgBitmap> snapshot_, thumb_;
    std::unique_ptr<TWindowNotice> notice_;
    std::unique_ptr<TQuitQuestion> quit_question_;
    std::string last_mode_label_;
    std::string last_loop_error_;
    uint32_t fps_since_ = 0;
    int fps_frames_ = 0;
};

// --- program-wide objects of the main window ---
extern TMainForm* MainForm;
extern TStgBitmap* SnapshotBitmap;  // 1024 × 600: the last frame a mode asked to keep
extern TStgBitmap* ThumbBitmap;     // 130 × 100: the save-file thumbnail
extern std::string ExeDir;          // folder of the program file, with a trailing '/'
// The folder of the running program file, with a trailing '/' ("./" when unknown).
std::string ProgramFolder();
extern bool AutoPlay;
extern bool DebugMode;
extern bool DisplaySwitched;  // always false: the display mode is never switched
