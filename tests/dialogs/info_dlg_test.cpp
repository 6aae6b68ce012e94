/*
 * Pins down the report dialog: how it is built over its opener, how it deals the waiting
 * DialogLines out over pages, and the code it hands back once the last page is answered. The first
 * page takes three lines and a later one up to six. DialogLines is the shared state: a page with
 * more to follow has removed its own lines from it, so the count shows how far the paging has
 * come. The first Frame after opening builds the dialog, so its sprites are looked at after that.
 */
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "dialogs/info_dlg_mode.h"
#include "media/text_draw.h"

namespace {

using InfoDlg = DialogTest;

TEST_F(InfoDlg, BuildsOverTheOpenerAndWarpsToOk) {
    AddLines(2);
    TInfoDlgMode* dialog = OpenReportDialog(opener);
    EXPECT_EQ(dialog->ModeName, "InfoDlg");
    EXPECT_EQ(form->CurMode, dialog);
    EXPECT_TRUE(dialog->DrawParent);
    EXPECT_EQ(opener->State, -1);
    Frame();
    EXPECT_EQ(dialog->State, 2);
    ASSERT_NE(dialog->OkButton(), nullptr);
    EXPECT_EQ(dialog->Backdrop->Alpha, 128);
    EXPECT_EQ(dialog->Backdrop->Z, 99);
    EXPECT_EQ(dialog->Panel->X, 268);
    EXPECT_EQ(dialog->Panel->Y, 275);
    EXPECT_TRUE(dialog->Panel->ColorKey);
    EXPECT_EQ(dialog->OkButton()->X, 268 + 488 - 152);
    EXPECT_EQ(dialog->OkButton()->Y, 275 + 180);
    EXPECT_EQ(dialog->OkButton()->Z, 101);
    EXPECT_EQ(platform.WarpCount(), 1);
    // Reading the target drains the event queue and keeps the last mouse move, so it can be asked
    // once per warp.
    EXPECT_EQ(WarpTarget(), (TPoint{268 + 488 - 75, 504 - kCaptionHeight}));
}

TEST_F(InfoDlg, FirstPageShowsThreeLinesInSharpTwelvePointWhite) {
    AddLines(2);
    DialogLines.Add(SJ("収入 1200"));
    TInfoDlgMode* dialog = OpenReportDialog(opener);
    Frame();
    TABitmap expected(488, 224);
    expected.Fill(dialog->Panel->Picture->Pixel(0, 0));
    TFont font;
    font.SetSize(12);
    font.Color = MakePixel(255, 255, 255);
    // The rows lie 36 apart, at y 86, 122 and 158. The lines can still be read here because a last
    // page keeps its own in the list until OK.
    for (int i = 0; i < 3; ++i) DrawTextSharp(expected, 112, 86 + 36 * i, DialogLines[i], font);
    EXPECT_TRUE(
        std::equal(expected.Data(), expected.Data() + 488 * 224, dialog->Panel->Picture->Data()));
}

// Lines → pages: 3 close on the first OK; 4 to 9 take two; 10 take three.
TEST_F(InfoDlg, PagesAndTheHandOverCode) {
    for (int lines : {0, 3, 4, 9, 10}) {
        DialogLines.Clear();
        AddLines(lines);
        // The same opener serves all rounds; without this reset a code left by the round before
        // would satisfy the check.
        opener->ResultCode = -1;
        TInfoDlgMode* dialog = OpenReportDialog(opener);
        Frame();
        int oks = 0;
        while (form->CurMode == dialog) {
            // Keeps a dialog that never closes from looping here forever; the longest case needs
            // three.
            ASSERT_LT(oks, 5);
            ++oks;
            Key(vk::Space);
            Frame();
        }
        EXPECT_EQ(oks, lines <= 3 ? 1 : lines <= 9 ? 2 : 3) << lines << " lines";
        EXPECT_EQ(opener->ResultCode, 65536 + 4096) << lines << " lines";
        EXPECT_TRUE(DialogLines.Empty());
    }
}

TEST_F(InfoDlg, NextPageLoadsTheSecondPanelWithSixLines) {
    AddLines(10);
    TInfoDlgMode* dialog = OpenReportDialog(opener);
    Frame();
    EXPECT_EQ(dialog->Panel->Picture->Pixel(0, 0), ColourOf("dlg_rep00A.jpg"));
    EXPECT_EQ(DialogLines.Count(), 7);
    EXPECT_TRUE(dialog->MorePages);
    ClickSprite(dialog->OkButton());
    EXPECT_EQ(sounds, std::vector<int>{102});
    EXPECT_EQ(dialog->State, 2);
    EXPECT_EQ(dialog->Panel->Picture->Pixel(0, 0), ColourOf("dlg_rep00B.jpg"));
    EXPECT_EQ(dialog->LoadCount, 1);
    // 10 - 3 = 7 lines were left for this page, which takes six.
    EXPECT_EQ(DialogLines.Count(), 1);
    EXPECT_EQ(DialogLines[0], "line 9");
    EXPECT_EQ(dialog->Panel->X, 268);  // the panel keeps its place
    ClickSprite(dialog->OkButton());
    EXPECT_EQ(dialog->LoadCount, 2);
    EXPECT_FALSE(dialog->MorePages);
}

TEST_F(InfoDlg, CapsLockPagesThroughOnePageAFrame) {
    AddLines(10);
    platform.SetCapsLock(true);
    TInfoDlgMode* dialog = OpenReportDialog(opener);
    Frame();  // built, first page
    EXPECT_EQ(DialogLines.Count(), 7);
    Frame();  // second page
    EXPECT_EQ(DialogLines.Count(), 1);
    EXPECT_EQ(form->CurMode, dialog);
    Frame();  // third page
    EXPECT_EQ(form->CurMode, dialog);
    Frame();  // answered and freed
    EXPECT_EQ(form->CurMode, opener);
    EXPECT_EQ(opener->ResultCode, 69632);
    EXPECT_EQ(opener->State, -1);
}

}  // namespace
