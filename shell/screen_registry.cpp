#include "shell/screen_registry.h"

#include <array>

namespace {
std::array<TScreenFactory, 4>& Factories() {
    static std::array<TScreenFactory, 4> factories;
    return factories;
}
}  // namespace

void RegisterTopScreen(TTopScreen screen, TScreenFactory factory) {
    Factories()[static_cast<size_t>(screen)] = std::move(factory);
}

bool TopScreenRegistered(TTopScreen screen) {
    return static_cast<bool>(Factories()[static_cast<size_t>(screen)]);
}

TMode* OpenTopScreen(TTopScreen screen, TMode* owner) {
    const TScreenFactory& factory = Factories()[static_cast<size_t>(screen)];
    return factory ? factory(owner) : nullptr;
}
