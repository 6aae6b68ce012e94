// The pictures of the story scenes: backgrounds, thumbnails, rules, character figures.
#include "tools/artgen/story.h"

#include <cstdio>
#include <string>

#include "tools/artgen/backgrounds.h"
#include "tools/artgen/figures.h"

namespace artgen {
namespace {

std::string Numbered(const char* format, int number) {
    char name[32];
    std::snprintf(name, sizeof name, format, number);
    return name;
}

}  // namespace

void GenerateBackgrounds(const Writer& out) {
    // The "PIC" rule makes these opaque, so no mask is written.
    for (const Background& bg : Backgrounds())
        out.Write(bg.draw(), Numbered("pic%05d.jpg", bg.number), Transparency::kOpaque);
}

void GenerateThumbnailsAndRules(const Writer& out) {
    for (const Background& bg : Backgrounds())
        if (bg.number != 0)
            out.Write(Thumbnail(bg.draw(), 200, 150), Numbered("Thm%05d.jpg", bg.number),
                      Transparency::kOpaque);
    // Scene thumbnails for the gallery: a background with the scene's main figure.
    const struct {
        const char* key;
        int background, figure;
    } scenes[] = {{"S01", 7, 1000}, {"S02", 14, 1002}, {"S03", 13, 2000}, {"S04", 8, 3000}};
    for (const auto& scene : scenes) {
        Canvas picture;
        for (const Background& bg : Backgrounds())
            if (bg.number == scene.background) picture = bg.draw();
        for (const Figure& figure : Figures())
            if (figure.number == scene.figure) picture.Draw(DrawFigure(figure), 0, 0);
        out.Write(Thumbnail(picture, 200, 150), std::string("Thm") + scene.key + ".jpg",
                  Transparency::kOpaque);
    }
    for (int n = 1; n <= 4; ++n)
        out.Write(Rule(n), Numbered("rule%02d.bmp", n), Transparency::kOpaque);
    out.Write(Rule(4), "rule001.jpg", Transparency::kOpaque);
}

void GenerateFigures(const Writer& out) {
    for (const Figure& figure : Figures())
        out.Write(DrawFigure(figure), Numbered("std%05d.jpg", figure.number),
                  Transparency::kKeyAndMask);
}

}  // namespace artgen
