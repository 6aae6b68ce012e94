// The title: the logo sequence against the virtual clock, skipping, the menu's
// answers to the root and the screens it opens.

#include "frontend/title_mode.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

#include "dialogs/confirm_dlg_mode.h"
#include "dialogs/dialog_lines.h"
#include "frontend/sel_head_mode.h"
#include "frontend_fixture.h"
#include "platform/common/safe_file.h"
#include "script/load_slot.h"

namespace {

class TitleTest : public FrontendTest {
  protected:
    ~TitleTest() override { LoadSlot = 0; }
    // Start-up until the title has been built and waits for its first logo to fade in.
    TTitleMode* OpenTitle() {
        Iterate(2);  // root 1 → 3, the title opens
        TTitleMode* title = Current<TTitleMode>();
        EXPECT_NE(title, nullptr);
        return title;
    }
    // Until the menu is idle.
    TTitleMode* ToMenu() {
        TTitleMode* title = OpenTitle();
        Iterate(2);  // built, the first logo fading in
        Key(vk::Escape);
        EXPECT_EQ(title->Phase, kTitlePhaseMenu);
        EXPECT_GE(RunUntil([&] { return title->State == kTitleIdle; }, 20000, 250), 0);
        return title;
    }
    // The time it takes until `done` holds, measured to the millisecond: the clock
    // first jumps `lead` ms (too little for `done`), then goes on 1 ms a loop turn.
    template <class Pred>
    int UntilAfter(int lead, Pred done) {
        platform.Advance(lead);
        Iterate();
        if (done()) return -1;
        const int rest = RunUntil(done);
        return rest < 0 ? -1 : lead + rest;
    }
    int UntilState(TTitleMode* title, int32_t state, int lead) {
        return UntilAfter(lead, [&] { return title->State == state; });
    }
    // The length of a cross-fade, blend by blend, until the title is in `next`.
    int CrossFadeTime(TTitleMode* title, int32_t next) {
        int total = 0;
        while (title->State == kTitleCrossFade) {
            const int blend = title->Blend;
            const int step = UntilAfter(50, [&] { return title->Blend != blend; });
            if (step < 0) return -1;
            total += step;
        }
        return total + RunUntil([&] { return title->State == next; });
    }
};

TEST_F(TitleTest, FirstVisitPlaysTheLogosThenTheOpeningThenTheMenu) {
    Offer(TScreen::OpeningScene, "AdvMode");
    TTitleMode* title = OpenTitle();
    EXPECT_EQ(title->ModeName, "TitleMode");
    EXPECT_FALSE(form->Screen->AlwaysRedraw);
    Iterate();  // state 1: built with the screen hidden
    EXPECT_EQ(title->State, kTitleLoadLogo);
    EXPECT_FALSE(form->Screen->ScreenVisible);
    EXPECT_EQ(title->LogoSprite->X, 0);
    EXPECT_TRUE(title->LogoSprite->Fading);

    Iterate();
    // The pointer went onto the new-game button.
    const TButtonSprite* first = title->Buttons[0];
    EXPECT_EQ(form->MousePos, (TPoint{824 + first->Picture->Width() / 2,
                                      394 + first->Picture->Height() - kCaptionHeight}));
    EXPECT_TRUE(form->Screen->ScreenVisible);
    EXPECT_EQ(title->State, kTitleWaitFade);
    EXPECT_EQ(title->Phase, kTitlePhaseLogo);

    // The first logo fades in over 1000 ms (127 half-way), then stays 200 ms.
    platform.Advance(500);
    Iterate();
    EXPECT_EQ(title->LogoSprite->Alpha, 127);
    // The fade ends while the frame is drawn, after the title's step: the title sees
    // it one frame later.
    EXPECT_EQ(500 + UntilState(title, kTitleLogoPause, 495), 1002);
    EXPECT_EQ(title->LogoSprite->Alpha, 255);
    EXPECT_EQ(UntilState(title, kTitleCrossFade, 195), 201);

    // 26 blends at 51 ms each, from 0 to 100 in steps of 4, towards the second logo;
    // one more frame loads the next pair of pictures.
    const TABitmap second = *title->Images.Get(title->ImageIndex + 1);
    EXPECT_EQ(CrossFadeTime(title, kTitleWaitFade), 26 * 51 + 1);
    EXPECT_EQ(title->Blend, 104);
    EXPECT_EQ(title->LogoIndex, 1);
    EXPECT_TRUE(
        std::equal(second.Data(), second.Data() + 1024 * 600, title->LogoSprite->Picture->Data()));

    // The second logo stays 200 ms and cross-fades to the third, then the opening plays.
    // (one frame from state 3 to the pause, and one from state 20 to the scene)
    EXPECT_EQ(RunUntil([&] { return title->State == kTitleLogoPause; }), 1);
    EXPECT_EQ(UntilState(title, kTitleCrossFade, 195), 201);
    EXPECT_EQ(CrossFadeTime(title, kStateChildRunning), 26 * 51 + 1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(form->CurMode, opened[0]);
    EXPECT_FALSE(form->TitleShown);

    // The scene's end (0x400000) brings up the menu with the title music.
    opened[0]->Answer(kResultSceneEnded);
    Iterate(3);
    EXPECT_EQ(title->State, kTitleWaitFade);  // the title picture fades in first
    EXPECT_GE(RunUntil([&] { return title->State == kTitleIdle; }, 2000, 100), 0);
    EXPECT_TRUE(form->TitleShown);
    EXPECT_EQ(form->CurBGM(), 1);
    for (const TButtonSprite* button : title->Buttons) {
        EXPECT_TRUE(button->Fading);
        EXPECT_TRUE(button->OnClick != nullptr);
    }
    platform.Advance(501);
    Iterate();
    EXPECT_EQ(title->Buttons[0]->Alpha, 255);
}

TEST_F(TitleTest, SecondVisitGoesStraightToTheMenu) {
    Offer(TScreen::OpeningScene, "AdvMode");
    form->TitleShown = true;
    TTitleMode* title = OpenTitle();
    Iterate(3);
    EXPECT_EQ(title->State, kTitleWaitFade);
    EXPECT_EQ(title->Phase, kTitlePhaseMenu);
    EXPECT_EQ(UntilState(title, kTitleIdle, 995), 1002);
    EXPECT_EQ(title->LogoIndex, 0);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(form->CurBGM(), 1);
}

TEST_F(TitleTest, TheOpeningSceneOfTheDemoPlaysAndARightClickEndsIt) {
    RegisterScreen(TScreen::OpeningScene, factories[0]);  // the program's own
    TTitleMode* title = OpenTitle();
    ASSERT_GE(RunUntil([&] { return title->State == kStateChildRunning; }, 20000, 101), 0);
    ASSERT_EQ(form->CurMode->ModeName, "AdvMode");
    // The scene runs for a while, then a right click skips the rest of it.
    RunUntil([] { return false; }, 500, 50);
    ASSERT_EQ(form->CurMode->ModeName, "AdvMode");
    Click(5, 5, MouseButton::Right);
    EXPECT_GE(RunUntil([&] { return title->State == kTitleIdle; }, 5000, 100), 0);
    EXPECT_EQ(form->CurMode, title);
    EXPECT_TRUE(form->TitleShown);
}

TEST_F(TitleTest, WithoutASceneModuleTheLogosLeadToTheMenu) {
    TTitleMode* title = OpenTitle();
    EXPECT_GE(RunUntil([&] { return title->State == kTitleOpening; }, 20000, 101), 0);
    Iterate(2);
    EXPECT_EQ(title->Phase, kTitlePhaseMenu);
    EXPECT_TRUE(form->TitleShown);
}

// Escape and a right click skip to the menu during a logo pause or a fade, not during
// a cross-fade.
TEST_F(TitleTest, SkippingTheLogos) {
    struct Case {
        int32_t state;
        bool right_click;
        bool skips;
    } cases[] = {
        {kTitleWaitFade, false, true},  {kTitleLogoPause, false, true},
        {kTitleLogoPause, true, true},  {kTitleCrossFade, false, false},
        {kTitleCrossFade, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " right " << c.right_click);
        Start();
        TTitleMode* title = OpenTitle();
        Iterate(2);
        ASSERT_GE(RunUntil([&] { return title->State == c.state; }, 20000, 50), 0);
        if (c.right_click)
            Click(10, 10, MouseButton::Right);
        else
            Key(vk::Escape);
        if (c.skips) {
            EXPECT_EQ(title->Phase, kTitlePhaseMenu);
            EXPECT_TRUE(form->TitleShown);
        } else {
            EXPECT_EQ(title->State, kTitleCrossFade);
            EXPECT_FALSE(form->TitleShown);
        }
    }
}

// A damaged title picture (a modder's loose file) once made Esc do nothing: the
// logos could no longer be skipped and the menu never came.
TEST_F(TitleTest, ADamagedTitlePictureStillLetsEscSkipToTheMenu) {
    std::filesystem::create_directories(game_dir + "/graph");
    std::ofstream(game_dir + "/graph/title.jpg", std::ios::binary) << "\xFF\xD8 not a JPEG";
    TTitleMode* title = ToMenu();
    EXPECT_EQ(title->State, kTitleIdle);
    EXPECT_TRUE(title->Buttons[0]->Visible);
}

TEST_F(TitleTest, NewGameOpensThePlayerSelection) {
    TTitleMode* title = ToMenu();
    ClickOn(title->Buttons[0]);
    EXPECT_EQ(form->CurSE(), 102);
    Iterate(2);
    EXPECT_NE(Current<TSelHeadTutorMode>(), nullptr);
    EXPECT_EQ(Root()->State, 9);
    EXPECT_EQ(form->CurBGM(), 0);  // the title stopped its music when it closed
}

TEST_F(TitleTest, QuitEndsTheProgramWithoutAClick) {
    TTitleMode* title = ToMenu();
    ClickOn(title->Buttons[4]);
    EXPECT_EQ(form->CurSE(), 0);
    EXPECT_EQ(Root()->ResultCode, 4);
    Iterate(3);
    EXPECT_TRUE(form->Closed());
}

TEST_F(TitleTest, ScreensThatAreNotBuiltShowDisabledButtons) {
    TTitleMode* title = ToMenu();
    for (int i : {1, 2, 3}) {
        EXPECT_FALSE(title->Buttons[i]->Enabled);
        EXPECT_EQ(title->Buttons[i]->Picture, title->Buttons[i]->DisabledPicture);
    }
    ClickOn(title->Buttons[1]);
    Iterate();
    EXPECT_EQ(title->State, kTitleIdle);
    EXPECT_EQ(form->CurMode, title);
    EXPECT_EQ(form->CurSE(), 0);
}

// What the load screen's answer does: a chosen save closes the title and has the root
// start the strategy mode; a cancel leaves the title idle with its music.
TEST_F(TitleTest, LoadScreenAnswers) {
    struct Case {
        int32_t code;
        int32_t slot;
        bool title_stays;
    } cases[] = {
        {kResultGameChosen, 3, false}, {kResultGameChosen, 0, true}, {kResultBack, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        opened.clear();
        Start();
        Offer(TScreen::LoadScreen, "SaveLoadMode");
        TTitleMode* title = ToMenu();
        ClickOn(title->Buttons[1]);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(form->CurSE(), 102);
        EXPECT_EQ(title->State, kStateChildRunning);
        EXPECT_TRUE(opened[0]->DrawParent);
        form->PlayBGM(0);  // the load screen may have changed the music
        LoadSlot = c.slot;
        opened[0]->Answer(c.code);
        Iterate(5);
        if (c.title_stays) {
            EXPECT_EQ(form->CurMode, title);
            EXPECT_EQ(title->State, kTitleIdle);
            EXPECT_EQ(form->CurBGM(), c.code == kResultBack ? 1 : 0);
        } else {
            // The root started the strategy mode, which loads the save.
            ASSERT_EQ(strategies.size(), 1u);
            EXPECT_EQ(form->CurMode, strategies[0]);
            strategies.clear();
        }
        LoadSlot = 0;
    }
}

TEST_F(TitleTest, SettingsOpensTheConfigurationScreenAndItsCloseLeavesTheTitleIdle) {
    RegisterScreen(TScreen::Config, factories[4]);  // the program's own
    TTitleMode* title = ToMenu();
    ASSERT_TRUE(title->Buttons[3]->Enabled);
    ClickOn(title->Buttons[3]);
    Iterate();
    ASSERT_EQ(form->CurMode->ModeName, "ConfigMode");
    EXPECT_TRUE(form->CurMode->DrawParent);
    form->PlayBGM(0);
    Click(5, 5, MouseButton::Right);  // closes it with 21
    Iterate(3);
    EXPECT_EQ(form->CurMode, title);
    EXPECT_EQ(title->State, kTitleIdle);
    EXPECT_EQ(form->CurBGM(), 1);
}

// The settings are saved as the settings screen closes, where no dialog can be
// shown: the title tells the player once it is idle again, and only once a run.
TEST_F(TitleTest, ASettingsSaveThatFailsIsToldOnceByAMessageDialog) {
    RegisterScreen(TScreen::Config, factories[4]);  // the program's own
    const std::string settings = ConfigFilePath();
    TScopedFileFaults full_disk([&](TFileOp op, const std::string& path) {
        return op == TFileOp::Write && path == settings ? TFileFault{ENOSPC} : TFileFault{};
    });
    TTitleMode* title = ToMenu();
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        ClickOn(title->Buttons[3]);
        Iterate();
        ASSERT_EQ(form->CurMode->ModeName, "ConfigMode");
        Click(5, 5, MouseButton::Right);  // closes it, and the save fails
        Iterate(3);
        if (visit == 1) break;
        auto* dialog = Current<TConfirmDlgMode>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->DlgKind, kConfirmOkDlgKind);
        for (int page = 0; page < 3 && Current<TConfirmDlgMode>(); ++page) {
            Key(vk::Space);
            Iterate(2);
        }
        EXPECT_EQ(form->CurMode, title);
        EXPECT_EQ(title->State, kTitleIdle);
    }
    EXPECT_EQ(form->CurMode, title);  // the second failure is not told again
    EXPECT_EQ(title->State, kTitleIdle);
}

TEST_F(TitleTest, TheOffScreenGalleryButtonOpensTheGallery) {
    Offer(TScreen::Gallery, "gALLERYMode");
    TTitleMode* title = ToMenu();
    TButtonSprite* gallery = title->Buttons[2];
    EXPECT_EQ(gallery->X, 1848);
    EXPECT_LE(gallery->DrawW, 0);  // never seen nor hovered
    EXPECT_FALSE(gallery->HitAt(1848 + 10, 434 + 10));
    gallery->Click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(form->CurMode, opened[0]);
}

TEST_F(TitleTest, OnceAGalleryEntryWasSeenItsButtonIsInTheMenu) {
    Offer(TScreen::Gallery, "gALLERYMode");
    EventSeen[3] = 1;
    TTitleMode* title = ToMenu();
    EventSeen[3] = 0;
    for (TButtonSprite* button : title->Buttons) {
        ASSERT_NE(button->Picture, nullptr);
        EXPECT_GE(button->X, 0);
        EXPECT_LE(button->X + button->Picture->Width(), 1024);
        EXPECT_LE(button->Y + button->Picture->Height(), 600);
    }
    TButtonSprite* gallery = title->Buttons[2];
    EXPECT_TRUE(gallery->HitAt(gallery->X + 90, gallery->Y + 18));
    for (int i = 1; i < 5; ++i)  // one under the other, without overlapping
        EXPECT_GE(title->Buttons[i]->Y, title->Buttons[i - 1]->Y + 36);
    ClickOn(gallery);
    Iterate();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(form->CurMode, opened[0]);
}

TEST_F(TitleTest, AButtonHoveredBeforeTheOpeningIsNotLeftHovered) {
    TTitleMode* title = ToMenu();
    TButtonSprite* first = title->Buttons[0];
    first->MouseEnter();
    ASSERT_EQ(first->Picture, first->HoverPicture);
    form->HoverSprite = nullptr;  // as a screen between leaves it
    form->MouseMoveHandler(nullptr, 0, 10, 10);
    title->State = kTitleShowMenu;
    Iterate();
    EXPECT_EQ(first->Picture, first->NormalPicture);
}

}  // namespace
