#pragma once
// Reading the sectioned CSV files back as the game reads them (the sections and the
// field splitting are the world's own, world/csv_text.h). Used to check what the
// generator writes and by the content tests.

#include <optional>
#include <string>
#include <vector>

#include "world/csv_text.h"

namespace campaign {

std::vector<std::string> TextLines(const std::string& text);
// The rows of a section, or nothing when the tag or its end is missing.
std::optional<std::vector<std::string>> SectionRows(const std::vector<std::string>& lines,
                                                    const std::string& tag);

}  // namespace campaign
