/*
 * Fills a scene's three callbacks; they capture nothing, so they depend only on the opener or
 * value passed in.
 */
#include "frontend/scene_links.h"

#include "adv/adv_mode.h"
#include "frontend/cg_list.h"
#include "frontend/config_mode.h"

void LinkSceneToSettingsAndGallery(TAdvMode& scene) {
    scene.OpenConfig = [](TAdvMode& opener) { OpenConfigScreen(&opener); };
    scene.OnBackgroundNamed = [](int32_t picture) { MarkPictureSeen(picture); };
    scene.OnGalleryEnd = [](std::string_view name) { MarkSceneSeen(name); };
}
