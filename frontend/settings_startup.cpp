/*
 * Bundles the settings work into callbacks that the main window runs at its own moments. They
 * share the global Config array: Load fills it, Read copies it out, StoreFullScreen changes it in
 * memory, and Shutdown writes it to disk.
 */
#include "frontend/settings_startup.h"

#include "frontend/cg_list.h"
#include "frontend/config_file.h"
#include "frontend/config_scene_host.h"
#include "media/font.h"

TSettingsStartup GameSettingsStartup() {
    TSettingsStartup startup;
    startup.Load = [](const std::string& player_dir, const std::string& game_dir) {
        LoadCGList();
        // The folder must be set before the shipped settings are installed and the file is loaded.
        SetConfigFolder(player_dir);
        InstallShippedSettings(game_dir + "/" + kShippedSettingsName);
        LoadConfig();
        // The message font is always the game's own, whatever the file names.
        MessageFontName = DefaultFontName();
        SetSceneHost(&SettingsSceneHost());
    };
    startup.SilenceForThisRun = [] { SilenceVolumesForThisRun(); };
    startup.Read = [](TDisplaySettings& settings) {
        settings.FullScreen = Config[kFullScreen] != 0;
        settings.EffectsOn = Config[kEffectsOn] != 0;
        settings.VoiceVolume = Config[kVoiceVolume];
        settings.MusicVolume = Config[kMusicVolume];
        settings.EffectVolume = Config[kEffectVolume];
    };
    startup.StoreFullScreen = [](bool full_screen) { Config[kFullScreen] = full_screen ? 1 : 0; };
    startup.Shutdown = [] {
        SaveConfig();
        // The host is cleared only if it is still the one Load installed; another set since then
        // is left alone.
        if (&SceneHost() == &SettingsSceneHost()) SetSceneHost(nullptr);
    };
    return startup;
}
