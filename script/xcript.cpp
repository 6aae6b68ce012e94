/*
 * Turns script text into a table of split lines and runs it one line per Step. A load or an ADD
 * puts trimmed lines into Lines, and PrepareHighSearch then filters them, fills table_ and links
 * the IF blocks and labels; lines added without that call have no records to run. Step first goes
 * on with a command still at work and otherwise runs the line at the program counter, which
 * Position, the table and the handlers share. Jumps set the counter to the line before the next
 * one to run, because Step adds one after each line. Script faults travel as TScriptError up to
 * Step, which reports them and goes on.
 */
#include "script/xcript.h"

#include <algorithm>
#include <limits>

#include "media/log.h"
#include "script/load_slot.h"
#include "script/read_labels.h"
#include "script/script_file_name.h"
#include "script/script_source.h"
#include "script/script_text.h"

namespace {

// Script arithmetic wraps in 32 bits, as the variables do.
int32_t Wrap(int64_t value) {
    // The unsigned step drops the high bits, so 2147483648 comes out as -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    quoted += text;
    quoted += '"';
    return quoted;
}

// No sign is accepted here: EvalOperand cuts off the plus or minus itself, so an operand such as
// 5+-3 throws.
int32_t ParseOrFail(std::string_view text, std::string_view what) {
    const std::optional<int32_t> value = ParseScriptInt(text);
    if (!value) throw TScriptError(std::string(what) + " is not a number: " + Quoted(text));
    return *value;
}

}  // namespace

// --- TXcriptOperation ------------------------------------------------------------

TXcriptOperation::TXcriptOperation(std::string name, THandler handler)
    : Handler(std::move(handler)), name_(std::move(name)) {}

// Args keeps the line for the later calls that Step makes while the command is still at work, when
// the counter has already moved on. The handler gets its first call here, in the same step that
// reached the line.
void TXcriptOperation::Start(const TScriptLine& line) {
    Args = line;
    // State -1 means idle, so a handler sees 0 on the first call of a fresh start; any other value
    // is left alone.
    if (State == -1) State = 0;
    if (Handler) {
        Handler(*this, Args);
    } else {
        State = -1;  // nothing would ever finish it
    }
}

// State -1 is what lets Step leave the command and go on with the next line.
void TXcriptOperation::Finish() {
    State = -1;
    Counter = 0;
    LoadSlot = 0;
}

// Step calls this after a handler has thrown. Unlike Finish it leaves LoadSlot as it was.
void TXcriptOperation::Cancel() {
    State = -1;
    Counter = 0;
}

// --- TXcript: set-up ----------------------------------------------------------------

TXcript::TXcript()
    : Position(&own_position_),
      Loader(LoadScriptSource),
      table_(std::make_unique<TScriptLine[]>(kScriptLineLimit)),
      run_error_reported_(kScriptLineLimit, false) {}

TXcript::~TXcript() = default;

// Each operation has its own allocation, so the returned reference stays good while more commands
// are added. A second registration of a name is stored and returned too, but FindCommand keeps
// giving the first.
TXcriptOperation& TXcript::AddCommand(std::string_view name, TXcriptOperation::THandler handler) {
    std::string upper = UpperScript(name);
    commands_.push_back(std::make_unique<TXcriptOperation>(upper, std::move(handler)));
    command_index_.emplace(upper, commands_.back().get());  // the first registration stays
    command_names_.push_back(std::move(upper));
    kept_lines_.clear();  // a new name can keep lines that were dropped
    // Left valid, the next load of the same script would take the shortcut in LoadScript and miss
    // lines that the new name makes statements.
    loaded_.Valid = false;
    return *commands_.back();
}

// Any letter case finds the command; nullptr means the name is not registered, which ExecuteLine
// reports.
TXcriptOperation* TXcript::FindCommand(std::string_view name) const {
    const auto found = command_index_.find(UpperScript(name));
    return found == command_index_.end() ? nullptr : found->second;
}

