/*
 * Prepares the title's opening scene: the scene request is set to the script and line list first,
 * then the mode is created and linked.
 */
#include "frontend/opening_scene.h"

#include "adv/adv_mode.h"
#include "adv/scene_request.h"
#include "frontend/scene_links.h"
#include "media/sjis.h"

const std::string& OpeningScript() {
    static const std::string name = "opening.txt";
    return name;
}

const std::string& OpeningLineList() {
    return SJ("srfオープニング.txt");
}

TMode* CreateOpeningScene(TMode* owner) {
    SetSceneRequest(OpeningScript(), OpeningLineList());
    auto* scene = new TAdvMode(owner);
    LinkSceneToSettingsAndGallery(*scene);
    return scene;
}
