// The measure of message texts in the window, and the line-list check built on it:
// the measure must agree with what the scene really draws into its frame.

#include <filesystem>
#include <fstream>

#include "adv/line_list_lint.h"
#include "adv/message_window_layout.h"
#include "tests/adv/scene_fixture.h"

namespace {

// Adds the whole string each time, so a multi-byte UTF-8 character is not cut. Zero or a negative
// n gives an empty string.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// One text with its expected measure. Both tests below use the same rows, so an expectation is
// checked against the measure and the measure against the drawn picture.
struct TFitCase {
    const char* Name;
    std::string Text;  // UTF-8
    // The lines the text needs, not the lines the window shows: the row with four short lines
    // expects 4.
    int Lines;
    // Judges width alone, so a text with too many short lines is still clear.
    bool ClearOfTheButtons;
};

// The second test numbers its messages by position in this list. The row of 100 wide characters
// expects 3 lines, which holds when a line takes 34 to 49 of them; the row of 34 expects a single
// line and so agrees.
std::vector<TFitCase> FitCases() {
    return {
        {"short", "短い文です。", 1, true},
        {"thirty wide characters stay left of the buttons", Repeat("あ", 30), 1, true},
        {"thirty-four run under them", Repeat("あ", 34), 1, false},
        {"a long text wraps by itself at the frame's wrap", Repeat("あ", 100), 3, false},
        {"three lines by new-line codes", "一&N二&N三", 3, true},
        {"a fourth line is too many", "一&N二&N三&N四", 4, true},
        {"a new line code at the end adds no line", "一&N", 1, true},
        {"codes alone draw nothing", "&B&F&W0001", 0, true},
        {"a larger font makes a line wider", "&+&+&+&+&+&+&+&+&+&+" + Repeat("あ", 18), 1, false},
        {"a variable is measured with its value", Repeat("あ", 31) + "&V00", 1, false},
    };
}

}  // namespace

TEST(MessageFit, LinesAndTheButtonColumn) {
    for (const TFitCase& c : FitCases()) {
        SCOPED_TRACE(c.Name);
        const TMessageFit fit = FitMessageText(Utf8ToSjis(c.Text), kMeasuredVariableValue);
        EXPECT_EQ(fit.Lines, c.Lines);
        EXPECT_EQ(fit.ClearOfTheButtons(), c.ClearOfTheButtons) << "right edge " << fit.RightEdge;
    }
}

class MessageFitInTheScene : public SceneTest {};

// The scene types the same texts into its frame: nothing of them lies right of the
// measured edge, and the column just left of it holds text.
TEST_F(MessageFitInTheScene, TheMeasureIsWhereTheSceneDraws) {
    // The &V00 row must draw the same digits that the measure assumes, or its two right edges
    // would differ.
    ScriptVars[1100] = kMeasuredVariableValue;
    host.text_speed = 2;
    std::string list;
    int n = 0;
    // Entries are numbered from 1. Four tabs leave the middle fields empty and make the text the
    // fifth field.
    for (const TFitCase& c : FitCases()) list += std::to_string(++n) + "\t\t\t\t" + c.Text + "\n";
    std::string script;
    for (int i = 1; i <= n; ++i) script += "DISPLAYMSGG " + std::to_string(i) + "\n";
    Start(script + "WAIT 100000\n", list);
    n = 0;
    for (const TFitCase& c : FitCases()) {
        SCOPED_TRACE(c.Name);
        ++n;
        // The limit of 400 frames turns a message that gets stuck into a failed assertion instead
        // of an endless loop.
        for (int i = 0; i < 400 && Op("DISPLAYMSGG")->State != kMsgWaitReader; ++i) Frame();
        ASSERT_EQ(Op("DISPLAYMSGG")->State, kMsgWaitReader);
        const TABitmap& frame = *scene->Layer(kLayerFrame)->Picture;
        const TMessageFit fit = FitMessageText(Utf8ToSjis(c.Text), kMeasuredVariableValue);
        // The bottom right corner serves as the colour of the empty frame, so no case may draw
        // text there.
        const uint32_t bare = Opaque(frame.Pixel(kFrameWidth - 1, kFrameHeight - 1));
        int beyond = 0, at_edge = 0;
        for (int y = 0; y < frame.Height(); ++y) {
            // RightEdge is exclusive: the column at RightEdge must already be bare, and the last
            // inked one is RightEdge - 1. With an edge of 0 the whole frame must be bare.
            for (int x = fit.RightEdge; x < frame.Width(); ++x)
                beyond += Opaque(frame.Pixel(x, y)) != bare;
            if (fit.RightEdge > 0) at_edge += Opaque(frame.Pixel(fit.RightEdge - 1, y)) != bare;
        }
        EXPECT_EQ(beyond, 0);
        if (c.Lines > 0) {
            EXPECT_GT(at_edge, 0);
        }
        ClickScene();
        // One operation object serves every message. This frame lets it leave the waiting state,
        // otherwise the loop for the next text would stop at once on the old one.
        Frame();
    }
}

TEST(LineListLint, WarnsAboutEntriesTheWindowCannotShowWhole) {
    const std::string path = testing::TempDir() + "line-list-lint.txt";
    {
        std::ofstream file(path, std::ios::binary);
        file << Utf8ToSjis(
            "1\t0:0\t-\t-\t短い文です。\r\n"  // fits
            "2\t0:0\t-\t-\t" +
            Repeat("あ", 34) +
            "\r\n"                         // too wide
            "3\t\t\t\t一&N二&N三&N四\r\n"  // four lines
            "3\t\t\t\t" +
            Repeat("い", 150) +
            "\r\n"  // both
            "-1\t\t\t\t" +
            Repeat("う", 40) +
            "\r\n"  // list end
            "4\t\t\t\t" +
            Repeat("え", 40) + "\r\n");  // unreachable
    }
    const std::vector<TLintMessage> messages = LintLineList(path);
    std::vector<std::pair<int, std::string>> found;
    for (const TLintMessage& m : messages) {
        EXPECT_EQ(m.File, path);
        EXPECT_EQ(m.Text.rfind("warning: message ", 0), 0u) << m.Text;
        const bool under = m.Text.find("under the window buttons") != std::string::npos;
        found.push_back({m.Line, under ? "under" : m.Text.substr(m.Text.find(" needs "))});
    }
    EXPECT_EQ(found, (std::vector<std::pair<int, std::string>>{
                         {2, "under"},
                         {3, " needs 4 lines; the window shows 3"},
                         {4, "under"},
                         {4, " needs 4 lines; the window shows 3"}}));
    // With the file gone, the same path now tests the unreadable list, which must give one message
    // rather than an empty result.
    std::filesystem::remove(path);

    const std::vector<TLintMessage> missing = LintLineList(path);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].Text, "cannot read the line list");
}
