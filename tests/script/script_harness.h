#pragma once
// A script interpreter wired for tests: scripts come from memory (written in UTF-8,
// turned into Shift-JIS lines), variables are private, and the "Err:" lines of the
// developer log land in a file the test can read.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "media/log.h"
#include "media/sjis.h"
#include "script/script_text.h"
#include "script/xcript.h"

class TScriptHarness {
  public:
    TScriptHarness() {
        log_path_ = std::filesystem::temp_directory_path() /
                    ("tarvex-script-test-" + std::to_string(::getpid()) + "-" +
                     std::to_string(reinterpret_cast<uintptr_t>(this)) + ".log");
        std::filesystem::remove(log_path_);
        SetErrorLogFile(log_path_.string());
        Script.Vars = &Vars;
        Script.Loader = [this](std::string_view name) -> std::optional<std::vector<std::string>> {
            const auto found = Files.find(std::string(name));
            if (found == Files.end()) return std::nullopt;
            return found->second;
        };
        Script.OnScriptEnd = [this](TXcript&) { ++Ends; };
    }
    ~TScriptHarness() {
        SetErrorLogFile("");
        std::filesystem::remove(log_path_);
    }

    // Stores a script file; Text is UTF-8 with "\n" between lines.
    void AddFile(const std::string& name, const std::string& text) {
        Files[name] = SplitTextLines(Utf8ToSjis(text));
    }
    // Stores and loads a script as "test.txt".
    void Load(const std::string& text) {
        AddFile("test.txt", text);
        Script.LoadScript("test.txt");
    }
    // Steps until the script ends (or Limit steps); returns the number of steps.
    int RunToEnd(int limit = 100000) {
        int steps = 0;
        while (Ends == 0 && steps < limit) {
            Script.Step();
            ++steps;
        }
        return steps;
    }
    // Steps like a frame does: until Step returns true.
    int Frame() {
        int steps = 1;
        while (!Script.Step()) ++steps;
        return steps;
    }
    // The "Err:" lines written so far (UTF-8).
    std::string Errors() const {
        std::ifstream file(log_path_, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    }

    TScriptVars Vars{};
    TXcript Script;
    std::map<std::string, std::vector<std::string>> Files;
    int Ends = 0;

  private:
    std::filesystem::path log_path_;
};
