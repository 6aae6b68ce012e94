// Arbitrary bytes typed as a story message: control codes with missing or bad
// arguments, rubies without an end, lone lead bytes. The first two bytes pick the
// picture's width and the font height.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "media/glyph_cache.h"
#include "media/log.h"
#include "media/message_text.h"

namespace {
void NoWait(uint32_t) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        SetErrorLogFile("");
        SetErrorsToStandardError(false);
        SetMessageWait(NoWait);
        return true;
    }();
    (void)ready;
    if (size < 2) return 0;
    // A small picture: the codes and the pen are what is fuzzed; painting large
    // glyphs over a large picture only costs time (clipping is still reached).
    TABitmap target(120 + data[0] / 2, 64);
    TMessageText state;
    state.Font.Height = 4 + data[1] % 40;
    state.Font.Color = MakePixel(255, 255, 255);
    state.RedText = data[1] & 0x80;
    state.Start(38, 18);
    // A message window holds a few hundred bytes; longer inputs only repeat the work.
    constexpr size_t kMessageBytes = 512;
    std::string_view message(reinterpret_cast<const char*>(data + 2),
                             std::min(size - 2, kMessageBytes));
    // Every call consumes at least one byte.
    for (size_t calls = 0; static_cast<size_t>(state.TextPos) < message.size(); ++calls) {
        if (calls > message.size()) std::abort();
        DrawNextChar(state, target, message);
    }
    if (static_cast<size_t>(state.TextPos) != message.size()) std::abort();
    // A run leaves nothing behind: glyphs kept from run to run would make every run
    // that meets a new one look like a leak, and libFuzzer then scans the whole heap.
    ClearGlyphCache();
    return 0;
}
