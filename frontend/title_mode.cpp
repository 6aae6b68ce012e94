#include "frontend/title_mode.h"

#include <algorithm>
#include <string_view>

#include "dialogs/dialog_lines.h"
#include "dialogs/dialog_sprites.h"
#include "dialogs/player_notice.h"
#include "frontend/config_file.h"
#include "media/font.h"
#include "media/log.h"
#include "media/resource_error.h"
#include "media/text_draw.h"
#include "script/load_slot.h"
#include "shell/abmp_sprite.h"
#include "shell/main_form.h"
#include "shell/picture_source.h"
#include "shell/screen_registry.h"

const std::array<TlogoSCN, 4> LogoTable = {{
    {"xrlogo.jpg", 200},
    {"pic00099.jpg", 200},
    {"pic99998.jpg", 100},
    {"title.jpg", 200},
}};

namespace {

constexpr const char* kTitlePicture = "title.jpg";
constexpr int kTitleMusic = 1;
constexpr int kClickSound = 102;
constexpr uint32_t kFadeInMs = 1000;
constexpr uint32_t kButtonFadeMs = 500;
constexpr uint32_t kBlendStepMs = 50;
constexpr int kBlendStep = 4;
constexpr int kBlendEnd = 100;
// The logos shown before the opening: entries 0 and 1 fade away, entry 2 stays
// under the opening scene.
constexpr int kLogosBeforeOpening = 2;

struct TTitleButtonPlace {
    int X, Y, Z;
    bool HasDisabledPicture;
};
// Until the player has seen a gallery entry its button lies beyond the right edge
// of the screen; afterwards the menu grows by a row upwards to take it in.
constexpr std::array<TTitleButtonPlace, 5> kButtonPlaces = {{
    {824, 394, 1, false},
    {824, 434, 2, true},
    {1848, 434, 2, true},
    {824, 474, 2, true},
    {824, 514, 2, false},
}};
constexpr std::array<TTitleButtonPlace, 5> kButtonPlacesWithGallery = {{
    {824, 354, 1, false},
    {824, 394, 2, true},
    {824, 434, 2, true},
    {824, 474, 2, true},
    {824, 514, 2, false},
}};
// The quiet strip behind the menu, from above its first button to the bottom.
constexpr int kMenuPanelLeft = 810, kMenuPanelRight = 1016, kMenuPanelBottom = 564;
constexpr int kMenuPanelMargin = 10;
constexpr uint32_t kMenuPanelInk = MakePixel(16, 18, 8);
constexpr int kMenuPanelOpacity = 115;  // of 256
constexpr uint32_t kMenuPanelFrame = MakePixel(196, 164, 72);
constexpr uint32_t kVersionColour = MakePixel(230, 222, 190);

bool AnyGalleryEntrySeen() {
    auto seen = [](int32_t mark) { return mark != 0; };
    return std::any_of(CGSeen.begin(), CGSeen.end(), seen) ||
           std::any_of(EventSeen.begin(), EventSeen.end(), seen);
}

// The screen each button opens over the title; nothing for new game and quit.
bool OpensScreen(int tag, TScreen& screen) {
    switch (tag) {
        case kTitleLoad:
            screen = TScreen::LoadScreen;
            return true;
        case kTitleGallery:
            screen = TScreen::Gallery;
            return true;
        case kTitleSettings:
            screen = TScreen::Config;
            return true;
        default:
            return false;
    }
}

void PlayMusic(int no) {
    if (MainForm) MainForm->PlayBGM(no);
}
void PlayEffect(int no) {
    if (MainForm) MainForm->PlaySE(no);
}

}  // namespace

TTitleMode::TTitleMode(TMode* owner) : TMode(owner) {
    ModeName = "TitleMode";
    const bool no_movie = MainForm ? MainForm->NoMovie : true;
    State = no_movie ? kTitleBuild : kTitleShowMenu;
    OnClick = [](TMode*, TModeSprite*) {};
    Screen->AlwaysRedraw = false;
}

void TTitleMode::LoadInto(int index, const char* name) {
    TABitmap* picture = Images.Get(index);
    if (!picture) return;
    try {
        *picture = std::move(*LoadPictureFile(name));
    } catch (const TResourceError& e) {
        // A damaged picture must not stop the logos from being skipped or the menu
        // from showing: the screen stays black where it would be.
        LogError(e.what());
        picture->SetSize(kScreenWidth, kScreenHeight);
        picture->Fill(MakePixel(0, 0, 0));
    }
    if (std::string_view(name) == kTitlePicture) DrawMenuPanel(*picture);
    if (LogoSprite && LogoSprite->Picture == picture) LogoSprite->SetPicture(picture);
    Screen->Dirty = true;
}

