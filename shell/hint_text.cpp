#include "shell/hint_text.h"

#include "media/sjis.h"

namespace {
THintTextPainter& Painter() {
    static THintTextPainter painter;
    return painter;
}

// The longest prefix of text[from, from + limit) that ends on a character boundary.
size_t CutAt(const std::string& text, size_t from, size_t limit) {
    size_t pos = from;
    while (pos < text.size()) {
        size_t len = IsSjisLeadByte(static_cast<uint8_t>(text[pos])) ? 2 : 1;
        if (pos + len - from > limit) break;
        pos += len;
    }
    return std::min(pos, text.size());
}
}  // namespace

std::pair<std::string, std::string> SplitHintLines(const std::string& text) {
    const size_t first_end = CutAt(text, 0, kHintLineBytes);
    const size_t second_end = CutAt(text, first_end, 2 * kHintLineBytes - first_end);
    return {text.substr(0, first_end), text.substr(first_end, second_end - first_end)};
}

void SetHintTextPainter(THintTextPainter painter) {
    Painter() = std::move(painter);
}

void DrawHintBox(TABitmap& picture, const std::string& text) {
    const uint32_t white = MakePixel(255, 255, 255), black = MakePixel(0, 0, 0);
    const int w = picture.Width(), h = picture.Height();
    picture.Fill(white);
    picture.FillRect(0, 0, w, 1, black);
    picture.FillRect(0, h - 1, w, 1, black);
    picture.FillRect(0, 0, 1, h, black);
    picture.FillRect(w - 1, 0, 1, h, black);
    if (!Painter()) return;
    auto [first, second] = SplitHintLines(text);
    if (!first.empty()) Painter()(picture, 2, 2, first);
    if (!second.empty()) Painter()(picture, 2, 12, second);
}
