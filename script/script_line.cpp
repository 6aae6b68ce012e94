/*
 * Finds keywords by their place in a table and cuts a script line into its fixed number of fields,
 * reporting what did not fit.
 */
#include "script/script_line.h"

#include "script/script_text.h"

const std::array<std::string_view, 22> kKeywordNames = {
    "IF",        "THEN",    "ELSE",    "ENDIF", "GOTO",   "END",     "SET", "ADD",
    "SWITCH",    "CASE",    "ENDCASE", "INC",   "DEC",    "MUL",     "DIV", "MOD",
    "ENDSWITCH", "HAPPEND", "SET_V",   "GOSUB", "RETURN", "SAMPEND",
};

TKeyword FindKeyword(std::string_view name) {
    // TKeyword starts with None, so IF at index 0 becomes 1, TKeyword::If.
    for (size_t k = 0; k < kKeywordNames.size(); ++k)
        if (kKeywordNames[k] == name) return static_cast<TKeyword>(k + 1);
    return TKeyword::None;
}

void TScriptField::Assign(std::string_view text) {
    const std::string_view cut = CutScriptText(text, kScriptFieldBytes);
    Length = static_cast<uint8_t>(cut.size());
    cut.copy(Text, cut.size());
}

TSplitReport SplitLine(std::string_view text, TScriptLine& line) {
    TSplitReport report;
    int taken = 0;
    // An empty part still takes a place: with two spaces after SET, the variable lands in
    // Fields[2] instead of Fields[1].
    auto take = [&](std::string_view part) {
        const std::string_view field = TrimScript(part);
        if (taken == kScriptFieldCount) {
            if (!field.empty()) ++report.DroppedFields;
            return;
        }
        // Only the first long field is noted; a later one is cut without a report.
        if (field.size() > kScriptFieldBytes && report.LongField < 0) {
            report.LongField = taken;
            report.LongFieldBytes = static_cast<int>(field.size());
        }
        line.Fields[taken++].Assign(field);
    };
    size_t cut = 0;
    size_t last_space = std::string_view::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ' ') continue;
        last_space = i;
        take(text.substr(cut, i - cut));
        cut = i + 1;
    }
    // The text after the last space (or the whole line) is the final field; on a
    // line of more than twelve fields it has no place and is dropped.
    take(last_space == std::string_view::npos ? text : text.substr(last_space + 1));
    // The record may hold an earlier line, whose leftover fields must not show through.
    for (int i = taken; i < kScriptFieldCount; ++i) line.Fields[i] = TScriptField{};
    return report;
}
