#pragma once
// The script checker behind tarvex-lint: finds, before the game runs a script, every
// problem the interpreter would meet in it — names it does not know, labels that are
// missing, IF blocks out of balance, lines beyond the limits, lines the preparation
// filter would drop although they look like statements, ADD files that cannot be
// appended, and paths of the main script that end without handing control back.

#include <string>
#include <vector>

struct TLintMessage {
    std::string File;  // the path as given (or as found beside the file that ADDs it)
    int Line = 0;      // from 1
    std::string Text;  // UTF-8
};

// Checks the script files at Paths and every file they ADD (looked up beside the file
// that ADDs it, without regard to Latin letter case). Labels are looked up in all of
// these files together, as scene files jump to labels of the main script. Messages
// come sorted by file (in the order met) and line. `commands` are the names of the
// commands the interpreter has handlers for (upper case): the scene mode's, as
// SceneCommandHandlers() lists them.
std::vector<TLintMessage> LintScripts(const std::vector<std::string>& paths,
                                      const std::vector<std::string>& commands);

// "file:line: text"
std::string FormatLintMessage(const TLintMessage& message);
