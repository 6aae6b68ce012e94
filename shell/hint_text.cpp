/*
 * Splits a Shift-JIS hint into two lines on character boundaries and draws them in a framed box.
 */
#include "shell/hint_text.h"

#include "media/font.h"
#include "media/sjis.h"
#include "media/text_draw.h"

namespace {

// The longest prefix of text[from, from + limit) that ends on a character boundary.
size_t CutAt(const std::string& text, size_t from, size_t limit) {
    size_t pos = from;
    while (pos < text.size()) {
        size_t len = IsSjisLeadByte(static_cast<uint8_t>(text[pos])) ? 2 : 1;
        if (pos + len - from > limit) break;
        pos += len;
    }
    // A lead byte that ends the text still counts as two: at index 4 of 5 bytes it moves pos to 6,
    // so the end is clamped.
    return std::min(pos, text.size());
}
}  // namespace

std::pair<std::string, std::string> SplitHintLines(const std::string& text) {
    const size_t first_end = CutAt(text, 0, kHintLineBytes);
    // The second line gets what is left of 40 bytes: when a double-byte character at bytes 20 and
    // 21 ends the first line at 19, up to 21 bytes remain.
    const size_t second_end = CutAt(text, first_end, 2 * kHintLineBytes - first_end);
    return {text.substr(0, first_end), text.substr(first_end, second_end - first_end)};
}

void DrawHintBox(TABitmap& picture, const std::string& text) {
    const uint32_t white = MakePixel(255, 255, 255), black = MakePixel(0, 0, 0);
    const int w = picture.Width(), h = picture.Height();
    picture.Fill(white);
    picture.FillRect(0, 0, w, 1, black);
    picture.FillRect(0, h - 1, w, 1, black);
    picture.FillRect(0, 0, 1, h, black);
    picture.FillRect(w - 1, 0, 1, h, black);
    TFont font;
    font.Name = DefaultFontName();
    font.Height = 10;
    font.Color = black;
    auto [first, second] = SplitHintLines(text);
    DrawTextSharp(picture, 2, 2, first, font);
    DrawTextSharp(picture, 2, 12, second, font);
}
