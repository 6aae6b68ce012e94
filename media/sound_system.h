#pragma once
// The game's sound: background music, voices and sound effects, played by number
// or by name, at the volumes of the settings. The main window owns one of these
// and forwards its four sound operations to it.

#include <cstdint>
#include <functional>
#include <string>

#include "media/audio_mixer.h"
#include "media/ov_player.h"

class TSoundSystem {
  public:
    static constexpr int kMaxVolume = 32767;

    explicit TSoundSystem(TSoundFileReader reader);
    ~TSoundSystem();
    TSoundSystem(const TSoundSystem&) = delete;
    TSoundSystem& operator=(const TSoundSystem&) = delete;

    // Starts the platform's audio output with the mixer as its source. Without an
    // output device NoSound becomes true and every sound operation does nothing;
    // the volume settings are left as they are, so that they are not lost.
    bool StartOutput();
    // Stops the output; the mixer is no longer called afterwards.
    void StopOutput();

    // Effect `no` ("SE" + three digits + ".wav"); 0 stops the effect.
    void PlaySE(int no, bool loop);
    // Music `no` ("BGM" + two digits + ".ogg"), looping; 0 stops the music.
    void PlayBGM(int no);
    void PlayBGMEx(int no, bool loop);
    // The voice file `name` + ".ogg"; an empty name stops the voice. A name
    // containing "LOOP" in any letter case loops whatever `loop` says.
    void PlayVoice(const std::string& name, bool loop);

    // Stops the music and starts `music_no` again (after the music volume changed).
    void RestartMusic(int music_no);
    // Stops each kind of sound whose volume setting is 0.
    void StopMutedSounds();
    // Stops the music and the effect (at shutdown).
    void StopMusicAndEffect();

    // The configuration screen's live preview while a volume knob is dragged: the
    // setting takes `value`, a playing track changes its volume, and a track that
    // is silent starts again, looping (music `music_no` is loaded first when the
    // track holds nothing); the effect channel takes the new attenuation.
    void PreviewVoiceVolume(int value);
    void PreviewMusicVolume(int value, int music_no);
    void PreviewEffectVolume(int value);

    // The volume settings, 0 to 32767 (0 = that kind of sound is off). They start
    // at 0, as a first run without a settings file has them.
    int VoiceVolume() const { return voice_volume_; }
    int MusicVolume() const { return music_volume_; }
    int EffectVolume() const { return effect_volume_; }
    void SetVoiceVolume(int value);
    void SetMusicVolume(int value);
    void SetEffectVolume(int value);

    bool NoSound() const { return no_sound_; }
    int CurBGM() const { return cur_bgm_; }
    int CurSE() const { return cur_se_; }
    const std::string& CurVoice() const { return cur_voice_; }
    // True while the voice track is playing (the message window waits for it).
    bool VoicePlaying() const;

    // Called with the music number whenever music is started by PlayBGMEx: the
    // scene state keeps it as the game's current music, saved with the game.
    std::function<void(int music_no)> OnMusicStarted;

    // Attenuation of the effect channel for a volume setting, in hundredths of a
    // decibel: trunc(setting / 32767 × 3000) − 3000.
    static int EffectAttenuation(int setting);
    // The voice loop rule: `name` contains "LOOP" in any Latin letter case.
    static bool NameAsksForLoop(const std::string& name);

    TAudioMixer& Mixer() { return mixer_; }

  private:
    float TrackVolume(int setting) const { return static_cast<float>(setting) / kMaxVolume; }

    TAudioMixer mixer_;
    TOVPlayer player_;
    TSoundFileReader reader_;
    bool output_started_ = false;
    bool no_sound_ = false;
    int voice_volume_ = 0;
    int music_volume_ = 0;
    int effect_volume_ = 0;
    int cur_bgm_ = 0;
    int cur_se_ = 0;
    std::string cur_voice_;
};
