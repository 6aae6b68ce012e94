// tarvex-headless [--game DIR] [--option OPTION] STEPS: the game on the headless back
// end, driven by a step file (see app/step_driver.h). OPTION is the
// game's one command-line option ("-debug", "-auto"). Files the steps write are named
// from the folder the driver was started in.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/game_parts.h"
#include "app/main/program_entry.h"
#include "app/step_driver.h"

int main(int argc, char** argv) {
    std::string game_dir = ".", steps;
    TStartOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--game" && i + 1 < argc) {
            game_dir = argv[++i];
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
        std::fprintf(stderr, "usage: tarvex-headless [--game DIR] [--option OPTION] STEPS\n");
        return 2;
    }
    // The step file is named from where the driver was started.
    const std::string steps_path = std::filesystem::absolute(steps).string();
    const std::string start_dir = std::filesystem::current_path().string();
    if (chdir(game_dir.c_str()) != 0) {
        std::fprintf(stderr, "tarvex-headless: cannot enter the game folder %s\n",
                     game_dir.c_str());
        return 2;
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
