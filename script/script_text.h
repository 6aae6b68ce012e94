#pragma once
// Text helpers of the script language. Script text is Shift-JIS: every helper that
// looks at letters steps over double-byte characters, whose second byte may look
// like an ASCII letter or a backslash.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text with every leading byte up to and including the space (0x20) removed.
std::string_view LeftTrimScript(std::string_view text);
// The text with bytes up to and including the space removed at both ends.
std::string_view TrimScript(std::string_view text);

// Upper-cases the Latin letters a–z, leaving double-byte characters untouched.
std::string UpperScript(std::string_view text);

// Decimal integer: an optional sign ('-', or '+' when allow_plus), then digits, with
// nothing else; the value must fit 32 bits. Empty text is not an integer.
std::optional<int32_t> ParseScriptInt(std::string_view text, bool allow_sign = false);

// Splits text into lines at CR LF, CR or LF. A last line without a line end counts;
// a line end at the very end does not start another line.
std::vector<std::string> SplitTextLines(std::string_view bytes);

// The longest prefix of text of at most max_bytes bytes that does not cut a
// double-byte character in two.
std::string_view CutScriptText(std::string_view text, size_t max_bytes);
