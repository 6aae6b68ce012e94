/*
 * Draws a story message step by step: each DrawNextChar call wraps the caller's TMessageText in a
 * short-lived TRenderer, whose Step handles the character or control code at TextPos. What must
 * last between steps (pen, font, line height, ruby) lives in that state, so the same message has
 * to be passed until TextPos reaches its end. Text goes through DrawPiece, which draws it, places
 * a waiting ruby, moves the pen and, on a full line, lets EndFullLine take further characters
 * before the break. Most codes only change the state for later pieces.
 */
#include "media/message_text.h"

#include <algorithm>
#include <array>

#include "media/log.h"
#include "media/sjis.h"
#include "media/text_draw.h"
#include "platform/platform.h"

TMessageText MessageText;

namespace {

constexpr int kMinMessageFontHeight = 4;
constexpr int kMaxMessageFontHeight = 256;
constexpr size_t kMaxRubyBytes = 64;
constexpr uint32_t kRedTextColor = MakePixel(192, 0, 0);
// Not pure black: the scene's message frame takes black as its transparent colour,
// and a black outline would let the picture behind show through the text.
constexpr uint32_t kOutlineColor = MakePixel(1, 1, 1);

// The whole program waits, in slices, so that the window keeps answering the
// desktop (events are taken in but not handled).
void PlatformWait(uint32_t milliseconds) {
    constexpr uint32_t kSlice = 50;
    while (milliseconds > 0) {
        // The last slice is cut to what is left, so the unsigned count lands on 0 instead of
        // wrapping: 120 ms is slept as 50, 50 and 20.
        const uint32_t slice = std::min(milliseconds, kSlice);
        Platform().Sleep(slice);
        Platform().PumpEvents();
        milliseconds -= slice;
    }
}

// Used when a message has no Wait of its own. It is never null, because SetMessageWait puts
// PlatformWait in place of a null pointer.
TMessageWait g_wait = PlatformWait;

// The source literals are UTF-8 while messages are Shift-JIS, so the sets are converted once and
// then compared byte for byte with pieces of a message. N comes from the list, so adding a
// character needs no count changed.
template <size_t N>
std::array<std::string, N> SjisSet(const char* const (&utf8)[N]) {
    std::array<std::string, N> set;
    for (size_t i = 0; i < N; ++i) set[i] = Utf8ToSjis(utf8[i]);
    return set;
}

// Holds references to the state and target and a view of the message, so it must not outlive the
// call that builds it.
class TRenderer {
  public:
    TRenderer(TMessageText& state, TABitmap& target, std::string_view message)
        : s_(state), target_(target), message_(message) {}

    void Step() {
        if (s_.TextPos < 0) s_.TextPos = 0;
        if (Pos() >= message_.size()) return;
        // An "&" as the last byte has no code letter after it and is drawn as ordinary text.
        if (message_[Pos()] != '&' || Pos() + 1 >= message_.size()) {
            std::string_view piece = TakeCharacter();
            DrawPiece(piece, true);
            return;
        }
        char code = message_[Pos() + 1];
        // Cases that break share the two-byte advance after the switch. Those that return have
        // already moved TextPos themselves; a new case must do exactly one of the two, or the code
        // is handled again or text is lost.
        switch (code) {
            case '+':
                SetHeight(s_.Font.Height + 2);
                break;
            case '-':
                SetHeight(s_.Font.Height - 6);
                break;
            case 'B':
                s_.Font.Bold = true;
                break;
            case 'F':
                s_.Font.Bold = false;
                s_.Font.Underline = false;
                break;
            case 'U':
                s_.Font.Underline = true;
                break;
            case '(':
                if (!s_.RedText) s_.KeepFrame = true;
                break;
            case ')':
                s_.KeepFrame = false;
                break;
            case ']':
                // The ruby is not drawn yet: the next DrawPiece does it, once the line height
                // takes in that piece but before the pen moves, so PenX still marks the end of the
                // base text.
                s_.RubyPending = true;
                break;
            case 'N':
                s_.TextPos += 2;
                if (s_.PenX != 100) NewLine();
                return;
            case '#': {
                uint32_t value = 0;
                // When the argument is bad the colour stays as it was; ReadArgument has already
                // moved TextPos past the code.
                if (ReadArgument(code, 6, 16, value)) s_.Font.Color = ColorFromRgbValue(value);
                return;
            }
            case '$': {
                uint32_t value = 0;
                if (ReadArgument(code, 2, 10, value)) s_.PenX += 22;
                return;
            }
            case 'W': {
                uint32_t value = 0;
                if (ReadArgument(code, 4, 10, value) && value > 0) {
                    if (s_.Wait)
                        s_.Wait(value);
                    else
                        g_wait(value);
                }
                return;
            }
            case 'V': {
                uint32_t value = 0;
                if (!ReadArgument(code, 2, 10, value)) return;
                // "&V07" reads variable 1107. The number is drawn as a single piece, so a line
                // never breaks between its digits.
                const int index = 1100 + static_cast<int>(value);
                std::string number = std::to_string(s_.ReadVariable ? s_.ReadVariable(index) : 0);
                DrawPiece(number, true);
                return;
            }
            case '{':
                ReadRuby();
                return;
            default:
                // Not a code: only the "&" goes; the letter is drawn as text next.
                s_.TextPos += 1;
                return;
        }
        s_.TextPos += 2;
    }

