// tarvex-lint SCRIPT... [--lines LIST...]: checks script files for the problems the
// game's interpreter would meet in them, and message line lists for texts the message
// window cannot show whole (under its buttons, or beyond its lines). Prints
// "file:line: message" (UTF-8) for each; exit status 1 when it found anything, 2 on
// a usage error.

#include <cstdio>
#include <string>
#include <vector>

#include "adv/adv_mode.h"
#include "adv/line_list_lint.h"
#include "media/log.h"
#include "platform/headless/headless_platform.h"
#include "script/script_lint.h"
#include "shell/mode_form.h"

namespace {

// The commands the game's scene mode really has handlers for: a scene is opened on a
// window of the headless platform and asked.
// The scene has no script to load, which it reports as an error: no finding of the
// files checked, so it is not shown.
std::vector<std::string> RegisteredCommands() {
    THeadlessPlatform platform;
    SetPlatform(&platform);
    SetErrorsToStandardError(false);
    std::vector<std::string> names;
    {
        TModeForm form;
        names = SceneCommandHandlers(*form.RootMode);
    }
    SetErrorsToStandardError(true);
    SetPlatform(nullptr);
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    // A checker has no game folder: it writes no Save/tarvex.log wherever it is run.
    SetErrorLogFile("");
    static const char kUsage[] = "usage: tarvex-lint SCRIPT... [--lines LIST...]\n";
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    std::vector<std::string> scripts, lists;
    bool in_lists = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--lines")
            in_lists = true;
        else
            (in_lists ? lists : scripts).push_back(arg);
    }
    if (scripts.empty() && lists.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::vector<TLintMessage> messages;
    if (!scripts.empty()) messages = LintScripts(scripts, RegisteredCommands());
    for (const std::string& list : lists) {
        std::vector<TLintMessage> found = LintLineList(list);
        messages.insert(messages.end(), found.begin(), found.end());
    }
    for (const TLintMessage& message : messages)
        std::printf("%s\n", FormatLintMessage(message).c_str());
    return messages.empty() ? 0 : 1;
}
