#pragma once
// Small conversions of Shift-JIS text: names from the data files, byte-counted line
// wrapping and field splitting. Every scan starts at the text's beginning and steps
// a character at a time, because trail bytes of double-byte characters overlap
// ASCII ("ダ" ends in "_", "表" in "\"): a byte is only compared where a character
// starts, and no cut splits a double-byte character.

#include <string>
#include <string_view>
#include <vector>

#include "media/string_list.h"

using TTextLines = std::vector<std::string>;

// Every "_" becomes a space and every "%" becomes "/" (data files cannot hold them).
std::string DisplayName(std::string_view text);

// Breaks every string of List into pieces of at most Width bytes. A cut that would
// fall inside a double-byte character is made one byte earlier, a "、" or "。" that
// would begin the next piece stays at the end of this one, and every piece takes at
// least one character (so even a Width below a character's size ends).
void WrapLines(TTextLines& list, int width);
inline void WrapLines(TStringList& list, int width) {
    WrapLines(list.Lines(), width);
}

// DisplayName (Text) followed by 10 spaces, wrapped at 10 bytes: piece number Line
// (empty when there is no such piece).
std::string NameColumn(std::string_view text, int line);

// Field number Index (from 0) of the trimmed Text split at Separator, trimmed; with
// a space as separator, runs of spaces count as one. Empty when there is no such field.
std::string SplitField(char separator, std::string_view text, int index);

// Clears List and fills it with the fields of Text; returns their count. Leading
// spaces and control characters are skipped; a field that begins with a double
// quote runs to the closing one (a doubled quote inside stands for one); any other
// field ends at Separator or at a character of code 32 or below; after a field,
// spaces are skipped and a following Separator is consumed with the spaces after
// it; a Separator that ends the text adds one empty field. Text ends at its first
// zero byte. Empty Text or a zero Separator: 0, and List is left as it was.
int SplitToList(std::string_view text, char separator, TTextLines& list);
inline int SplitToList(std::string_view text, char separator, TStringList& list) {
    return SplitToList(text, separator, list.Lines());
}
