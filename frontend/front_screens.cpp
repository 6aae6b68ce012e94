#include "frontend/front_screens.h"

#include <array>

#include "media/sjis.h"

const std::string& OpeningScript() {
    static const std::string name = "opening.txt";
    return name;
}

const std::string& OpeningLineList() {
    return SJ("srfオープニング.txt");
}

namespace {
std::array<TFrontScreenFactory, 5>& Factories() {
    static std::array<TFrontScreenFactory, 5> factories;
    return factories;
}
}  // namespace

void RegisterFrontScreen(TFrontScreen screen, TFrontScreenFactory factory) {
    Factories()[static_cast<size_t>(screen)] = std::move(factory);
}

bool FrontScreenAvailable(TFrontScreen screen) {
    return static_cast<bool>(Factories()[static_cast<size_t>(screen)]);
}

TMode* OpenFrontScreen(TFrontScreen screen, TMode* owner) {
    const TFrontScreenFactory& factory = Factories()[static_cast<size_t>(screen)];
    return factory ? factory(owner) : nullptr;
}
