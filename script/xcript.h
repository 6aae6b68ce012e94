#pragma once
// TXcript, the script interpreter: loads a script text, prepares it once into a
// fixed table of line records and runs it one step at a time from the frame loop.
// A line is a keyword of the language (control flow, integer variables) or a
// command; commands are registered by the owner and may run over many frames.
//
// Faults of a script never stop the game: the interpreter writes an "Err:" line with
// the file and line number to the developer log and carries on past the line.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "script/game_state.h"
#include "script/script_line.h"
#include "script/script_vars.h"

class TMode;
class TXcript;

// A fault of the script met while running a line, for instance an operand that is
// not a number. Thrown by EvalOperand and EvalCondition (also when command handlers
// call them); the interpreter reports it with the line and moves past the line.
class TScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One registered command: its handler and its progress over several steps.
class TXcriptOperation {
  public:
    // Called with the operation (for State, Counter and Finish) and the line's fields.
    using THandler = std::function<void(TXcriptOperation& op, const TScriptLine& args)>;

    TXcriptOperation(std::string name, THandler handler);
    virtual ~TXcriptOperation() = default;

    // Copies the line's fields into Args; State -1 becomes 0 (any other State is kept,
    // so a restored game resumes the command at its saved step); calls the handler.
    virtual void Start(const TScriptLine& line);
    // Ends the command: State := -1, Counter := 0, and LoadSlot := 0 (the first command
    // that completes after a restore ends the restore).
    virtual void Finish();
    // Drops the command without completing it (after a fault in its handler).
    void Cancel();

    const std::string& Name() const { return name_; }

    int32_t State = -1;  // -1 idle or finished, 0 just started, else the command's step
    int32_t Counter = 0;
    THandler Handler;
    TScriptLine Args;

  private:
    std::string name_;
};

// A line of the script text, with the file and line number it came from.
struct TScriptTextLine {
    std::string Text;
    int32_t File = 0;    // index into TXcript::SourceFiles
    int32_t Number = 0;  // line number in that file, from 1
};

class TXcript {
  public:
    // Keyword lines run back to back within a frame; after this many in a row without
    // a command line the interpreter yields anyway (the script loops without waiting).
    static constexpr int kKeywordStepsPerFrame = 100000;

    // Returns the lines of a script file, or nothing when it does not exist.
    using TLoader = std::function<std::optional<std::vector<std::string>>(std::string_view)>;

    TXcript();
    virtual ~TXcript();
    TXcript(const TXcript&) = delete;
    TXcript& operator=(const TXcript&) = delete;

    // Registers a command under the upper-cased Name. A name registered twice resolves
    // to the first registration.
    TXcriptOperation& AddCommand(std::string_view name, TXcriptOperation::THandler handler);
    // The operation registered under Name (any letter case), or nullptr.
    TXcriptOperation* FindCommand(std::string_view name) const;
    const std::vector<std::string>& CommandNames() const { return command_names_; }

    void SetQueryHandler(std::function<int32_t(std::string_view)> handler);

    // Program counter := 0; Lines := the file, left-trimmed; AddedFiles cleared;
    // PrepareHighSearch. A missing file gives an empty script (and an "Err:" line).
    void LoadScript(std::string_view file_name);
    // Empties Lines and the line table.
    void ClearLines();
    // Appends the left-trimmed lines of a file to Lines without preparing them; false
    // (and an "Err:" line) when the file does not exist or its name is not allowed.
    bool AppendScriptFile(std::string_view file_name);
    // Appends lines of the named source to Lines, left-trimmed, without preparing them.
    void AppendLines(std::string_view source_name, const std::vector<std::string>& lines);

    // Filters, splits and links the lines: only lines that can be statements stay in
    // Lines, and the line table holds their fields and IF links.
    void PrepareHighSearch();

    // Runs one step; true when the caller must stop stepping for this frame.
    virtual bool Step();
    // Executes line Index; true for a command line (registered or not).
    bool ExecuteLine(int32_t index);
    // The GOTO of the language: the program counter moves to the label line, so the
    // next line to run is the one after it. False (nothing moved) when there is none.
    bool GotoLabel(std::string_view name);

