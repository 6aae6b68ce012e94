#include "shell/main_form.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <stdexcept>

#include "media/game_storages.h"
#include "media/log.h"
#include "media/loose_files.h"
#include "media/picture_writer.h"
#include "media/random.h"
#include "media/sjis.h"
#include "media/sound_files.h"
#include "script/scene_state.h"
#include "script/script_vars.h"
#include "shell/confirm_keys.h"
#include "shell/cursor_picture.h"
#include "shell/hint_text.h"
#include "shell/screen_registry.h"

const char* const kProductTitle = "Tarvex";

TMainForm* MainForm = nullptr;
TStgBitmap* SnapshotBitmap = nullptr;
TStgBitmap* ThumbBitmap = nullptr;
std::string ExeDir;
bool AutoPlay = false;
bool DebugMode = false;
bool DisplaySwitched = false;

std::string ProgramFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "./";
    std::string folder = exe.parent_path().string();
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

namespace {

constexpr const char* kScreenshotFolder = "Save/shots";

// A free name "tarvex-YYYYMMDD-HHMMSS[-N].png" in `folder` (created when missing);
// empty when the folder cannot be made.
std::string NewScreenshotPath(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    for (int n = 1;; ++n) {
        std::string path = folder + "/tarvex-" + stamp;
        if (n > 1) path += "-" + std::to_string(n);
        path += ".png";
        if (!std::filesystem::exists(path, ec)) return path;
    }
}

// The window's icon, from the game's pictures (a game folder without it keeps the
// desktop's default).
void ShowWindowIcon() {
    if (!GraphStorage.Contains("AppIcon.png") && !FindLooseFile("graph\\", "AppIcon.png")) return;
    TStgBitmap icon;
    if (icon.LoadPlain("AppIcon.png")) Platform().SetWindowIcon(icon);
}

bool IsBackgroundMode(const std::string& name) {
    return name == "AdvMode" || name == "SlgMode" || name == "ConfirmDlg" ||
           name == "TCombatDlgMode";
}

}  // namespace

TMainForm::TMainForm(const TStartOptions& options)
    : settings_startup_(options.Settings),
      report_screenshot_failure_(options.ReportScreenshotFailure) {
    // The window with the product title (the caption height is a constant here). The
    // Ogg Vorbis decoder is linked into the program, so there is nothing to load.
    if (!Platform().OpenWindow(kProductTitle, kScreenWidth, kScreenHeight))
        throw std::runtime_error("the game window could not be opened");
    MainForm = this;
    Platform().SetTitle(kProductTitle);
    // The value the scripts find in variable 1004, as a new game sets it again.
    ScriptVars[1004] = 194201;
    // The one option the command line may give.
    ReadCommandLine(options.Args);
    ExeDir = ProgramFolder();
    // The archives of the game folder; a damaged one is reported, a missing one not.
    for (const std::string& error : OpenGameArchives(options.GameDir))
        std::fprintf(stderr, "tarvex: %s\n", SjisToUtf8(error).c_str());
    if (!options.UserDir.empty()) SetResourceRoots(options.UserDir, options.GameDir);
    ShowWindowIcon();
    // Input reaches the handlers through HandleEvent; the root's key events are
    // the keys every screen shares.
    RootMode->OnKeyDown = [this](TObject* s, int& k, TShiftState sh) { FormKeyDown(s, k, sh); };
    RootMode->OnKeyUp = [this](TObject* s, int& k, TShiftState sh) { FormKeyUp(s, k, sh); };
    // The frame clock and the frame-rate count start now.
    LastFrameTick = Platform().Ticks();
    fps_since_ = LastFrameTick;
    // The sound system reads effects, music and voices from the sound archive and
    // the loose folder "sound\" (a file that cannot be read is logged and skipped);
    // without an output device it stays silent.
    Sound = std::make_unique<TSoundSystem>(SoundFileReader(&SoundStorage, "sound\\"));
    // Every music start is the game's current music number, saved with the game and
    // started again after a change of the music volume.
    Sound->OnMusicStarted = [](int music_no) { SceneState.Music = music_no; };
    Sound->StartOutput();
    // No key or button is held at the start.
    ResetInput();
    SetGameCursor();
    // The kept last frame and the save thumbnail.
    snapshot_ = std::make_unique<TStgBitmap>();
    snapshot_->SetSize(kScreenWidth, kScreenHeight);
    thumb_ = std::make_unique<TStgBitmap>();
    thumb_->SetSize(130, 100);
    ::SnapshotBitmap = snapshot_.get();
    ::ThumbBitmap = thumb_.get();
    TModeForm::SnapshotBitmap = snapshot_.get();
    // The hint box, drawn over every screen by the root mode.
    const int hint_index =
        RootMode->Images.Add(std::make_unique<TABitmap>(kHintWidth, kHintHeight));
    HintSprite =
        RootMode->AddSpriteBitmap(RootMode->Images.Get(hint_index), 0, 0, 1000, 255, true, false);
    // The window's own notice line and its question before closing, over every screen.
    notice_ = std::make_unique<TWindowNotice>(*RootMode);
    quit_question_ = std::make_unique<TQuitQuestion>(*RootMode);
    ReadLabels.Clear();
    // The root opens the first screen; no game is being loaded.
    SceneState.Music = 0;
    RootMode->State = 1;
    TitleShown = false;
    LoadSlot = 0;
    // The gallery's list and the settings file of the game folder. The list is read
    // whether or not there is a sound device: without one the gallery would otherwise
    // stay empty and the scripts' marks would be lost.
    if (settings_startup_.Load)
        settings_startup_.Load(options.UserDir.empty() ? options.GameDir : options.UserDir,
                               options.GameDir);
    // Without sound the volumes read 0 for this run; the file keeps its own.
    if (NoSound() && settings_startup_.SilenceForThisRun) settings_startup_.SilenceForThisRun();
    // The display settings, effects switch and volumes the settings give.
    ApplyDisplayMode();
}

