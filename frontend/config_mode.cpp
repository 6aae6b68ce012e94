/*
 * Builds the configuration screen and turns clicks and drags on it into changes of the global
 * Config array. The controls are made in the first UpdateFrame; after that the arrows and switches
 * act through their click handlers, while a knob drag spans three events: the knob's mouse-down
 * records the row, MouseMove moves it and MouseUp ends it. Settings and knob positions are
 * converted into each other through the shared KnobMin and KnobMax. Close saves and marks the
 * screen finished, and a later frame frees it.
 */
#include "frontend/config_mode.h"

#include <algorithm>

#include "dialogs/dialog_lines.h"
#include "frontend/config_file.h"
#include "script/scene_state.h"
#include "shell/abmp_sprite.h"
#include "shell/main_form.h"

namespace {

constexpr int kStateBuild = 1;
constexpr int kStateInteractive = 2;

constexpr int kPanelX = 235, kPanelY = 80;
constexpr int kMinusDX = 176, kPlusDX = 296;
constexpr int kControlZ = 6;
constexpr int kFirstSwitchTag = 6;

// num / den rounded to the nearest integer, halves to the even neighbour (den > 0).
int64_t NearestRatio(int64_t num, int64_t den) {
    // C++ division cuts toward zero, so a negative remainder is moved into 0 … den − 1 and the
    // quotient lowered to match. 5 / 2 gives q 2, a tie on an even number, so 2; 7 / 2 gives q 3,
    // odd, so 4; −5 / 2 becomes q −3 with r 1, a tie that rises to −2.
    int64_t q = num / den, r = num % den;
    if (r < 0) {
        r += den;
        --q;
    }
    if (2 * r > den || (2 * r == den && (q & 1) != 0)) ++q;
    return q;
}

int WidthOf(const TABitmap* picture) {
    return picture ? picture->Width() : 0;
}

}  // namespace

TConfigMode::TConfigMode(TMode* owner) : TMode(owner) {
    State = kStateBuild;
    ModeName = "ConfigMode";
    // Taken here as well as in Build, so that a screen freed before its first frame compares the
    // music volume with a real value in the destructor.
    MusicVolumeAtOpen = Config[kMusicVolume];
}

TConfigMode::~TConfigMode() {
    // Closed by OK or a right click, the screen has already asked for the music to
    // restart; freed with its opener, it asks now.
    if (!closed_ && Config[kMusicVolume] != MusicVolumeAtOpen && MainForm)
        MainForm->Settings.RestartMusic = true;
}

void TConfigMode::UpdateFrame(TObject* Sender, int LagCount) {
    TMode::UpdateFrame(Sender, LagCount);
    if (State == kStateBuild) {
        Build();
        State = kStateInteractive;
    }
    // Close only sets this state. Freeing waits for the frame, because Close runs inside the click
    // handler of a button that belongs to this screen.
    if (State == kStateFinished) {
        Screen->Dirty = true;
        Free();
    }
}

// `first_image` is the first of a strip's four consecutive images: +0 is the normal picture, +2
// the pressed one and +3 the disabled one.
TButtonSprite* TConfigMode::AddStripButton(int first_image, int x, int y, bool color_key,
                                           bool with_disabled) {
    auto* button = AddSprite(new TButtonSprite, first_image, x, y, kControlZ, 255, color_key, true);
    button->PressedPicture = Images.Get(first_image + 2);
    if (with_disabled) button->DisabledPicture = Images.Get(first_image + 3);
    return button;
}

