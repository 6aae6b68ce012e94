// tarvex-sim: whole games played by the computer on the headless back end (see
// sim/sim_options.h and the README). JSON lines go to --out or standard output; the
// summary of each game and the winners' table to standard output when the JSON has a
// file of its own, else to standard error.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/main/program_entry.h"
#include "media/game_storages.h"
#include "media/log.h"
#include "media/picture_writer.h"
#include "media/sjis.h"
#include "sim/area_chart.h"
#include "sim/game_runner.h"
#include "sim/sim_options.h"
#include "sim/sim_sandbox.h"
#include "sim/war_standing.h"
#include "sim/winners_table.h"
#include "world/tables.h"
#include "world/world_loader.h"

namespace {

// Scans for the VmRSS line and returns its figure divided by 1024, so 204800 kB gives 200.0. stod
// skips the blanks after the six-character label and stops before the unit. Without the file or
// the line the result is 0, which callers print as it is.
double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// The player-selection choice for --player: a camp index, or a camp's name looked up
// in the game's data. -1 when there is no such playing camp.
int PlayerHead(const std::string& player) {
    if (player.empty()) return 1;
    int index = -1;
    try {
        // stoi accepts a number with text after it, so the count of characters used decides: "3"
        // is an index, while "3rd" goes back to -1 and is looked up as a name. A negative number
        // is also tried as a name.
        size_t used = 0;
        index = std::stoi(player, &used);
        if (used != player.size()) index = -1;
    } catch (const std::exception&) {
        index = -1;
    }
    // The path is the working folder, so the sandbox must have been entered before this call.
    OpenGameArchives(".");
    TGameWorldSource source;
    TWorld world;
    const bool loaded = !StartNewWorld(world, source).has_value();
    if (loaded && index < 0) index = FindCamp(Utf8ToSjis(player));
    // The range is tested while the world is still loaded, before Clear and the closing of the
    // archives. Camp index 3, if it is in range, returns 1, the same choice as an empty player.
    const bool valid = loaded && index >= kFirstPlayingCamp && index < CampCount;
    world.Clear();
    CloseGameArchives();
    return valid ? index - 2 : -1;
}

}  // namespace

// Exit status 2 means bad options or a failed set-up, 3 a game stopped by the watchdog, and 1 an
// exception or a chart that could not be written.
int main(int argc, char** argv) {
    std::string error;
    auto parsed = ParseSimOptions({argv + 1, argv + argc}, error);
    if (!parsed) {
        std::fprintf(stderr, "tarvex-sim: %s\n%s", error.c_str(), kSimUsage);
        return 2;
    }
    TSimOptions options = *parsed;
    if (options.ShowHelp) {
        std::fputs(kSimUsage, stdout);
        return 0;
    }
    // Files are named from where the runner was started.
    namespace fs = std::filesystem;
    // Made absolute before the sandbox is entered, because a relative path would follow a later
    // change of working folder.
    if (!options.OutPath.empty()) options.OutPath = fs::absolute(options.OutPath).string();
    if (!options.ChartPath.empty()) options.ChartPath = fs::absolute(options.ChartPath).string();
    if (!options.SaveAtPath.empty()) options.SaveAtPath = fs::absolute(options.SaveAtPath).string();
    if (!options.LogPath.empty()) options.LogPath = fs::absolute(options.LogPath).string();
    return RunReportingErrors([&] {
        SetErrorLogFile("");
        if (!options.LogPath.empty() && !SetDebugLogFile(options.LogPath)) {
            std::fprintf(stderr, "tarvex-sim: cannot write %s\n", options.LogPath.c_str());
            return 2;
        }
        TSimSandbox sandbox(options.GameDir, error);
        if (!error.empty() || !sandbox.Enter()) {
            std::fprintf(stderr, "tarvex-sim: %s\n",
                         error.empty() ? "cannot start" : error.c_str());
            return 2;
        }
        options.PlayerHead = PlayerHead(options.Player);
        if (options.PlayerHead < 0) {
            std::fprintf(stderr, "tarvex-sim: no playing camp '%s'\n", options.Player.c_str());
            return 2;
        }
        std::ofstream file;
        if (!options.OutPath.empty()) {
            // Opening truncates the file, so it comes after the player check: a mistyped camp
            // leaves earlier results untouched.
            file.open(options.OutPath, std::ios::binary | std::ios::trunc);
            if (!file) {
                std::fprintf(stderr, "tarvex-sim: cannot write %s\n", options.OutPath.c_str());
                return 2;
            }
        }
        std::ostream& json = options.OutPath.empty() ? std::cout : file;
        std::ostream& human = options.OutPath.empty() ? std::cerr : std::cout;

        std::vector<TGameEnd> ends;
        std::vector<TChartSeries> series;
        int code = 0;
        for (int g = 0; g < options.Games; ++g) {
            sandbox.ClearSaves();
            const double rss_start = ResidentMegabytes();
            // Games are numbered from 1 and seeds count up from the given one: seed 100 with three
            // games uses 100, 101 and 102.
            TGameRunner runner(options, g + 1, options.Seed + static_cast<uint32_t>(g),
                               [&](const std::string& line) { json << line << '\n'; });
            const TGameResult result = runner.Play();
            json.flush();
            char rss[64];
            std::snprintf(rss, sizeof rss, "; resident %.1f -> %.1f MB", rss_start,
                          ResidentMegabytes());
            human << GameSummary(result.End) << rss;
            if (options.Timing) {
                char figures[96];
                std::snprintf(figures, sizeof figures,
                              "; longest posted step %.1f ms, longest frame %.1f ms (",
                              result.LongestStepMs, result.LongestFrameMs);
                human << figures << result.LongestFrameMode << ")";
            }
            human << std::endl;
            ends.push_back(result.End);
            // The first game with major camps fixes the names and colours of the series; later
            // games add their areas by position.
            if (series.empty())
                for (size_t m = 0; m < result.MajorCamps.size(); ++m)
                    series.push_back({result.MajorNames[m], result.MajorColours[m], {}});
            for (size_t m = 0; m < series.size() && m < result.MajorCamps.size(); ++m) {
                std::vector<int> areas;
                // Turns the table round from one row per turn to one list per camp: rows {5,3} and
                // {6,2} give 5,6 for camp 0 and 3,2 for camp 1. Each row needs an entry for every
                // major camp.
                for (const auto& turn : result.MajorAreasByTurn) areas.push_back(turn[m]);
                series[m].Games.push_back(std::move(areas));
            }
            if (result.WatchdogFired) {
                std::fprintf(stderr,
                             "tarvex-sim: watchdog: %s\nthe last lines of the developer log:\n",
                             result.End.Watchdog.c_str());
                for (const std::string& line : RecentDebugLog())
                    std::fprintf(stderr, "  %s\n", SjisToUtf8(line).c_str());
                // The stopped game is already in the table and chart data, and both are still
                // produced after the break; the remaining games are not played.
                code = 3;
                break;
            }
        }
        if (options.Games > 1) human << WinnersTable(ends);
        if (!options.ChartPath.empty()) {
            std::string chart_error;
            if (!SavePng(DrawAreaChart(series), options.ChartPath, &chart_error)) {
                std::fprintf(stderr, "tarvex-sim: %s\n", chart_error.c_str());
                // A watchdog status of 3 is kept when the chart fails as well.
                code = code ? code : 1;
            }
        }
        return code;
    });
}
