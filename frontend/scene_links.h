#pragma once
// What every scene of the game is given by whoever opens it: the settings screen behind
// the message window's settings button, and the gallery's seen marks for the pictures
// it shows and the scenes it finishes.

class TAdvMode;

void LinkSceneToSettingsAndGallery(TAdvMode& scene);
