// tarvex-save info|check [--game DIR] FILE...: what a save file holds, and whether it
// loads into the game folder DIR (default: the current folder) with the game's own
// loader. Exit status 1 when a file does not load, 2 for a wrong command line.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/load_game.h"
#include "frontend/save_format.h"
#include "media/game_storages.h"
#include "media/log.h"
#include "media/loose_files.h"
#include "media/sjis.h"
#include "script/script_vars.h"
#include "world/world_loader.h"

namespace {

// The usage on `out`; 2, the exit status of a command line that cannot be read.
int Usage(FILE* out = stderr) {
    // The status returned below suits the error paths, which can write "return Usage()". The help
    // path ignores it and returns 0 itself.
    std::fprintf(out,
                 "usage: tarvex-save info [--game DIR] FILE\n"
                 "       tarvex-save check [--game DIR] FILE...\n"
                 "info prints a save's description, time of saving, turn, date, player camp,\n"
                 "counts and format version, and whether it loads into the game folder DIR\n"
                 "(default: the current folder); check says the latter for every FILE.\n"
                 "The exit status is 1 when a save does not load.\n");
    return 2;
}

std::string CampName(const TSaveImage& image, int index) {
    // The index comes from the script variables stored in the save, so it is checked before it
    // selects an entry of Camps. An index outside 0..kMaxCamps-1 prints as "?".
    if (index < 0 || index >= kMaxCamps) return "?";
    return SjisToUtf8(image.Camps[size_t(index)].Name.Str());
}

void PrintInfo(const TSaveImage& image) {
    // Turn, date, event point and player camp are not fields of their own: they are read from the
    // script variables held in the image.
    const TScriptVars& v = image.Vars;
    std::printf("description: %s\n", SjisToUtf8(HeaderDescription(image.Header)).c_str());
    std::printf("saved at:    %s\n", HeaderSavedAt(image.Header).c_str());
    std::printf("turn:        %d\n", v[kVarTurn]);
    std::printf("date:        %04d-%02d-%02d\n", v[kVarYear], v[kVarMonth], v[kVarDay]);
    std::printf("event point: %d\n", v[kVarEventPoint]);
    std::printf("player camp: %d (%s)%s\n", v[kVarPlayerCampIndex],
                CampName(image, v[kVarPlayerCampIndex]).c_str(),
                v[kVarHardMode] == 1 ? ", hard" : "");
    // History is one flat run of fixed-size records, so the division gives the number of complete
    // turns; a partial record at the end would not be counted.
    std::printf("installations: %zu\nunits: %zu\nturn history: %zu turns\n", image.Insts.size(),
                image.Units.size(), image.History.size() / kSaveHistoryRecordSize);
    std::printf("format version: %s\n", VersionString(image.Header).c_str());
}

// Whether the file loads; prints the loader's message when it does not.
bool Loads(const std::string& path, TWorldFileSource& source, bool info) {
    // A file that cannot be read ends here, before any staging, so even info prints nothing about
    // it but the error.
    std::string bytes;
    if (auto error = ReadSaveFile(path, bytes)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), SjisToUtf8(*error).c_str());
        return false;
    }
    // The save is only staged: the image stays in this local object, is used for printing and is
    // dropped on return.
    TStagedSave staged;
    const TLoadResult result = StageSave(bytes, source, false, staged);
    // A changed scenario still gets the full description, because its image was staged. The check
    // of Image must stay in front of the dereference.
    if (info && staged.Image && result.Status != TLoadStatus::Refused) PrintInfo(*staged.Image);
    // The header is parsed again from the raw bytes because a refused save may have no usable
    // image. When the header cannot be parsed either, just the refusal message below is printed.
    if (info && result.Status == TLoadStatus::Refused) {
        // What can be read of a refused file is still shown.
        if (auto header = ParseSaveHeader(bytes)) {
            std::printf("description: %s\n", SjisToUtf8(HeaderDescription(*header)).c_str());
            std::printf("saved at:    %s\n", HeaderSavedAt(*header).c_str());
            std::printf("format version: %s\n", VersionString(*header).c_str());
        }
    }
    switch (result.Status) {
        case TLoadStatus::Loaded:
            std::printf("%s: loads into this game folder\n", path.c_str());
            return true;
        // This counts as a failure for the exit status, although the game could still load the
        // file once the player agrees.
        case TLoadStatus::ScenarioChanged:
            std::fprintf(stderr, "%s: %s (the game asks before loading it)\n", path.c_str(),
                         result.Message.c_str());
            return false;
        case TLoadStatus::Refused:
            // Leaves the switch for the shared failure report below, which converts the loader's
            // message from Shift-JIS.
            break;
    }
    std::fprintf(stderr, "%s: %s\n", path.c_str(), SjisToUtf8(result.Message).c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        Usage(stdout);
        return 0;
    }
    // Both commands need a command word and at least one file, so fewer than three arguments can
    // never be valid.
    if (argc < 3) return Usage();
    const std::string command = argv[1];
    if (command != "info" && command != "check") return Usage();
    std::string game_dir = ".";
    std::vector<std::string> files;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--game") == 0) {
            // Steps onto the option's value, so that the folder is not taken for a save file.
            // "--game" as the last argument has no value and gives the usage text. When it is
            // repeated, the last folder counts.
            if (++i >= argc) return Usage();
            game_dir = argv[i];
        } else {
            files.emplace_back(argv[i]);
        }
    }
    if (files.empty() || (command == "info" && files.size() != 1)) return Usage();
    SetErrorLogFile("");
    // The root and the archives must be in place before the first save is staged, because the
    // check runs against this folder's data.
    SetResourceRoot(game_dir);
    // The body returns, so the first archive error is printed and ends the run; with no errors the
    // loop does nothing.
    for (const std::string& error : OpenGameArchives(game_dir)) {
        std::fprintf(stderr, "error: %s\n", SjisToUtf8(error).c_str());
        return 1;
    }
    // One source serves all the files on the command line.
    TGameWorldSource source;
    bool all = true;
    // Loads stands to the left of && so that it runs for each file. With the operands swapped, the
    // first failure would keep the later files from being checked.
    for (const std::string& file : files) all = Loads(file, source, command == "info") && all;
    return all ? 0 : 1;
}
