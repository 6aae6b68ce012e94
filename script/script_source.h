#pragma once
// Where script files come from: the loose folder "text\" beside the program, then
// the text archive.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The lines of script file Name, or nothing when it exists in neither place.
std::optional<std::vector<std::string>> LoadScriptSource(std::string_view name);
