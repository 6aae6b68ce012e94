/*
 * Checks script files without running them and returns messages giving file, line and fault.
 * TLinter::Run drives it: Load reads a file once, filters and splits its lines as the interpreter
 * does and gathers labels and ADD names; then per-file checks test lines and blocks, and
 * CheckProgram joins a script with its added files into a graph of successor lines to find bad
 * endings and closed loops. Loading has to finish before checking, because labels and GOSUBs are
 * looked up across files. These steps append to one message list, which Run finally filters, sorts
 * and rids of duplicates.
 */
#include "script/script_lint.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>

#include "media/sjis.h"
#include "platform/common/safe_file.h"
#include "script/command_names.h"
#include "script/command_operands.h"
#include "script/game_state.h"
#include "script/script_file_name.h"
#include "script/script_text.h"
#include "script/xcript.h"

namespace fs = std::filesystem;

namespace {

// A statement line of a file, as the interpreter prepares it.
struct TLintLine {
    int Number = 0;  // line number in the file
    std::string Text;
    TScriptLine Record;
};

// One loaded file. Load fills it and nothing changes it afterwards, so labels_ and TProgramLine
// can hold pointers to it and into Kept. The names in Adds are not yet checked; LoadAdded and
// Program apply the same name tests before they look for the file.
struct TLintFile {
    std::string Path;
    std::vector<TLintLine> Kept;
    std::vector<std::pair<int, std::string>> Adds;  // line number, ADD name
};

// A kept line of the whole program (a file followed by the files it ADDs).
struct TProgramLine {
    const TLintFile* File;
    const TLintLine* Line;
    // IF nesting as Program counts it: IF, its THEN and its ELSE carry the depth inside the block,
    // the closing ENDIF the depth outside it.
    int Depth = 0;
};

// CheckProgram gives these commands no successor line, so a path that reaches one counts as
// properly finished and not as running off the end of the script.
bool IsEndOfScene(std::string_view name) {
    return name == "RETURN2TITLE" || name == "EXITADV" || name == "ENDING";
}

// Tells a misspelt statement from stray prose among the lines the filter drops. The word comes in
// upper case already: FOO_1 passes, while X (one byte), 9A (begins with a digit) and Japanese text
// do not, so those lines vanish without a message.
bool LooksLikeStatement(std::string_view first_word) {
    if (first_word.size() < 2) return false;
    if (!(first_word[0] >= 'A' && first_word[0] <= 'Z')) return false;
    return std::all_of(first_word.begin(), first_word.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// The bytes of a script file, or why there are none.
struct TScriptBytes {
    // Empty optional: the file could not be read, and Problem says why. An empty string is a file
    // that holds no bytes.
    std::optional<std::string> Bytes;
    std::string Problem;
};

// A path that exists but is no regular file, such as a folder, gets its own message. The
// error_code form of is_regular_file does not throw; if the query itself fails it gives false,
// which also ends in "not a file".
TScriptBytes ReadScriptFile(const std::string& path) {
    TFileRead read = ReadFileSafely(path, TFileKind::Text);
    if (read.Ok()) return {std::string(read.bytes.begin(), read.bytes.end()), ""};
    std::error_code ec;
    if (read.status != TReadStatus::Missing && !fs::is_regular_file(path, ec))
        return {std::nullopt, "not a file"};
    return {std::nullopt, "cannot read the file"};
}

// For comparing names only. It works byte by byte, and the second byte of a double-byte Shift-JIS
// character can lie in A-Z and is then changed too, so the result must not be used to open a file;
// FindBeside returns the name as the folder lists it.
std::string LowerLatin(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return lower;
}

// The file Name in the folder of Beside, matched without regard to Latin letter case.
std::optional<std::string> FindBeside(const std::string& beside, std::string_view name) {
    const fs::path folder = fs::path(beside).parent_path();
    const fs::path exact = folder / std::string(name);
    std::error_code ec;
    // The exact spelling wins before the folder is searched, so where two names differ only in
    // case the one written in the script is taken.
    if (fs::is_regular_file(exact, ec)) return exact.string();
    const std::string wanted = LowerLatin(name);
    // A bare file name has an empty parent path, which cannot be listed, hence ".". The result is
    // still built from `folder`, so it gets no "./" in front. An unreadable folder sets `ec` and
    // ends as "not found".
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end;
         !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && LowerLatin(it->path().filename().string()) == wanted)
            return (folder / it->path().filename()).string();
    }
    return std::nullopt;
}

TXcript& Probe() {
    static TXcript probe;
    return probe;
}

class TLinter {
  public:
    explicit TLinter(const std::vector<std::string>& commands) : commands_(commands) {}
    std::vector<TLintMessage> Run(const std::vector<std::string>& paths);

