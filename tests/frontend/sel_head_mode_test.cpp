// The player selection: the side and the difficulty it hands to the main window, the
// switches, the cancel, and where the root goes next.

#include "frontend/sel_head_mode.h"

#include <gtest/gtest.h>

#include "frontend/title_mode.h"
#include "frontend_fixture.h"

namespace {

class SelHeadTest : public FrontendTest {
  protected:
    // The way a new game gets there: the root's state 4, once the title answered 0.
    TSelHeadTutorMode* OpenSelection() {
        Iterate();  // root 1 → 3
        Root()->State = 4;
        Iterate(2);  // the selection opens and builds itself
        auto* selection = Current<TSelHeadTutorMode>();
        EXPECT_NE(selection, nullptr);
        EXPECT_EQ(Root()->State, 9);
        return selection;
    }
    bool EasyDown(TSelHeadTutorMode* s) { return s->EasyButton->Down; }
    bool HardDown(TSelHeadTutorMode* s) { return s->HardButton->Down; }
};

TEST_F(SelHeadTest, BuildsTheScreenWithEasyChosen) {
    TSelHeadTutorMode* s = OpenSelection();
    EXPECT_EQ(s->ModeName, "SelHeadTutor");
    EXPECT_EQ(s->State, kSelHeadWaiting);
    EXPECT_EQ(s->BackgroundSprite->Z, 100);
    EXPECT_EQ((TPoint{s->SelectButton->X, s->SelectButton->Y}), (TPoint{34, 543}));
    EXPECT_EQ((TPoint{s->EasyButton->X, s->EasyButton->Y}), (TPoint{904, 543}));
    EXPECT_EQ((TPoint{s->HardButton->X, s->HardButton->Y}), (TPoint{961, 543}));
    EXPECT_TRUE(EasyDown(s));
    EXPECT_FALSE(HardDown(s));
    EXPECT_EQ(s->EasyButton->Picture, s->EasyButton->PressedPicture);
    Iterate();
    EXPECT_EQ(form->MousePos, (TPoint{70, 590 - kCaptionHeight}));
}

TEST_F(SelHeadTest, EitherSwitchFlipsBoth) {
    TSelHeadTutorMode* s = OpenSelection();
    struct Step {
        bool easy_clicked;
        bool easy_down_after;
    } steps[] = {{true, false}, {true, true}, {false, false}, {false, true}, {true, false}};
    for (const Step& step : steps) {
        ClickOn(step.easy_clicked ? s->EasyButton : s->HardButton);
        EXPECT_EQ(EasyDown(s), step.easy_down_after);
        EXPECT_NE(EasyDown(s), HardDown(s));
    }
}

TEST_F(SelHeadTest, ChoosingHandsTheSideAndTheDifficultyToTheRoot) {
    for (bool hard : {false, true}) {
        SCOPED_TRACE(hard);
        Start();
        TSelHeadTutorMode* s = OpenSelection();
        if (hard) ClickOn(s->HardButton);
        ClickOn(s->SelectButton);
        EXPECT_EQ(form->SelectedHead, 1);
        EXPECT_EQ(form->HardChosen, hard ? 1 : 0);
        EXPECT_EQ(form->CurSE(), 102);
        Iterate(2);
        EXPECT_FALSE(form->Screen->AlwaysRedraw);
        // The root goes on to the strategy mode.
        ASSERT_EQ(strategies.size(), 1u);
        EXPECT_EQ(form->CurMode, strategies[0]);
        EXPECT_EQ(form->SLGMode, strategies[0]);
        strategies.clear();
    }
}

TEST_F(SelHeadTest, RightClickCancelsKeepsTheDifficultyAndReturnsToTheTitle) {
    form->TitleShown = true;
    form->HardChosen = 1;
    TSelHeadTutorMode* s = OpenSelection();
    ClickOn(s->SelectButton, MouseButton::Right);
    EXPECT_EQ(form->SelectedHead, -1);
    EXPECT_EQ(form->HardChosen, 1);
    EXPECT_EQ(form->CurSE(), 0);
    Iterate(3);
    auto* title = Current<TTitleMode>();
    ASSERT_NE(title, nullptr);
    Iterate(2);
    EXPECT_EQ(title->Phase, kTitlePhaseMenu);  // the title again, without the logos
}

}  // namespace