void TConfigMode::Build() {
    // The music volume as it was, so that a change can restart the music on OK.
    MusicVolumeAtOpen = Config[kMusicVolume];
    DragRow = -1;
    SpeedDragging = false;
    // The panel over the dimmed title picture.
    Panel = AddSprite(new TModeSprite, LoadImage("Dlg_Config.jpg"), kPanelX, kPanelY, 1, 255, false,
                      true);
    Backdrop = AddSprite(new TModeSprite, LoadImage("Pic00000.jpg"), 0, 0, 0, 128, false, true);
    const int px = Panel->X, py = Panel->Y;
    // The pictures of the switches, the arrows and the knob.
    OnPicture = LoadImage("Btn_Cfg01.jpg", 4, 1);
    OffPicture = LoadImage("Btn_Cfg00.jpg", 4, 1);
    const int minus = LoadImage("ScBtn_Lf.png", 4, 1);
    const int plus = LoadImage("ScBtn_Rt.png", 4, 1);
    const int knob = LoadImage("ScBtn_HSlider.png", 4, 1);
    const int knob_width = WidthOf(Images.Get(knob));
    // The three volume rows (voice, music, effects): arrows and a draggable knob.
    for (int i = 0; i < 3; ++i) {
        const int y = py + 30 + 30 * i;
        TButtonSprite* m = AddStripButton(minus, px + kMinusDX, y, true, false);
        TButtonSprite* p = AddStripButton(plus, px + kPlusDX, y, true, false);
        KnobMin = m->X + WidthOf(m->Picture);
        // The lower bound keeps KnobMax from falling below KnobMin, which std::clamp in DragTo
        // requires.
        KnobMax = std::max(KnobMin, p->X - knob_width);
        TButtonSprite* k = AddStripButton(knob, KnobMin, py + 35 + 30 * i, true, false);
        m->Tag = p->Tag = k->Tag = i;
        m->OnClick = [this, i](TModeSprite*) { StepVolume(i, -kVolumeStep); };
        p->OnClick = [this, i](TModeSprite*) { StepVolume(i, kVolumeStep); };
        k->OnMouseDown = [this, i](TObject*, MouseButton button, TShiftState, int x, int) {
            if (button != MouseButton::Left) return;
            DragRow = i;
            DragX = x;
        };
        k->SetX(KnobXFor(Config[size_t(i)], kMaxVolumeSetting));
        MinusButtons[size_t(i)] = m;
        PlusButtons[size_t(i)] = p;
        Knobs[size_t(i)] = k;
    }
    // The text speed row.
    SpeedMinus = AddStripButton(minus, px + kMinusDX, py + 120, true, true);
    SpeedPlus = AddStripButton(plus, px + kPlusDX, py + 120, true, true);
    SpeedKnob =
        AddStripButton(knob, SpeedMinus->X + WidthOf(SpeedMinus->Picture), py + 125, true, true);
    SpeedMinus->OnClick = [this](TModeSprite*) { StepSpeed(-1); };
    SpeedPlus->OnClick = [this](TModeSprite*) { StepSpeed(1); };
    SpeedKnob->OnMouseDown = [this](TObject*, MouseButton button, TShiftState, int x, int) {
        if (button != MouseButton::Left) return;
        SpeedDragging = true;
        DragX = x;
    };
    // Uses the KnobMin and KnobMax left by the volume loop, so this row has to be built after it.
    SpeedKnob->SetX(KnobXFor(Config[kTextSpeed], kMaxTextSpeed));
    // The three on/off switches.
    for (int k = 0; k < 3; ++k) {
        const int tag = kFirstSwitchTag + k;
        TButtonSprite* button =
            AddStripButton(OnPicture, px + 236, py + 150 + 30 * k, false, false);
        button->Tag = tag;
        button->OnClick = [this, tag](TModeSprite*) { ToggleSwitch(tag); };
        Switches[size_t(k)] = button;
        // The button was created with the "on" picture; this shows the real setting and needs the
        // button to be in Switches already.
        ShowSwitch(k);
    }
    // The OK button.
    const int ok = LoadImage("Btn_Cfg_Ok.jpg", 4, 1);
    OkButton = AddSprite(new TButtonSprite, ok, px + 85, py + 276, 2, 255, false, true);
    OkButton->HoverPicture = Images.Get(ok + 1);
    OkButton->PressedPicture = Images.Get(ok + 2);
    OkButton->HoverEffect = true;
    OkButton->OnClick = [this](TModeSprite*) { PressOk(); };
    Screen->Dirty = true;
}

// With a range of 80 pixels, a volume of 16383 out of 32767 gives 39.998, so the knob stands 40
// pixels right of KnobMin.
int TConfigMode::KnobXFor(int32_t value, int32_t max) const {
    return KnobMin + static_cast<int>(NearestRatio(int64_t(value) * (KnobMax - KnobMin), max));
}

void TConfigMode::StepVolume(int row, int delta) {
    if (row < 0 || row > 2) return;
    int32_t& value = Config[size_t(row)];
    // Steps are cut at the ends: 500 less 1000 gives 0, and 32000 plus 1000 gives 32767.
    value = std::clamp(value + delta, 0, kMaxVolumeSetting);
    if (TButtonSprite* knob = Knobs[size_t(row)]) knob->SetX(KnobXFor(value, kMaxVolumeSetting));
    Screen->Dirty = true;
}

void TConfigMode::StepSpeed(int delta) {
    int32_t& value = Config[kTextSpeed];
    value = std::clamp(value + delta, 0, kMaxTextSpeed);
    if (SpeedKnob) SpeedKnob->SetX(KnobXFor(value, kMaxTextSpeed));
    Screen->Dirty = true;
}

