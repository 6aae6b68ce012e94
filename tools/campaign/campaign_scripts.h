#pragma once
// The campaign's scripts, message line lists and gallery list: written in UTF-8 with
// LF line ends in content/campaign/scripts, shipped as Shift-JIS with CR LF.

#include <map>
#include <string>
#include <vector>

namespace campaign {

// File name (UTF-8) -> contents (UTF-8).
using ScriptTexts = std::map<std::string, std::string>;

// Shift-JIS with CR LF line ends.
std::string ToShippedText(const std::string& utf8);

// True for the message line lists (tab-separated, five columns).
bool IsLineList(const std::string& file_name);

// Checks what the interpreter and the scene mode rely on: known commands, field
// limits, labels that exist and are unique, message numbers that exist in the lists,
// line list columns, the gallery list, and how the main script, the opening and the
// gallery scenes end.
void CheckScripts(const ScriptTexts& files, std::vector<std::string>& problems);

}  // namespace campaign
