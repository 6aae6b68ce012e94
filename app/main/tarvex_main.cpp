// The game: one copy at a time, in its own folder, on the SDL back end.
//
// `--record FILE` (taken out before the game reads its one option) writes the session
// as a step file of the headless driver, which plays it back to the same game;
// `--log` writes the developer log to standard error, as "-debug" does.

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/game_parts.h"
#include "app/main/program_entry.h"
#include "media/log.h"
#include "platform/common/instance_lock.h"
#include "platform/sdl/sdl_platform.h"
#include "shell/main_form.h"
#include "shell/session_recorder.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string record_path;
    // `--log` shows the developer log on standard error whatever the game's option.
    const auto log_flag = std::find(args.begin(), args.end(), "--log");
    const bool log_to_stderr = log_flag != args.end();
    if (log_to_stderr) args.erase(log_flag);
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--record") continue;
        if (i + 1 >= args.size()) {
            std::fprintf(stderr, "tarvex: --record needs a file name\n");
            return 2;
        }
        // Named from where the game was started, before it enters its own folder.
        record_path = std::filesystem::absolute(args[i + 1]).string();
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                   args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        break;
    }
    // A second copy ends at once, without a window or a message.
    if (!AcquireInstanceLock("hTarvex1942")) return 0;
    return RunReportingErrors([&] {
        // The game folder is the program's folder, wherever it is started from.
        std::error_code ec;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (!ec && chdir(exe.parent_path().c_str()) != 0)
            std::fprintf(stderr, "tarvex: cannot enter the game folder %s\n",
                         exe.parent_path().c_str());
        TSdlPlatform platform;
        SetPlatform(&platform);
        TStartOptions options;
        options.Args = args;
        std::ofstream record_file;
        std::unique_ptr<TSessionRecorder> recorder;
        if (!record_path.empty()) {
            record_file.open(record_path, std::ios::binary | std::ios::trunc);
            if (!record_file) {
                std::fprintf(stderr, "tarvex: cannot write %s\n", record_path.c_str());
                return 2;
            }
            const std::string note = args.size() == 1 ? "play back with --option " + args[0] : "";
            recorder = std::make_unique<TSessionRecorder>(record_file, platform.ClockSeed(),
                                                          platform.Ticks(), note);
        }
        InstallGameParts(options);
        int code = 0;
        {
            TMainForm form(options);
            // Presents wait for the display here: a busy program presents less often.
            form.PacePresents = true;
            if (log_to_stderr) SetDebugLogEnabled(true);
            if (recorder) {
                // Every new game of the session starts from the recorded seed.
                form.NewGameSeed = recorder->Seed();
                form.Recorder = recorder.get();
            }
            code = form.Run();
            if (recorder) recorder->Flush(platform.Ticks());
            form.Recorder = nullptr;
        }
        SetPlatform(nullptr);
        return code;
    });
}
