/*
 * Runs short Shift-JIS messages through DrawNextChar and checks the pen, font, flags, waits and
 * log lines each one leaves. Type feeds a whole message from its first byte, while Step makes a
 * single call on message_, for tests that look at the state in between. Both share state_ and
 * target_, and Type rewinds just the text position, so the font and pen carry over from one call
 * to the next. The wait hook and the log file are process-wide settings, so SetUp points them at
 * this fixture and TearDown lets go of them. The last test does without the fixture and measures a
 * wait on a headless clock.
 */
#include "media/message_text.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "media/log.h"
#include "media/sjis.h"
#include "media/text_draw.h"
#include "platform/headless/headless_platform.h"

namespace {

// At namespace scope because RecordWait is a plain function with no object to write to. SetUp
// clears it, or waits from an earlier test would still be here.
std::vector<uint32_t> g_waits;
void RecordWait(uint32_t ms) {
    g_waits.push_back(ms);
}

// A message typed into a picture, with the error log captured.
class MessageTextTest : public testing::Test {
  protected:
    void SetUp() override {
        g_waits.clear();
        SetMessageWait(RecordWait);
        // The process id keeps test programs running side by side apart. Tests within one process
        // share the path, hence the removal before each.
        log_path_ = testing::TempDir() + "message_text_test-" + std::to_string(::getpid()) + ".log";
        std::filesystem::remove(log_path_);
        SetErrorLogFile(log_path_);
        // 100 + 38 + 5 × 20: the line is full after the 6th double-byte character.
        target_.SetSize(238, 200);
        state_.Font.Height = 20;
        state_.Font.Color = MakePixel(255, 255, 255);
        // Expected positions below count from this start. At height 20 a double-byte character
        // moves the pen 20 pixels and a half-width one 10.
        state_.Start(38, 18);
    }
    // A null hook brings back the default wait on the platform clock, which the last test relies
    // on.
    void TearDown() override {
        SetMessageWait(nullptr);
        SetErrorLogFile("");
    }

