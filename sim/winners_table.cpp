/*
 * Formats finished-game records as text without keeping state. Both functions take the first entry
 * of BlocAreas as the leader's area count, so that list must arrive sorted with the most areas
 * first. An empty Winner means that nobody led.
 */
#include "sim/winners_table.h"

#include <algorithm>
#include <cstdio>
#include <map>

std::string GameSummary(const TGameEnd& e) {
    std::string text = "game " + std::to_string(e.Game) + " (seed " + std::to_string(e.Seed) +
                       "): " + e.How + " at turn " + std::to_string(e.Turn);
    if (!e.Winner.empty()) {
        text += "; leader " + e.Winner + " " +
                std::to_string(e.BlocAreas.empty() ? 0 : e.BlocAreas.front().second) + " areas";
    }
    if (!e.MajorAreas.empty()) {
        text += " (";
        for (size_t i = 0; i < e.MajorAreas.size(); ++i) {
            if (i) text += ", ";
            text += e.MajorAreas[i].first + " " + std::to_string(e.MajorAreas[i].second);
        }
        text += ")";
    }
    if (!e.Watchdog.empty()) text += "; watchdog: " + e.Watchdog;
    return text;
}

std::string WinnersTable(const std::vector<TGameEnd>& ends) {
    struct TRow {
        int Wins = 0;
        int Areas = 0;
    };
    std::map<std::string, TRow> rows;
    std::map<std::string, int> hows;
    for (const TGameEnd& e : ends) {
        ++hows[e.How];
        // A game without a leader still counts in the total and under its ending, so the wins can
        // add up to less than the number of games.
        if (e.Winner.empty()) continue;
        TRow& row = rows[e.Winner];
        ++row.Wins;
        row.Areas += e.BlocAreas.empty() ? 0 : e.BlocAreas.front().second;
    }
    std::vector<std::pair<std::string, TRow>> sorted(rows.begin(), rows.end());
    // Blocs with equal wins keep the map's name order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.second.Wins > b.second.Wins; });
    std::string text = "winners of " + std::to_string(ends.size()) + " games:\n";
    text += "  wins  mean areas  bloc\n";
    for (const auto& [bloc, row] : sorted) {
        char line[64];
        // Wins is at least 1 in each row, so the division is defined: two wins with 61 and 50
        // areas print 55.5.
        std::snprintf(line, sizeof line, "  %4d  %10.1f  ", row.Wins,
                      static_cast<double>(row.Areas) / row.Wins);
        text += line + bloc + "\n";
    }
    text += "ended by:";
    for (const auto& [how, count] : hows) text += " " + how + " " + std::to_string(count);
    return text + "\n";
}
