// Renders whose faults show in the picture: smoothing, the outline, Japanese line
// breaking at the wrap point, ruby over a base text that wrapped.
#include "tests/support/golden.h"

#include <gtest/gtest.h>

#include "media/message_text.h"
#include "media/sjis.h"
#include "media/text_draw.h"

namespace {

constexpr uint32_t kBackground = MakePixel(60, 80, 120);

TFont WhiteFont(int height) {
    TFont font;
    font.Height = height;
    font.Color = MakePixel(255, 255, 255);
    return font;
}

void TypeAll(TMessageText& state, TABitmap& target, const std::string& message) {
    while (static_cast<size_t>(state.TextPos) < message.size())
        DrawNextChar(state, target, message);
}

TEST(Golden, SmoothAndSharp) {
    TABitmap picture(220, 56);
    picture.Fill(kBackground);
    DrawTextSmooth(picture, 4, 4, SJ("滑らか Smooth"), WhiteFont(20));
    DrawTextSharp(picture, 4, 30, SJ("くっきり Sharp"), WhiteFont(20));
    EXPECT_EQ(CompareWithGolden(picture, "smooth_and_sharp"), "");
}

TEST(Golden, LayerKeepsTransparency) {
    TABitmap picture(120, 24);
    picture.Fill(MakePixel(0, 0, 0, 255));
    DrawTextLayer(picture, 2, 2, SJ("大破 x12"), WhiteFont(16));
    EXPECT_EQ(CompareWithGolden(picture, "layer"), "");
}

TEST(Golden, OutlineStyleAndBoldUnderline) {
    TABitmap picture(220, 56);
    picture.Fill(kBackground);
    DrawTextStyled(1, 4, 4, picture, MakePixel(0, 0, 0), WhiteFont(20), SJ("縁取り Outline"));
    TFont styled = WhiteFont(20);
    styled.Bold = true;
    styled.Underline = true;
    DrawTextStyled(2, 4, 30, picture, MakePixel(0, 0, 0), styled, SJ("太字 Bold"));
    EXPECT_EQ(CompareWithGolden(picture, "outline_bold_underline"), "");
}

TEST(Golden, WrapKeepsCommaAndEllipsisOnTheLine) {
    // 100 + 38 + 7 × 20: lines are full after 8 characters.
    TABitmap picture(278, 130);
    picture.Fill(kBackground);
    TMessageText state;
    state.Font = WhiteFont(20);
    state.Start(38, 18);
    TypeAll(state, picture, SJ("あいうえおかきく、けこさしすせそた……ちつてと"));
    EXPECT_EQ(state.PenY, 18 + 2 * 32);
    EXPECT_EQ(CompareWithGolden(picture, "wrap_comma_ellipsis"), "");
}

TEST(Golden, RubyOverWrappedBase) {
    TABitmap picture(278, 110);
    picture.Fill(kBackground);
    TMessageText state;
    state.Font = WhiteFont(20);
    state.Start(38, 18);
    // The first ruby sits over its base; the second base wraps, so its ruby goes
    // over the base's start, on the line above.
    TypeAll(state, picture,
            SJ("&{かんじ}漢字&]にふりがなをつけますと、&{ながいことば}長言葉&]です"));
    EXPECT_EQ(state.PenY, 18 + 2 * 32);
    EXPECT_EQ(CompareWithGolden(picture, "ruby_wrapped"), "");
}

}  // namespace
