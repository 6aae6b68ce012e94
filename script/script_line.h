#pragma once
// One prepared line of a script: its fields, its IF nesting and the links the
// interpreter follows. The interpreter keeps a fixed table of them.

#include <array>
#include <cstdint>
#include <string_view>

constexpr int kScriptFieldCount = 12;
constexpr int kScriptFieldBytes = 64;
constexpr int kScriptLineLimit = 13000;
// IF blocks are meant to nest at most this deep; deeper blocks still work but are
// reported as faults of the script.
constexpr int kScriptIfDepthLimit = 8;

// The statements of the language, in the order the interpreter compares them. The
// first seventeen are the words the preparation filter looks for.
enum class TKeyword : uint8_t {
    None,  // a command line or a label
    If,
    Then,
    Else,
    EndIf,
    Goto,
    End,
    Set,
    Add,
    Switch,
    Case,
    EndCase,
    Inc,
    Dec,
    Mul,
    Div,
    Mod,
    EndSwitch,
    HAppend,
    SetV,
    Gosub,
    Return,
    SAmpend,
};
constexpr int kFilterKeywordCount = 17;
// The spelling of every keyword, indexed by TKeyword - 1.
extern const std::array<std::string_view, 22> kKeywordNames;
// The keyword spelled exactly Name (upper case), or TKeyword::None.
TKeyword FindKeyword(std::string_view name);

struct TScriptField {
    uint8_t Length = 0;
    char Text[kScriptFieldBytes] = {};

    std::string_view View() const { return {Text, Length}; }
    void Assign(std::string_view text);  // cut at 64 bytes on a character boundary
};

struct TScriptLine {
    TScriptField Fields[kScriptFieldCount];
    int32_t Depth = 0;                  // IF nesting depth after this line
    int32_t IfLine = 0;                 // THEN / ELSE: index of their IF line (-1: none)
    uint8_t CondResult = 0;             // IF: result of the last evaluation
    TKeyword Keyword = TKeyword::None;  // Fields[0] looked up once at preparation

    std::string_view Field(int i) const { return Fields[i].View(); }
};

// What splitting a line found beyond the limits (for the error log and the linter).
struct TSplitReport {
    int DroppedFields = 0;  // fields beyond the twelfth, which are not kept
    int LongField = -1;     // index of the first field longer than 64 bytes, or -1
    int LongFieldBytes = 0;
};

// Cuts Text at every single space into at most twelve trimmed fields; the rest of
// the record's fields are emptied. Fields[0] is not upper-cased here.
TSplitReport SplitLine(std::string_view text, TScriptLine& line);

// True when the preparation filter keeps the (left-trimmed) line: it holds a colon,
// one of the seventeen filter keywords or the name of a registered command anywhere
// in its upper-case form, and does not begin with "//".
template <typename CommandNames>
bool FilterKeepsLine(std::string_view upper_line, const CommandNames& command_names) {
    if (upper_line.substr(0, 2) == "//") return false;
    if (upper_line.find(':') != std::string_view::npos) return true;
    for (int k = 0; k < kFilterKeywordCount; ++k)
        if (upper_line.find(kKeywordNames[k]) != std::string_view::npos) return true;
    for (const auto& name : command_names)
        if (upper_line.find(name) != std::string_view::npos) return true;
    return false;
}
