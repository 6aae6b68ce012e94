/*
 * Plays effects by decoding the whole file into samples for the mixer, and music and voices
 * through two tracks of the player. The platform's audio callback pulls the mix from the mixer
 * once StartOutput has succeeded. The cur_ members remember the last sound requested of each kind
 * and decide whether a new request stops, replaces or is ignored. A volume setting of 0 blocks new
 * sounds in the Play methods, but never a stop request.
 */
#include "media/sound_system.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "media/log.h"
#include "media/sjis_case.h"
#include "platform/common/wav_decoder.h"
#include "platform/platform.h"

namespace {

std::string NumberedName(const char* format, int no) {
    // The precision pads with zeros: 7 gives "SE007.wav" or "BGM07.ogg". A larger number simply
    // takes more digits.
    char name[32];
    std::snprintf(name, sizeof name, format, no);
    return name;
}

int ClampVolume(int value) {
    return std::clamp(value, 0, TSoundSystem::kMaxVolume);
}

}  // namespace

TSoundSystem::TSoundSystem(TSoundFileReader reader)
    : player_(mixer_, reader), reader_(std::move(reader)) {}

TSoundSystem::~TSoundSystem() {
    // The callback holds `this` and uses mixer_, so the output must stop before the members are
    // destroyed.
    StopOutput();
}

bool TSoundSystem::StartOutput() {
    if (output_started_) return true;
    output_started_ =
        Platform().StartAudio([this](int16_t* stereo, int frames) { mixer_.Fill(stereo, frames); });
    // False until a start has failed, and cleared again when a later attempt succeeds.
    no_sound_ = !output_started_;
    return output_started_;
}

void TSoundSystem::StopOutput() {
    if (!output_started_) return;
    Platform().StopAudio();
    output_started_ = false;
}

void TSoundSystem::PlaySE(int no, bool loop) {
    if (no_sound_) return;
    // Tested before the volume, so that an effect can be stopped even at volume 0.
    if (no == 0) {
        mixer_.StopEffect();
        cur_se_ = 0;
        return;
    }
    if (effect_volume_ == 0) return;
    // Unlike music, the same effect number starts again from the beginning.
    if (cur_se_ != 0) mixer_.StopEffect();
    const std::string name = NumberedName("SE%.3d.wav", no);
    std::vector<uint8_t> bytes;
    auto samples = std::make_shared<std::vector<int16_t>>();
    std::string error;
    if (!reader_ || !reader_(name, bytes)) {
        LogError("sound file not found: " + name);
        samples = nullptr;
    } else if (!DecodeWav(bytes.data(), bytes.size(), *samples, error)) {
        LogError("cannot play " + name + ": " + error);
        samples = nullptr;
    }
    // Without a file the channel is emptied: it stays silent rather than replay
    // the effect loaded before.
    mixer_.SetEffect(std::move(samples));
    mixer_.SetEffectAttenuation(EffectAttenuation(effect_volume_));
    mixer_.PlayEffect(loop);
    // Set even when the file was missing or could not be decoded.
    cur_se_ = no;
}

void TSoundSystem::PlayBGM(int no) {
    PlayBGMEx(no, true);
}

void TSoundSystem::PlayBGMEx(int no, bool loop) {
    if (no_sound_) return;
    if (no == 0) {
        player_.Stop(TOVPlayer::kMusicTrack);
        cur_bgm_ = 0;
        return;
    }
    // The same music is never restarted.
    if (no == cur_bgm_ || music_volume_ == 0) return;
    if (cur_bgm_ != 0) player_.Stop(TOVPlayer::kMusicTrack);
    // A missing file empties the track, so Play leaves it silent.
    player_.Load(TOVPlayer::kMusicTrack, NumberedName("BGM%.2d.ogg", no));
    player_.Play(TOVPlayer::kMusicTrack, loop, TrackVolume(music_volume_));
    // Called even when the file was missing, and before cur_bgm_ changes, so CurBGM() still
    // returns the previous number inside the callback.
    if (OnMusicStarted) OnMusicStarted(no);
    cur_bgm_ = no;
}

