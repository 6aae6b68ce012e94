// Arbitrary bytes as a main script for the script checker, which follows every path
// through it (and through itself again when it ADDs its own name).

#include "script/script_lint.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "script/command_names.h"

namespace {

// A folder of this process for the script file, removed at exit.
struct TScratchFolder {
    TScratchFolder()
        : path(std::filesystem::temp_directory_path() /
               ("tarvex-fuzz-lint-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(path);
    }
    ~TScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const TScratchFolder folder;
    const std::filesystem::path script = folder.path / "mainscr.txt";
    {
        // A new file each run: rewriting one in place makes the file system flush it
        // to disk on close.
        std::error_code ec;
        std::filesystem::remove(script, ec);
        std::ofstream out(script, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    static const std::vector<std::string> commands = SceneCommandNameList();
    for (const TLintMessage& message : LintScripts({script.string()}, commands))
        (void)FormatLintMessage(message);
    return 0;
}
