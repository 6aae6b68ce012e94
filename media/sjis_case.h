#pragma once
// Upper-casing of Shift-JIS text as names are compared: only the Latin letters
// a–z change; the bytes of double-byte characters stay as they are, even where a
// trail byte has the value of a small letter ("地" is 0x92 0x6E).

#include <string>
#include <string_view>

std::string SjisUpperCase(std::string_view sjis);

// True when `sjis` contains `upper_word` (written in capitals) without regard to
// the case of Latin letters, as in the tests for "PIC" or "LOOP" in a name.
bool SjisContainsNoCase(std::string_view sjis, std::string_view upper_word);
