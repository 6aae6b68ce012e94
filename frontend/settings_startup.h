#pragma once
// The player's settings and the gallery's list as the main window starts and ends
// them: the gallery list and the settings file of the game folder are read when the
// window opens, scenes read the settings through the program's scene host, and the
// settings file is written when the window closes.

#include "shell/main_form.h"

TSettingsStartup GameSettingsStartup();
