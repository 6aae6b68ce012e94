/*
 * Keeps one factory slot per screen, indexed by the enum value; registering replaces the slot, and
 * opening calls it or returns null if empty.
 */
#include "shell/screen_registry.h"

#include <array>

namespace {
// The table is constructed on first use, so registration works even during static initialisation.
std::array<TScreenFactory, kScreenCount>& Factories() {
    static std::array<TScreenFactory, kScreenCount> factories;
    return factories;
}
}  // namespace

void RegisterScreen(TScreen screen, TScreenFactory factory) {
    Factories()[static_cast<size_t>(screen)] = std::move(factory);
}

bool ScreenAvailable(TScreen screen) {
    return static_cast<bool>(Factories()[static_cast<size_t>(screen)]);
}

TScreenFactory ScreenFactory(TScreen screen) {
    return Factories()[static_cast<size_t>(screen)];
}

TMode* OpenScreen(TScreen screen, TMode* owner) {
    const TScreenFactory& factory = Factories()[static_cast<size_t>(screen)];
    return factory ? factory(owner) : nullptr;
}
