/*
 * Opens confirmation dialogs over an opener mode and checks how they look, page and answer. A test
 * fills the shared DialogLines first, calls OpenConfirmDialog and runs a frame so that the page is
 * built, then clicks or presses a key. The answer arrives in the opener's ResultCode, which is -1
 * until then, and the opener becomes the current mode again. Kind 196608 asks Yes or No and gives
 * 196609 or 196610; kind 131072 has an OK button and gives the sum of kind and third argument.
 */
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "dialogs/confirm_dlg_mode.h"
#include "media/text_draw.h"
#include "shell/confirm_keys.h"

namespace {

class ConfirmDlg : public DialogTest {
  protected:
    // What the root's key handler does with "Y" and "N" when the current mode offers
    // Yes and No buttons; false when nothing was pressed.
    bool RootKey(int key) {
        auto* dialog = dynamic_cast<TYesNoButtons*>(form->CurMode);
        if (!dialog) return false;
        // Any key other than Y is taken as No, so callers should pass only these two.
        TButtonSprite* button = key == 'Y' ? dialog->YesButton() : dialog->NoButton();
        if (!button || !button->Visible) return false;
        button->Click();
        return true;
    }
};

TEST_F(ConfirmDlg, YesAndNoAnswerAtOnce) {
    struct Case {
        int key;
        int32_t expected;
    } cases[] = {{vk::Letter('Y'), 196609}, {vk::Letter('N'), 196610}};
    for (const Case& c : cases) {
        // The lines are shared by all dialogs, so leftovers of the previous round must not reach
        // the next one.
        DialogLines.Clear();
        DialogLines.Add(SJ("この施設を解体しますか"));
        TConfirmDlgMode* dialog = OpenConfirmDialog(opener, 196608, 0);
        Frame();
        ASSERT_NE(dialog->YesButton(), nullptr);
        EXPECT_EQ(dialog->OkButton(), nullptr);
        EXPECT_EQ(dialog->PanelName, "Dlg_ConfirmYN.jpg");
        EXPECT_TRUE(RootKey(c.key));
        Frame();
        EXPECT_EQ(form->CurMode, opener);
        EXPECT_EQ(opener->ResultCode, c.expected);
        EXPECT_TRUE(DialogLines.Empty());
    }
    // The list runs on across both rounds: one sound 102 for each answer.
    EXPECT_EQ(sounds, (std::vector<int>{102, 102}));
}

TEST_F(ConfirmDlg, ButtonsClickAndSitWherePlaced) {
    DialogLines.Add("?");
    TConfirmDlgMode* dialog = OpenConfirmDialog(opener, 196608, 0);
    Frame();
    EXPECT_EQ(dialog->Panel->X, 252);
    EXPECT_EQ(dialog->Panel->Y, 380);
    EXPECT_EQ(dialog->YesButton()->X, 252 + 26);
    EXPECT_EQ(dialog->NoButton()->X, 252 + 214);
    EXPECT_EQ(dialog->NoButton()->Y, 380 + 48);
    EXPECT_EQ(platform.WarpCount(), 0);  // a question leaves the pointer alone
    ClickSprite(dialog->NoButton());
    Frame();
    EXPECT_EQ(opener->ResultCode, 196610);
}

TEST_F(ConfirmDlg, YesNoIgnoresSpaceAndCapsLock) {
    DialogLines.Add("?");
    platform.SetCapsLock(true);
    TConfirmDlgMode* dialog = OpenConfirmDialog(opener, 196608, 0);
    // Caps Lock answers an OK dialog by itself, one page a frame. Five frames give it ample time
    // to do so here, and a question must still be open afterwards.
    for (int i = 0; i < 5; ++i) Frame();
    Key(vk::Space);
    Frame();
    EXPECT_EQ(form->CurMode, dialog);
    EXPECT_EQ(opener->ResultCode, -1);
    EXPECT_TRUE(sounds.empty());
    EXPECT_TRUE(RootKey('Y'));
    Frame();
    EXPECT_EQ(opener->ResultCode, 196609);
}

TEST_F(ConfirmDlg, OkOn131072With4096Gives135168) {
    DialogLines.Add(SJ("ターンオーバーです。"));
    TConfirmDlgMode* dialog = OpenConfirmDialog(opener, 131072, 4096);
    Frame();
    ASSERT_NE(dialog->OkButton(), nullptr);
    EXPECT_EQ(dialog->PanelName, "Dlg_Confirm.jpg");
    EXPECT_EQ(dialog->OkButton()->X, 252 + 123);
    EXPECT_EQ(platform.WarpCount(), 1);
    EXPECT_EQ(WarpTarget(), (TPoint{252 + 123 + 32, 380 + 48 + 48 - kCaptionHeight}));
    EXPECT_FALSE(RootKey('Y'));  // an OK dialog offers no Yes or No
    ClickSprite(dialog->OkButton());
    EXPECT_EQ(form->CurMode, opener);
    // 131072 + 4096 = 135168.
    EXPECT_EQ(opener->ResultCode, 135168);
}

TEST_F(ConfirmDlg, PageDrawsOutlinedFourteenPixelLines) {
    DialogLines.Add(SJ("全域を勢力下に収めました。"));
    DialogLines.Add("second");
    TConfirmDlgMode* dialog = OpenConfirmDialog(opener, 131072, 4096);
    Frame();
    TABitmap expected(520, 96);
    // The background colour is taken from the panel's own corner, which works because the text
    // starts at 8, 6 and leaves that pixel alone.
    expected.Fill(dialog->Panel->Picture->Pixel(0, 0));
    TFont font;
    font.Height = 14;
    font.Color = MakePixel(255, 255, 255);
    DrawTextStyled(1, 8, 6, expected, 0, font, SJ("全域を勢力下に収めました。"));
    // Lines of 14 pixels are set 16 apart, so the second starts at 6 + 16 = 22.
    DrawTextStyled(1, 8, 22, expected, 0, font, "second");
    EXPECT_TRUE(
        std::equal(expected.Data(), expected.Data() + 520 * 96, dialog->Panel->Picture->Data()));
}

// OK presses needed and the lines each page shows.
TEST_F(ConfirmDlg, Paging) {
    // A page takes two lines, or one when one_line_page is set. Five lines make pages of 2, 2 and
    // 1, so three presses; no lines at all still show one page that needs an OK.
    struct Case {
        int lines;
        bool one_line_page;
        int oks;
    } cases[] = {{5, false, 3}, {2, false, 1}, {0, false, 1}, {3, true, 3}, {1, true, 1}};
    for (const Case& c : cases) {
        DialogLines.Clear();
        AddLines(c.lines);
        // Cleared so that the code left by the previous case cannot satisfy the check at the end.
        opener->ResultCode = -1;
        TConfirmDlgMode* dialog = OpenConfirmDialog(opener, 131072, 8448, c.one_line_page);
        Frame();
        int oks = 0;
        while (form->CurMode == dialog) {
            // Stops the loop if the dialog does not close; the longest case needs only 3 presses.
            ASSERT_LT(oks, 8);
            ++oks;
            Key(vk::Space);
            Frame();
        }
        EXPECT_EQ(oks, c.oks) << c.lines << " lines, one a page: " << c.one_line_page;
        EXPECT_EQ(opener->ResultCode, 131072 + 8448);
    }
}

TEST_F(ConfirmDlg, FiveLinesShowTwoTwoAndOne) {
    AddLines(5);
    TConfirmDlgMode* dialog = OpenConfirmDialog(opener, 131072, 4352);
    Frame();
    // Showing a page removes its lines from DialogLines, so the count is what is still to come: 5
    // - 2 = 3, then 1, then none.
    EXPECT_EQ(DialogLines.Count(), 3);
    Key(vk::Space);
    Frame();
    EXPECT_EQ(DialogLines.Count(), 1);
    EXPECT_EQ(DialogLines[0], "line 4");
    // Two pages are shown and one line is left, so this OK turns the page instead of answering.
    EXPECT_TRUE(dialog->MorePages);
    Key(vk::Space);
    Frame();
    EXPECT_FALSE(dialog->MorePages);
    EXPECT_EQ(dialog->LoadCount, 3);  // reloaded for each page
    EXPECT_EQ(opener->ResultCode, -1);
    Key(vk::Space);
    Frame();
    EXPECT_EQ(opener->ResultCode, 131072 + 4352);
}

TEST_F(ConfirmDlg, CapsLockPagesAnOkDialogThroughOnePageAFrame) {
    AddLines(3);
    platform.SetCapsLock(true);
    TConfirmDlgMode* dialog = OpenConfirmDialog(opener, 131072, 8448, true);
    std::vector<int> counts;
    while (form->CurMode == dialog && counts.size() < 10) {
        Frame();
        counts.push_back(DialogLines.Count());
    }
    // The first three frames each show a page and take one line: 2, 1, 0. The fourth finds nothing
    // left and closes the dialog, so the count stays at 0.
    EXPECT_EQ(counts, (std::vector<int>{2, 1, 0, 0}));
    EXPECT_EQ(opener->ResultCode, 131072 + 8448);
}

// Kind 5 gets neither set of buttons, so neither Caps Lock nor the space key can close the dialog.
TEST_F(ConfirmDlg, UnknownKindHasNoButtonAndWaitsForTheOpener) {
    AddLines(1);
    platform.SetCapsLock(true);
    TConfirmDlgMode* dialog = OpenConfirmDialog(opener, 5, 0);
    Frame();
    Key(vk::Space);
    Frame();
    EXPECT_EQ(dialog->OkButton(), nullptr);
    EXPECT_EQ(dialog->YesButton(), nullptr);
    EXPECT_EQ(form->CurMode, dialog);
}

}  // namespace
