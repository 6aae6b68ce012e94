#pragma once
// What a scene needs from the rest of the program: the sound channels and the
// player's settings. The default host uses the main window's sound system and the
// settings' defaults (text speed 0, effects on, no voice wait, no skipping of read
// text, the default font, system flags of its own that are not kept); the main
// window installs the host of the settings record, tests their own.

#include <cstdint>
#include <string>

class TSceneHost {
  public:
    virtual ~TSceneHost() = default;

    virtual void PlaySE(int no, bool loop);
    virtual void StopSE();
    virtual void PlayBGM(int no, bool loop);
    virtual void StopBGM();
    // An empty name stops the voice.
    virtual void PlayVoice(const std::string& name);
    virtual bool VoicePlaying() const;

    virtual int TextSpeed() const;
    virtual bool EffectsOn() const;
    // 0: skipping advances at once; 1: only once the voice has stopped; else never.
    virtual int VoiceWait() const;
    // Whether text already read may be skipped.
    virtual bool SkipRead() const;
    // The face name of the message font (Shift-JIS).
    virtual std::string MessageFont() const;
    // The scripts' twelve persistent system flags; false for an index outside 0..11.
    virtual bool GetSystemFlag(int index, int32_t& value) const;
    virtual bool SetSystemFlag(int index, int32_t value);
    virtual void SaveSettings() {}

  private:
    int32_t system_flags_[12] = {};
};

TSceneHost& SceneHost();
// Installs `host` (not owned); nullptr brings back the default host.
void SetSceneHost(TSceneHost* host);
