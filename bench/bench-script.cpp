// Interpreter speed: keyword lines stepped per second, on a loop of typical keyword
// lines (variables, conditions, blocks, a jump) with one command line per pass.
// Prints the best of five runs of a million lines.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "media/log.h"
#include "script/xcript.h"

int main() {
    SetErrorLogFile("");
    TScriptVars vars{};
    TXcript script;
    script.Vars = &vars;
    script.AddCommand("MARK", [](TXcriptOperation& op, const TScriptLine&) { op.Finish(); });
    std::vector<std::string> lines = {":TOP"};
    for (int block = 0; block < 100; ++block) {
        lines.push_back("INC #1");
        lines.push_back("SET #2 = 5");
        lines.push_back("IF (#1>0) (#2=5) (#3<>7)");
        lines.push_back("THEN");
        lines.push_back("DEC #3 #2+1");
        lines.push_back("ELSE");
        lines.push_back("MUL #4 3");
        lines.push_back("ENDIF");
        lines.push_back("MOD #1 1000");
        lines.push_back("ADD");  // no approval handler: no effect
    }
    lines.push_back("MARK");
    lines.push_back("GOTO TOP");
    script.Loader = [&lines](std::string_view) { return lines; };
    script.LoadScript("bench.txt");

    // The best of five runs of a million keyword lines: other work on the machine only
    // ever slows a run down.
    constexpr long kKeywordLines = 1'000'000;
    double best = 0;
    for (int run = 0; run < 5; ++run) {
        long keyword_lines = 0;
        const auto start = std::chrono::steady_clock::now();
        while (keyword_lines < kKeywordLines) {
            const int32_t pc = script.ProgramCounter();
            const bool command = script.Step();
            if (!command || script.Line(pc).Keyword != TKeyword::None) ++keyword_lines;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best = std::max(best, keyword_lines / seconds);
    }
    std::printf("script_keyword_lines_per_second = %.0f\n", best);
    return vars[1] == -12345;  // keeps the work observable
}
