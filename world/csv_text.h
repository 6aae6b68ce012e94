#pragma once
// The sectioned comma-separated text of the game data files: lines, sections,
// fields and the conversions of field text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Splits one row into fields: commas separate, a run of characters 1..32 outside
// quotes separates too and is dropped around fields; a field that starts with a
// double quote runs to the closing quote ("" inside stands for one quote); two
// commas give an empty field and a comma at the end an empty last field. A zero
// byte ends the row.
std::vector<std::string> SplitCsvFields(std::string_view row);

// A section: the rows after the first line whose upper-cased text contains the tag,
// up to the first following line containing "#END". Line indexes are 0-based.
struct TCsvSection {
    int HeaderLine = -1;
    int FirstRow = 0;  // first row line
    int EndLine = 0;   // the "#END" line (one past the last row)
};
enum class TSectionResult { Found, NoHeader, NoEnd };
TSectionResult FindCsvSection(const std::vector<std::string>& lines, std::string_view tag,
                              TCsvSection& section);

// Decimal integer (optional sign, digits only, within 32 bits); anything else gives
// `fallback`.
int ParseIntField(std::string_view text, int fallback = 0);
// "$" + text read as hexadecimal (1..8 digits); anything else gives 0.
int ParseHexField(std::string_view text);
// A decimal real number (sign, digits, optional fraction and exponent); nullopt
// when the text is not one.
std::optional<double> ParseRealField(std::string_view text);
