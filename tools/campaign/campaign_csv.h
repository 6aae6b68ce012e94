#pragma once
// Reading the sectioned CSV files as the game reads them: a section starts after the
// first line containing its tag (any letter case) and ends before the next line
// containing "#END"; fields split at commas (double quotes quote) and at runs of
// blanks. Used to check what the generator writes and by the content tests.

#include <optional>
#include <string>
#include <vector>

namespace campaign {

std::vector<std::string> TextLines(const std::string& text);
// The rows of a section, or nothing when the tag or its end is missing.
std::optional<std::vector<std::string>> SectionRows(const std::vector<std::string>& lines,
                                                    const std::string& tag);
std::vector<std::string> SplitCsvFields(const std::string& row);

}  // namespace campaign
