#pragma once
// The scene host of the program: scenes take the player's settings (text speed,
// animation effects, voice wait) and the scripts' system flags from the settings
// record, and saving the settings writes the settings file; sounds go to the main
// window as with the default host. The main window installs it while it exists.

#include "adv/scene_host.h"

class TSettingsSceneHost : public TSceneHost {
  public:
    int TextSpeed() const override;
    bool EffectsOn() const override;
    int VoiceWait() const override;
    bool SkipRead() const override;
    std::string MessageFont() const override;
    bool GetSystemFlag(int index, int32_t& value) const override;
    bool SetSystemFlag(int index, int32_t value) override;
    void SaveSettings() override;
};

TSettingsSceneHost& SettingsSceneHost();
