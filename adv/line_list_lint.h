#pragma once
// The check of message line lists behind tarvex-lint: every entry's text is laid out
// as the scene's message window types it, and an entry that runs under the window
// buttons or needs more lines than the frame shows is reported as a warning.

#include <string>
#include <vector>

#include "script/script_lint.h"

// What "&V" shows while measuring: a variable can hold any number, and four digits
// cover the counts and sums the scripts show.
constexpr int kMeasuredVariableValue = 9999;

// Checks the line list at `path` (Shift-JIS, one entry a line, up to the entry
// numbered -1). Texts in the messages are UTF-8.
std::vector<TLintMessage> LintLineList(const std::string& path);
