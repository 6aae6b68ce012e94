// tarvex-headless [--game DIR | --data DIR --save DIR] [--option OPTION] STEPS: the game
// on the headless back end, driven by a step file (see app/step_driver.h). OPTION is the
// game's one command-line option ("-debug", "-auto"). Files the steps write are named
// from the folder the driver was started in.
//
// The game folder is DIR, else the current folder when it holds the archives, else the
// folders the game itself would use (an installed game: the data folder and the
// player's folder under $XDG_DATA_HOME).

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/game_folders.h"
#include "app/game_parts.h"
#include "app/main/program_entry.h"
#include "app/step_driver.h"

namespace {

const char kUsage[] =
    "usage: tarvex-headless [--game DIR | --data DIR --save DIR] [--option OPTION] STEPS\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    std::string game_dir, data_dir, save_dir, steps;
    TStartOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--game" && i + 1 < argc) {
            game_dir = argv[++i];
        } else if (arg == "--data" && i + 1 < argc) {
            data_dir = argv[++i];
        } else if (arg == "--save" && i + 1 < argc) {
            save_dir = argv[++i];
        } else if (arg == "--option" && i + 1 < argc) {
            options.Args = {argv[++i]};
        } else if (steps.empty() && arg.rfind("--", 0) != 0) {
            steps = arg;
        } else {
            steps.clear();
            break;
        }
    }
    if (steps.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // The step file is named from where the driver was started.
    const std::string steps_path = std::filesystem::absolute(steps).string();
    const std::string start_dir = std::filesystem::current_path().string();
    if (game_dir.empty() && data_dir.empty() && save_dir.empty() && HoldsArchives("."))
        game_dir = ".";
    if (!game_dir.empty()) {
        if (chdir(game_dir.c_str()) != 0) {
            std::fprintf(stderr, "tarvex-headless: cannot enter the game folder %s\n",
                         game_dir.c_str());
            return 2;
        }
    } else {
        std::string error;
        const TGameFolders folders =
            ResolveGameFolders(CurrentFolderInputs(data_dir, save_dir), error);
        if (folders.User.empty() || !EnterUserFolder(folders.User, error)) {
            std::fprintf(stderr, "tarvex-headless: %s\n", error.c_str());
            return 2;
        }
        if (folders.Data != folders.User) {
            options.GameDir = folders.Data;
            options.UserDir.assign(1, '.');  // the working folder
        }
    }
    return RunReportingErrors([&] {
        THeadlessPlatform platform;
        SetPlatform(&platform);
        InstallGameParts(options);
        int code = 0;
        {
            TMainForm form(options);
            TStepDriver driver(platform, form, std::cout, std::cerr, start_dir);
            code = driver.RunFile(steps_path);
        }
        SetPlatform(nullptr);
        return code;
    });
}