TMainForm::~TMainForm() {
    Shutdown();
    if (MainForm == this) MainForm = nullptr;
}

void TMainForm::Shutdown() {
    if (shut_down_) return;
    shut_down_ = true;
    // The screens go first, while everything they may still call on exists.
    while (!RootMode->Children().empty()) {
        RootMode->Children().back()->Free();
        CollectGarbage();
    }
    SLGMode = nullptr;
    // Saved once the screens are gone, so that what they restore on closing (the
    // gallery's skip-read setting) is what is saved.
    if (settings_startup_.Shutdown) settings_startup_.Shutdown();
    ::SnapshotBitmap = nullptr;
    ::ThumbBitmap = nullptr;
    TModeForm::SnapshotBitmap = nullptr;
    snapshot_.reset();
    thumb_.reset();
    ReadLabels.Clear();
    Sound->StopMusicAndEffect();
    PurgeSteps();
    Sound->StopOutput();
    Sound.reset();
    CloseGameArchives();
    Platform().CloseWindow();
}

void TMainForm::ReadCommandLine(const std::vector<std::string>& args) {
    if (args.size() != 1) return;
    if (args[0] == "-auto") AutoPlay = true;
    if (args[0] == "-debug") {
        DebugMode = true;
        SetDebugLogEnabled(true);
        DebugCaption(kProductTitle);
    }
    // "-nomovie" is accepted and changes nothing.
}

void TMainForm::SetGameCursor() {
    TCursorPicture cursor = GameCursorPicture();
    Platform().SetCursorPicture(cursor.Picture, cursor.HotX, cursor.HotY);
}

// --- sound ---

void TMainForm::PlaySE(int No, bool Loop) {
    Sound->PlaySE(No, Loop);
}
void TMainForm::PlayBGM(int No) {
    Sound->PlayBGM(No);
}
void TMainForm::PlayBGMEx(int No, bool Loop) {
    Sound->PlayBGMEx(No, Loop);
}
void TMainForm::PlayVoice(const std::string& Name, bool Loop) {
    Sound->PlayVoice(Name, Loop);
}
bool TMainForm::NoSound() const {
    return Sound->NoSound();
}
int TMainForm::CurBGM() const {
    return Sound->CurBGM();
}
int TMainForm::CurSE() const {
    return Sound->CurSE();
}
std::string TMainForm::CurVoice() const {
    return Sound->CurVoice();
}

void TMainForm::ApplyDisplayMode() {
    if (settings_startup_.Read) settings_startup_.Read(Settings);
    Sound->SetVoiceVolume(Settings.VoiceVolume);
    Sound->SetMusicVolume(Settings.MusicVolume);
    Sound->SetEffectVolume(Settings.EffectVolume);
    // The client area stays 1024 × 600; full screen scales it onto a desktop-sized
    // borderless window, so the display mode and other windows are never touched.
    Platform().SetFullScreen(Settings.FullScreen);
    Screen->Dirty = true;
    if (Settings.RestartMusic) {
        Settings.RestartMusic = false;
        Sound->RestartMusic(SceneState.Music);
    }
    Sound->StopMutedSounds();
    SkipEffects = !Settings.EffectsOn;
}