void TTitleMode::Build() {
    ImageIndex = LoadImage(LogoTable[0].Picture);
    LogoSprite = AddSprite(new TModeSprite, ImageIndex, 0, 0, 0, 255, false, true);
    LoadImage(LogoTable[1].Picture);  // the cross-fade slot, ImageIndex + 1

    const int first = LoadImage("ttlbtn.png", 4, 5);
    const auto& places = AnyGalleryEntrySeen() ? kButtonPlacesWithGallery : kButtonPlaces;
    for (int i = 0; i < 5; ++i) {
        const TTitleButtonPlace& place = places[i];
        const int row = first + 4 * i;
        auto* button = AddSprite(new TButtonSprite, row, place.X, place.Y, place.Z, 0, true, true);
        button->HoverPicture = Images.Get(row + 1);
        button->PressedPicture = Images.Get(row + 2);
        if (place.HasDisabledPicture) button->DisabledPicture = Images.Get(row + 3);
        button->HoverEffect = true;
        button->Tag = i + 1;
        TScreen screen;
        // A screen that is not part of this build: its button stays visibly disabled.
        if (OpensScreen(button->Tag, screen) && !ScreenAvailable(screen)) button->SetEnabled(false);
        Buttons[i] = button;
    }

    LogoSprite->FadeAlpha(0, 255, kFadeInMs);
    Screen->Dirty = true;

    // The pointer goes onto the first button. The place is worked out from the window's
    // outer corner, a caption bar above the client area.
    const TButtonSprite* first_button = Buttons[0];
    const int w = first_button->Picture ? first_button->Picture->Width() : 0;
    const int h = first_button->Picture ? first_button->Picture->Height() : 0;
    WarpPointerToDialog(first_button->X + w / 2, first_button->Y + h);
}

void TTitleMode::DrawMenuPanel(TABitmap& picture) const {
    const int top = AnyGalleryEntrySeen() ? kButtonPlacesWithGallery[0].Y - kMenuPanelMargin
                                          : kButtonPlaces[0].Y - kMenuPanelMargin;
    if (picture.Width() < kMenuPanelRight || picture.Height() < kMenuPanelBottom) return;
    for (int y = top; y < kMenuPanelBottom; ++y)
        for (int x = kMenuPanelLeft; x < kMenuPanelRight; ++x) {
            const uint32_t p = picture.Pixel(x, y);
            const uint32_t ink = kMenuPanelInk;
            picture.SetPixel(
                x, y,
                MakePixel(BlendChannel(kMenuPanelOpacity, PixelRed(ink), PixelRed(p)),
                          BlendChannel(kMenuPanelOpacity, PixelGreen(ink), PixelGreen(p)),
                          BlendChannel(kMenuPanelOpacity, PixelBlue(ink), PixelBlue(p))));
        }
    DrawFrame(picture, kMenuPanelLeft, top, kMenuPanelFrame, kMenuPanelBottom - 1,
              kMenuPanelRight - 1);
}

void TTitleMode::LoadLogos() {
    Screen->ScreenVisible = true;
    LoadInto(ImageIndex, LogoTable[LogoIndex].Picture);
    LoadInto(ImageIndex + 1, LogoTable[LogoIndex + 1].Picture);
    if (MainForm && MainForm->TitleShown) {
        LoadInto(ImageIndex, kTitlePicture);
        State = kTitleShowMenu;
        return;
    }
    State = kTitleWaitFade;
    Phase = kTitlePhaseLogo;
}

void TTitleMode::CrossFadeStep() {
    const uint32_t now = Platform().Ticks();
    if (now - Tick <= kBlendStepMs) return;
    Tick = now;
    const TABitmap* next = Images.Get(ImageIndex + 1);
    if (LogoSprite->Picture && next) ::CrossFadeStep(*LogoSprite->Picture, *next, Blend);
    Blend += kBlendStep;
    Screen->Dirty = true;
    if (Blend > kBlendEnd) {
        ++LogoIndex;
        State = LogoIndex >= kLogosBeforeOpening ? kTitleOpening : kTitleLoadLogo;
    }
}

void TTitleMode::StartOpening() {
    // The opening scene plays over the last logo; the title picture waits beneath it.
    TMode* scene = OpenScreen(TScreen::OpeningScene, this);
    LoadInto(ImageIndex, kTitlePicture);
    if (!scene) State = kTitleShowMenu;  // no scene module: straight on to the menu
}

