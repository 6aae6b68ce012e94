/*
 * Runs a one-screen choice as a small state machine driven by UpdateFrame: the first frame builds
 * the sprites, later frames wait, and a finished state frees the mode. Clicks and right clicks
 * store their outcome in MainForm and only set State, so the mode is not freed inside a button's
 * own handler.
 */
#include "frontend/sel_head_mode.h"

#include <string>

#include "dialogs/dialog_sprites.h"
#include "shell/abmp_sprite.h"
#include "shell/main_form.h"

namespace {

constexpr int kClickSound = 102;

}  // namespace

TSelHeadTutorMode::TSelHeadTutorMode(TMode* owner) : TMode(owner) {
    State = kSelHeadBuild;
    ModeName = "SelHeadTutor";
    SelectedChoice = 1;
}

TSelHeadTutorMode::~TSelHeadTutorMode() {
    if (Screen) Screen->AlwaysRedraw = false;
}

void TSelHeadTutorMode::UpdateFrame(TObject* Sender, int LagCount) {
    TMode::UpdateFrame(Sender, LagCount);
    if (State == kSelHeadBuild) {
        Build();
        State = kSelHeadWaiting;
    } else if (State == kStateFinished) {
        Free();
    }
}

void TSelHeadTutorMode::Build() {
    // The pointer goes near the selection button (placed from the window's outer
    // corner, a caption bar above the client area).
    WarpPointerToDialog(70, 590);
    BackgroundSprite =
        AddSprite(new TModeSprite, LoadImage("PLSEL_JP1.jpg"), 0, 0, 100, 255, true, true);

    auto add_button = [this](const std::string& picture, int x, int y, int z, int tag) {
        auto* button = AddStripButton(picture, x, y, z, false);
        button->Tag = tag;
        return button;
    };
    SelectButton = add_button("PlSelBtn01.jpg", 34, 543, 103, kSelectButtonTag);
    SelectButton->OnClick = [this](TModeSprite* sender) { Choose(sender); };

    EasyButton = add_button("btn_Easy.jpg", 904, 543, 102, kEasyButtonTag);
    EasyButton->Toggles = true;
    EasyButton->OnClick = [this](TModeSprite* sender) { Switch(sender); };
    // Switch only flips the other button, so the pair has to start with one down and one up.
    EasyButton->SetDown(true);

    HardButton = add_button("btn_Hard.jpg", 961, 543, 102, kHardButtonTag);
    HardButton->Toggles = true;
    HardButton->OnClick = [this](TModeSprite* sender) { Switch(sender); };
    Screen->Dirty = true;
}

// Clicking either switch swaps the pair: with Easy down, a click on Easy lifts it and Hard goes
// down.
void TSelHeadTutorMode::Switch(TModeSprite* sender) {
    // The clicked switch has flipped itself already; the other one follows, so that
    // exactly one of them stays down.
    if (sender->Tag == kEasyButtonTag) HardButton->SetDown(!HardButton->Down);
    if (sender->Tag == kHardButtonTag) EasyButton->SetDown(!EasyButton->Down);
}

void TSelHeadTutorMode::Choose(TModeSprite* sender) {
    SelectedChoice = sender->Tag;
    if (MainForm) {
        // The tag is used as an index, so it must stay within Choices: tag 1 gives Choices[1],
        // which is 1, while 7 or 8 would run past the end.
        MainForm->SelectedHead = Choices[SelectedChoice];
        MainForm->HardChosen = HardButton->Down ? 1 : 0;
        MainForm->PlaySE(kClickSound);
    }
    State = kStateFinished;
}

void TSelHeadTutorMode::RightClick(TModeSprite* Sprite) {
    TMode::RightClick(Sprite);
    // Choices holds no -1, so a cancel cannot be mistaken for a side.
    if (MainForm) MainForm->SelectedHead = -1;
    State = kStateFinished;
}