  private:
    // Messages are collected unsorted and also for files that are read only as context; Run drops
    // those and puts the rest in order, so callers need not care about either.
    void Report(const TLintFile& file, int line, std::string text) {
        messages_.push_back({file.Path, line, std::move(text)});
    }
    // Script text quoted in a message, cut where a line would grow too long to read.
    static std::string Show(std::string_view sjis) {
        // Counted in Shift-JIS bytes, before the conversion to UTF-8, so the quoted text in the
        // message can be longer than this.
        constexpr size_t kShownBytes = 64;
        const std::string_view shown = SjisCut(sjis, kShownBytes);
        return "\"" + SjisToUtf8(shown) + (shown.size() < sjis.size() ? "\"..." : "\"");
    }

    // The file, read and prepared once; nil when it cannot be read, with the reason
    // in `problem` when it is given.
    TLintFile* Load(const std::string& path, std::string* problem = nullptr);
    // Loads the files that the files from order_[from] on ADD, and theirs in turn.
    void LoadAdded(size_t from);
    void CheckLine(const TLintFile& file, const TLintLine& line);
    // `what`, when given, says where the operand stands ("SETSPRITEXY argument 2: ").
    void CheckOperand(const TLintFile& file, int number, std::string_view text,
                      const std::string& what = "");
    void CheckCondition(const TLintFile& file, int number, std::string_view text);
    void CheckVariable(const TLintFile& file, int number, std::string_view text);
    void CheckBlocks(const TLintFile& file);
    void CheckCommandArguments(const TLintFile& file, const TLintLine& line);
    std::vector<TProgramLine> Program(TLintFile& root, bool main);
    void CheckClosedLoops(const std::vector<TProgramLine>& program,
                          const std::vector<std::vector<int>>& next);
    enum class TRootKind { Main, Opening, Scene };
    void CheckProgram(TLintFile& root, TRootKind kind);

