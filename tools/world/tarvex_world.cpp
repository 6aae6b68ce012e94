// tarvex-world [GAME_DIR]: loads the six data files of a game folder as a new game
// would, then prints the first problem found, or a summary of the world.
#include <cstdio>
#include <string>

#include "media/game_storages.h"
#include "media/log.h"
#include "media/loose_files.h"
#include "media/sjis.h"
#include "world/world_checks.h"
#include "world/world_loader.h"
#include "world/world_summary.h"

int main(int argc, char** argv) {
    // Help counts only as the sole argument. It shares the usage text with the error path, but
    // goes to standard output with status 0 instead of standard error with status 2.
    const bool help =
        argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help");
    if (argc > 2 || help) {
        std::fprintf(
            help ? stdout : stderr,
            "usage: tarvex-world [GAME_DIR]\n"
            "Loads AreaInfo.dat, AreaData.csv, CampData.csv, InstData.csv, ArmsData.csv\n"
            "and ButaiData.csv from GAME_DIR/text/ or GAME_DIR/Text.nsr, as the game does,\n"
            "and prints the first error (columns count from 0) or a summary; data that\n"
            "loads but plays wrongly is reported as warnings on standard error.\n");
        return help ? 0 : 2;
    }
    // Without an argument the current folder is taken as the game folder.
    const std::string game_dir = argc == 2 ? argv[1] : ".";
    SetErrorLogFile("");
    SetResourceRoot(game_dir);
    // The body returns, so the first archive error is reported and ends the run before a world is
    // built.
    for (const std::string& error : OpenGameArchives(game_dir)) {
        std::fprintf(stderr, "error: %s\n", SjisToUtf8(error).c_str());
        return 1;
    }
    TGameWorldSource source;
    TWorld world;
    // The world is used only after this succeeds; on an error neither warnings nor a summary are
    // printed.
    if (auto error = StartNewWorld(world, source)) {
        std::fprintf(stderr, "error: %s\n", SjisToUtf8(error->Text()).c_str());
        return 1;
    }
    // Warnings do not change the exit status: a world that loads ends with 0. They go to standard
    // error, so standard output carries the summary alone.
    for (const std::string& warning : WorldWarnings(world)) {
        std::fprintf(stderr, "warning: %s\n", SjisToUtf8(warning).c_str());
    }
    std::fputs(WorldSummary(world).c_str(), stdout);
    return 0;
}
