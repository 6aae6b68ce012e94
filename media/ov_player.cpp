/*
 * Loads sound files by name into decoders and passes the other requests straight on to the mixer;
 * the player keeps nothing per track itself, so Loaded and Playing ask the mixer anew each time.
 */
#include "media/ov_player.h"

#include <utility>

#include "media/log.h"
#include "media/ogg_decoder.h"

TOVPlayer::TOVPlayer(TAudioMixer& mixer, TSoundFileReader reader)
    : mixer_(mixer), reader_(std::move(reader)) {}

bool TOVPlayer::Load(int track, const std::string& name) {
    std::vector<uint8_t> bytes;
    std::unique_ptr<TOggDecoder> decoder;
    // An unset reader counts as a missing file. On either failure decoder stays null, and that
    // null still goes to SetSource below, so the old sound does not stay on the track.
    if (!reader_ || !reader_(name, bytes)) {
        LogError("sound file not found: " + name);
    } else {
        std::string error;
        decoder = TOggDecoder::Open(std::move(bytes), error);
        if (!decoder) LogError("cannot play " + name + ": " + error);
    }
    const bool loaded = decoder != nullptr;
    // The previous decoder comes back here and is freed outside the mixer's lock.
    std::unique_ptr<TPcmSource> previous = mixer_.SetSource(track, std::move(decoder));
    return loaded;
}

void TOVPlayer::Play(int track, bool loop, float volume) {
    mixer_.Play(track, loop, volume);
}

void TOVPlayer::Stop(int track) {
    mixer_.Stop(track);
}

void TOVPlayer::SetVolume(int track, float volume) {
    mixer_.SetVolume(track, volume);
}

bool TOVPlayer::Playing(int track) const {
    return mixer_.Playing(track);
}

bool TOVPlayer::Loaded(int track) const {
    return mixer_.HasSource(track);
}
