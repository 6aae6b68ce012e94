#pragma once
// Which names a script may use for files it loads (ADD, line lists): plain file
// names inside the text folder, never a path.

#include <string_view>

// True for a non-empty name made of letters, digits, "_-.()[]!#&+=@~", half-width
// katakana and double-byte Shift-JIS characters, with no "..", not beginning with
// "." — so no separator, drive or parent folder can take it out of its folder.
bool IsAllowedScriptFileName(std::string_view name);
