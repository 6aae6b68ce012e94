#include "adv/message_window_layout.h"

#include <algorithm>
#include <set>

#include "media/font.h"

void StartWindowText(TMessageText& text, const std::string& font_name) {
    text.Font.Height = kMessageFontHeight;
    text.Font.Name = font_name;
    text.Start(kMessageTextX, kMessageTextY);
}

TMessageFit FitMessageText(std::string_view text, int variable_value) {
    // Drawn pixels get transparency 0; the untouched ones keep this mark.
    constexpr uint32_t kUntouched = MakePixel(0, 0, 0, 255);
    // As tall as needed for every line, so none is cut off and lost to the measure;
    // only the width decides where lines break.
    TABitmap scratch(kFrameWidth, kFrameHeight * 4);
    scratch.Fill(kUntouched);

    TMessageText state;
    StartWindowText(state, DefaultFontName());
    state.Font.Color = MakePixel(255, 255, 255);
    state.ReadVariable = [variable_value](int) { return variable_value; };
    state.Wait = [](uint32_t) {};

    std::set<int> lines;
    while (state.TextPos < static_cast<int>(text.size())) {
        const size_t at = static_cast<size_t>(state.TextPos);
        const int line_y = state.PenY;
        // A character, or a variable's number, is drawn on the line the pen is on;
        // the other codes draw nothing.
        const bool draws = text[at] != '&' || (at + 1 < text.size() && text[at + 1] == 'V');
        DrawNextChar(state, scratch, text);
        if (draws) lines.insert(line_y);
    }

    TMessageFit fit;
    fit.Lines = static_cast<int>(lines.size());
    for (int y = 0; y < scratch.Height(); ++y) {
        const uint32_t* row = scratch.Scanline(y);
        for (int x = scratch.Width() - 1; x >= fit.RightEdge; --x) {
            if (row[x] != kUntouched) {
                fit.RightEdge = x + 1;
                break;
            }
        }
    }
    return fit;
}