    // Evaluates operands the way the game does; one for all runs, as its line table
    // is large.
    const std::vector<std::string>& commands_;  // the registered command names
    TXcript& probe_ = Probe();
    // How the query handler set in Run reports back: it cannot return a fault through the
    // evaluation, so it leaves the text here for CheckOperand or CheckCondition to pick up.
    std::string query_fault_;
    // Normalized paths of the files read, in reading order. It is the work list of LoadAdded and
    // the sort order of the messages; files that could not be read are not in it.
    std::vector<std::string> order_;
    // Keyed by normalized path. Pointers to the entries are kept in labels_ and in programs, so
    // the container must not move its elements on insertion, as std::map does not.
    std::map<std::string, TLintFile> files_;
    // Labels of all loaded files, with their colon and in upper case, each with the file and line
    // of its first definition.
    std::unordered_map<std::string, std::pair<const TLintFile*, int>> labels_;
    // Set when any loaded file has a GOSUB, since the RETURN belonging to it may stand in another
    // file.
    bool has_gosub_ = false;
    std::vector<TLintMessage> messages_;
};

// The normalized path is the key, so "a/../b.txt" and "b.txt" share one entry, and a second call
// returns it without reporting its faults again. `problem` is written only when a read was tried.
// A failed read is not remembered, so a later call tries again.
TLintFile* TLinter::Load(const std::string& given_path, std::string* problem) {
    const std::string path = fs::path(given_path).lexically_normal().string();
    if (auto found = files_.find(path); found != files_.end()) return &found->second;
    const TScriptBytes read = ReadScriptFile(path);
    if (problem) *problem = read.Problem;
    const std::optional<std::string>& bytes = read.Bytes;
    if (!bytes) return nullptr;
    order_.push_back(path);
    TLintFile& file = files_[path];
    file.Path = path;
    const std::vector<std::string> raw = SplitTextLines(*bytes);
    for (size_t i = 0; i < raw.size(); ++i) {
        const std::string_view text = LeftTrimScript(raw[i]);
        const int number = static_cast<int>(i + 1);
        const std::string upper = UpperScript(text);
        if (!FilterKeepsLine(upper, commands_)) {
            if (upper.substr(0, 2) == "//") continue;
            const std::string first = upper.substr(0, upper.find(' '));
            // These two words lie beyond the seventeen the filter looks for, so such a line
            // survives only if something else in it matches. A trailing " :" brings in the colon
            // that always keeps a line; being a separate field, it leaves the label in field 1
            // alone.
            if (first == "GOSUB" || first == "RETURN") {
                Report(file, number,
                       first +
                           " line is dropped by the preparation filter (it holds "
                           "no keyword, command name or colon); append \" :\"");
            } else if (LooksLikeStatement(first)) {
                Report(file, number,
                       "line is dropped by the preparation filter (no keyword, "
                       "command name or colon): " +
                           Show(text));
            }
            continue;
        }
        TLintLine line;
        line.Number = number;
        line.Text = std::string(text);
        const TSplitReport split = SplitLine(text, line.Record);
        if (split.DroppedFields > 0)
            Report(file, number, "more than twelve fields; the fields after the twelfth are lost");
        if (split.LongField >= 0)
            Report(file, number,
                   "field " + std::to_string(split.LongField + 1) + " is " +
                       std::to_string(split.LongFieldBytes) + " bytes long; it is cut to 64");
        // SplitLine leaves the first field as written, but FindKeyword, the command list and the
        // label table all compare upper case, so this has to come before the keyword lookup.
        line.Record.Fields[0].Assign(UpperScript(line.Record.Field(0)));
        line.Record.Keyword = FindKeyword(line.Record.Field(0));
        if (line.Record.Keyword == TKeyword::Add)
            file.Adds.emplace_back(number, std::string(line.Record.Field(1)));
        if (line.Record.Keyword == TKeyword::Gosub) has_gosub_ = true;
        file.Kept.push_back(std::move(line));
    }
    for (const TLintLine& line : file.Kept) {
        const std::string_view name = line.Record.Field(0);
        if (!name.empty() && name[0] == ':') {
            // emplace does not overwrite, so the first definition in reading order stays and the
            // later one is reported. Keeping the first matters beyond the message: it is the one
            // GOTO would find.
            const auto [it, fresh] =
                labels_.emplace(std::string(name), std::make_pair(&file, line.Number));
            if (!fresh)
                Report(file, line.Number,
                       "label " + SjisToUtf8(name) + " is already defined at " +
                           it->second.first->Path + ":" + std::to_string(it->second.second) +
                           "; GOTO finds the first");
        }
    }
    // Indexes count from 0, so Kept[13000] is statement 13001, the first one that no longer fits.
    if (file.Kept.size() > static_cast<size_t>(kScriptLineLimit))
        Report(file, file.Kept[kScriptLineLimit].Number,
               "more than 13000 statement lines; the rest is not loaded");
    return &file;
}

// Callers make sure that the text holds a '#'. What stands before it is ignored here: "x#7" is
// judged by its 7.
void TLinter::CheckVariable(const TLintFile& file, int number, std::string_view text) {
    const size_t hash = text.find('#');
    const std::optional<int32_t> n = ParseScriptInt(text.substr(hash + 1));
    if (!n)
        Report(file, number, "variable number is not a number: " + Show(text));
    else if (*n >= kScriptVarCount)
        Report(file, number, "variable " + Show(text) + " is outside #0-#4096");
}

// Faults arrive in two ways: a malformed operand throws TScriptError, while a bad @query evaluates
// to 0 and leaves its text in query_fault_. Clearing that first keeps the fault of an earlier
// operand from being reported again for this one.
void TLinter::CheckOperand(const TLintFile& file, int number, std::string_view text,
                           const std::string& what) {
    query_fault_.clear();
    try {
        probe_.EvalOperand(text);
    } catch (const TScriptError& error) {
        Report(file, number, what + SjisToUtf8(error.what()));
        return;
    }
    if (!query_fault_.empty()) Report(file, number, what + query_fault_);
}

// The text must not be empty, as its first and last characters are read at once; CheckLine skips
// empty fields. Missing brackets are reported but do not end the check, so the same condition can
// give a second message.
void TLinter::CheckCondition(const TLintFile& file, int number, std::string_view text) {
    if (text.front() != '(' || text.back() != ')')
        Report(file, number,
               "condition " + Show(text) +
                   " is not in brackets; its first and last characters are dropped");
    // Searched as plain text before the evaluation, so "(#5>=3)" gets this hint instead of
    // whatever the interpreter would make of it. The first match ends the check: one message is
    // enough for one condition.
    for (std::string_view wrong : {">=", "<=", "==", "=<", "=>", "!="}) {
        if (text.find(wrong) != std::string_view::npos) {
            Report(file, number,
                   "\"" + std::string(wrong) +
                       "\" is not an operator (use =, <, >, "
                       "<>, & or ^&): " +
                       Show(text));
            return;
        }
    }
    query_fault_.clear();
    try {
        probe_.EvalCondition(text);
    } catch (const TScriptError& error) {
        Report(file, number, SjisToUtf8(error.what()));
        return;
    }
    if (!query_fault_.empty()) Report(file, number, query_fault_);
}

void TLinter::CheckLine(const TLintFile& file, const TLintLine& line) {
    const TScriptLine& r = line.Record;
    const int n = line.Number;
    const std::string_view name = r.Field(0);
    // Tests the target variable of SET, INC and their kin. It returns false when field 1 has no
    // '#', and the value is then not checked, since nothing would be stored. A '#' with a bad
    // number is reported but still returns true.
    auto need_target = [&](std::string_view what) {
        if (r.Field(1).find('#') == std::string_view::npos) {
            Report(file, n,
                   std::string(what) +
                       " needs a variable #n as its first argument; "
                       "nothing is stored");
            return false;
        }
        CheckVariable(file, n, r.Field(1));
        return true;
    };
    switch (r.Keyword) {
        case TKeyword::If:
            for (int i = 1; i < kScriptFieldCount; ++i)
                if (!r.Field(i).empty()) CheckCondition(file, n, r.Field(i));
            break;
        case TKeyword::Set:
        case TKeyword::SetV:
            if (need_target(name)) {
                // "SET #5 = 10" splits at the spaces into SET, #5, = and 10, so the value is field
                // 3. Written without spaces, "SET #5=10" leaves field 3 empty.
                const std::string_view value = r.Field(3);
                if (value.find('#') != std::string_view::npos)
                    CheckVariable(file, n, value);
                else if (!ParseScriptInt(value, true))
                    Report(file, n,
                           "SET value is not a number: " + Show(value) + " (write SET #n = value)");
            }
            break;
        case TKeyword::Inc:
        case TKeyword::Dec:
            // The amount may be left out here; MUL, DIV and MOD below always have theirs
            // evaluated, so an empty one is tested too.
            if (need_target(name) && !r.Field(2).empty()) CheckOperand(file, n, r.Field(2));
            break;
        case TKeyword::Mul:
        case TKeyword::Div:
        case TKeyword::Mod:
            if (need_target(name)) CheckOperand(file, n, r.Field(2));
            break;
        case TKeyword::Switch:
            CheckOperand(file, n, r.Field(1));
            break;
        case TKeyword::Case:
            if (!ParseScriptInt(r.Field(1), true))
                Report(file, n, "CASE value is not a number: " + Show(r.Field(1)));
            break;
        case TKeyword::Goto:
        case TKeyword::Gosub: {
            if (r.Field(1).empty()) {
                Report(file, n, std::string(name) + " without a label");
                break;
            }
            // Scripts name a label without its colon, while labels_ holds it with the colon and in
            // upper case: "GOTO start" looks for ":START".
            const std::string key = ":" + UpperScript(r.Field(1));
            if (!labels_.count(key))
                Report(file, n,
                       "label " + SjisToUtf8(key) + " is defined nowhere; " + std::string(name) +
                           " goes on with the next line");
            break;
        }
        case TKeyword::Return:
            if (!has_gosub_) Report(file, n, "RETURN without any GOSUB");
            break;
        case TKeyword::Add: {
            // Only the first fault is reported, and the folder is searched last, so only names
            // that pass the length and plain-name tests ever reach the disk.
            const std::string_view add = r.Field(1);
            if (add.empty())
                Report(file, n, "ADD without a file name");
            else if (add.size() > kAddedScriptNameBytes)
                Report(file, n, "ADD file name " + Show(add) + " is longer than 16 bytes");
            else if (!IsAllowedScriptFileName(add))
                Report(file, n, "ADD file name " + Show(add) + " is not a plain file name");
            else if (!FindBeside(file.Path, add))
                Report(file, n, "ADD file " + Show(add) + " does not exist beside this file");
            break;
        }
        case TKeyword::None:
            if (name.empty() || name[0] == ':') break;
            // The filter keeps a line for a word found anywhere in it, so the first field of a
            // kept line may still be neither a keyword nor a command.
            if (std::find(commands_.begin(), commands_.end(), name) == commands_.end()) {
                Report(file, n, "unknown command " + Show(name));
                break;
            }
            CheckCommandArguments(file, line);
            break;
        default:
            break;
    }
}

// The arguments of the commands whose form is fixed: result fields "#n" and the
// index of the persistent system flags.
void TLinter::CheckCommandArguments(const TLintFile& file, const TLintLine& line) {
    static const std::set<std::string_view> kResultInA1 = {
        "GETCAMPPARA", "GETAREAPARA",    "GETARMSINFO", "COUNTBUTAI",     "COUNTAREA",
        "SUMFORCE",    "CHECKODDS",      "ISENABLEPRD", "ISEXISTAIRPORT", "GETSYSFLAG",
        "GETPOWER",    "COUNTEACHBUTAI", "CHECKIFF"};
    const TScriptLine& r = line.Record;
    const std::string_view name = r.Field(0);
    auto result_field = [&](int i) {
        if (r.Field(i).find('#') == std::string_view::npos)
            Report(file, line.Number,
                   std::string(name) + " needs a result variable #n as argument " +
                       std::to_string(i) + ", not " + Show(r.Field(i)));
        else
            CheckVariable(file, line.Number, r.Field(i));
    };
    // Text arguments cannot hold half-width spaces: the rest of the text would be
    // further arguments, which these commands do not show.
    const int text_field = name == "DISPLAYMSG" || name == "SYSTEMMESSAGE" ? 1
                           : name == "DRAWTEXT"                            ? 4
                                                                           : 0;
    if (text_field > 0) {
        for (int i = text_field + 1; i < kScriptFieldCount; ++i) {
            if (!r.Field(i).empty()) {
                Report(file, line.Number,
                       std::string(name) +
                           " shows one argument only; the text after the "
                           "half-width space is lost");
                break;
            }
        }
    }
    if (kResultInA1.count(name)) result_field(1);
    if (name == "CHECKIFF") result_field(3);
    // The fields the handler reads as operands, tested as the interpreter reads them.
    if (const TCommandOperands* operands = FindCommandOperands(name)) {
        // Bit i stands for field i: a Required value of 6 (binary 110) means that fields 1 and 2
        // are always evaluated, even when empty. An optional field is evaluated only when
        // something is written in it.
        for (int i = 1; i < kScriptFieldCount; ++i) {
            const bool required = (operands->Required >> i) & 1;
            const bool optional = (operands->Optional >> i) & 1;
            if (required || (optional && !r.Field(i).empty()))
                CheckOperand(file, line.Number, r.Field(i),
                             std::string(name) + " argument " + std::to_string(i) + ": ");
        }
    }
    // A flag index written as a number must name one of the twelve flags.
    const int flag_field = name == "GETSYSFLAG" ? 2 : name == "SETSYSFLAG" ? 1 : 0;
    if (flag_field > 0) {
        const std::optional<int32_t> index = ParseScriptInt(r.Field(flag_field));
        if (index && *index > 11)
            Report(file, line.Number,
                   "system flag index " + Show(r.Field(flag_field)) + " is not one of 0 to 11");
    }
}

// IF, THEN, ELSE and ENDIF of one file, linked as the interpreter links them.
void TLinter::CheckBlocks(const TLintFile& file) {
    std::vector<int> open;  // indexes into Kept of the IFs not yet closed
    // Indexed like Kept and set at the index of the IF. ELSE alone does not set it, so an IF with
    // ELSE but no THEN is still reported at its ENDIF.
    std::vector<bool> has_then(file.Kept.size(), false);
    std::vector<int> switch_open;
    for (size_t i = 0; i < file.Kept.size(); ++i) {
        const TLintLine& line = file.Kept[i];
        switch (line.Record.Keyword) {
            case TKeyword::If:
                open.push_back(static_cast<int>(i));
                // Tested for equality, so the message comes once when a ninth level opens and not
                // again for a tenth inside it.
                if (open.size() == kScriptIfDepthLimit + 1)
                    Report(file, line.Number, "IF blocks nested deeper than 8");
                break;
            case TKeyword::Then:
            case TKeyword::Else:
                if (open.empty())
                    Report(file, line.Number, std::string(line.Record.Field(0)) + " without IF");
                else if (line.Record.Keyword == TKeyword::Then)
                    has_then[open.back()] = true;
                break;
            case TKeyword::EndIf:
                if (open.empty()) {
                    Report(file, line.Number, "ENDIF without IF");
                } else {
                    if (!has_then[open.back()])
                        Report(file, file.Kept[open.back()].Number,
                               "IF without THEN; the lines up to its ENDIF always run");
                    open.pop_back();
                }
                break;
            case TKeyword::Switch:
                switch_open.push_back(line.Number);
                break;
            case TKeyword::EndSwitch:
                if (switch_open.empty())
                    Report(file, line.Number, "ENDSWITCH without SWITCH");
                else
                    switch_open.pop_back();
                break;
            default:
                break;
        }
    }
    // Whatever is still open at the end of the file is a fault, even if an added file would close
    // it, because blocks are matched file by file.
    for (int i : open) Report(file, file.Kept[i].Number, "IF without ENDIF");
    for (int number : switch_open) Report(file, number, "SWITCH without ENDSWITCH");
}

// The main script followed by the files it ADDs, in the order they are first met.
std::vector<TProgramLine> TLinter::Program(TLintFile& root, bool main) {
    std::vector<const TLintFile*> files;
    std::set<std::string> seen;
    // Worked off first in, first out: the files a script ADDs come in the order of its ADD lines,
    // and the files those ADD in turn come after them.
    std::vector<TLintFile*> pending{&root};
    while (!pending.empty()) {
        TLintFile* file = pending.front();
        pending.erase(pending.begin());
        // Added files are looked up beside the file that names them, so the whole program lies in
        // one folder and the bare name identifies a file. A script that ADDs itself, or two that
        // ADD each other, therefore end here instead of looping.
        if (!seen.insert(LowerLatin(fs::path(file->Path).filename().string())).second) continue;
        files.push_back(file);
        for (const auto& [number, name] : file->Adds) {
            if (name.empty() || name.size() > kAddedScriptNameBytes ||
                !IsAllowedScriptFileName(name))
                continue;
            if (const std::optional<std::string> path = FindBeside(file->Path, name))
                if (TLintFile* added = Load(*path)) pending.push_back(added);
        }
    }
    std::vector<TProgramLine> program;
    int depth = 0;
    for (const TLintFile* file : files) {
        for (const TLintLine& line : file->Kept) {
            // Both changes come before the line is stored. With one IF inside another: IF 1, THEN
            // 1, IF 2, THEN 2, ENDIF 1, ELSE 1, ENDIF 0. CheckProgram relies on these numbers to
            // find the partner of a THEN or ELSE. The guard keeps a stray ENDIF from making the
            // depth negative.
            if (line.Record.Keyword == TKeyword::If) ++depth;
            if (line.Record.Keyword == TKeyword::EndIf && depth > 0) --depth;
            program.push_back({file, &line, depth});
        }
    }
    if (!main) return program;
    if (files.size() > 1 + static_cast<size_t>(kAddedScriptSlots))
        Report(root, 1,
               "the main script ADDs more than 8 files; ADD has no effect after the eighth");
    if (program.size() > static_cast<size_t>(kScriptLineLimit))
        Report(root, 1, "with the files it ADDs the script has more than 13000 statement lines");
    return program;
}

// Follows every path from the first line (both ways at every IF). Reports the places
// where the main script runs off its end (the game would run it again at once instead
// of going on with the turn) or the opening does (it would play again), and loops of
// keyword lines that have no way out (the script would never wait for a frame).
void TLinter::CheckProgram(TLintFile& root, TRootKind kind) {
    const std::vector<TProgramLine> program = Program(root, kind == TRootKind::Main);
    const int count = static_cast<int>(program.size());
    const int kEnd = count;
    std::unordered_map<std::string, int> labels;
    std::vector<int> gosub_returns;
    for (int i = 0; i < count; ++i) {
        const TScriptLine& r = program[i].Line->Record;
        // The first definition within this program wins. Unlike labels_, this table leaves out
        // files that the program does not ADD.
        if (!r.Field(0).empty() && r.Field(0)[0] == ':') labels.emplace(std::string(r.Field(0)), i);
        if (r.Keyword == TKeyword::Gosub) gosub_returns.push_back(i + 1);
    }
    // Returns the line after the first match behind `from`, because a jump goes on past the ELSE,
    // ENDIF, ENDCASE or ENDSWITCH it finds; kEnd when there is no match.
    auto forward = [&](int from, auto match) {
        for (int j = from + 1; j < count; ++j)
            if (match(program[j])) return j + 1;
        return kEnd;
    };
    // Running past the last line of a file counts as the end: the files after it are
    // there only when their ADD has run.
    auto next_line = [&](int i) {
        return i + 1 < count && program[i + 1].File == program[i].File ? i + 1 : kEnd;
    };
    // The lines that can run after line i. Conditions are not evaluated, so a branch gives both
    // its ways, and a reported path is one the links allow, not one a game must take.
    auto successors = [&](int i) {
        const TScriptLine& r = program[i].Line->Record;
        const int depth = program[i].Depth;
        std::vector<int> next;
        // The jump goes on after the label line. A label that is not in this program is treated as
        // falling through to the next line.
        auto label = [&](std::string_view name) {
            const auto found = labels.find(":" + UpperScript(name));
            return found == labels.end() ? next_line(i) : found->second + 1;
        };
        switch (r.Keyword) {
            case TKeyword::Then:
                // Either the THEN part runs, or control passes the ELSE of the same depth or the
                // ENDIF one lower. In the example at Program, the outer THEN has depth 1: it skips
                // the inner ENDIF (depth 1, not 0) and stops at the ELSE with depth 1.
                next = {next_line(i), forward(i, [depth](const TProgramLine& l) {
                            const TKeyword k = l.Line->Record.Keyword;
                            return (k == TKeyword::Else && l.Depth == depth) ||
                                   (k == TKeyword::EndIf && l.Depth == depth - 1);
                        })};
                break;
            case TKeyword::Else:
                next = {next_line(i), forward(i, [depth](const TProgramLine& l) {
                            return l.Line->Record.Keyword == TKeyword::EndIf &&
                                   l.Depth == depth - 1;
                        })};
                break;
            case TKeyword::Goto:
            case TKeyword::Gosub:
                next = {label(r.Field(1))};
                break;
            case TKeyword::Return:
                // The walk keeps no call history, so a RETURN may lead behind any GOSUB of the
                // program.
                next = gosub_returns.empty() ? std::vector<int>{next_line(i)} : gosub_returns;
                break;
            case TKeyword::End:
                next = {kEnd};
                break;
            case TKeyword::Switch:
                // Every CASE up to the first ENDSWITCH is a possible entry, and so is the line
                // after that ENDSWITCH, for a value that no CASE matches.
                for (int j = i + 1; j < count; ++j) {
                    const TKeyword k = program[j].Line->Record.Keyword;
                    if (k == TKeyword::Case) next.push_back(j + 1);
                    if (k == TKeyword::EndSwitch) {
                        next.push_back(j + 1);
                        break;
                    }
                }
                // An entry is always one past its own line, so next.back() - 1 is the last CASE or
                // ENDSWITCH found. If it is not an ENDSWITCH, the search ran out of lines, and the
                // way without a matching CASE leads to the end.
                if (next.empty() ||
                    program[next.back() - 1].Line->Record.Keyword != TKeyword::EndSwitch)
                    next.push_back(kEnd);
                break;
            case TKeyword::Case:
                next = {next_line(i), forward(i, [](const TProgramLine& l) {
                            return l.Line->Record.Keyword == TKeyword::EndCase;
                        })};
                break;
            case TKeyword::EndCase:
                next = {forward(i, [](const TProgramLine& l) {
                    return l.Line->Record.Keyword == TKeyword::EndSwitch;
                })};
                break;
            default:
                // An empty list means that the path is finished, {kEnd} that it ran off the end;
                // only the second is reported. IF also lands here: it just goes on to the next
                // line, and the choice is made at THEN.
                if (!IsEndOfScene(r.Field(0))) next = {next_line(i)};
                break;
        }
        return next;
    };
    std::vector<std::vector<int>> next(count);
    for (int i = 0; i < count; ++i) next[i] = successors(i);
    // Closed loops are looked for in scenes as well; the tests of the ending below apply to the
    // main script and the opening alone.
    CheckClosedLoops(program, next);
    if (kind == TRootKind::Scene) return;
    const char* ending = kind == TRootKind::Main
                             ? "a path of the main script reaches its end here without RETURN2TITLE"
                             : "a path of the opening reaches its end here without EXITADV";
    if (count == 0) {
        Report(root, 1, std::string(ending) + " (the script has no statements)");
        return;
    }
    // Lines are marked when they are put on the work list, so each is expanded once and loops in
    // the script end the walk. Lines that cannot be reached from the first give no message about
    // the ending.
    std::vector<bool> reached(count, false);
    std::vector<int> work{0};
    reached[0] = true;
    while (!work.empty()) {
        const int i = work.back();
        work.pop_back();
        for (int s : next[i]) {
            if (s >= kEnd) {
                Report(*program[i].File, program[i].Line->Number, ending);
            } else if (!reached[s]) {
                reached[s] = true;
                work.push_back(s);
            }
        }
    }
}

// Keyword lines run back to back within a frame; a cycle of them that no path leaves
// keeps the game in one frame for good (the interpreter then yields by force).
void TLinter::CheckClosedLoops(const std::vector<TProgramLine>& program,
                               const std::vector<std::vector<int>>& next) {
    const int count = static_cast<int>(program.size());
    // Commands and labels have the keyword None, so a cycle passing through one of them, or
    // through an ENDSWITCH, is not a closed loop here. A GOTO continues after its label, so the
    // label it names does not break the cycle by itself.
    auto keyword = [&](int i) {
        const TKeyword k = program[i].Line->Record.Keyword;
        return k != TKeyword::None && k != TKeyword::EndSwitch;
    };
    // Strongly connected parts of the keyword lines (Kosaraju, without recursion).
    std::vector<std::vector<int>> back(count);
    for (int i = 0; i < count; ++i)
        if (keyword(i))
            for (int s : next[i])
                if (s < count && keyword(s)) back[s].push_back(i);
    // First pass: a depth-first walk that lists each keyword line once all its successors are
    // done. The second pass takes the list from its end and follows the links backwards.
    std::vector<int> order;
    std::vector<char> seen(count, 0);
    for (int start = 0; start < count; ++start) {
        if (seen[start] || !keyword(start)) continue;
        std::vector<std::pair<int, size_t>> stack{{start, 0}};
        seen[start] = 1;
        while (!stack.empty()) {
            auto& [node, edge] = stack.back();
            if (edge < next[node].size()) {
                // The stack entry remembers how far its successors have been tried. `edge` is
                // advanced before push_back, which may move the entries and leave both references
                // invalid; they are bound afresh on the next round.
                const int s = next[node][edge++];
                if (s < count && keyword(s) && !seen[s]) {
                    seen[s] = 1;
                    stack.push_back({s, 0});
                }
            } else {
                order.push_back(node);
                stack.pop_back();
            }
        }
    }
    // The number of the strongly connected part a line belongs to; -1 stays on lines that are not
    // keyword lines.
    std::vector<int> part(count, -1);
    int parts = 0;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (part[*it] >= 0) continue;
        std::vector<int> stack{*it};
        part[*it] = parts;
        while (!stack.empty()) {
            const int node = stack.back();
            stack.pop_back();
            for (int p : back[node])
                if (part[p] < 0) {
                    part[p] = parts;
                    stack.push_back(p);
                }
        }
        ++parts;
    }
    std::vector<int> first(parts, -1), size(parts, 0);
    std::vector<bool> leaves(parts, false), cycles(parts, false);
    for (int i = 0; i < count; ++i) {
        if (part[i] < 0) continue;
        const int p = part[i];
        if (first[p] < 0) first[p] = i;
        ++size[p];
        for (int s : next[i]) {
            // A successor beyond the last line, a command, a label or a line of another part is a
            // way out. One such way anywhere in the part is enough to keep it from being reported.
            if (s >= count || part[s] != p) leaves[p] = true;
            // A part of a single line loops only if the line follows itself. ":A" and then "GOTO
            // A" does: the jump goes to the line after the label, which is the GOTO again.
            if (s == i) cycles[p] = true;
        }
    }
    for (int p = 0; p < parts; ++p) {
        // For ":A", "INC #1 1", "GOTO A" the last two lines follow each other and nothing else, so
        // they form one part without a way out; it is reported at the INC, its first line.
        if (leaves[p] || (size[p] == 1 && !cycles[p])) continue;
        const TProgramLine& at = program[first[p]];
        Report(*at.File, at.Line->Number,
               "this loop runs keyword lines only and nothing leads out of it; the script "
               "would never wait for a frame (put a command such as WAIT in it)");
    }
}