void TXcript::SetQueryHandler(std::function<int32_t(std::string_view)> handler) {
    OnQuery = std::move(handler);
}

// --- loading and preparing ----------------------------------------------------------

void TXcript::ClearLines() {
    // With no lines left, the preparation below blanks the records in use, except for their IF
    // results, and empties the labels.
    Lines.clear();
    SourceFiles.clear();
    loaded_.Valid = false;
    PrepareHighSearch();
}

// The load count goes up before anything can fail, so Step leaves the counter at 0 even when the
// file cannot be read. In that case the table ends up with no lines and the next line step reaches
// the script end.
void TXcript::LoadScript(std::string_view file_name) {
    ++load_count_;
    Position->ProgramCounter = 0;
    Position->GosubReturn = 0;
    AddedFiles.clear();
    std::optional<std::vector<std::string>> lines = ReadScriptFile(file_name);
    // An ADD and a restored line state both clear Valid, so a table that holds more than this one
    // file, or foreign IF links, does not pass this test.
    if (lines && loaded_.Valid && loaded_.Name == file_name && loaded_.Lines == *lines) {
        // The scene loads the same script at every event point. Preparing the same
        // lines again would leave the table as it is (the load reported no fault,
        // and nothing but IF results has changed it since), so only what a load
        // resets is reset.
        std::fill_n(run_error_reported_.begin(), line_count_, false);
        DebugLog("PrepareHighSearch is " + std::to_string(line_count_));
        return;
    }
    Lines.clear();
    SourceFiles.clear();
    // Zero makes the preparation treat every line as new: it reports their faults and clears their
    // run-error marks.
    prepared_count_ = 0;
    if (lines) AppendLines(file_name, *lines);
    const uint32_t reports = reports_;
    PrepareHighSearch();
    // A load that reported something is not remembered, so loading the script again prepares it
    // again and repeats the reports.
    if (lines && reports_ == reports) {
        loaded_.Name = file_name;
        loaded_.Lines = std::move(*lines);
        loaded_.Valid = true;
    }
}

// A refused name and a missing file both give nothing, each with its own log line. Without a
// Loader every file counts as missing.
std::optional<std::vector<std::string>> TXcript::ReadScriptFile(std::string_view file_name) {
    if (!IsAllowedScriptFileName(file_name)) {
        LogError("script file name not allowed: " + Quoted(file_name));
        return std::nullopt;
    }
    std::optional<std::vector<std::string>> lines = Loader ? Loader(file_name) : std::nullopt;
    if (!lines) LogError("script file not found: " + Quoted(file_name));
    return lines;
}

// On failure the lines stay as they were. On success the new lines still need PrepareHighSearch
// before they can run.
bool TXcript::AppendScriptFile(std::string_view file_name) {
    const std::optional<std::vector<std::string>> lines = ReadScriptFile(file_name);
    if (!lines) return false;
    AppendLines(file_name, *lines);
    return true;
}

