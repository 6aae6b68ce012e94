// Arbitrary bytes as a script: prepared, then stepped a bounded number of times with
// a few commands registered, one of which waits over several steps. ADD of any name
// appends the same bytes again.

#include <cstddef>
#include <cstdint>
#include <string>

#include "media/log.h"
#include "script/game_state.h"
#include "script/read_labels.h"
#include "script/script_text.h"
#include "script/xcript.h"

namespace {

struct TFuzzScript {
    TFuzzScript() {
        SetErrorLogFile("");
        SetErrorsToStandardError(false);
        script.Vars = &vars;
        script.Position = &state;
        script.OnAddApprove = [this](std::string_view name) {
            return ClaimAddedScriptSlot(state, name);
        };
        script.SetQueryHandler(
            [](std::string_view key) { return static_cast<int32_t>(key.size()); });
        script.SkipReadEnabled = [] { return true; };
        script.OnScriptEnd = [this](TXcript&) { ended = true; };
        // WAIT n: waits n steps (the operand may be faulty).
        script.AddCommand("WAIT", [this](TXcriptOperation& op, const TScriptLine& args) {
            if (op.State == 0) {
                op.Counter = script.EvalOperand(args.Field(1)) % 16;
                op.State = 1;
            }
            if (--op.Counter <= 0) op.Finish();
        });
        // TEST c1..c11: evaluates conditions from a command handler.
        script.AddCommand("TEST", [this](TXcriptOperation& op, const TScriptLine& args) {
            for (int i = 1; i < kScriptFieldCount; ++i) script.EvalCondition(args.Field(i));
            op.Finish();
        });
        script.AddCommand("MARK", [](TXcriptOperation& op, const TScriptLine&) { op.Finish(); });
    }

    TScriptVars vars{};
    TGameStateRec state{};
    TXcript script;
    bool ended = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TFuzzScript fuzz;
    const std::vector<std::string> lines =
        SplitTextLines(std::string_view(reinterpret_cast<const char*>(data), size));
    fuzz.state = TGameStateRec{};
    fuzz.vars.fill(0);
    fuzz.vars[1] = -1;
    fuzz.vars[2] = INT32_MIN;
    fuzz.ended = false;
    fuzz.script.CurrentOp = nullptr;
    ReadLabels.Clear();
    fuzz.script.Loader = [&lines](std::string_view) { return lines; };
    fuzz.script.LoadScript("fuzz.txt");
    // Enough steps for loops, waits and every ADD; more only repeat them.
    for (int step = 0; step < 256 && !fuzz.ended; ++step) fuzz.script.Step();
    return 0;
}
