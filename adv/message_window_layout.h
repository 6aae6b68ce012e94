#pragma once
// Where the scene's message window sits, where its buttons are and how its text is
// laid out. The scene draws its messages from these, and the check of line lists
// measures every message with the same layout, so the two cannot disagree.

#include <string>
#include <string_view>

#include "media/message_text.h"

// Layer numbers of the window.
constexpr int kLayerFrame = 19;
constexpr int kLayerSkipButton = 20;
constexpr int kLayerBacklogButton = 21;
constexpr int kLayerHideButton = 22;
constexpr int kLayerConfigButton = 23;

// The frame picture "MWFrm.jpg" and its place on the screen.
constexpr int kFrameX = 0, kFrameY = 472;
constexpr int kFrameWidth = 1024, kFrameHeight = 128;
// The text: its origin in the frame, its font height and the lines the frame shows.
constexpr int kMessageTextX = 38, kMessageTextY = 18;
constexpr int kMessageFontHeight = 20;
constexpr int kMessageFrameLines = 3;

// The window buttons, placed relative to the frame.
struct TWindowButtonPlace {
    int Layer;
    const char* Picture;
    int Dx, Dy;
};
inline constexpr TWindowButtonPlace kWindowButtons[] = {
    {kLayerSkipButton, "msg_Btn_f.jpg", 713, 42},
    {kLayerBacklogButton, "msg_Btn_b.jpg", 679, 7},
    {kLayerHideButton, "msg_Btn_x.jpg", 728, 7},
    {kLayerConfigButton, "msg_Btn_c.jpg", 679, 57},
};

// The left edge of the button column in the frame. The column is as tall as the three
// text lines, so text drawn from this x on lies under a button.
constexpr int WindowButtonsLeft() {
    int left = kFrameWidth;
    for (const TWindowButtonPlace& b : kWindowButtons)
        if (b.Dx < left) left = b.Dx;
    return left;
}

// A message text ready to be drawn into the frame from its first character, in the
// message font `font_name`.
void StartWindowText(TMessageText& text, const std::string& font_name);

// How one message text sits in the frame.
struct TMessageFit {
    int Lines = 0;      // lines that hold at least one character
    int RightEdge = 0;  // one past the rightmost pixel the text draws, in frame x
    bool FitsTheFrame() const { return Lines <= kMessageFrameLines; }
    bool ClearOfTheButtons() const { return RightEdge <= WindowButtonsLeft(); }
};

// Lays `text` out as the window types it (white on the frame, the default message
// font) and measures it. "&W" waits for nothing, and "&V" shows `variable_value`.
TMessageFit FitMessageText(std::string_view text, int variable_value);
