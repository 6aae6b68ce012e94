// The message renderer typing a 200-character message, one DrawNextChar per
// character as the story scene does, against bare FreeType rendering of the same
// glyphs (load and render each, monochrome, at the message's size).
#include <ft2build.h>
#include FT_FREETYPE_H

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "media/font_face.h"
#include "media/glyph_cache.h"
#include "media/message_text.h"
#include "media/sjis.h"

namespace {

using Clock = std::chrono::steady_clock;

// Counts characters, not bytes: each pass appends one whole Shift-JIS character, so a two-byte
// character is never cut, and the base text repeats until 200 are taken.
std::string Message200() {
    const std::string base =
        SJ("敵の主力部隊が国境を越えて進撃を開始したとの報告が入りました。"
           "我が軍は直ちに迎撃態勢を整え、各方面の防衛線を強化する必要があります。"
           "司令部からの命令を待つ間にも、前線の兵士たちは……静かに夜明けを待っていた！"
           "補給線の確保こそが勝利への鍵となるでしょう。");
    std::string message;
    size_t chars = 0;
    for (size_t pos = 0; chars < 200; ++chars) {
        if (pos >= base.size()) pos = 0;
        size_t length = SjisCharLength(base, pos);
        message.append(base, pos, length);
        pos += length;
    }
    return message;
}

// Returns the nanoseconds for the whole message. The state is new on each call, so every run types
// from the same start position; the loop relies on DrawNextChar moving TextPos forward to the end
// of the message.
double TypeMessage(const std::string& message, TABitmap& target) {
    TMessageText state;
    state.Font.Height = 20;
    state.Font.Color = MakePixel(255, 255, 255);
    state.Start(38, 18);
    auto start = Clock::now();
    while (static_cast<size_t>(state.TextPos) < message.size())
        DrawNextChar(state, target, message);
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

double BareFreeType(FT_Face face, const std::vector<char32_t>& code_points) {
    auto start = Clock::now();
    for (char32_t cp : code_points)
        FT_Load_Char(face, cp, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO);
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

}  // namespace

int main() {
    if (!FontFaceAvailable()) {
        std::fprintf(stderr, "bench-text: no font\n");
        return 1;
    }
    const std::string message = Message200();
    // Decoded before any timing, so the bare FreeType figure holds no Shift-JIS conversion.
    std::vector<char32_t> code_points;
    for (size_t pos = 0; pos < message.size(); pos += SjisCharLength(message, pos))
        code_points.push_back(SjisCodePoint(message, pos, nullptr));

    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) != 0 ||
        FT_New_Face(library, FontFacePath().c_str(), 0, &face) != 0)
        return 1;
    // Must stay equal to the Font.Height set in TypeMessage, or the two sides would draw different
    // sizes. The width of 0 tells FreeType to use the height for both.
    FT_Set_Pixel_Sizes(face, 0, 20);

    TABitmap target(900, 260);
    // The cache is emptied right before the first run, so `cold` includes the first rendering of
    // the glyphs; the averaged runs below come after it.
    ClearGlyphCache();
    const double cold = TypeMessage(message, target);
    const int rounds = 200;
    double typed = 0, bare = 0;
    // The two sides alternate within each round, so a slow spell of the machine weighs on both
    // sums.
    for (int i = 0; i < rounds; ++i) {
        typed += TypeMessage(message, target);
        bare += BareFreeType(face, code_points);
    }
    const double chars = static_cast<double>(code_points.size());
    const double bare_once = bare / rounds;
    std::printf("message_chars = %zu\n", code_points.size());
    std::printf("drawnextchar_ns_per_char = %.0f\n", typed / rounds / chars);
    std::printf("freetype_render_ns_per_glyph = %.0f\n", bare_once / chars);
    // Both sums cover the same rounds and text, so they divide directly; below 1 the message
    // renderer is the faster. The cold run is a single message and is therefore set against
    // `bare_once`.
    std::printf("drawnextchar_vs_freetype_ratio = %.3f\n", typed / bare);
    std::printf("drawnextchar_first_message_vs_freetype_ratio = %.3f\n", cold / bare_once);
    std::printf("glyphs_cached = %zu\n", GlyphCacheSize());
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return 0;
}
