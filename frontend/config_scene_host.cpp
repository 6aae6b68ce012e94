/*
 * Answers the scenes' questions from the program-wide settings, read anew at each call, so a
 * change on the configuration screen counts from the next question on.
 */
#include "frontend/config_scene_host.h"

#include "frontend/config_file.h"
#include "media/font.h"

int TSettingsSceneHost::TextSpeed() const {
    return Config[kTextSpeed];
}

bool TSettingsSceneHost::EffectsOn() const {
    return Config[kEffectsOn] != 0;
}

int TSettingsSceneHost::VoiceWait() const {
    return Config[kVoiceWait];
}

bool TSettingsSceneHost::SkipRead() const {
    return Config[kSkipRead] != 0;
}

std::string TSettingsSceneHost::MessageFont() const {
    return MessageFontName.empty() ? DefaultFontName() : MessageFontName;
}

bool TSettingsSceneHost::GetSystemFlag(int index, int32_t& value) const {
    // The leading :: picks the free function; without it the method would call itself.
    return ::GetSystemFlag(index, value);
}

bool TSettingsSceneHost::SetSystemFlag(int index, int32_t value) {
    return ::SetSystemFlag(index, value);
}

void TSettingsSceneHost::SaveSettings() {
    SaveConfig();
}

TSettingsSceneHost& SettingsSceneHost() {
    static TSettingsSceneHost host;
    return host;
}