  private:
    size_t Pos() const { return static_cast<size_t>(s_.TextPos); }

    // The view points into the message, not into the state, so it stays valid after TextPos has
    // moved on.
    std::string_view TakeCharacter() {
        size_t length = SjisCharLength(message_, Pos());
        std::string_view piece = message_.substr(Pos(), length);
        s_.TextPos += static_cast<int>(length);
        return piece;
    }

    // Looks ahead without consuming; an empty view means the end of the message. A control code
    // shows up here as a plain "&", which is in neither line-breaking set.
    std::string_view PeekCharacter() const {
        if (Pos() >= message_.size()) return {};
        return message_.substr(Pos(), SjisCharLength(message_, Pos()));
    }

    void SetHeight(int height) {
        s_.Font.Height = std::clamp(height, kMinMessageFontHeight, kMaxMessageFontHeight);
    }

    // Reads the `digits` bytes after "&" and the code as a number. Bytes that are not
    // digits of `base` (or a message that ends first) log an error and skip the code
    // with the argument's single-byte characters, never half a double-byte one.
    bool ReadArgument(char code, size_t digits, int base, uint32_t& value) {
        // For "&#0000C0" the six digits start two bytes after the "&", give 192 and move TextPos
        // on by 8.
        size_t start = Pos() + 2;
        value = 0;
        // Checked before the loop so that a short message is never read past its end. When the
        // result is false, value means nothing and callers must not use it.
        bool ok = start + digits <= message_.size();
        for (size_t i = 0; ok && i < digits; ++i) {
            char c = message_[start + i];
            int digit = c >= '0' && c <= '9'                 ? c - '0'
                        : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                             : -1;
            if (digit < 0) ok = false;
            value = value * base + static_cast<uint32_t>(digit);
        }
        if (ok) {
            s_.TextPos = static_cast<int>(start + digits);
            return true;
        }
        // With "&W12" followed by a kana, the 1 and 2 are skipped and the kana is left to be drawn
        // by the next step.
        size_t skip = 0;
        while (skip < digits && start + skip < message_.size() &&
               !IsSjisLeadByte(static_cast<uint8_t>(message_[start + skip])))
            ++skip;
        std::string argument(message_.substr(start, skip));
        LogError(std::string("message code &") + code + " needs " + std::to_string(digits) +
                 (base == 16 ? " hex digits" : " digits") + ", got \"" + argument + "\"");
        s_.TextPos = static_cast<int>(start + skip);
        return false;
    }

    void ReadRuby() {
        size_t p = Pos() + 2;
        std::string ruby;
        while (p < message_.size()) {
            // Only the first byte of each pair is tested, because "}" is also a possible second
            // byte of a Shift-JIS character. Without a closing brace the rest of the message
            // becomes the ruby.
            if (message_[p] == '}') {
                ++p;
                break;
            }
            ruby.append(message_.substr(p, 2));
            p += 2;
        }
        // With an odd byte left at the end, p runs one past the message, hence the limit.
        s_.TextPos = static_cast<int>(std::min(p, message_.size()));
        s_.RubyText = std::string(SjisCut(ruby, kMaxRubyBytes));
        s_.RubyBaseX = s_.PenX;
    }

