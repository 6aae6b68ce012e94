#pragma once
// The player's settings and the gallery's list as the main window starts and ends
// them: the gallery list and the player's settings file are read when the window
// opens (a new player's is first copied from the one the game ships with), scenes
// read the settings through the program's scene host, and the settings file is
// written when the window closes.

#include "shell/main_form.h"

TSettingsStartup GameSettingsStartup();
