// tarvex-lint FILE...: checks script files for the problems the game's interpreter
// would meet in them. Prints "file:line: message" (UTF-8) for each; exit status 1
// when it found anything, 2 on a usage error.

#include <cstdio>
#include <string>
#include <vector>

#include "adv/adv_mode.h"
#include "platform/headless/headless_platform.h"
#include "script/script_lint.h"
#include "shell/mode_form.h"

namespace {

// The commands the game's scene mode really has handlers for: a scene is opened on a
// window of the headless platform and asked.
std::vector<std::string> RegisteredCommands() {
    THeadlessPlatform platform;
    SetPlatform(&platform);
    std::vector<std::string> names;
    {
        TModeForm form;
        names = SceneCommandHandlers(*form.RootMode);
    }
    SetPlatform(nullptr);
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tarvex-lint FILE...\n");
        return 2;
    }
    const std::vector<std::string> paths(argv + 1, argv + argc);
    const std::vector<TLintMessage> messages = LintScripts(paths, RegisteredCommands());
    for (const TLintMessage& message : messages)
        std::printf("%s\n", FormatLintMessage(message).c_str());
    return messages.empty() ? 0 : 1;
}