    int32_t EvalOperand(std::string_view text) const;
    bool EvalCondition(std::string_view text) const;

    int32_t LineCount() const { return line_count_; }
    const TScriptLine& Line(int32_t index) const { return table_[index]; }
    TScriptLine& Line(int32_t index) { return table_[index]; }
    // "file:line" of prepared line Index, for messages.
    std::string Where(int32_t index) const;

    int32_t& ProgramCounter() { return Position->ProgramCounter; }

    // The per-line state a save file keeps: CondResult and IfLine of all 13000 records.
    void CopyLineState(uint8_t* cond_results, int32_t* if_lines) const;
    void RestoreLineState(const uint8_t* cond_results, const int32_t* if_lines);

    std::vector<TScriptTextLine> Lines;
    std::vector<std::string> SourceFiles;
    TScriptVars* Vars = &ScriptVars;
    // Holds the program counter, the switch value and the pending GOSUB; the scene mode
    // points it at GameStateRec so that they are saved with the game.
    TGameStateRec* Position;
    TXcriptOperation* CurrentOp = nullptr;
    std::function<void(TXcript&)> OnScriptEnd;
    TMode* Owner = nullptr;
    std::vector<std::string> AddedFiles;
    std::function<bool(std::string_view)> OnAddApprove;
    int32_t ScriptKind = 0;  // 0 main script, 1 scene script, 3 opening (set by the owner)
    std::function<int32_t(std::string_view)> OnQuery;
    // The setting that allows skipping already-read text; off when not installed.
    std::function<bool()> SkipReadEnabled;
    TLoader Loader;

  private:
    int32_t VariableIndex(std::string_view text) const;
    void ReportError(int32_t index, std::string_view message) const;
    void ReportRunError(int32_t index, std::string_view message);
    void ExecuteSet(const TScriptLine& line);
    void ExecuteArithmetic(const TScriptLine& line);
    void ExecuteAdd(std::string_view file_name);
    void ExecuteIf(TScriptLine& line);
    // Moves the program counter to the first line from Index + 1 that Match accepts;
    // when there is none the script runs to its end.
    template <typename Match>
    void JumpForward(int32_t index, std::string_view what, Match match);
    void RunHandler(TXcriptOperation& op, const TScriptLine& args);
    int32_t FindLabel(std::string_view upper_label) const;
    // FilterKeepsLine for a left-trimmed line, remembered by the line's text: the
    // scene loads the same script at every event point, and the search through every
    // command name is most of what preparing it costs.
    bool KeepsLine(const std::string& text);
    // The lines of a script file; none, with an "Err:" line, when the name is not
    // allowed or the file is missing.
    std::optional<std::vector<std::string>> ReadScriptFile(std::string_view file_name);

    std::unique_ptr<TScriptLine[]> table_;
    std::vector<bool> run_error_reported_;
    int32_t line_count_ = 0;
    int32_t prepared_count_ = 0;
    std::unordered_map<std::string, int32_t> labels_;
    std::vector<std::unique_ptr<TXcriptOperation>> commands_;
    std::vector<std::string> command_names_;
    std::unordered_map<std::string, TXcriptOperation*> command_index_;
    std::unordered_map<std::string, bool> kept_lines_;  // KeepsLine's answers so far
    // The file whose lines LoadScript last prepared without a fault, while the table
    // still holds what that preparation made of them.
    struct TLoadedFile {
        bool Valid = false;
        std::string Name;
        std::vector<std::string> Lines;
    } loaded_;
    mutable uint32_t reports_ = 0;  // faults reported on lines, for LoadScript to tell
    TGameStateRec own_position_{};
    int32_t op_line_ = -1;     // the line that started CurrentOp
    uint32_t load_count_ = 0;  // LoadScript calls, so Step knows a line loaded a script
    int keyword_steps_ = 0;
    bool loop_reported_ = false;
};
