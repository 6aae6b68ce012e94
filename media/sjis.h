#pragma once
// Game text is Shift-JIS (code page 932) bytes everywhere inside the program, as in
// the data files, scripts and saves. Conversion happens only here: at the font
// renderer, the log, and for text written in our own source files.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Converts UTF-8 to Shift-JIS. A character with no Shift-JIS form becomes '?'.
std::string Utf8ToSjis(std::string_view utf8);

// Converts Shift-JIS to UTF-8. A byte sequence that is not Shift-JIS becomes U+FFFD.
std::string SjisToUtf8(std::string_view sjis);

// Decodes the character at sjis[pos] and returns its Unicode code point; `length`
// receives its size in bytes (1 or 2). A lead byte without a trail byte (at the end
// of the text) or an unknown pair decodes as U+FFFD with the length of the bytes taken.
char32_t SjisCodePoint(std::string_view sjis, size_t pos, size_t* length);

// True for the first byte of a double-byte character (0x81–0x9F, 0xE0–0xFC).
inline bool IsSjisLeadByte(uint8_t b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Size in bytes of the character that starts at sjis[pos]: 2 for a lead byte with
// a byte after it, else 1. Only meaningful at a character start, that is when the
// text is scanned from its beginning (trail bytes overlap ASCII).
inline size_t SjisCharLength(std::string_view sjis, size_t pos) {
    return IsSjisLeadByte(static_cast<uint8_t>(sjis[pos])) && pos + 1 < sjis.size() ? 2 : 1;
}

// The longest start of Text of at most `max_bytes` bytes that does not split a
// double-byte character.
inline size_t SjisCutLength(std::string_view sjis, size_t max_bytes) {
    size_t pos = 0;
    while (pos < sjis.size()) {
        size_t next = pos + SjisCharLength(sjis, pos);
        if (next > max_bytes) break;
        pos = next;
    }
    return pos;
}
inline std::string_view SjisCut(std::string_view sjis, size_t max_bytes) {
    return sjis.substr(0, SjisCutLength(sjis, max_bytes));
}

// Japanese text in our sources is written once, in UTF-8, and turned into Shift-JIS
// by this one mechanism: SJ("ドイツ") is the Shift-JIS text, converted on first use.
#define SJ(utf8_literal)                                                 \
    ([]() -> const std::string& {                                        \
        static const std::string converted = ::Utf8ToSjis(utf8_literal); \
        return converted;                                                \
    }())