void TLinter::LoadAdded(size_t from) {
    // Indexed, because Load appends to order_ while the loop runs; that growth is also what brings
    // in the files added by added files. Files that ADD each other end the loop, as Load appends a
    // path only once.
    for (size_t f = from; f < order_.size(); ++f) {
        const std::vector<std::pair<int, std::string>> adds = files_[order_[f]].Adds;
        for (const auto& [number, name] : adds) {
            if (name.empty() || name.size() > kAddedScriptNameBytes ||
                !IsAllowedScriptFileName(name))
                continue;
            if (const std::optional<std::string> path = FindBeside(order_[f], name)) Load(*path);
        }
    }
}

std::vector<TLintMessage> TLinter::Run(const std::vector<std::string>& paths) {
    // Stands in for the game's answer to an @query. It has to be set before the first check, since
    // the checks read the fault it leaves. It always answers 0, so the rest of the operand or
    // condition is still evaluated.
    probe_.SetQueryHandler([this](std::string_view key) -> int32_t {
        // kind letter, three digits, a separator, a property
        const bool shaped = key.size() >= 6 && key[1] >= '0' && key[1] <= '9' && key[2] >= '0' &&
                            key[2] <= '9' && key[3] >= '0' && key[3] <= '9';
        // In "A012.Pwr" the kind is at 0, the digits at 1 to 3, the separator at 4 and the
        // property from 5 on, so six bytes are the least that can hold a property.
        const std::string_view property = shaped ? key.substr(5) : "";
        if (!shaped || key[0] != 'A' ||
            (property != "IsPrd" && property != "Pwr" && property != "IsEnemy"))
            query_fault_ = "query \"@" + SjisToUtf8(key) +
                           "\" is not of the form @Annn.IsPrd, .Pwr or .IsEnemy; it gives 0";
        return 0;
    });
    for (const std::string& path : paths)
        if (std::string problem; !Load(path, &problem)) messages_.push_back({path, 0, problem});
    // The files reached through ADD are checked too.
    LoadAdded(0);
    // Taken before the main scripts are read as context: it decides whose messages are kept. The
    // paths are added as given too, because the message for an unreadable file carries the given
    // path and not a normalized one.
    std::set<std::string> checked(order_.begin(), order_.end());
    checked.insert(paths.begin(), paths.end());
    // Scene files run appended to the main script and jump to its labels, so the main
    // script beside them is read for its labels; its own faults are not reported here.
    const size_t context = order_.size();
    // The bound is fixed beforehand, as Load appends to order_. If a main script is itself among
    // the files already read, Load just finds it, and its faults are still reported.
    for (size_t f = 0; f < context; ++f)
        if (const std::optional<std::string> main = FindBeside(order_[f], "mainscr.txt"))
            Load(*main);
    LoadAdded(context);
    for (const std::string& path : order_) {
        const TLintFile& file = files_[path];
        CheckBlocks(file);
        for (const TLintLine& line : file.Kept) CheckLine(file, line);
    }
    // CheckProgram calls Load, which would append to the very list this loop iterates over. That
    // does not happen for files LoadAdded has read, so both LoadAdded calls must come before this
    // loop.
    for (const std::string& path : order_) {
        const std::string name = LowerLatin(fs::path(path).filename().string());
        CheckProgram(files_[path], name == "mainscr.txt"   ? TRootKind::Main
                                   : name == "opening.txt" ? TRootKind::Opening
                                                           : TRootKind::Scene);
    }
    messages_.erase(
        std::remove_if(messages_.begin(), messages_.end(),
                       [&checked](const TLintMessage& m) { return checked.count(m.File) == 0; }),
        messages_.end());
    // In the order the files were read, then by line; each message's file is looked up
    // once, not at every comparison of the sort.
    std::map<std::string, size_t> rank;
    // Ranks start at 1, which leaves 0 for files that could not be read: their messages come
    // first.
    for (size_t i = 0; i < order_.size(); ++i) rank.emplace(order_[i], i + 1);
    std::vector<std::pair<size_t, size_t>> keys;  // (rank, index), 0 for a file not read
    keys.reserve(messages_.size());
    for (size_t i = 0; i < messages_.size(); ++i) {
        const auto found = rank.find(messages_[i].File);
        keys.emplace_back(found != rank.end() ? found->second : 0, i);
    }
    // Only the keys are sorted; the comparison reads messages_ by index, so the messages must stay
    // in place until the sort is done. Being stable, it keeps messages of one line in the order
    // they were reported.
    std::stable_sort(keys.begin(), keys.end(), [this](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first
                                  : messages_[a.second].Line < messages_[b.second].Line;
    });
    std::vector<TLintMessage> sorted;
    sorted.reserve(messages_.size());
    for (const auto& key : keys) sorted.push_back(std::move(messages_[key.second]));
    messages_ = std::move(sorted);
    // A file reached from several scripts is followed once per script.
    std::set<std::tuple<std::string, int, std::string>> seen;
    messages_.erase(std::remove_if(messages_.begin(), messages_.end(),
                                   [&seen](const TLintMessage& m) {
                                       return !seen.emplace(m.File, m.Line, m.Text).second;
                                   }),
                    messages_.end());
    return messages_;
}

}  // namespace

// Each call starts with a new linter, so no file or label carries over. The probe interpreter and
// its query handler are shared by all calls, so they have to run one after another.
std::vector<TLintMessage> LintScripts(const std::vector<std::string>& paths,
                                      const std::vector<std::string>& commands) {
    return TLinter(commands).Run(paths);
}

std::string FormatLintMessage(const TLintMessage& message) {
    return message.File + ":" + std::to_string(message.Line) + ": " + message.Text;
}