// --- the seed of a new game ---

uint32_t TMainForm::SeedNewGame() {
    game_seed_ = NewGameSeed ? *NewGameSeed : Platform().ClockSeed();
    SetRandomSeed(game_seed_);
    FrameRandom.SetSeed(~game_seed_);
    DebugLog("seed " + std::to_string(game_seed_));
    return game_seed_;
}

// --- the loop ---

void TMainForm::PostStep(int message) {
    steps_.push_back(message);
}

void TMainForm::HandleEvent(const TInputEvent& event) {
    using Kind = TInputEvent::Kind;
    const bool window_event = event.kind == Kind::Activate || event.kind == Kind::Deactivate ||
                              event.kind == Kind::Repaint;
    if (quit_question_->IsOpen() && !window_event) {
        // Closing the window once more while asked closes it.
        if (event.kind == Kind::Quit ||
            quit_question_->Handle(event) == TQuitQuestion::TAnswer::Quit)
            Close();
        return;
    }
    switch (event.kind) {
        case TInputEvent::Kind::Activate:
            OnActivate();
            break;
        case TInputEvent::Kind::Deactivate:
            OnDeactivate();
            break;
        case TInputEvent::Kind::Repaint:
            PresentNow();
            break;
        case TInputEvent::Kind::Quit:
            RequestClose();
            break;
        default:
            DispatchInput(event);
            break;
    }
}

void TMainForm::OnActivate() {
    active_ = true;
    Screen->Dirty = true;
    SetGameCursor();
}

void TMainForm::OnDeactivate() {
    active_ = false;
    background_due_ = Platform().Ticks() + kBackgroundTickMs;
}

void TMainForm::PresentNow() {
    if (!CurMode || !Screen) return;
    Screen->Dirty = true;
    Present();
    // Called inside long steps too: let the desktop see that the window is alive.
    Platform().PumpEvents();
}

void TMainForm::Guarded(const std::function<void()>& work) {
    // An error that reaches the loop (a damaged picture, a file that cannot be read)
    // is logged and the loop goes on, as the window's default error handling does; an
    // error repeated frame after frame is logged once.
    try {
        work();
    } catch (const std::exception& error) {
        const std::string text = error.what();
        if (text != last_loop_error_) {
            last_loop_error_ = text;
            LogError(text);
        }
    }
    CollectGarbage();
}

void TMainForm::ProcessInput() {
    TInputEvent event;
    while (!closed_ && Platform().PollEvent(event)) {
        if (Recorder) Recorder->Input(event, Platform().Ticks());
        Guarded([&] { HandleEvent(event); });
    }
}

