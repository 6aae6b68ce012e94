/*
 * Turns source samples of a given rate, channel count and format into 16-bit stereo at kAudioRate
 * through an SDL audio stream. Put feeds frames and Get may be called between Puts; Flush marks
 * the end, after which Get hands out the rest until it returns 0. The counts of frames put in and
 * taken out let Flush and Get cut the output to length, and Clear readies the converter for
 * another sound.
 */
#include "platform/common/audio_converter.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/platform.h"

// Stops the build if the class's own format constant ever differs from SDL's.
static_assert(TAudioConverter::kSigned16 == AUDIO_S16SYS);

namespace {

// SDL's resampler keeps the last few hundred source frames back as history, and
// its flush does not push them out. Silence put after the end carries them out;
// the output is then cut to its true length.
constexpr int kTailPaddingFrames = 1024;

SDL_AudioStream* Stream(void* stream) {
    return static_cast<SDL_AudioStream*>(stream);
}

}  // namespace

bool SupportedSourceFormat(int rate, int channels, std::string& error) {
    if (channels < 1 || channels > kMaxSourceChannels || rate < kMinSourceRate ||
        rate > kMaxSourceRate) {
        error = "unsupported format: " + std::to_string(channels) + " channels at " +
                std::to_string(rate) + " Hz";
        return false;
    }
    return true;
}

std::unique_ptr<TAudioConverter> TAudioConverter::Create(int rate, int channels, std::string& error,
                                                         uint16_t sample_format) {
    if (!SupportedSourceFormat(rate, channels, error)) return nullptr;
    SDL_AudioStream* stream = SDL_NewAudioStream(sample_format, static_cast<Uint8>(channels), rate,
                                                 AUDIO_S16SYS, 2, kAudioRate);
    if (!stream) {
        error = "cannot convert " + std::to_string(channels) + " channels at " +
                std::to_string(rate) + " Hz: " + SDL_GetError();
        return nullptr;
    }
    // Signed 16-bit stereo, for example, makes 16 / 8 * 2 = 4 bytes a frame.
    const int frame_bytes = SDL_AUDIO_BITSIZE(sample_format) / 8 * channels;
    return std::unique_ptr<TAudioConverter>(
        new TAudioConverter(stream, rate, frame_bytes, sample_format));
}

TAudioConverter::~TAudioConverter() {
    SDL_FreeAudioStream(Stream(stream_));
}

bool TAudioConverter::Put(const void* samples, int frames) {
    if (frames <= 0) return true;
    if (SDL_AudioStreamPut(Stream(stream_), samples, frames * frame_bytes_) != 0) return false;
    // Only frames the stream accepted are counted, because the final length is worked out from
    // them.
    frames_in_ += frames;
    return true;
}

void TAudioConverter::Flush() {
    // A second call must not add more silence; a count of 0 or more means the end is already
    // marked.
    if (frames_due_ >= 0) return;
    // Unsigned 8-bit samples (as in old WAV files) are silent at 0x80.
    const uint8_t silent_byte = sample_format_ == AUDIO_U8 ? 0x80 : 0;
    const std::vector<uint8_t> silence(static_cast<size_t>(kTailPaddingFrames) * frame_bytes_,
                                       silent_byte);
    SDL_AudioStreamPut(Stream(stream_), silence.data(), static_cast<int>(silence.size()));
    SDL_AudioStreamFlush(Stream(stream_));
    // The padding went straight to the stream and is not in frames_in_, so it adds nothing here.
    // Multiplying first keeps the fraction until the final rounding down.
    frames_due_ = frames_in_ * kAudioRate / rate_;
}

int TAudioConverter::Get(int16_t* stereo, int frames) {
    constexpr int kFrameBytes = 2 * sizeof(int16_t);
    // Before Flush the request stands as it is; afterwards it shrinks to what is still due, so the
    // padding is held back.
    if (frames_due_ >= 0)
        frames = static_cast<int>(std::min<int64_t>(frames, frames_due_ - frames_out_));
    if (frames <= 0) return 0;
    const int got = SDL_AudioStreamGet(Stream(stream_), stereo, frames * kFrameBytes);
    // An error from SDL is reported as 0 frames, the same as having no output ready.
    const int whole = got > 0 ? got / kFrameBytes : 0;
    frames_out_ += whole;
    return whole;
}

void TAudioConverter::Clear() {
    SDL_AudioStreamClear(Stream(stream_));
    frames_in_ = frames_out_ = 0;
    // A negative count means the end is not marked, so Get is unlimited again and Flush will work
    // once more.
    frames_due_ = -1;
}