    // Steps 3.2 onward of a character (or of a "&V" number): line height, the
    // outlined character, a pending ruby, the pen, and a full line.
    void DrawPiece(std::string_view piece, bool may_end_line) {
        const int height = s_.Font.Height;
        s_.LineHeight = std::max(s_.LineHeight, height);
        // Centres a smaller font on the line: height 18 on a line of 24 is drawn 3 pixels lower.
        // Characters drawn before a taller one raised LineHeight stay where they are.
        const int offset = (s_.LineHeight - height) / 2;
        // A copy, so that red text does not overwrite the colour set by "&#", which applies again
        // once RedText is off.
        TFont font = s_.Font;
        if (s_.RedText) font.Color = kRedTextColor;
        DrawTextStyled(1, s_.PenX, s_.PenY + offset, target_, kOutlineColor, font, piece);
        if (s_.RubyPending) {
            DrawRuby();
            s_.RubyPending = false;
        }
        s_.PenX += TextWidth(piece, s_.Font);
        // On a target 640 wide with a font of 24 the line is full once the pen passes 528. The
        // characters that EndFullLine adds pass false, so they cannot start another line end from
        // within it.
        if (may_end_line && s_.PenX > target_.Width() - 3 * height - 40) EndFullLine(piece);
    }

    // The ruby goes just above the line, centred over its base text; a base that
    // wrapped leaves the ruby over its start, one line higher.
    void DrawRuby() {
        TFont ruby_font = s_.Font;
        ruby_font.SetSize(s_.LineHeight / 3);
        if (s_.RedText) ruby_font.Color = kRedTextColor;
        const int width = TextWidth(s_.RubyText, ruby_font);
        int x, y = s_.PenY - ruby_font.Height + 1;
        // A base from x 100 to 148 with a ruby 30 wide puts the ruby at 109. A pen that is not
        // right of the start means the line changed in between.
        if (s_.RubyBaseX < s_.PenX) {
            x = (s_.RubyBaseX + s_.PenX) / 2 - width / 2;
        } else {
            x = s_.RubyBaseX - width / 2;
            y -= s_.LineHeight + kMessageLineGap;
        }
        DrawTextStyled(1, std::max(x, 0), y, target_, kOutlineColor, ruby_font, s_.RubyText);
    }

    // Lets closing characters hang past the limit. If the next one is in the pair set it is drawn;
    // when it repeats the piece just drawn, the pair is complete and the line ends, otherwise one
    // more of the same is taken, so "……" is not split. A character that may not begin a line is
    // taken singly.
    void EndFullLine(std::string_view drawn) {
        std::string_view next = PeekCharacter();
        if (!next.empty() && IsLineEndPairCharacter(next)) {
            std::string n(next);
            DrawPiece(TakeCharacter(), false);
            if (n == drawn) return NewLine();
            if (PeekCharacter() == n) {
                DrawPiece(TakeCharacter(), false);
                return NewLine();
            }
        } else if (!next.empty() && IsNoLineStartCharacter(next)) {
            DrawPiece(TakeCharacter(), false);
        }
        // This break stands for an "&N" that follows directly; left in place, it would add an
        // empty line, since the pen is then at 38 and not at 100.
        if (message_.substr(Pos(), 2) == "&N") s_.TextPos += 2;
        NewLine();
    }

    void NewLine() {
        s_.PenX = kMessageLineStartX;
        s_.PenY += s_.LineHeight + kMessageLineGap;
        // Back to the base height, not the current font's; DrawPiece raises it again if the font
        // is taller.
        s_.LineHeight = 24;
    }

    TMessageText& s_;
    TABitmap& target_;
    std::string_view message_;
};

}  // namespace

bool IsLineEndPairCharacter(std::string_view character) {
    static const auto set = SjisSet({"―", "…", "！", "？", "☆"});
    return std::find(set.begin(), set.end(), character) != set.end();
}

bool IsNoLineStartCharacter(std::string_view character) {
    // None of these has a case, so the comparison without regard to letter case is
    // an exact one.
    static const auto set =
        SjisSet({"、", "。", "，", "．", "ー", "－", "）", "」", "・", "』", "ぁ", "ぃ",
                 "ぅ", "ぇ", "ぉ", "っ", "ゃ", "ゅ", "ょ", "ゎ", "ヵ", "ん", "ァ", "ィ",
                 "ゥ", "ェ", "ォ", "ッ", "ャ", "ュ", "ョ", "ヮ", "ヶ", "ン"});
    return std::find(set.begin(), set.end(), character) != set.end();
}

void DrawNextChar(TMessageText& state, TABitmap& target, std::string_view message) {
    TRenderer(state, target, message).Step();
}

void DrawNextChar(TABitmap& target, std::string_view message) {
    DrawNextChar(MessageText, target, message);
}

void SetMessageWait(TMessageWait wait) {
    g_wait = wait ? wait : PlatformWait;
}