void TSoundSystem::PlayVoice(const std::string& name, bool loop) {
    if (no_sound_) return;
    if (name.empty()) {
        player_.Stop(TOVPlayer::kVoiceTrack);
        cur_voice_.clear();
        return;
    }
    if (name == cur_voice_ || voice_volume_ == 0) return;
    if (!cur_voice_.empty()) player_.Stop(TOVPlayer::kVoiceTrack);
    if (NameAsksForLoop(name)) loop = true;
    if (player_.Load(TOVPlayer::kVoiceTrack, name + ".ogg"))
        player_.Play(TOVPlayer::kVoiceTrack, loop, TrackVolume(voice_volume_));
    // Also when the file was missing: the same voice is not tried again.
    cur_voice_ = name;
}

void TSoundSystem::RestartMusic(int music_no) {
    // Stopping first sets cur_bgm_ to 0; otherwise PlayBGMEx would ignore the number already
    // playing. At music volume 0 only the stop takes effect.
    PlayBGMEx(0, true);
    PlayBGMEx(music_no, true);
}

void TSoundSystem::StopMutedSounds() {
    if (no_sound_) return;
    if (voice_volume_ == 0) PlayVoice("", false);
    if (music_volume_ == 0) PlayBGMEx(0, true);
    if (effect_volume_ == 0) PlaySE(0, false);
}

void TSoundSystem::StopMusicAndEffect() {
    PlayBGMEx(0, true);
    PlaySE(0, false);
}

void TSoundSystem::PreviewVoiceVolume(int value) {
    // The setting is stored even when there is no sound output.
    SetVoiceVolume(value);
    if (no_sound_) return;
    // A playing voice dragged to 0 goes on silently, so raising the knob brings it back;
    // StopMutedSounds is what ends it.
    if (player_.Playing(TOVPlayer::kVoiceTrack))
        player_.SetVolume(TOVPlayer::kVoiceTrack, TrackVolume(voice_volume_));
    else if (player_.Loaded(TOVPlayer::kVoiceTrack))
        player_.Play(TOVPlayer::kVoiceTrack, true, TrackVolume(voice_volume_));
}

void TSoundSystem::PreviewMusicVolume(int value, int music_no) {
    SetMusicVolume(value);
    if (no_sound_) return;
    if (player_.Playing(TOVPlayer::kMusicTrack)) {
        player_.SetVolume(TOVPlayer::kMusicTrack, TrackVolume(music_volume_));
        return;
    }
    // On a first run the music volume was 0, so nothing was ever loaded: load the
    // current music rather than start an empty track.
    if (!player_.Loaded(TOVPlayer::kMusicTrack)) {
        if (music_no == 0 ||
            !player_.Load(TOVPlayer::kMusicTrack, NumberedName("BGM%.2d.ogg", music_no)))
            return;
        // Recorded so that a later PlayBGMEx with this number does not restart the music.
        // OnMusicStarted is not called on this path.
        cur_bgm_ = music_no;
    }
    player_.Play(TOVPlayer::kMusicTrack, true, TrackVolume(music_volume_));
}

void TSoundSystem::PreviewEffectVolume(int value) {
    SetEffectVolume(value);
    if (no_sound_) return;
    // Changes the channel's attenuation but starts no effect.
    mixer_.SetEffectAttenuation(EffectAttenuation(effect_volume_));
}

void TSoundSystem::SetVoiceVolume(int value) {
    voice_volume_ = ClampVolume(value);
}

void TSoundSystem::SetMusicVolume(int value) {
    music_volume_ = ClampVolume(value);
}

void TSoundSystem::SetEffectVolume(int value) {
    effect_volume_ = ClampVolume(value);
}

bool TSoundSystem::VoicePlaying() const {
    return player_.Playing(TOVPlayer::kVoiceTrack);
}

int TSoundSystem::EffectAttenuation(int setting) {
    // Multiplying first keeps the fraction, and the largest product, 98301000, fits an int. 32767
    // gives 0, 16384 gives −1500 and 0 gives −3000. That last value is −30 dB, not silence; PlaySE
    // itself refuses volume 0.
    return ClampVolume(setting) * 3000 / kMaxVolume - 3000;
}

bool TSoundSystem::NameAsksForLoop(const std::string& name) {
    return SjisContainsNoCase(name, "LOOP");
}
