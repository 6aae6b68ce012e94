#pragma once
// The message renderer: a story message is drawn one character per step, with
// inline control codes ("&" and a code letter) and Japanese line breaking.
//
// The caller sets TextPos := 0, the pen to the text origin, LineHeight := 24 and the
// font, then calls DrawNextChar once per step until TextPos reaches the message
// length. Control codes:
//   &+ &-        font height += 2 / −= 6 (kept within 4 … 256 pixels)
//   &B &U &F     bold / underline / both off
//   &#bbggrr     font colour: six hex digits of a number whose low byte is red
//   &$nn         keep 22 pixels free for an inline mark
//   &N           new line, unless the pen is exactly at x 100
//   &Vnn         the decimal value of script variable 1100 + nn, read through
//                ReadVariable, drawn as one character
//   &( &)        KeepFrame on (unless RedText) / off
//   &{ruby}      ruby over the base text that follows, up to "&]"; the ruby is read two
//                bytes at a time (double-byte kana) and cut to 64 bytes
//   &Wnnnn       the whole program waits nnnn milliseconds
// Any other code letter is drawn as text. An argument that is not a number logs an
// "Err:" line; the code and the argument's single-byte characters are skipped.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "media/font.h"
#include "platform/abitmap.h"

struct TMessageText {
    int TextPos = 0;  // bytes of the message consumed
    int PenX = 0;
    int PenY = 0;
    int LineHeight = 24;  // the tallest font on the current line
    std::string RubyText;
    int RubyBaseX = 0;
    bool RubyPending = false;
    bool KeepFrame = false;  // the story scene keeps the message frame while set
    bool RedText = false;    // set by the story scene: characters in dark red
    TFont Font;
    // The value of a script variable for "&V" (unset: 0). The scene hands in its own.
    std::function<int32_t(int number)> ReadVariable;
    // How "&W" waits for this message (unset: the program-wide wait below). A layout
    // that only measures the text waits for nothing.
    std::function<void(uint32_t milliseconds)> Wait;

    // Ready for a new message with its text origin at (x, y).
    void Start(int x, int y) {
        TextPos = 0;
        PenX = x;
        PenY = y;
        LineHeight = 24;
    }
};

// Characters that may end a full line (group A also doubled, as in "……"), and the
// ones that must not begin a line.
bool IsLineEndPairCharacter(std::string_view character);
bool IsNoLineStartCharacter(std::string_view character);

// The one message being shown (the game shows one at a time).
extern TMessageText MessageText;

// Draws the next character of Message into Target, or handles the next control code.
void DrawNextChar(TABitmap& target, std::string_view message);
void DrawNextChar(TMessageText& state, TABitmap& target, std::string_view message);

// How "&W" waits; by default the platform sleeps. Tests and tools replace it.
using TMessageWait = void (*)(uint32_t milliseconds);
void SetMessageWait(TMessageWait wait);

// Where a new line starts and how far it is below the previous one.
constexpr int kMessageLineStartX = 38;
constexpr int kMessageLineGap = 8;
