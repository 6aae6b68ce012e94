#pragma once
// What the creator of a scene fills in before it creates the scene mode, and what
// the scene leaves for the strategy mode when it hands back.

#include <string>
#include <vector>

// Script file name, message line list file name, and the label a replayed scene
// starts at (each up to 64 characters).
extern std::string SceneScript;
extern std::string SceneList;
extern std::string SceneLabel;

// The texts SYSTEMMESSAGE queued; the strategy mode shows them once the scene hands
// back. Cleared when a scene mode is created.
extern std::vector<std::string> SystemMessages;

// Stores `name` cut to 64 bytes.
void SetSceneRequest(const std::string& script, const std::string& list,
                     const std::string& label = "");
