// Arbitrary bytes through the field splitters and the line wrapper, which scan
// Shift-JIS text a character at a time. The first byte is the separator and the
// wrapping width.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "media/text_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const char separator = static_cast<char>(data[0]);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    TTextLines fields;
    int count = SplitToList(text, separator, fields);
    if (count != static_cast<int>(fields.size()) && count != 0) std::abort();
    for (int i = 0; i < 4; ++i) SplitField(separator, text, i);
    TTextLines lines{text, DisplayName(text)};
    const int width = data[0] % 24;
    WrapLines(lines, width);
    size_t total = 0;
    for (const std::string& line : lines) total += line.size();
    // Wrapping moves bytes into pieces and loses none of them.
    if (total != 2 * text.size()) std::abort();
    NameColumn(text, data[0] % 3);
    return 0;
}
