#pragma once
// The music and voice player: loads Ogg Vorbis files by name onto the tracks of
// the mixer and starts and stops them. Track 0 is music, track 2 is voice.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "media/audio_mixer.h"

// Reads the sound file `name` whole (a loose file of the sound folder first, then
// the sound archive); false when neither has it.
using TSoundFileReader = std::function<bool(const std::string& name, std::vector<uint8_t>& bytes)>;

class TOVPlayer {
  public:
    static constexpr int kMusicTrack = 0;
    static constexpr int kVoiceTrack = 2;

    TOVPlayer(TAudioMixer& mixer, TSoundFileReader reader);

    // Puts the file `name` on the track, stopped. When it is missing or cannot be
    // decoded the track is emptied (so that it stays silent), "Err:" is logged and
    // the result is false.
    bool Load(int track, const std::string& name);
    // Sets the track's volume (0.0 to 1.0), then starts it from the beginning,
    // looping or once. A track with nothing loaded stays silent.
    void Play(int track, bool loop, float volume);
    void Stop(int track);
    void SetVolume(int track, float volume);
    bool Playing(int track) const;
    bool Loaded(int track) const;

  private:
    TAudioMixer& mixer_;
    TSoundFileReader reader_;
};
