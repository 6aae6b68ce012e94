#include "adv/scene_host.h"

#include "frontend/config_file.h"
#include "media/font.h"
#include "shell/main_form.h"

namespace {
TSceneHost default_host;
TSceneHost* current_host = &default_host;
}  // namespace

TSceneHost& SceneHost() {
    return *current_host;
}

void SetSceneHost(TSceneHost* host) {
    current_host = host ? host : &default_host;
}

void TSceneHost::PlaySE(int no, bool loop) {
    if (MainForm) MainForm->PlaySE(no, loop);
}

void TSceneHost::StopSE() {
    if (MainForm) MainForm->PlaySE(0, false);
}

void TSceneHost::PlayBGM(int no, bool loop) {
    if (MainForm) MainForm->PlayBGMEx(no, loop);
}

void TSceneHost::StopBGM() {
    if (MainForm) MainForm->PlayBGM(0);
}

void TSceneHost::PlayVoice(const std::string& name) {
    if (MainForm) MainForm->PlayVoice(name, false);
}

bool TSceneHost::VoicePlaying() const {
    return MainForm && MainForm->Sound && MainForm->Sound->VoicePlaying();
}

int TSceneHost::TextSpeed() const {
    return Config[kTextSpeed];
}

bool TSceneHost::EffectsOn() const {
    return Config[kEffectsOn] != 0;
}

int TSceneHost::VoiceWait() const {
    return Config[kVoiceWait];
}

bool TSceneHost::SkipRead() const {
    return Config[kSkipRead] != 0;
}

std::string TSceneHost::MessageFont() const {
    return MessageFontName.empty() ? DefaultFontName() : MessageFontName;
}

bool TSceneHost::GetSystemFlag(int index, int32_t& value) const {
    return ::GetSystemFlag(index, value);
}

bool TSceneHost::SetSystemFlag(int index, int32_t value) {
    return ::SetSystemFlag(index, value);
}

void TSceneHost::SaveSettings() {
    SaveConfig();
}
