/*
 * Keeps a table of factories, one slot per front screen, through which screens are opened by their
 * TFrontScreen value. Three slots are filled when the table is first used; others stay empty until
 * RegisterFrontScreen sets them, and an empty slot counts as not available.
 */
#include "frontend/front_screens.h"

#include <array>

#include "adv/adv_mode.h"
#include "adv/scene_request.h"
#include "frontend/config_mode.h"
#include "frontend/gallery_mode.h"
#include "media/sjis.h"

const std::string& OpeningScript() {
    static const std::string name = "opening.txt";
    return name;
}

const std::string& OpeningLineList() {
    return SJ("srfオープニング.txt");
}

namespace {
// Being local to the function, the table exists before its first use, even when that comes from
// another file's static initialisation.
std::array<TFrontScreenFactory, 5>& Factories() {
    // The opening scene, the gallery and the configuration screen are always part of
    // the program.
    static std::array<TFrontScreenFactory, 5> factories = [] {
        std::array<TFrontScreenFactory, 5> f;
        f[static_cast<size_t>(TFrontScreen::OpeningScene)] = [](TMode* owner) -> TMode* {
            // The request is stored before the scene mode is created, so it is in place from the
            // mode's constructor on.
            SetSceneRequest(OpeningScript(), OpeningLineList());
            return new TAdvMode(owner);
        };
        f[static_cast<size_t>(TFrontScreen::Config)] = [](TMode* owner) -> TMode* {
            return new TConfigMode(owner);
        };
        f[static_cast<size_t>(TFrontScreen::Gallery)] = [](TMode* owner) -> TMode* {
            return new TGalleryMode(owner);
        };
        return f;
    }();
    return factories;
}
}  // namespace

void RegisterFrontScreen(TFrontScreen screen, TFrontScreenFactory factory) {
    // Replaces whatever the slot held, the built-in screens included.
    Factories()[static_cast<size_t>(screen)] = std::move(factory);
}

bool FrontScreenAvailable(TFrontScreen screen) {
    return static_cast<bool>(Factories()[static_cast<size_t>(screen)]);
}

TFrontScreenFactory FrontScreenFactory(TFrontScreen screen) {
    return Factories()[static_cast<size_t>(screen)];
}

TMode* OpenFrontScreen(TFrontScreen screen, TMode* owner) {
    const TFrontScreenFactory& factory = Factories()[static_cast<size_t>(screen)];
    return factory ? factory(owner) : nullptr;
}
