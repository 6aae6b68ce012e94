#pragma once
// Stylised character figures in uniform, drawn from the waist up and centred in a
// 1024 × 600 picture (the scene shifts the layer to place them left or right).

#include <vector>

#include "tools/artgen/canvas.h"

namespace artgen {

enum class Headgear { kNone, kPeakedCap, kNavalCap, kSideCap, kFlyingHelmet, kStarCap };
enum class Pose { kArmsDown, kArmsCrossed, kPointing, kSaluting };
enum class Mood { kCalm, kStern, kWorried, kAngry, kSmiling };

struct Figure {
    int number;  // the std%05d.jpg number; 0 draws nothing
    uint32_t uniform, trim, hair, skin;
    Headgear headgear;
    Pose pose;
    Mood mood;
    bool long_hair = false;
    bool beard = false;
    bool moustache = false;
    bool fur_collar = false;
};

std::vector<Figure> Figures();
Canvas DrawFigure(const Figure& figure);

}  // namespace artgen
