#pragma once
// The opening scene the title plays before its menu: a scene mode with its own script
// and message line list.

#include <string>

class TMode;

// The opening scene plays this script with this message line list.
const std::string& OpeningScript();    // "opening.txt"
const std::string& OpeningLineList();  // its line list, Shift-JIS

// Creates the opening scene over `owner` (the title), linked to the settings and the
// gallery as every scene is.
TMode* CreateOpeningScene(TMode* owner);
