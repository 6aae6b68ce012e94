#pragma once
// Reading the six game data files into a staging copy of the world tables. Each
// reader checks what it reads; the first problem ends loading and is reported as
// "file, line, column: what is wrong". Nothing here touches the live tables, so a
// failed load leaves the running program as it was.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "world/tables.h"

extern const char* const kAreaInfoFile;   // "AreaInfo.dat"
extern const char* const kAreaDataFile;   // "AreaData.csv"
extern const char* const kCampDataFile;   // "CampData.csv"
extern const char* const kInstDataFile;   // "InstData.csv"
extern const char* const kArmsDataFile;   // "ArmsData.csv"
extern const char* const kButaiDataFile;  // "ButaiData.csv"

constexpr size_t kAreaInfoSize = sizeof(TAreaRec) * kMaxAreas;  // 318 400 bytes
static_assert(kAreaInfoSize == 318400);

struct TWorldLoadError {
    std::string File;
    int Line = 0;     // 1-based; 0 = not about one line
    int Column = -1;  // field number, counted from 0 as in the data tables; -1 = none
    std::string Message;

    // "AreaData.csv, line 12, column 2: ..." (Shift-JIS, like the names it quotes).
    std::string Text() const;
};

// Where a row of the staging data came from, for checks made after later files.
struct TRowRef {
    int Line = 0;
};

struct TWorldData {
    TWorldTables Tables;
    std::vector<TButaiRec> Units;  // the starting units, in file order
    std::array<TRowRef, kMaxAreas> AreaRows;
    std::array<TRowRef, kMaxCamps> CampRows;
    bool AreaDataRead = false;
    bool CampDataRead = false;
    bool InstDataRead = false;
    bool ArmsDataRead = false;
};

// A zeroed staging copy (the tables are too large for the stack).
std::unique_ptr<TWorldData> NewWorldData();

// The readers, in load order; each expects the files before it to be read.
std::optional<TWorldLoadError> ReadAreaInfoDat(std::string_view bytes, TWorldData& data);
std::optional<TWorldLoadError> ReadAreaDataCsv(const std::vector<std::string>& lines,
                                               TWorldData& data);
std::optional<TWorldLoadError> ReadCampDataCsv(const std::vector<std::string>& lines,
                                               TWorldData& data);
std::optional<TWorldLoadError> ReadInstDataCsv(const std::vector<std::string>& lines,
                                               TWorldData& data);
std::optional<TWorldLoadError> ReadArmsDataCsv(const std::vector<std::string>& lines,
                                               TWorldData& data);
std::optional<TWorldLoadError> ReadButaiDataCsv(const std::vector<std::string>& lines,
                                                TWorldData& data);

// The image of the whole area table, as AreaInfo.dat holds it.
std::string WriteAreaInfoDat(const std::array<TAreaRec, kMaxAreas>& areas);

// Splits an area slot entry at the first colon into type and own name; without a
// colon the type is empty; an empty type is the own name.
struct TSlotEntry {
    std::string Type;
    std::string OwnName;
};
TSlotEntry SplitSlotEntry(std::string_view entry);
