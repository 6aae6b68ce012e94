/*
 * Gives scene code one replaceable host for sound, text settings and system flags. SceneHost()
 * returns the current host, at first a static default. The base methods pass sound to MainForm,
 * doing nothing while it is null, and answer the settings with fixed values.
 */
#include "adv/scene_host.h"

#include "media/font.h"
#include "shell/main_form.h"

namespace {
TSceneHost default_host;
TSceneHost* current_host = &default_host;
}  // namespace

TSceneHost& SceneHost() {
    return *current_host;
}

// Null brings back the default, so SceneHost() can return a reference unchecked. The host is not
// owned and must be replaced before it is destroyed.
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
    return 0;
}

bool TSceneHost::EffectsOn() const {
    return true;
}

int TSceneHost::VoiceWait() const {
    return 0;
}

bool TSceneHost::SkipRead() const {
    return false;
}

std::string TSceneHost::MessageFont() const {
    return DefaultFontName();
}

bool TSceneHost::GetSystemFlag(int index, int32_t& value) const {
    // Valid indexes are 0 to 11; otherwise `value` is left untouched.
    if (index < 0 || index >= 12) return false;
    value = system_flags_[index];
    return true;
}

bool TSceneHost::SetSystemFlag(int index, int32_t value) {
    if (index < 0 || index >= 12) return false;
    system_flags_[index] = value;
    return true;
}
