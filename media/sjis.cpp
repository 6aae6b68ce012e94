/*
 * Converts between Shift-JIS and UTF-8 with lookup tables that the first conversion builds through
 * iconv; later calls only read them. Utf8ToSjis takes code points from NextUtf8 and looks each one
 * up in the reverse map. SjisToUtf8 runs the other way, from SjisCodePoint to AppendUtf8. Both
 * loops end because each step consumes at least one byte, even on malformed input.
 */
#include "media/sjis.h"

#include <iconv.h>

#include <array>
#include <unordered_map>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Both directions of code page 932, built once from the system's iconv.
struct SjisTables {
    // 0 marks a byte that is no character by itself, except at index 0, where U+0000 is the real
    // value.
    std::array<char32_t, 256> single{};                 // single-byte characters
    // Full 256 × 256, so that any two bytes can index it without a range check.
    std::array<std::array<char32_t, 256>, 256> pair{};  // [lead][trail], 0 = none
    std::unordered_map<char32_t, uint16_t> reverse;     // code point -> bytes

    SjisTables() {
        iconv_t to_ucs = iconv_open("UTF-32LE", "CP932");
        iconv_t from_ucs = iconv_open("CP932", "UTF-32LE");
        for (int b = 0; b < 256; ++b) {
            if (IsSjisLeadByte(static_cast<uint8_t>(b))) continue;
            char in[1] = {static_cast<char>(b)};
            single[b] = Decode(to_ucs, in, 1);
        }
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!IsSjisLeadByte(static_cast<uint8_t>(lead))) continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                // 0x7F is not a trail byte; its entries stay 0, as do those below 0x40.
                if (trail == 0x7F) continue;
                char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                pair[lead][trail] = Decode(to_ucs, in, 2);
            }
        }
        // The reverse table asks iconv for each code point once, so that characters
        // with two code-page forms get the one the system itself prefers.
        for (int b = 0; b < 256; ++b)
            if (single[b] != 0 || b == 0) AddReverse(from_ucs, single[b]);
        // No lead-byte test is needed here: the rows of other bytes hold only zeros.
        for (int lead = 0x81; lead <= 0xFC; ++lead)
            for (int trail = 0x40; trail <= 0xFC; ++trail)
                if (pair[lead][trail] != 0) AddReverse(from_ucs, pair[lead][trail]);
        if (to_ucs != reinterpret_cast<iconv_t>(-1)) iconv_close(to_ucs);
        if (from_ucs != reinterpret_cast<iconv_t>(-1)) iconv_close(from_ucs);
    }

    static char32_t Decode(iconv_t cd, char* in, size_t in_len) {
        if (cd == reinterpret_cast<iconv_t>(-1)) return in_len == 1 && in[0] >= 0 ? in[0] : 0;
        // The call with null buffers resets the converter, so a failed sequence leaves no state
        // behind for the next one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        unsigned char out[8];
        char* in_ptr = in;
        char* out_ptr = reinterpret_cast<char*>(out);
        size_t out_left = sizeof out;
        // Anything other than exactly one 4-byte code point counts as no character.
        if (iconv(cd, &in_ptr, &in_len, &out_ptr, &out_left) == static_cast<size_t>(-1) ||
            sizeof out - out_left != 4)
            return 0;
        // The bytes are little-endian: 42 30 00 00 gives U+3042. The top byte is widened first, so
        // that the shift cannot reach an int's sign bit.
        return out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<char32_t>(out[3]) << 24);
    }

    void AddReverse(iconv_t cd, char32_t cp) {
        if (reverse.count(cp)) return;
        // Without a converter the map stays empty, and Utf8ToSjis writes '?' for everything beyond
        // ASCII.
        if (cd == reinterpret_cast<iconv_t>(-1)) return;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        unsigned char in[4] = {static_cast<unsigned char>(cp), static_cast<unsigned char>(cp >> 8),
                               static_cast<unsigned char>(cp >> 16),
                               static_cast<unsigned char>(cp >> 24)};
        char* in_ptr = reinterpret_cast<char*>(in);
        size_t in_left = 4;
        unsigned char out[4];
        char* out_ptr = reinterpret_cast<char*>(out);
        size_t out_left = sizeof out;
        if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<size_t>(-1)) return;
        size_t n = sizeof out - out_left;
        // The size is not stored: a value up to 0xFF is one byte, a larger one is lead and trail,
        // as 0x82A0 for 82 A0. Utf8ToSjis splits it by the same test.
        if (n == 1)
            reverse[cp] = out[0];
        else if (n == 2)
            reverse[cp] = static_cast<uint16_t>(out[0] << 8 | out[1]);
    }
};

