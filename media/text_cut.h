#pragma once
// Cutting Shift-JIS text at a separator. The separator is found only where a
// character starts, so a trail byte that looks like it ("ソ" ends in '\') does not
// count.

#include <string>
#include <string_view>

// The text before the first occurrence of `separator`; empty when it does not occur.
std::string TextBefore(std::string_view separator, std::string_view text);
// The text after the first occurrence of `separator`, which is taken to be one
// character; the whole text when it does not occur.
std::string TextAfter(std::string_view separator, std::string_view text);

// Byte position of the first occurrence of `needle` starting on a character of
// `text`, or npos.
size_t SjisFind(std::string_view text, std::string_view needle);