void TConfigMode::ToggleSwitch(int tag) {
    const int k = tag - kFirstSwitchTag;
    if (k < 0 || k > 2) return;
    // Tags 6, 7 and 8 stand for settings 5, 6 and 7. The flip relies on the setting being 0 or 1.
    int32_t& value = Config[size_t(tag - 1)];
    value = 1 - value;
    ShowSwitch(k);
}

void TConfigMode::ShowSwitch(int k) {
    TButtonSprite* button = Switches[size_t(k)];
    if (!button) return;
    const int first = Config[size_t(kFirstSwitchTag + k - 1)] != 0 ? OnPicture : OffPicture;
    // The stored normal and pressed pictures change together with the visible one, or the button
    // would fall back to the old state's picture after the next press.
    button->NormalPicture = Images.Get(first);
    button->PressedPicture = Images.Get(first + 2);
    button->SetPicture(button->NormalPicture);
    button->ImageIndex = first;
    Screen->Dirty = true;
}

void TConfigMode::MouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
    TMode::MouseMove(Sender, Shift, X, Y);
    if (DragRow >= 0 || SpeedDragging) DragTo(X);
}

void TConfigMode::DragTo(int x) {
    TButtonSprite* knob = SpeedDragging ? SpeedKnob : Knobs[size_t(DragRow)];
    if (!knob) return;
    // The knob follows the pointer's movement since the last event, not its position, so it keeps
    // its offset from the pointer. Movement beyond an end is dropped.
    const int knob_x = std::clamp(knob->X + (x - DragX), KnobMin, KnobMax);
    DragX = x;
    knob->SetX(knob_x);
    Screen->Dirty = true;
    const int range = KnobMax - KnobMin;
    // Without room to move there is no ratio to compute, and NearestRatio would divide by zero.
    if (range <= 0) return;
    const int offset = knob_x - KnobMin;
    if (SpeedDragging) {
        // The knob stays at the dragged pixel while the speed takes the nearest step: with a range
        // of 80, offset 12 is 1.5 and becomes 2, offset 4 is 0.5 and becomes 0.
        Config[kTextSpeed] =
            static_cast<int32_t>(NearestRatio(int64_t(offset) * kMaxTextSpeed, range));
        return;
    }
    const auto value =
        static_cast<int32_t>(NearestRatio(int64_t(offset) * kMaxVolumeSetting, range));
    Config[size_t(DragRow)] = value;
    // The volume is heard as it is dragged.
    if (!MainForm || !MainForm->Sound) return;
    TSoundSystem& sound = *MainForm->Sound;
    switch (DragRow) {
        case kVoiceVolume:
            sound.PreviewVoiceVolume(value);
            break;
        case kMusicVolume:
            sound.PreviewMusicVolume(value, SceneState.Music);
            break;
        case kEffectVolume:
            sound.PreviewEffectVolume(value);
            break;
        default:
            break;
    }
}

void TConfigMode::MouseUp(TObject* Sender, MouseButton Button, TShiftState Shift, int X, int Y) {
    TMode::MouseUp(Sender, Button, Shift, X, Y);
    // The release of any button ends a drag, although only the left one starts it.
    EndDrags();
}

void TConfigMode::EndDrags() {
    // A knob released away from the pointer's last hover keeps its pressed picture
    // otherwise.
    if (DragRow >= 0 && Knobs[size_t(DragRow)])
        Knobs[size_t(DragRow)]->SetPicture(Knobs[size_t(DragRow)]->NormalPicture);
    if (SpeedDragging && SpeedKnob) SpeedKnob->SetPicture(SpeedKnob->NormalPicture);
    DragRow = -1;
    SpeedDragging = false;
    Screen->Dirty = true;
}

void TConfigMode::PressOk() {
    PlayDialogSound(kDialogClickSound);
    Close();
}

void TConfigMode::RightClick(TModeSprite* Sprite) {
    TMode::RightClick(Sprite);
    Close();
}

void TConfigMode::Close() {
    // OK and a right click can both arrive before the frame that frees the screen; only the first
    // one saves and reports to the opener.
    if (closed_) return;
    closed_ = true;
    if (Parent) Parent->ResultCode = kResultBack;
    SaveConfig();
    // The music restarts at its new volume now, when the screen closes.
    if (MainForm) {
        // Compares only the end values, so a volume moved and put back does not restart the music.
        // The destructor skips its own check once closed_ is set.
        if (Config[kMusicVolume] != MusicVolumeAtOpen) MainForm->Settings.RestartMusic = true;
        MainForm->ApplyDisplayMode();
    }
    State = kStateFinished;
}

// The screen frees itself after closing, so the returned pointer must not be kept beyond that or
// deleted by the caller.
TConfigMode* OpenConfigScreen(TMode* opener) {
    auto* screen = new TConfigMode(opener);
    opener->ShowOverParent(screen);
    return screen;
}
