#pragma once
// Shared pieces of the data file readers: the failure that ends loading, sections
// and typed access to the fields of one row.

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "world/csv_text.h"
#include "world/data_files.h"

namespace world_data {

struct TLoadFailure : std::exception {
    explicit TLoadFailure(TWorldLoadError e) : Error(std::move(e)) {}
    const char* what() const noexcept override { return "world data"; }
    TWorldLoadError Error;
};

[[noreturn]] void Fail(std::string_view file, int line, int column, std::string message);

// Runs a reader; a TLoadFailure becomes the returned error.
std::optional<TWorldLoadError> Guard(const std::function<void()>& read);

// One row of a section.
class TRow {
  public:
    TRow(std::string_view file, int line, std::vector<std::string> fields)
        : file_(file), line_(line), fields_(std::move(fields)) {}

    int Line() const { return line_; }
    size_t Count() const { return fields_.size(); }
    void Require(size_t count, std::string_view what) const;
    void AppendEmptyField() { fields_.emplace_back(); }

    const std::string& Str(size_t col) const { return fields_.at(col); }
    int Int(size_t col, int fallback = 0) const { return ParseIntField(fields_.at(col), fallback); }
    bool IsKeep(size_t col) const { return fields_.at(col) == "-1"; }
    [[noreturn]] void Fail(size_t col, std::string message) const;

  private:
    std::string_view file_;
    int line_;
    std::vector<std::string> fields_;
};

// Calls `each` for every row of the section `tag` (which must exist).
void ForEachRow(std::string_view file, const std::vector<std::string>& lines, std::string_view tag,
                const std::function<void(TRow&)>& each, int* headerLine = nullptr);

// Lookups in the staging tables (the first match, as the live lookups give).
int StagedArea(const TWorldTables& t, std::string_view name);
int StagedCamp(const TWorldTables& t, std::string_view name);
int StagedInstType(const TWorldTables& t, std::string_view name);
int StagedArms(const TWorldTables& t, std::string_view name);

// "'name'" for messages.
std::string Quoted(std::string_view name);

}  // namespace world_data