void TTitleMode::ShowMenu() {
    Screen->ScreenVisible = true;
    PlayMusic(kTitleMusic);
    PlayEffect(0);
    for (TButtonSprite* button : Buttons) {
        // The opening came between: a button hovered before it is no longer under
        // the pointer, though nothing told it so.
        if (button->Hovered && Form && Form->HoverSprite != button) button->MouseLeave();
        button->SetVisible(true);
        button->FadeAlpha(0, 255, kButtonFadeMs);
        button->OnClick = [this](TModeSprite* sender) { ButtonClick(sender); };
    }
    if (LogoSprite->Picture) {
        TFont font;
        font.Height = 10;
        font.Color = kVersionColour;  // light: the title art is dark down there
        DrawTextSmooth(*LogoSprite->Picture, 2, 588, "ver 1.20", font);
    }
    if (MainForm) MainForm->TitleShown = true;
    Screen->Dirty = true;
    State = kTitleWaitFade;
    Phase = kTitlePhaseMenu;
}

void TTitleMode::ChildReturned() {
    Screen->Dirty = true;
    if (((ResultCode >> 16) & 0xFF) == 64 || ResultCode == kResultSlgEnded) {
        State = kTitleShowMenu;
    } else if (ResultCode == kResultGameChosen) {
        if (LoadSlot != 0) {
            // The root starts the strategy mode, which loads the chosen save.
            Root->ResultCode = kRootLoadChosen;
            State = kStateFinished;
        } else {
            State = kTitleIdle;
        }
    } else if (ResultCode == kResultBack) {
        PlayMusic(kTitleMusic);
        State = kTitleIdle;
    } else if (ResultCode == kConfirmOkDlgKind + kNoticeContext) {
        State = kTitleIdle;
    }
}

void TTitleMode::UpdateFrame(TObject* Sender, int LagCount) {
    TMode::UpdateFrame(Sender, LagCount);
    switch (State) {
        case kTitleBuild:
            Screen->ScreenVisible = false;
            State = kTitleLoadLogo;
            LogoIndex = 0;
            Build();
            break;
        case kTitleLoadLogo:
            LoadLogos();
            break;
        case kTitleWaitFade:
            Screen->Dirty = true;
            if (LogoSprite && LogoSprite->Fading) break;
            if (Phase == kTitlePhaseMenu) {
                PlayMusic(kTitleMusic);
                State = kTitleIdle;
            } else if (Phase == kTitlePhaseLogo) {
                Tick = Platform().Ticks();
                State = kTitleLogoPause;
            }
            break;
        case kTitleLogoPause:
            if (Platform().Ticks() - Tick > LogoTable[LogoIndex].Time) {
                Blend = 0;
                Tick = Platform().Ticks();
                State = kTitleCrossFade;
            }
            break;
        case kTitleCrossFade:
            CrossFadeStep();
            break;
        case kTitleOpening:
            StartOpening();
            break;
        case kTitleIdle:
            // A failure the player was not told of yet (a settings file not saved).
            if (NoticePosted()) {
                ResultCode = -1;
                ShowPostedNotice(this);
            }
            break;
        case kTitleShowMenu:
            ShowMenu();
            break;
        case kStateChildRunning:
            ChildReturned();
            break;
        case kStateFinished:
            PlayMusic(0);
            Free();
            break;
        default:
            break;
    }
}

void TTitleMode::Skip() {
    if (State != kTitleLogoPause && State != kTitleWaitFade) return;
    LoadInto(ImageIndex, kTitlePicture);
    State = kTitleShowMenu;
}

void TTitleMode::KeyDown(TObject* Sender, int& Key, TShiftState Shift) {
    TMode::KeyDown(Sender, Key, Shift);
    if (Key == vk::Escape) Skip();
}

void TTitleMode::RightClick(TModeSprite* Sprite) {
    TMode::RightClick(Sprite);
    Skip();
}

void TTitleMode::ButtonClick(TModeSprite* button) {
    const int tag = button->Tag;
    if (tag != kTitleQuit) PlayEffect(kClickSound);
    if (tag == kTitleNewGame || tag == kTitleQuit) {
        LoadSlot = 0;
        ReturnResult({this, Parent, tag - 1});
        State = kStateFinished;
        return;
    }
    OpenChild(tag);
}

void TTitleMode::OpenChild(int tag) {
    TScreen screen;
    if (!OpensScreen(tag, screen) || !ScreenAvailable(screen)) return;
    State = kStateChildRunning;
    TMode* child = OpenScreen(screen, this);
    if (child) ShowOverParent(child);
}
