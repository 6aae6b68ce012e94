/*
 * Turns the figures of a turn or of a game's end into one line of JSON, built by appending
 * strings. TurnJson and EndJson fix the order of the keys. Text values and the names used as keys
 * go through Quoted, which escapes line breaks, so a record cannot spill over onto a second line.
 * Neither function adds a newline at the end.
 */
#include "sim/game_record.h"

#include <cstdio>

namespace {

// Reads the bytes as unsigned, so those of a multi-byte UTF-8 character (0x80 and up) reach the
// last branch unchanged; as negative signed values they would be escaped one by one. The text must
// already be UTF-8, since nothing is converted here.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                if (c < 0x20) {
                    char code[8];
                    std::snprintf(code, sizeof code, "\\u%04x", c);
                    out += code;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

// Rounds to three decimals: 1.23456 becomes 1.235.
std::string Ms(double ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", ms);
    return text;
}

// Keeps the order of the list, which carries meaning (most areas first, or camp order); an empty
// list gives {}.
std::string Pairs(const std::vector<std::pair<std::string, int>>& pairs) {
    std::string out = "{";
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (i) out += ",";
        out += Quoted(pairs[i].first) + ":" + std::to_string(pairs[i].second);
    }
    return out + "}";
}

}  // namespace

std::string TurnJson(const TTurnRecord& r) {
    std::string out =
        "{\"game\":" + std::to_string(r.Game) + ",\"seed\":" + std::to_string(r.Seed) +
        ",\"turn\":" + std::to_string(r.Turn) + ",\"date\":" + Quoted(r.Date) + ",\"camps\":[";
    for (size_t i = 0; i < r.Camps.size(); ++i) {
        const TCampFigures& c = r.Camps[i];
        if (i) out += ",";
        out += "{\"camp\":" + std::to_string(c.Index) + ",\"name\":" + Quoted(c.Name) +
               ",\"funds\":" + std::to_string(c.Funds) +
               ",\"materials\":" + std::to_string(c.Materials) +
               ",\"research\":" + std::to_string(c.Research) +
               ",\"areas\":" + std::to_string(c.Areas) + ",\"units\":" + std::to_string(c.Units) +
               "}";
    }
    out += "],\"battles\":[";
    for (size_t i = 0; i < r.Battles.size(); ++i) {
        const TBattleRecord& b = r.Battles[i];
        if (i) out += ",";
        out += "{\"area\":" + Quoted(b.Area) + ",\"attacker\":" + std::to_string(b.Attacker) +
               ",\"defender\":" + std::to_string(b.Defender) + ",\"outcome\":" + Quoted(b.Outcome) +
               "}";
    }
    out += "],\"events\":[";
    for (size_t i = 0; i < r.EventPoints.size(); ++i) {
        if (i) out += ",";
        out += std::to_string(r.EventPoints[i]);
    }
    out += "],\"digest\":" + Quoted(r.Digest);
    // Without timing these keys are left out altogether, so a reader must not count on them.
    if (r.HasTiming) {
        out += ",\"turn_ms\":" + Ms(r.Timing.TurnMs) + ",\"phase_ms\":{";
        for (size_t i = 0; i < r.Timing.PhaseMs.size(); ++i) {
            if (i) out += ",";
            out += Quoted(r.Timing.PhaseMs[i].first) + ":" + Ms(r.Timing.PhaseMs[i].second);
        }
        out += "},\"longest_step_ms\":" + Ms(r.Timing.LongestStepMs) +
               ",\"longest_step_phase\":" + Quoted(r.Timing.LongestStepPhase) +
               ",\"longest_step_cpu_ms\":" + Ms(r.Timing.LongestStepCpuMs);
    }
    return out + "}";
}

std::string EndJson(const TGameEnd& e) {
    std::string out =
        "{\"game\":" + std::to_string(e.Game) + ",\"seed\":" + std::to_string(e.Seed) +
        ",\"end\":" + Quoted(e.How) + ",\"code\":" + std::to_string(e.Code) +
        ",\"turn\":" + std::to_string(e.Turn) + ",\"winner\":" + Quoted(e.Winner) +
        ",\"bloc_areas\":" + Pairs(e.BlocAreas) + ",\"major_areas\":" + Pairs(e.MajorAreas);
    if (!e.Watchdog.empty()) out += ",\"watchdog\":" + Quoted(e.Watchdog);
    return out + "}";
}
