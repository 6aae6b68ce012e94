/*
 * Keeps a scene's start parameters and outgoing messages in globals; each request replaces all
 * three parameters, so omitting the label clears it.
 */
#include "adv/scene_request.h"

std::string SceneScript;
std::string SceneList;
std::string SceneLabel;
std::vector<std::string> SystemMessages;

void SetSceneRequest(const std::string& script, const std::string& list, const std::string& label) {
    constexpr size_t kLimit = 64;
    SceneScript = script.substr(0, kLimit);
    SceneList = list.substr(0, kLimit);
    SceneLabel = label.substr(0, kLimit);
}
