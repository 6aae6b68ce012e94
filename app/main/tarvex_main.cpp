// The game: one copy at a time, on the SDL back end.
//
// The long options are taken out first (see app/command_line.h). The archives are
// read from the program's own folder, or from the installation's data folder, and the
// player's files are kept in the folder app/game_folders.h decides, which becomes the
// working folder. `--record FILE` writes the session as a step file of the headless
// driver, which plays it back to the same game; `--log` writes the developer log to
// standard error, as "-debug" does.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_folders.h"
#include "app/game_parts.h"
#include "app/main/program_entry.h"
#include "media/log.h"
#include "platform/common/instance_lock.h"
#include "platform/sdl/sdl_platform.h"
#include "shell/main_form.h"
#include "shell/session_recorder.h"

int main(int argc, char** argv) {
    const TCommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!line.Error.empty()) {
        std::fprintf(stderr, "tarvex: %s\n", line.Error.c_str());
        return 2;
    }
    if (line.Help) {
        std::fputs(CommandLineHelp().c_str(), stdout);
        return 0;
    }
    if (line.Version) {
        std::printf("tarvex %s\n", TARVEX_VERSION);
        return 0;
    }
    // Named from where the game was started, before it enters its own folder.
    const std::string record_path =
        line.RecordPath.empty() ? "" : std::filesystem::absolute(line.RecordPath).string();
    std::string error;
    const TGameFolders folders =
        ResolveGameFolders(CurrentFolderInputs(line.DataDir, line.SaveDir), error);
    if (folders.User.empty() || !EnterUserFolder(folders.User, error)) {
        std::fprintf(stderr, "tarvex: %s\n", error.c_str());
        return 2;
    }
    // A second copy ends at once, without a window or a message.
    if (!AcquireInstanceLock("hTarvex1942")) return 0;
    return RunReportingErrors([&] {
        TSdlPlatform platform;
        SetPlatform(&platform);
        TStartOptions options;
        options.Args = line.GameArgs;
        if (folders.Data != folders.User) {
            options.GameDir = folders.Data;
            options.UserDir.assign(1, '.');  // the working folder
        }
        std::ofstream record_file;
        std::unique_ptr<TSessionRecorder> recorder;
        if (!record_path.empty()) {
            record_file.open(record_path, std::ios::binary | std::ios::trunc);
            if (!record_file) {
                std::fprintf(stderr, "tarvex: cannot write %s\n", record_path.c_str());
                return 2;
            }
            std::string note;
            if (line.GameArgs.size() == 1)
                note.append("play back with --option ").append(line.GameArgs[0]);
            recorder = std::make_unique<TSessionRecorder>(record_file, platform.ClockSeed(),
                                                          platform.Ticks(), note);
        }
        InstallGameParts(options);
        int code = 0;
        {
            TMainForm form(options);
            // Presents wait for the display here: a busy program presents less often.
            form.PacePresents = true;
            if (line.LogToStderr) SetDebugLogEnabled(true);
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