namespace {

int64_t WallMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

bool TMainForm::Iterate() {
    ProcessInput();
    ForgetEndedStrategy();
    const TMode* mode_before = CurMode;
    const int32_t state_before = CurMode ? CurMode->State : 0;
    bool ran_step = false;
    // The war waits while the window asks whether to close.
    if (!closed_ && !steps_.empty() && !quit_question_->IsOpen()) {
        ran_step = true;
        const int message = steps_.front();
        steps_.pop_front();
        if (OnStepBegin) OnStepBegin(message);
        {
            const TComputeTimer timer(*this);
            Guarded([&] {
                if (message == WM_PHASESTEP && OnPhaseStep) OnPhaseStep();
                if (message == WM_COMBATSTEP && OnCombatStep) OnCombatStep();
            });
        }
        if (OnStepEnd) OnStepEnd(message);
    }
    if (closed_) return false;
    if (active_) {
        const uint32_t now = Platform().Ticks();
        if (Recorder) Recorder->Frame(now, Platform().CapsLockOn());
        Guarded([&] { FrameTick(this, static_cast<int>(now - LastFrameTick)); });
    } else {
        // Ticks that fell due since the last turn, at most a few at once so that a long
        // stall does not turn into a burst.
        const uint32_t now = Platform().Ticks();
        for (int i = 0; i < 4 && static_cast<int32_t>(now - background_due_) >= 0; ++i) {
            Guarded([&] { BackgroundTick(); });
            background_due_ += kBackgroundTickMs;
        }
        if (static_cast<int32_t>(now - background_due_) >= 0)
            background_due_ = now + kBackgroundTickMs;
    }
    busy_ = ran_step || !steps_.empty() || CurMode != mode_before ||
            (CurMode != nullptr && (CurMode->State != state_before || CurMode->NextFrameAtOnce()));
    return !closed_;
}

int TMainForm::Run() {
    while (Iterate()) {
        if (active_) {
            // A busy program does not wait for the display: posted steps and modes
            // that move on each frame run at their own pace.
            if (!busy_) Platform().WaitFrame();
        } else {
            const int32_t wait = static_cast<int32_t>(background_due_ - Platform().Ticks());
            Platform().WaitEvent(static_cast<uint32_t>(std::max(wait, 0)));
        }
    }
    Shutdown();
    return 0;
}

void TMainForm::BackgroundTick() {
    if (CurMode && IsBackgroundMode(CurMode->ModeName) && !quit_question_->IsOpen())
        CurMode->UpdateFrame(nullptr, 0);
}

void TMainForm::FrameTick(TObject* Sender, int LagCount) {
    // As the window's frame handler does, but a busy program presents only when a frame
    // is due (see PacePresents; what changed meanwhile is composed with the next one).
    UpdateHover();
    {
        // While the window asks whether to close, the screens stand still.
        const TComputeTimer timer(*this);
        if (CurMode && !quit_question_->IsOpen()) CurMode->UpdateFrame(Sender, LagCount);
    }
    PresentPaced(busy_);
    const uint32_t now = Platform().Ticks();
    if (DebugMode) ShowDebugLabels();
    notice_->Update(now);
    LastFrameTick = Platform().Ticks();
    ScriptVars[1010] = FrameRandom.Next(256);
    ForgetEndedStrategy();
    if (CurMode == RootMode) RootStep();
}

TMainForm::TComputeTimer::TComputeTimer(TMainForm& form)
    : form_(form), start_(WallMicros()), draw_start_(form.Screen->DrawMicros) {}

TMainForm::TComputeTimer::~TComputeTimer() {
    // Frames composed or shown inside (a step that shows its progress) are drawing.
    form_.compute_us_ += WallMicros() - start_ - (form_.Screen->DrawMicros - draw_start_);
}

void TMainForm::PresentProgress() {
    PresentPaced(true);
}

void TMainForm::PresentPaced(bool busy) {
    const uint32_t start = Platform().Ticks();
    if (PacePresents && busy && start - last_present_ < busy_present_gap_) return;
    // A busy program does not wait for the display's refresh to show a frame.
    Platform().SetPresentWaits(!PacePresents || !busy);
    if (!Screen->Present()) return;
    last_present_ = start;
    busy_present_gap_ =
        std::max(kBusyPresentMs, kBusyPresentCostShare * (Platform().Ticks() - start));
}

void TMainForm::LogTurnPace(int turn) {
    const int64_t now = WallMicros();
    if (pace_start_us_ >= 0 && compute_us_ > 0) {
        const double wall = (now - pace_start_us_) / 1000.0, compute = compute_us_ / 1000.0;
        char text[200];
        std::snprintf(text, sizeof text,
                      "time[Turn %d] : %.1f ms, computing %.1f ms, wall/compute %.2f; %d "
                      "frames shown, drawing %.1f ms",
                      turn - 1, wall, compute, wall / compute,
                      static_cast<int>(Screen->PresentCount - pace_presents_),
                      (Screen->DrawMicros - pace_draw_us_) / 1000.0);
        DebugLog(text);
    }
    pace_start_us_ = now;
    compute_us_ = 0;
    pace_draw_us_ = Screen->DrawMicros;
    pace_presents_ = Screen->PresentCount;
}

void TMainForm::ForgetEndedStrategy() {
    // The strategy mode is gone once the root no longer owns it: its queued steps and
    // step handlers go with it.
    if (!SLGMode) return;
    const auto& children = RootMode->Children();
    if (std::find(children.begin(), children.end(), SLGMode) != children.end()) return;
    SLGMode = nullptr;
    PurgeSteps();
    OnPhaseStep = nullptr;
    OnCombatStep = nullptr;
}

void TMainForm::ShowDebugLabels() {
    // The labels change every frame; the log shows a label only when its text changes
    // and the frame rate once a second, so that standard error is not flooded.
    std::string label = CurMode ? CurMode->ModeName + ":" + std::to_string(CurMode->State) : "";
    if (label != last_mode_label_) {
        last_mode_label_ = label;
        DebugLabel("Label9", label);
    }
    ++fps_frames_;
    const uint32_t now = Platform().Ticks();
    if (now - fps_since_ >= 1000) {
        char text[64];
        std::snprintf(text, sizeof text, "%fFPS", 1000.0 * fps_frames_ / (now - fps_since_));
        DebugLabel("Label17", text);
        fps_since_ = now;
        fps_frames_ = 0;
    }
}

void TMainForm::OpenStrategy() {
    // The main script names ("mainscr.txt", "mainsrf.txt") belong to the scene module;
    // the strategy screen's factory sets them when it opens the screen.
    SLGMode = OpenScreen(TScreen::Strategy, RootMode);
}

void TMainForm::RootStep() {
    TMode* root = RootMode;
    switch (root->State) {
        case 1:
            root->State = 3;  // the first screen opens one frame later
            break;
        case 3:
            OpenScreen(TScreen::Title, root);
            break;
        case 4:
            if (OpenScreen(TScreen::PlayerSelection, root)) root->State = 9;
            break;
        case 5:
            OpenStrategy();
            break;
        case 6:
            OpenScreen(TScreen::RootGallery, root);
            break;
        case 8:
            Close();
            break;
        case 9:
            if (SelectedHead == -1)
                root->State = 3;
            else
                OpenStrategy();
            break;
        case -1:
            switch (root->ResultCode) {
                case 0:
                    root->State = 4;
                    break;
                case 1:
                    root->State = 5;
                    break;
                case 3:
                    root->State = 6;
                    break;
                case 4:
                    root->State = 8;
                    break;
                case 5:
                    root->State = 7;
                    break;
                case 10:
                case 21:
                    root->State = 3;
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

void TMainForm::RequestClose() {
    // At the title nothing is lost; during a game the window asks first.
    if (SLGMode)
        quit_question_->Open();
    else
        Close();
}

void TMainForm::ToggleFullScreen() {
    Settings.FullScreen = !Settings.FullScreen;
    Platform().SetFullScreen(Settings.FullScreen);
    if (settings_startup_.StoreFullScreen) settings_startup_.StoreFullScreen(Settings.FullScreen);
    Screen->Dirty = true;
}

void TMainForm::SaveScreenshot() {
    const std::string path = NewScreenshotPath(kScreenshotFolder);
    std::string error;
    if (!path.empty() && SavePng(Screen->BackBuffer, path, &error)) {
        DebugLog("screenshot " + Utf8ToSjis(path));
        notice_->Show(Utf8ToSjis("スクリーンショットを保存しました: " + path), Platform().Ticks());
        return;
    }
    if (path.empty()) error = std::string(kScreenshotFolder) + ": cannot create the folder";
    LogError("screenshot not saved: " + Utf8ToSjis(error));
    if (report_screenshot_failure_) report_screenshot_failure_(error);
    notice_->Show(Utf8ToSjis("スクリーンショットを保存できませんでした: " + error),
                  Platform().Ticks());
}

void TMainForm::FormKeyDown(TObject*, int& Key, TShiftState Shift) {
    // The window's own keys, on every screen; the screens never see them.
    const TShiftState held = Shift & (ssShift | ssAlt | ssCtrl);
    if ((Key == vk::Return && held == ssAlt) || (Key == vk::F(11) && held == 0)) {
        ToggleFullScreen();
        Key = 0;
        return;
    }
    if (Key == vk::F(12) && held == 0) {
        SaveScreenshot();
        Key = 0;
        return;
    }
    if (CurMode && CurMode->ModeName == "SlgMode") {
        for (auto& sprite : CurMode->Sprites) {
            auto* button = dynamic_cast<TButtonSprite*>(sprite.get());
            if (button && button->HoverPicture && button->Picture == button->HoverPicture)
                button->SetPicture(button->NormalPicture);
        }
    }
    const TShiftState modifiers = Shift & (ssShift | ssAlt | ssCtrl);
    if (modifiers == ssCtrl || modifiers == ssAlt) return;
    if (!CurMode || CurMode->ModeName != "ConfirmDlg") return;
    auto* dialog = dynamic_cast<TYesNoButtons*>(CurMode);
    if (!dialog) return;
    TButtonSprite* button = Key == 'Y'   ? dialog->YesButton()
                            : Key == 'N' ? dialog->NoButton()
                                         : nullptr;
    if (button && button->Visible) button->Click();
}

void TMainForm::FormKeyUp(TObject*, int&, TShiftState) {}
