// tarvex-artgen GROUP OUT-FOLDER [SOURCE-FOLDER]: generates one group of the demo
// content into OUT-FOLDER. SOURCE-FOLDER holds the hand-written sources (content/art).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include "tools/artgen/data_pictures.h"
#include "tools/artgen/icons.h"
#include "tools/artgen/interface.h"
#include "tools/artgen/output.h"
#include "tools/artgen/sound.h"
#include "tools/artgen/story.h"

// Runs one generator chosen by name. The name picks a function from a table, and a Writer bound to
// the output folder is handed to it to carry the results to disk. Wrong arguments end with exit
// code 2 and a usage text, a std::exception thrown during the work ends with 1 and its message,
// and success ends with 0.
int main(int argc, char** argv) {
    using artgen::Writer;
    const std::map<std::string, std::function<void(const Writer&, const std::string&, char**)>>
        groups{
            {"backgrounds",
             [](const Writer& w, const std::string&, char**) { artgen::GenerateBackgrounds(w); }},
            {"thumbnails", [](const Writer& w, const std::string&,
                              char**) { artgen::GenerateThumbnailsAndRules(w); }},
            {"figures",
             [](const Writer& w, const std::string&, char**) { artgen::GenerateFigures(w); }},
            {"effects",
             [](const Writer& w, const std::string&, char**) { artgen::GenerateEffects(w); }},
            {"music", [](const Writer& w, const std::string& source,
                         char**) { artgen::GenerateMusic(w, source); }},
            // data OUT SOURCE ARMS.csv INST.csv CAMP.csv ("-" for a table not given)
            {"data",
             [](const Writer& w, const std::string& source, char** tables) {
                 // A "-" argument becomes an empty string; other arguments pass through unchanged.
                 // The index counts from argv[4], so table(2) reads argv[6].
                 auto table = [tables](int i) {
                     return std::string(tables[i]) == "-" ? "" : tables[i];
                 };
                 artgen::GenerateDataPictures(w, source, table(0), table(1), table(2));
             }},
            {"interface", [](const Writer& w, const std::string& source,
                             char**) { artgen::GenerateInterface(w, source); }},
            {"icons", [](const Writer& w, const std::string&,
                         char**) { artgen::GenerateIcons(w.Folder()); }},
        };
    // The argc test must come first, since argv[1] is a usable name only when enough arguments
    // were given.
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
        // Set before the group runs, because Write keeps a reduced copy only while this switch is
        // on.
        if (preview) writer.KeepPreviews();
        // Program, group, output, source and three tables make seven arguments; with fewer, the
        // table lambda would read past them.
        if (std::string(argv[1]) == "data" && argc < 7)
            throw std::runtime_error("data needs three tables");
        groups.at(argv[1])(writer, argc > 3 ? argv[3] : "", argv + 4);
        if (preview) writer.SavePreviewSheet(preview);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvex-artgen %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