const SjisTables& Tables() {
    static const SjisTables tables;
    return tables;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+3042 becomes E3 81 82: the top 4 bits, then two groups of 6.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Reads one UTF-8 character; malformed input yields U+FFFD and consumes one byte.
char32_t NextUtf8(std::string_view s, size_t& pos) {
    auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
    uint8_t b0 = byte(pos);
    // The lead byte's high bits give the length: 0xE3 is 1110 0011, so 3. A stray continuation
    // byte gives 0. The caller must pass a pos inside the text.
    size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 6 ? 2 : (b0 >> 4) == 14 ? 3 : (b0 >> 3) == 30 ? 4 : 0;
    if (len == 0 || pos + len > s.size()) {
        ++pos;
        return kReplacement;
    }
    // The mask strips the length bits: for length 3 it is 0x0F, so 0xE3 leaves 3.
    char32_t cp = len == 1 ? b0 : b0 & (0x7F >> len);
    for (size_t i = 1; i < len; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) {
            // Skipping only the lead byte keeps what follows: E3 41 42 gives U+FFFD, then "AB".
            ++pos;
            return kReplacement;
        }
        cp = (cp << 6) | (byte(pos + i) & 0x3F);
    }
    pos += len;
    return cp;
}

}  // namespace

std::string Utf8ToSjis(std::string_view utf8) {
    const SjisTables& t = Tables();
    std::string out;
    // Enough for any result: a character of two Shift-JIS bytes takes at least two in UTF-8.
    out.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) {
        char32_t cp = NextUtf8(utf8, pos);
        auto it = t.reverse.find(cp);
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (it == t.reverse.end()) {
            out += '?';
        } else if (it->second > 0xFF) {
            out += static_cast<char>(it->second >> 8);
            out += static_cast<char>(it->second & 0xFF);
        } else {
            out += static_cast<char>(it->second);
        }
    }
    return out;
}

char32_t SjisCodePoint(std::string_view sjis, size_t pos, size_t* length) {
    const SjisTables& t = Tables();
    uint8_t b = static_cast<uint8_t>(sjis[pos]);
    if (!IsSjisLeadByte(b)) {
        if (length) *length = 1;
        return t.single[b] != 0 || b == 0 ? t.single[b] : kReplacement;
    }
    if (pos + 1 >= sjis.size()) {
        // Length 1 brings a scanning caller exactly to the end of the text, not past it.
        if (length) *length = 1;
        return kReplacement;
    }
    if (length) *length = 2;
    // An unknown pair uses up both bytes, so 81 20 becomes one U+FFFD and the space is lost.
    char32_t cp = t.pair[b][static_cast<uint8_t>(sjis[pos + 1])];
    return cp != 0 ? cp : kReplacement;
}

std::string SjisToUtf8(std::string_view sjis) {
    std::string out;
    // Two-byte characters mostly grow to three bytes. Half-width katakana grow from one to three,
    // so the string may still have to reallocate.
    out.reserve(sjis.size() * 3 / 2);
    for (size_t pos = 0; pos < sjis.size();) {
        size_t len = 1;
        AppendUtf8(out, SjisCodePoint(sjis, pos, &len));
        pos += len;
    }
    return out;
}
