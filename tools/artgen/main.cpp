// tarvex-artgen GROUP OUT-FOLDER [SOURCE-FOLDER]: generates one group of the demo
// content into OUT-FOLDER. SOURCE-FOLDER holds the hand-written sources (content/art).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <map>
#include <string>

#include "tools/artgen/interface.h"
#include "tools/artgen/output.h"
#include "tools/artgen/sound.h"
#include "tools/artgen/story.h"

int main(int argc, char** argv) {
    using artgen::Writer;
    const std::map<std::string, std::function<void(const Writer&, const std::string&)>> groups{
        {"backgrounds",
         [](const Writer& w, const std::string&) { artgen::GenerateBackgrounds(w); }},
        {"thumbnails",
         [](const Writer& w, const std::string&) { artgen::GenerateThumbnailsAndRules(w); }},
        {"figures", [](const Writer& w, const std::string&) { artgen::GenerateFigures(w); }},
        {"effects", [](const Writer& w, const std::string&) { artgen::GenerateEffects(w); }},
        {"music",
         [](const Writer& w, const std::string& source) { artgen::GenerateMusic(w, source); }},
        {"interface",
         [](const Writer& w, const std::string& source) { artgen::GenerateInterface(w, source); }},
    };
    if (argc < 3 || !groups.count(argv[1])) {
        std::fprintf(stderr, "usage: tarvex-artgen GROUP OUT-FOLDER [SOURCE-FOLDER]\ngroups:");
        for (const auto& [name, fn] : groups) std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    try {
        Writer writer(argv[2]);
        // TARVEX_ARTGEN_PREVIEW=FILE.png also saves a sheet of the group's pictures.
        const char* preview = std::getenv("TARVEX_ARTGEN_PREVIEW");
        if (preview) writer.KeepPreviews();
        groups.at(argv[1])(writer, argc > 3 ? argv[3] : "");
        if (preview) writer.SavePreviewSheet(preview);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvex-artgen %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
