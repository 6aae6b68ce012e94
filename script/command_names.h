#pragma once
// The names of the scene mode's commands, in the order it registers them. The order
// matters only to the preparation filter, which keeps a line holding any of them.

#include <array>
#include <string>
#include <string_view>
#include <vector>

extern const std::array<std::string_view, 88> kSceneCommandNames;

// The same names as strings.
std::vector<std::string> SceneCommandNameList();
