/*
 * Runs the campaign build end to end: loads the world sources, lays out the map, reads and checks
 * the tables and scripts, then writes the shipped text, the pictures and an optional preview.
 * Faults collect in one shared `problems` list, and only a failed source load or an unusable font
 * ends the run early. Whether that list is still empty after the checks decides if the shipped
 * files are written, so a new check belongs before that point. The visible map is drawn before the
 * index map, which needs the name pixels recorded while drawing it.
 */
#include "tools/campaign/campaign_output.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "media/picture_writer.h"
#include "tools/campaign/campaign_data.h"
#include "tools/campaign/campaign_font.h"
#include "tools/campaign/campaign_map.h"
#include "tools/campaign/campaign_pictures.h"
#include "tools/campaign/campaign_scripts.h"
#include "tools/campaign/campaign_sources.h"

namespace campaign {

namespace {

namespace fs = std::filesystem;

bool WriteBytes(const fs::path& path, const std::string& bytes,
                std::vector<std::string>& problems) {
    // Binary mode keeps the converted line ends and the bytes of AreaInfo.dat unchanged on
    // platforms that translate text files. A failed open leaves the stream in its fail state, so
    // the single test after the write covers it too.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        problems.push_back("cannot write " + path.string());
        return false;
    }
    return true;
}

// Converted text must not lose characters that Shift-JIS cannot hold.
std::string Shipped(const std::string& name, const std::string& utf8,
                    std::vector<std::string>& problems) {
    std::string sjis = ToShippedText(utf8);
    // Relies on the conversion putting '?' for what it cannot convert: two in the UTF-8 text and
    // three in the result is reported. Neither encoding uses the byte of '?' inside a multi-byte
    // character, so counting bytes is enough. The text is still returned, and the callers write it
    // even then.
    if (std::count(sjis.begin(), sjis.end(), '?') != std::count(utf8.begin(), utf8.end(), '?')) {
        problems.push_back(name + ": a character has no Shift-JIS form");
    }
    return sjis;
}

bool ReadFolder(const fs::path& dir, std::map<std::string, std::string>& out,
                std::vector<std::string>& problems) {
    std::error_code ec;
    // With the error code passed in, a folder that cannot be opened gives an empty loop and is
    // reported below instead of throwing. Subfolders are not entered.
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file()) continue;
        std::string text;
        if (!ReadFile(entry.path().string(), text)) {
            problems.push_back("cannot read " + entry.path().string());
            continue;
        }
        out[entry.path().filename().string()] = text;
    }
    if (ec) problems.push_back("cannot list " + dir.string());
    return !ec;
}

void SavePicture(const TABitmap& pic, const fs::path& path, std::vector<std::string>& problems) {
    std::string error;
    const std::string ext = path.extension().string();
    bool ok;
    // The comparison is case-sensitive, and whatever is neither .png nor .jpg, a preview path
    // included, is written as a BMP.
    if (ext == ".png") {
        ok = SavePng(pic, path.string(), &error);
    } else if (ext == ".jpg") {
        ok = SaveJpeg(pic, path.string(), 92, &error);
    } else {
        ok = SaveBmp(pic, path.string(), &error);
    }
    if (!ok) problems.push_back("cannot write " + path.string() + ": " + error);
}

void WriteText(const fs::path& dir, const WorldMap& map, const TableTexts& tables,
               const ScriptTexts& scripts, std::vector<std::string>& problems) {
    fs::create_directories(dir);
    std::vector<uint8_t> info = BuildAreaInfo(map);
    WriteBytes(dir / "AreaInfo.dat", std::string(info.begin(), info.end()), problems);
    WriteBytes(dir / "AreaData.csv", Shipped("AreaData.csv", BuildAreaData(map), problems),
               problems);
    for (const auto& [name, text] : tables)
        WriteBytes(dir / name, Shipped(name, text, problems), problems);
    // Script names are UTF-8 keys, so u8path is needed where narrow paths use another encoding.
    for (const auto& [name, text] : scripts)
        WriteBytes(dir / fs::u8path(name), Shipped(name, text, problems), problems);
}

void WriteGraph(const fs::path& dir, const WorldMap& map, const TABitmap& visible,
                const TABitmap& index, std::vector<std::string>& problems) {
    fs::create_directories(dir);
    SavePicture(visible, dir / "KWA_Map.bmp", problems);
    SavePicture(index, dir / "KWA_Map_i.bmp", problems);
    SavePicture(RenderClickMap(map), dir / "KWA_Map_C.png", problems);
    SavePicture(RenderMiniMap(map), dir / "KWA_MapMini_ol.bmp", problems);
    SavePicture(RenderTile(1), dir / "tile01.png", problems);
    SavePicture(RenderTile(2), dir / "tile02.png", problems);
    for (const AreaLayout& area : map.areas) {
        // An area without pixels has no box to cut out. Area 7 gives mask007.jpg and
        // mask007_m.jpg.
        if (area.pixels == 0) continue;
        TABitmap picture, mask;
        RenderHighlight(map, area.index, picture, mask);
        char name[32];
        std::snprintf(name, sizeof name, "mask%03d", area.index);
        SavePicture(picture, dir / (std::string(name) + ".jpg"), problems);
        SavePicture(mask, dir / (std::string(name) + "_m.jpg"), problems);
    }
}

}  // namespace

bool Generate(const GenerateRequest& request, std::vector<std::string>& problems) {
    WorldSources sources;
    std::string error;
    const fs::path root(request.sources);
    if (!LoadWorldSources((root / "world").string(), sources, error)) {
        problems.push_back(error);
        return false;
    }
    WorldMap map;
    BuildWorldMap(sources, map, problems);
    TableTexts tables;
    ReadFolder(root / "data", tables, problems);
    CheckTables(map, tables, problems);
    ScriptTexts scripts;
    ReadFolder(root / "scripts", scripts, problems);
    CheckScripts(scripts, problems);
    // A preview helps to find what is wrong, so it is drawn even then.
    const bool clean = problems.empty();
    if (clean && !request.text_dir.empty())
        WriteText(request.text_dir, map, tables, scripts, problems);
    if (!request.graph_dir.empty() || !request.preview.empty()) {
        LabelFont font;
        if (!font.Ready()) {
            problems.push_back(font.Error());
            return false;
        }
        std::vector<uint8_t> names;
        const TABitmap visible = RenderMap(map, font, &names);
        const TABitmap index = RenderIndexMap(map, &names);
        if (clean && !request.graph_dir.empty())
            WriteGraph(request.graph_dir, map, visible, index, problems);
        if (!request.preview.empty()) {
            SavePicture(
                RenderOwnerPreview(map, visible, index, CampColours(tables["CampData.csv"])),
                request.preview, problems);
        }
    }
    // The writers add to the list as well, so a failed write gives false even though `clean` was
    // true.
    return problems.empty();
}

}  // namespace campaign
