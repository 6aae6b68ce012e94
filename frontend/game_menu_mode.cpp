#include "frontend/game_menu_mode.h"

#include "dialogs/dialog_sprites.h"
#include "shell/abmp_sprite.h"
#include "shell/main_form.h"
#include "shell/screen_registry.h"

namespace {

constexpr int kClickSound = 102;
constexpr int kPanelX = 235, kPanelY = 10;

// Whether the screen behind an entry is part of this build.
bool EntryAvailable(int tag) {
    switch (tag) {
        case kMenuSave:
            return ScreenAvailable(TScreen::SaveScreen);
        case kMenuLoad:
            return ScreenAvailable(TScreen::LoadScreen);
        case kMenuSettings:
            return ScreenAvailable(TScreen::Config);
        default:
            return true;
    }
}

}  // namespace

TGameMenuMode::TGameMenuMode(TMode* owner) : TMode(owner) {
    State = kGameMenuBuild;
    ModeName = "GameMenuMode";
}

void TGameMenuMode::UpdateFrame(TObject* Sender, int LagCount) {
    TMode::UpdateFrame(Sender, LagCount);
    if (State == kGameMenuBuild) {
        Build();
        State = kGameMenuWaiting;
    } else if (State == kStateFinished) {
        Screen->Dirty = true;
        Free();
    }
}

void TGameMenuMode::Build() {
    Panel = AddSprite(new TModeSprite, LoadImage("Dlg_Menu.jpg"), kPanelX, kPanelY, 0, 255, false,
                      true);
    const int first = LoadImage("Btn_MenuItem.jpg", 4, 5);
    for (int i = 0; i < 5; ++i) {
        const int row = first + 4 * i;
        auto* button = AddCellButton(row, Panel->X + 77, Panel->Y + 50 + 32 * i, 1, true);
        button->Tag = i + 1;
        button->OnClick = [this](TModeSprite* sender) { Choose(sender); };
        if (!EntryAvailable(button->Tag)) button->SetEnabled(false);
        Buttons[i] = button;
    }
    // The pointer goes onto "back to the game". The place it had, (424, 216) from the
    // window's outer corner, lies on "back to the title", which leaves the game without
    // a question: a double click on the menu button threw the game away.
    const TButtonSprite* back = Buttons[kMenuBackToGame - 1];
    WarpPointerToDialog(back->X + back->Picture->Width() / 2,
                        back->Y + back->Picture->Height() / 2 + DialogCaptionHeight());
    Screen->Dirty = true;
}

void TGameMenuMode::Choose(TModeSprite* sender) {
    if (MainForm) MainForm->PlaySE(kClickSound);
    // The answer must be written before the menu is freed; choosing load, for example, reports
    // kResultGameMenu + 2.
    if (Parent) Parent->ResultCode = kResultGameMenu + sender->Tag;
    State = kStateFinished;
}

void TGameMenuMode::RightClick(TModeSprite* Sprite) {
    TMode::RightClick(Sprite);
    if (Parent) Parent->ResultCode = kResultGameMenu + kMenuBackToGame;
    State = kStateFinished;
}

TGameMenuMode* OpenGameMenu(TMode* opener) {
    auto* menu = new TGameMenuMode(opener);
    opener->ShowOverParent(menu);
    return menu;
}

TMode* OpenMenuScreen(TMode* opener, int entry) {
    TScreen screen;
    switch (entry) {
        case kMenuSave:
            screen = TScreen::SaveScreen;
            break;
        case kMenuLoad:
            screen = TScreen::LoadScreen;
            break;
        case kMenuSettings:
            screen = TScreen::Config;
            break;
        default:
            return nullptr;  // 20, a save chosen over the game, is the load screen's to act on
    }
    TMode* child = OpenScreen(screen, opener);
    // When no screen could be opened, the opener is left alone and does not start waiting for an
    // answer.
    if (child) opener->ShowOverParent(child);
    return child;
}