    // Pen, font and flags are left as they were; a test that needs a fresh line calls Start
    // itself. The guard turns a renderer that stops advancing into a failure instead of a hang.
    void Type(const std::string& message) {
        message_ = message;
        state_.TextPos = 0;
        for (int guard = 0; static_cast<size_t>(state_.TextPos) < message_.size(); ++guard) {
            ASSERT_LT(guard, 10000) << "the message never ends";
            DrawNextChar(state_, target_, message_);
        }
    }
    // Works on message_ as the test has set it, from wherever TextPos stands.
    void Step() { DrawNextChar(state_, target_, message_); }
    // A log that was never created reads as an empty string, so comparing with "" also covers the
    // case where nothing was logged.
    std::string ErrorLog() const {
        std::ifstream in(log_path_);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    TMessageText state_;
    TABitmap target_;
    std::string message_;
    std::string log_path_;
};

// The two steps differ in size: "&-" alone takes 20 to 14, yet "&+&-" ends at 16. From there two
// steps of 6 reach 4, and the remaining repeats must stay there.
TEST_F(MessageTextTest, PlusThenMinusLeavesFontFourSmaller) {
    Type("&+&-");
    EXPECT_EQ(state_.Font.Height, 16);
    EXPECT_EQ(state_.TextPos, 4);
    for (int i = 0; i < 10; ++i) Type("&-");
    EXPECT_EQ(state_.Font.Height, 4);  // never zero or negative
}

TEST_F(MessageTextTest, StyleAndFlagCodes) {
    Type("&B&U");
    EXPECT_TRUE(state_.Font.Bold);
    EXPECT_TRUE(state_.Font.Underline);
    Type("&F");
    EXPECT_FALSE(state_.Font.Bold);
    EXPECT_FALSE(state_.Font.Underline);
    Type("&(");
    EXPECT_TRUE(state_.KeepFrame);
    Type("&)");
    EXPECT_FALSE(state_.KeepFrame);
    // KeepFrame is already false here, so its staying false shows that "&(" has no effect while
    // RedText is set.
    state_.RedText = true;
    Type("&(");
    EXPECT_FALSE(state_.KeepFrame);
}

// The six digits form one number, 0x0080FF: the low byte FF is red, 80 is green and the high byte
// 00 is blue. Position 8 is two bytes of code plus six digits.
TEST_F(MessageTextTest, ColourBytesAreRedGreenBlueFromLow) {
    Type("&#0080FF");
    EXPECT_EQ(state_.Font.Color, MakePixel(0xFF, 0x80, 0x00));
    EXPECT_EQ(state_.TextPos, 8);
}

TEST_F(MessageTextTest, MarkReservesSpaceAndWaitWaits) {
    Type("&$07&W0250");
    EXPECT_EQ(state_.PenX, 38 + 22);
    // The braces make a list of one element, 250, not 250 elements: exactly one wait took place.
    EXPECT_EQ(g_waits, std::vector<uint32_t>{250});
    EXPECT_EQ(ErrorLog(), "");
}

TEST_F(MessageTextTest, VariableCodeDrawsScriptVariable1107) {
    // The two digits are an offset from 1100, so 07 asks for 1107. Any other number would give 0
    // and draw a different text.
    state_.ReadVariable = [](int number) { return number == 1107 ? -305 : 0; };
    Type("&V07");
    TFont font = state_.Font;
    EXPECT_EQ(state_.PenX, 38 + TextWidth("-305", font));
    // Drawn like a character: outlined white digits on the line.
    TABitmap expected(238, 200);
    // The 2 centres a 20-pixel font on a 24-pixel line: (24 - 20) / 2.
    DrawTextStyled(1, 38, 18 + 2, expected, MakePixel(1, 1, 1), font, "-305");
    // This form of std::equal does not check the second length, so both bitmaps must have the same
    // 238 x 200 size.
    EXPECT_TRUE(std::equal(target_.Data(), target_.Data() + 238 * 200, expected.Data()));
}

// The ampersand of an unknown code is consumed without moving the pen, and the letter is then
// typed by the next call.
TEST_F(MessageTextTest, UnknownCodeLetterIsDrawnAsText) {
    message_ = "&Z";
    Step();
    EXPECT_EQ(state_.TextPos, 1);  // only the "&"
    Step();
    EXPECT_EQ(state_.TextPos, 2);
    EXPECT_EQ(state_.PenX, 38 + 10);  // the half-width "Z"
}

// A new line moves down by the line height 24 plus a gap of 8, from 18 to 50, and back to x = 38.
// With the pen at exactly x = 100 the code is consumed but moves nothing.
TEST_F(MessageTextTest, NewLineUnlessPenAtExactly100) {
    Type(SJ("あ&Nい"));
    EXPECT_EQ(state_.PenY, 18 + 24 + 8);
    EXPECT_EQ(state_.PenX, 38 + 20);
    state_.Start(100, 18);
    Type("&N");
    EXPECT_EQ(state_.PenY, 18);
    EXPECT_EQ(state_.PenX, 100);
}

TEST_F(MessageTextTest, SmallerCharactersAreCentredOnTheTallerLine) {
    // After "&-" the font is 14 pixels on a 24-pixel line: drawn 5 pixels down.
    Type("&-A");
    // Taken after typing, so it already has the reduced height. The line keeps its 24 pixels,
    // which gives the offset (24 - 14) / 2 = 5.
    TFont small = state_.Font;
    TABitmap expected(238, 200);
    DrawTextStyled(1, 38, 18 + 5, expected, MakePixel(1, 1, 1), small, "A");
    EXPECT_TRUE(std::equal(target_.Data(), target_.Data() + 238 * 200, expected.Data()));
}

struct BreakCase {
    // Becomes part of the test name, so letters and digits only.
    const char* name;
    const char* message;
    const char* first_line;  // what ends up on the first line
};

// WithParamInterface adds just the parameter; TestWithParam would bring in a second testing::Test
// base beside the fixture's.
class LineBreakTable : public MessageTextTest, public testing::WithParamInterface<BreakCase> {};

// The line is full after the 6th character; what follows decides what stays on it.
TEST_P(LineBreakTable, FirstLineKeeps) {
    // TextPos counts Shift-JIS bytes, so both strings are converted before a prefix is cut.
    // "CommaStays" breaks at byte 14: seven characters of two bytes.
    const std::string message = Utf8ToSjis(GetParam().message);
    const std::string first = Utf8ToSjis(GetParam().first_line);
    // Stepped by hand rather than through Type, because the loop must stop at the call that moves
    // the pen down. A message that never breaks ends the loop too and fails the checks below.
    message_ = message;
    while (state_.PenY == 18 && static_cast<size_t>(state_.TextPos) < message.size()) Step();
    EXPECT_EQ(message.substr(0, state_.TextPos), first);
    EXPECT_EQ(state_.PenX, 38);
    EXPECT_EQ(state_.PenY, 18 + 24 + 8);  // one new line, never an empty one
    EXPECT_EQ(state_.LineHeight, 24);
}

// In "EllipsisSplitByWrapJoins" the first half of the pair is itself the 6th character and fills
// the line, so the second half has to be pulled back up to it. In the cases with "&N", the code is
// used up by the break that has already happened.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineBreakTable,
    testing::Values(BreakCase{"PlainBreak", "あいうえおかきく", "あいうえおか"},
                    BreakCase{"CommaStays", "あいうえおか、きく", "あいうえおか、"},
                    BreakCase{"SmallKanaStays", "あいうえおかっきく", "あいうえおかっ"},
                    BreakCase{"EllipsisPairStays", "あいうえおか……きく", "あいうえおか……"},
                    BreakCase{"EllipsisSplitByWrapJoins", "あいうえお……きく", "あいうえお……"},
                    BreakCase{"SingleBangStays", "あいうえおか！きく", "あいうえおか！"},
                    // A doubled pair stays whole; a third one starts the next line.
                    BreakCase{"TripleBangKeepsTwo", "あいうえおか！！！き", "あいうえおか！！"},
                    BreakCase{"NewLineCodeAfterBreakSkipped", "あいうえおか&Nきく",
                              "あいうえおか&N"},
                    BreakCase{"CommaThenNewLineCode", "あいうえおか、&Nき", "あいうえおか、&N"}),
    [](const testing::TestParamInfo<BreakCase>& info) { return info.param.name; });

TEST_F(MessageTextTest, RubyIsCutAt64BytesAndDrawnAfterItsBase) {
    std::string ruby;
    for (int i = 0; i < 40; ++i) ruby += SJ("か");  // 80 bytes
    message_ = "&{" + ruby + "}" + SJ("漢") + "&]" + SJ("字");
    Step();
    // 64 bytes are 32 whole kana, so the cut does not split a character. The text position still
    // passes all 80 bytes and the brace, or the cut-off part would be typed as text.
    EXPECT_EQ(state_.RubyText, ruby.substr(0, 64));
    EXPECT_EQ(state_.TextPos, 2 + 80 + 1);
    EXPECT_EQ(state_.RubyBaseX, 38);
    Step();  // the base
    Step();  // the end of the base
    // "&]" only marks the ruby as ready; it waits for one more character.
    EXPECT_TRUE(state_.RubyPending);
    Step();  // the next character draws the ruby
    EXPECT_FALSE(state_.RubyPending);
}

TEST_F(MessageTextTest, RubyWithoutClosingBraceStopsAtTheEnd) {
    // The final "x" leaves a single byte where a scan by pairs would expect two, so this checks
    // that the scan ends at byte 7 and not beyond.
    message_ = std::string("&{") + SJ("かな") + "x";  // odd length, no "}"
    Step();
    EXPECT_EQ(state_.TextPos, static_cast<int>(message_.size()));
    EXPECT_EQ(state_.RubyText, SJ("かな") + "x");
}

struct BadArgumentCase {
    const char* name;
    // Already Shift-JIS, unlike the UTF-8 strings in BreakCase, so text_pos can be compared with
    // it directly.
    std::string message;
    int text_pos;  // where the renderer goes on
};

class BadArgumentTable : public MessageTextTest,
                         public testing::WithParamInterface<BadArgumentCase> {};

TEST_P(BadArgumentTable, LogsAndSkipsWithoutSplittingACharacter) {
    message_ = GetParam().message;
    // Kept to show that "&#12345G" changes nothing, though five of its digits are valid.
    const uint32_t colour = state_.Font.Color;
    Step();
    EXPECT_EQ(state_.TextPos, GetParam().text_pos);
    EXPECT_EQ(state_.Font.Color, colour);
    EXPECT_EQ(state_.PenX, 38);
    EXPECT_TRUE(g_waits.empty());
    EXPECT_NE(ErrorLog().find("Err:message code &"), std::string::npos) << ErrorLog();
    // Starts again from byte 0, so the bad code is met a second time before the rest is typed.
    Type(message_);  // and the rest of the message is typed without trouble
}

// Skipping ends before a double-byte character. "&W1" followed by kana resumes at 3: the digit is
// dropped, but taking a second argument byte would leave the text starting on a trail byte. Plain
// ASCII such as "0x" is skipped in full, to 4.
INSTANTIATE_TEST_SUITE_P(Cases, BadArgumentTable,
                         testing::Values(BadArgumentCase{"LetterInVariable", "&V0x", 4},
                                         BadArgumentCase{"KanaInVariable", "&V" + SJ("あ"), 2},
                                         BadArgumentCase{"DigitThenKana", "&W1" + SJ("あい"), 3},
                                         BadArgumentCase{"NotHex", "&#12345G", 8},
                                         BadArgumentCase{"MessageEndsInArgument", "&W12", 4},
                                         BadArgumentCase{"MessageEndsAfterCode", "&$", 2}),
                         [](const testing::TestParamInfo<BadArgumentCase>& info) {
                             return info.param.name;
                         });

TEST_F(MessageTextTest, LoneLeadByteAndAmpersandAtTheEnd) {
    // 0x83 begins a double-byte character whose second byte is absent. It must be consumed as one
    // byte, ending at 2.
    Type(std::string("A\x83"));
    EXPECT_EQ(state_.TextPos, 2);
    state_.Start(38, 18);
    // With nothing after it, the ampersand takes up a half-width cell, unlike the one in "&Z".
    Type("&");
    EXPECT_EQ(state_.TextPos, 1);
    EXPECT_EQ(state_.PenX, 38 + 10);
}

}  // namespace

namespace {

// With no hook set, the wait is spent on the platform's clock. The headless clock is virtual, so
// 1234 ms pass without a real delay. The platform is a local object and must be unset before it
// goes out of scope.
TEST(MessageWait, TheWholeProgramWaitsOnThePlatformClock) {
    THeadlessPlatform platform;
    SetPlatform(&platform);
    SetMessageWait(nullptr);
    TMessageText state;
    TABitmap target(300, 100);
    state.Start(38, 18);
    const std::string message = "&W1234";
    DrawNextChar(state, target, message);
    EXPECT_EQ(platform.Ticks(), 1234u);
    EXPECT_EQ(state.TextPos, 6);
    SetPlatform(nullptr);
}

}  // namespace