// Each line carries its file's index in SourceFiles and its number there, counted from 1, so
// reports still name the right place once the filter has removed lines around it. The third line
// of the second file gets file 1, number 3.
void TXcript::AppendLines(std::string_view source_name, const std::vector<std::string>& lines) {
    loaded_.Valid = false;
    const auto file = static_cast<int32_t>(SourceFiles.size());
    SourceFiles.emplace_back(source_name);
    Lines.reserve(Lines.size() + lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        Lines.push_back({std::string(LeftTrimScript(lines[i])), file, static_cast<int32_t>(i + 1)});
}

// Works on the whole of Lines each time, so that table_[i] is the record of Lines[i] and a label
// or IF in one file can serve lines of another.
void TXcript::PrepareHighSearch() {
    // 1. Keep only the lines that can be statements.
    std::vector<TScriptTextLine> kept;
    kept.reserve(Lines.size());
    for (TScriptTextLine& line : Lines)
        if (KeepsLine(line.Text)) kept.push_back(std::move(line));
    if (kept.size() > static_cast<size_t>(kScriptLineLimit)) {
        const TScriptTextLine& first_dropped = kept[kScriptLineLimit];
        // This message goes to the log directly, so it is counted by hand; otherwise LoadScript
        // would remember the cut script as one without faults.
        ++reports_;
        LogError(SourceFiles[first_dropped.File] + ":" + std::to_string(first_dropped.Number) +
                 ": the script has more than 13000 statement lines; the rest is not loaded");
        kept.resize(kScriptLineLimit);
    }
    Lines = std::move(kept);
    line_count_ = static_cast<int32_t>(Lines.size());
    // Faults are reported once, for the lines new to the table (ADD only appends, so the
    // lines already prepared keep their indexes). The IF results are never cleared here:
    // a record keeps the last result of the IF that stood on it, across every load of a
    // script, so a THEN or ELSE reached without running its IF in this pass follows the
    // result of the last pass (and of the saved game).
    const int32_t old_count = std::min(prepared_count_, line_count_);
    DebugLog("PrepareHighSearch is " + std::to_string(line_count_));

    // 2. Split every line into its record.
    for (int32_t i = 0; i < line_count_; ++i) {
        TScriptLine& record = table_[i];
        const TSplitReport report = SplitLine(Lines[i].Text, record);
        if (report.DroppedFields > 0 && i >= old_count)
            ReportError(i, "more than twelve fields; the fields after the twelfth are ignored");
        // Upper-casing the first field lets keywords, commands and labels match in any letter
        // case. The other fields keep their spelling, and GOTO and GOSUB upper-case the label they
        // look for.
        record.Fields[0].Assign(UpperScript(record.Field(0)));
        record.Keyword = FindKeyword(record.Field(0));
        record.Depth = 0;
        record.IfLine = 0;
        if (i >= old_count) run_error_reported_[i] = false;
    }
    // Runs when the list has shrunk without LoadScript's reset of the count, as in ClearLines.
    for (int32_t i = line_count_; i < prepared_count_; ++i) {
        const uint8_t result = table_[i].CondResult;
        table_[i] = TScriptLine{};
        table_[i].CondResult = result;
    }
    prepared_count_ = line_count_;

    // 3. Link THEN and ELSE to their IF. if_at[d] is the IF that opened depth d; an
    // ENDIF leaves it in place for the next IF at that depth to overwrite.
    std::vector<int32_t> if_at(1, -1);
    int32_t depth = 0;
    for (int32_t i = 0; i < line_count_; ++i) {
        TScriptLine& record = table_[i];
        const bool report = i >= old_count;
        switch (record.Keyword) {
            case TKeyword::If:
                ++depth;
                // Testing for the exact depth gives one report on the way from 8 to 9 and none for
                // the IFs inside it. Linking goes on at any depth.
                if (depth == kScriptIfDepthLimit + 1 && report)
                    ReportError(i, "IF blocks nested deeper than 8");
                if (static_cast<int32_t>(if_at.size()) <= depth) if_at.resize(depth + 1, -1);
                if_at[depth] = i;
                break;
            case TKeyword::Then:
            case TKeyword::Else:
                // A depth of 0 gives -1, which ExecuteLine takes as having no IF.
                record.IfLine = depth > 0 ? if_at[depth] : -1;
                if (record.IfLine < 0 && report)
                    ReportError(i, std::string(record.Field(0)) + " without IF");
                break;
            case TKeyword::EndIf:
                // A surplus ENDIF leaves the depth at 0, so the blocks after it are still linked
                // correctly.
                if (depth == 0) {
                    if (report) ReportError(i, "ENDIF without IF");
                } else {
                    --depth;
                }
                break;
            default:
                break;
        }
        // An ENDIF gets the depth outside the block it closes, the other lines the depth they
        // stand in. The lines IF, IF, ENDIF, ELSE, ENDIF get 1, 2, 1, 1, 0, and the ELSE belongs
        // to the first IF, which if_at[1] still holds.
        record.Depth = depth;
    }

    // 4. Labels: the first line of each name is the one GOTO finds.
    labels_.clear();
    for (int32_t i = 0; i < line_count_; ++i) {
        // The key keeps its colon and is already in upper case; FindLabel builds the same form.
        const std::string_view name = table_[i].Field(0);
        if (!name.empty() && name[0] == ':') labels_.emplace(name, i);
    }
}

// The answer depends on the registered command names as well as the text, which is why AddCommand
// empties this cache.
bool TXcript::KeepsLine(const std::string& text) {
    // Scripts are a few thousand distinct lines; the bound only guards against a
    // run that loads ever new ones.
    constexpr size_t kKeptLinesBound = 1 << 16;
    if (const auto found = kept_lines_.find(text); found != kept_lines_.end()) return found->second;
    if (kept_lines_.size() >= kKeptLinesBound) kept_lines_.clear();
    const bool keep = FilterKeepsLine(UpperScript(text), command_names_);
    kept_lines_.emplace(text, keep);
    return keep;
}

// --- operands and conditions --------------------------------------------------------

int32_t TXcript::VariableIndex(std::string_view text) const {
    // Whatever stands before the # is ignored, and text without a # is read as the number itself:
    // both x#12 and 12 give 12.
    const size_t hash = text.find('#');
    const std::string_view number = hash == std::string_view::npos ? text : text.substr(hash + 1);
    const int32_t n = ParseOrFail(number, "variable number");
    if (n < 0 || n >= kScriptVarCount)
        throw TScriptError("variable #" + std::to_string(n) + " is outside #0-#4096");
    return n;
}

// Accepts a number, #n or @query, each with an optional +n or -n after it; #10-3 is variable 10
// less 3. The offset must be a plain number, so #5+#6 throws. A minus is always taken as the start
// of an offset: -5 leaves nothing in front of it and throws.
int32_t TXcript::EvalOperand(std::string_view text) const {
    int64_t offset = 0;
    std::string_view body = text;
    if (const size_t plus = text.find('+'); plus != std::string_view::npos) {
        offset = ParseOrFail(text.substr(plus + 1), "offset");
        body = text.substr(0, plus);
    } else if (const size_t minus = text.find('-'); minus != std::string_view::npos) {
        offset = -int64_t{ParseOrFail(text.substr(minus + 1), "offset")};
        body = text.substr(0, minus);
    }
    if (body.find('#') != std::string_view::npos)
        return Wrap((*Vars)[VariableIndex(body)] + offset);
    if (const size_t at = body.find('@'); at != std::string_view::npos) {
        // Without a query handler every query answers 0.
        const int32_t answer = OnQuery ? OnQuery(body.substr(at + 1)) : 0;
        return Wrap(answer + offset);
    }
    if (body.empty()) throw TScriptError("operand missing: " + Quoted(text));
    return Wrap(int64_t{ParseOrFail(body, "operand")} + offset);
}

// An empty field counts as true, so unused fields of an IF do not matter. The first and last
// characters are dropped as the enclosing pair, without a look at what they are.
bool TXcript::EvalCondition(std::string_view text) const {
    if (text.empty()) return true;
    const std::string_view inner = text.size() >= 2 ? text.substr(1, text.size() - 2) : "";
    // The two-character operators are looked for first, or <> would be taken as < with a right
    // side starting with >. There is no >= or <=: the = would stay on the right operand, which
    // then throws.
    size_t at = inner.find("<>");
    size_t length = 2;
    if (at == std::string_view::npos) at = inner.find("^&");
    if (at == std::string_view::npos) {
        at = inner.find_first_of("<>=&");
        length = 1;
    }
    if (at == std::string_view::npos)
        throw TScriptError("condition without an operator: " + Quoted(text));
    const std::string_view op = inner.substr(at, length);
    const int32_t left = EvalOperand(inner.substr(0, at));
    const int32_t right = EvalOperand(inner.substr(at + length));
    if (op == "=") return left == right;
    if (op == "<") return left < right;
    if (op == ">") return left > right;
    if (op == "<>") return left != right;
    // True when every bit of the right side is set on the left: 6&2 holds, 6&3 does not, and a
    // right side of 0 always holds. The ^& below is the exact opposite.
    if (op == "&") return (left & right) == right;
    return (left & right) != right;  // "^&"
}

// --- running ------------------------------------------------------------------------

std::string TXcript::Where(int32_t index) const {
    if (index < 0 || index >= line_count_ || index >= static_cast<int32_t>(Lines.size()))
        return "(script)";
    const TScriptTextLine& line = Lines[index];
    return SourceFiles[line.File] + ":" + std::to_string(line.Number);
}

// An index outside the table has no mark to set, so such a report is written each time.
void TXcript::ReportRunError(int32_t index, std::string_view message) {
    // Once per line and load: a faulty line inside a loop must not flood the log.
    if (index >= 0 && index < line_count_) {
        if (run_error_reported_[index]) return;
        run_error_reported_[index] = true;
    }
    ReportError(index, message);
}

// The count kept here is what LoadScript compares before and after preparing.
void TXcript::ReportError(int32_t index, std::string_view message) const {
    ++reports_;
    std::string text = Where(index);
    text += ": ";
    text += message;
    if (index >= 0 && index < line_count_ && index < static_cast<int32_t>(Lines.size())) {
        text += " (";
        text += Lines[index].Text;
        text += ')';
    }
    LogError(text);
}

int32_t TXcript::FindLabel(std::string_view upper_label) const {
    std::string key = ":";
    key += upper_label;
    const auto found = labels_.find(key);
    return found == labels_.end() ? -1 : found->second;
}

// The counter lands on the label line and Step's advance moves it to the line below. ReadText
// becomes true only if the label was already in ReadLabels before this jump and SkipReadEnabled
// agrees; a missing label clears it and leaves the counter alone.
bool TXcript::GotoLabel(std::string_view name) {
    const std::string label = UpperScript(name);
    const int32_t target = FindLabel(label);
    ReadText = false;
    if (target < 0) return false;
    if (!ReadLabelsContain(label)) {
        ReadLabels.Add(label);
    } else if (SkipReadEnabled && SkipReadEnabled()) {
        ReadText = true;
    }
    Position->ProgramCounter = target;
    return true;
}

template <typename Match>
void TXcript::JumpForward(int32_t index, std::string_view what, Match match) {
    for (int32_t j = index + 1; j < line_count_; ++j) {
        if (match(table_[j])) {
            Position->ProgramCounter = j;
            return;
        }
    }
    Position->ProgramCounter = line_count_ - 1;  // the step's advance ends the script
    ReportRunError(index,
                   std::string("no ") + std::string(what) + " follows; the script ends here");
}

void TXcript::ExecuteIf(TScriptLine& line) {
    // Every condition is evaluated, also after a false one or a faulty one.
    bool result = true;
    std::optional<TScriptError> fault;
    for (int i = 1; i < kScriptFieldCount; ++i) {
        try {
            if (!EvalCondition(line.Field(i))) result = false;
        } catch (const TScriptError& error) {
            if (!fault) fault = error;
            result = false;
        }
    }
    // Stored before the throw, so that after a faulty condition the THEN and ELSE below follow a
    // false result, not the one of an earlier run.
    line.CondResult = result ? 1 : 0;
    if (fault) throw *fault;
}

// The value comes from Field(3), and Field(2) is not looked at. A target without # makes the line
// do nothing. A value with # is copied from that variable and takes no offset, so #3+1 throws; a
// plain number may have a sign.
void TXcript::ExecuteSet(const TScriptLine& line) {
    if (line.Field(1).find('#') == std::string_view::npos) return;
    const int32_t target = VariableIndex(line.Field(1));
    const std::string_view value = line.Field(3);
    if (value.find('#') != std::string_view::npos) {
        (*Vars)[target] = (*Vars)[VariableIndex(value)];
        return;
    }
    const std::optional<int32_t> number = ParseScriptInt(value, true);
    if (!number) throw TScriptError("SET value is not a number: " + Quoted(value));
    (*Vars)[target] = *number;
}

void TXcript::ExecuteArithmetic(const TScriptLine& line) {
    if (line.Field(1).find('#') == std::string_view::npos) return;
    const int32_t target = VariableIndex(line.Field(1));
    const bool step_of_one =
        line.Field(2).empty() && (line.Keyword == TKeyword::Inc || line.Keyword == TKeyword::Dec);
    // INC and DEC without an operand step by 1; MUL, DIV and MOD without one throw in EvalOperand.
    // In 64 bits even the largest product fits before Wrap cuts it down.
    const int64_t operand = step_of_one ? 1 : EvalOperand(line.Field(2));
    const int64_t value = (*Vars)[target];
    switch (line.Keyword) {
        case TKeyword::Inc:
            (*Vars)[target] = Wrap(value + operand);
            break;
        case TKeyword::Dec:
            (*Vars)[target] = Wrap(value - operand);
            break;
        case TKeyword::Mul:
            (*Vars)[target] = Wrap(value * operand);
            break;
        case TKeyword::Div:  // INT_MIN / -1 wraps to INT_MIN
            if (operand != 0) (*Vars)[target] = Wrap(value / operand);
            break;
        // The remainder takes the sign of the variable: -7 with 3 gives -1. As with DIV, an
        // operand of 0 leaves the variable unchanged.
        case TKeyword::Mod:
            if (operand != 0) (*Vars)[target] = Wrap(value % operand);
            break;
        default:
            break;
    }
}

// Without an approval callback ADD does nothing, not even check the name. The checks come first so
// that approval is asked only for a file that can be appended.
void TXcript::ExecuteAdd(std::string_view file_name) {
    if (!OnAddApprove) return;
    if (file_name.size() > kAddedScriptNameBytes)
        throw TScriptError("ADD file name longer than 16 bytes: " + Quoted(file_name));
    if (!IsAllowedScriptFileName(file_name))
        throw TScriptError("ADD file name not allowed: " + Quoted(file_name));
    std::optional<std::vector<std::string>> lines = Loader ? Loader(file_name) : std::nullopt;
    if (!lines) throw TScriptError("ADD file not found: " + Quoted(file_name));
    // The table has room for 13000 lines; a file that does not fit is not appended.
    int32_t added = 0;
    // Only lines that pass the filter count towards the limit: with 12990 lines in the table, a
    // file with 10 statements fits and one with 11 is refused, however many other lines it has.
    for (const std::string& text : *lines)
        if (KeepsLine(std::string(LeftTrimScript(text)))) ++added;
    if (line_count_ + added > kScriptLineLimit)
        throw TScriptError("ADD " + std::string(file_name) +
                           " would take the script past 13000 lines; not appended");
    if (!OnAddApprove(file_name)) return;
    AddedFiles.emplace_back(file_name);
    DebugLog(std::to_string(lines->size()) + " is Add");
    // The lines go to the end, so the counter and the GOSUB return line still point at the same
    // lines afterwards.
    AppendLines(file_name, *lines);
    PrepareHighSearch();
}

// Returns true when the line counts as a command and ends the frame, false for a keyword line
// after which Step may go on at once.
bool TXcript::ExecuteLine(int32_t index) {
    if (index < 0 || index >= line_count_) return false;
    TScriptLine& line = table_[index];
    int32_t& pc = Position->ProgramCounter;
    switch (line.Keyword) {
        case TKeyword::If:
            ExecuteIf(line);
            return false;
        case TKeyword::Then:
        case TKeyword::Else: {
            const bool then = line.Keyword == TKeyword::Then;
            const int32_t owner = line.IfLine;
            // RestoreLineState can put any number into IfLine, so the owner is checked for range
            // and keyword before its result is used.
            const bool owned =
                owner >= 0 && owner < line_count_ && table_[owner].Keyword == TKeyword::If;
            // A THEN or ELSE without its IF (reported at preparation) has no effect.
            const bool condition = owned ? table_[owner].CondResult == 1 : then;
            // After a false IF the THEN jumps and the script goes on below the ELSE. After a true
            // one the THEN falls through, and the ELSE reached at its end jumps to the ENDIF.
            if (condition == then) return false;  // this branch runs
            const int32_t depth = line.Depth;
            if (then) {
                // The depth keeps inner blocks out of the search: a THEN at depth 2 stops at an
                // ELSE of depth 2 or an ENDIF of depth 1, while the ENDIF of a nested block has
                // depth 2 and is passed by.
                JumpForward(index, "ELSE or ENDIF", [depth](const TScriptLine& l) {
                    return (l.Keyword == TKeyword::Else && l.Depth == depth) ||
                           (l.Keyword == TKeyword::EndIf && l.Depth == depth - 1);
                });
            } else {
                JumpForward(index, "ENDIF", [depth](const TScriptLine& l) {
                    return l.Keyword == TKeyword::EndIf && l.Depth == depth - 1;
                });
            }
            return false;
        }
        case TKeyword::EndIf:
        case TKeyword::HAppend:
        case TKeyword::SAmpend:
            return false;
        case TKeyword::Goto:
            // The result is not used: with a missing label the script simply goes on with the next
            // line.
            GotoLabel(line.Field(1));
            return false;
        case TKeyword::Gosub: {
            // The return line is kept even when the label is missing (the script then
            // goes on with the next line), and stays after RETURN: a RETURN reached
            // again goes back to the line after the last GOSUB.
            Position->GosubReturn = index + 1;
            // FindLabel is called directly, so unlike GOTO a GOSUB changes neither ReadText nor
            // ReadLabels.
            const int32_t target = FindLabel(UpperScript(line.Field(1)));
            if (target >= 0) pc = target;
            return false;
        }
        case TKeyword::Return:
            // Only with no return line at all (no GOSUB since the script was loaded)
            // would the jump go to a line that was never a GOSUB.
            if (Position->GosubReturn <= 0 || Position->GosubReturn > line_count_)
                throw TScriptError("RETURN without GOSUB; the script goes on with the next line");
            pc = Position->GosubReturn - 1;
            return false;
        case TKeyword::End:
            // Step's advance then takes the counter to line_count_, where the next step calls
            // OnScriptEnd.
            pc = line_count_ - 1;
            return false;
        case TKeyword::Set:
        case TKeyword::SetV:
            ExecuteSet(line);
            return false;
        case TKeyword::Add:
            ExecuteAdd(line.Field(1));
            return false;
        case TKeyword::Switch: {
            const int32_t value = EvalOperand(line.Field(1));
            // Kept for CASE lines that are reached by running into them or by a GOTO; the jump
            // below passes over the CASE it matches.
            Position->SwitchValue = value;
            JumpForward(index, "matching CASE or ENDSWITCH", [value](const TScriptLine& l) {
                if (l.Keyword == TKeyword::EndSwitch) return true;
                return l.Keyword == TKeyword::Case && ParseScriptInt(l.Field(1), true) == value;
            });
            return false;
        }
        case TKeyword::Case: {
            const std::optional<int32_t> value = ParseScriptInt(line.Field(1), true);
            if (value == Position->SwitchValue) return false;
            // The jump comes before the throw, so a CASE with an unreadable value is reported and
            // its block is still skipped.
            JumpForward(index, "ENDCASE",
                        [](const TScriptLine& l) { return l.Keyword == TKeyword::EndCase; });
            if (!value) throw TScriptError("CASE value is not a number: " + Quoted(line.Field(1)));
            return false;
        }
        case TKeyword::EndCase:
            JumpForward(index, "ENDSWITCH",
                        [](const TScriptLine& l) { return l.Keyword == TKeyword::EndSwitch; });
            return false;
        case TKeyword::Inc:
        case TKeyword::Dec:
        case TKeyword::Mul:
        case TKeyword::Div:
        case TKeyword::Mod:
            ExecuteArithmetic(line);
            return false;
        // Run into directly, an ENDSWITCH ends the frame like a command; as the target of a jump
        // it is passed over and does not.
        case TKeyword::EndSwitch:  // runs as a command line that is not registered
        case TKeyword::None:
            break;
    }
    const std::string_view name = line.Field(0);
    // Becomes null for a label or an unknown name, so the next step moves straight on to the
    // following line.
    CurrentOp = FindCommand(name);
    if (CurrentOp) {
        // The counter moves on while the command is still at work, so its line is kept for reports
        // of faults in later frames.
        op_line_ = index;
        CurrentOp->Start(line);
    } else if (!name.empty() && name[0] != ':' && line.Keyword != TKeyword::EndSwitch) {
        ReportRunError(index, "unknown command " + std::string(name));
    }
    return true;
}

void TXcript::RunHandler(TXcriptOperation& op, const TScriptLine& args) {
    if (op.Handler) op.Handler(op, args);
}

// Returns true when the frame is to be given back and false when the caller may step again at
// once. While a command's State is not -1, its handler is called once per step and the counter is
// not advanced here.
bool TXcript::Step() {
    if (CurrentOp && CurrentOp->State != -1) {
        keyword_steps_ = 0;
        try {
            RunHandler(*CurrentOp, CurrentOp->Args);
        } catch (const TScriptError& error) {
            ReportRunError(op_line_, error.what());
            // Without this the same handler would be called again at every step and the script
            // would not get past it.
            CurrentOp->Cancel();
        }
        return true;
    }
    int32_t& pc = Position->ProgramCounter;
    if (pc < 0) pc = 0;  // a restored counter before the first line
    // The counter stays here, so OnScriptEnd is called at every step until something loads a
    // script or moves the counter.
    if (pc >= line_count_ || pc >= static_cast<int32_t>(Lines.size())) {
        keyword_steps_ = 0;
        if (OnScriptEnd) OnScriptEnd(*this);
        return true;
    }
    const int32_t index = pc;
    const uint32_t loads = load_count_;
    DebugLog(Lines[index].Text);
    bool command;
    try {
        command = ExecuteLine(index);
    } catch (const TScriptError& error) {
        ReportRunError(index, error.what());
        // ExecuteLine threw before it could answer, so the keyword decides: a faulty command still
        // ends the frame, a faulty keyword line does not. Cancelling keeps the next step from
        // calling the failed handler again.
        command = table_[index].Keyword == TKeyword::None;
        if (command && CurrentOp) CurrentOp->Cancel();
    }
    // A command that loaded another script has set the counter for it already.
    if (load_count_ == loads) ++Position->ProgramCounter;
    if (command) {
        keyword_steps_ = 0;
        // Running a command ends the row of keyword lines, so a later endless loop may be reported
        // anew.
        loop_reported_ = false;
        return true;
    }
    if (++keyword_steps_ < kKeywordStepsPerFrame) return false;
    // A loop over keyword lines only would never give the frame back.
    if (!loop_reported_) {
        ReportRunError(index,
                       "100000 keyword lines in a row without a command; the script waits "
                       "for the next frame");
        loop_reported_ = true;
    }
    keyword_steps_ = 0;
    return true;
}

// --- saved line state ---------------------------------------------------------------

void TXcript::CopyLineState(uint8_t* cond_results, int32_t* if_lines) const {
    for (int32_t i = 0; i < kScriptLineLimit; ++i) {
        cond_results[i] = table_[i].CondResult;
        if_lines[i] = table_[i].IfLine;
    }
}

// Belongs after the script has been loaded: preparing again would replace the restored IF links
// with its own, though the IF results would stay.
void TXcript::RestoreLineState(const uint8_t* cond_results, const int32_t* if_lines) {
    loaded_.Valid = false;  // the IF links may differ from what preparing gives
    for (int32_t i = 0; i < kScriptLineLimit; ++i) {
        // Any non-zero value becomes 1, because THEN and ELSE compare the result with exactly 1.
        table_[i].CondResult = cond_results[i] ? 1 : 0;
        table_[i].IfLine = if_lines[i];
    }
}
