#include "platform/common/wav_decoder.h"

#include <SDL.h>

#include <climits>
#include <cstring>
#include <memory>

#include "platform/common/audio_converter.h"
#include "platform/platform.h"

namespace {

struct WavFree {
    void operator()(Uint8* p) const { SDL_FreeWAV(p); }
};

uint32_t Le32(const uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

// SDL allocates each chunk at the size its header declares before reading it, so
// a few bytes declaring a 2 GB chunk cost 2 GB. This walk over the chunk headers
// (not the contents: SDL reads those) refuses a chunk that claims more bytes than
// the file has. A data chunk cut short is let through as the bytes that are
// there, as SDL itself reads a truncated file; `patched` then holds the copy with
// the corrected size. False with `error` set for a refused file.
bool ChunkSizesFit(const uint8_t* data, size_t size, std::vector<uint8_t>& patched,
                   std::string& error) {
    // SDL also reads files whose RIFF header is missing and that begin with "WAVE".
    size_t first_chunk = 0;
    if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0)
        first_chunk = 12;
    else if (size >= 4 && std::memcmp(data, "WAVE", 4) == 0)
        first_chunk = 4;
    else
        return true;  // SDL refuses anything else and says why
    for (size_t offset = first_chunk; offset + 8 <= size;) {
        const uint32_t declared = Le32(data + offset + 4);
        const size_t remaining = size - offset - 8;
        if (declared > remaining) {
            if (std::memcmp(data + offset, "data", 4) != 0) {
                error = "damaged WAV file: a chunk is larger than the file";
                return false;
            }
            patched.assign(data, data + size);
            const auto cut = static_cast<uint32_t>(remaining);
            for (int i = 0; i < 4; ++i)
                patched[offset + 4 + i] = static_cast<uint8_t>(cut >> (8 * i));
            return true;
        }
        offset += 8 + static_cast<size_t>(declared) + (declared & 1);
    }
    return true;
}

}  // namespace

bool DecodeWav(const uint8_t* data, size_t size, std::vector<int16_t>& stereo, std::string& error) {
    stereo.clear();
    if (size > static_cast<size_t>(INT_MAX)) {
        error = "file too large";
        return false;
    }
    std::vector<uint8_t> patched;
    if (!ChunkSizesFit(data, size, patched, error)) return false;
    if (!patched.empty()) data = patched.data();
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec spec{};
    Uint8* raw = nullptr;
    Uint32 raw_bytes = 0;
    if (!SDL_LoadWAV_RW(rw, /*freesrc=*/1, &spec, &raw, &raw_bytes)) {
        error = std::string("not a readable WAV file: ") + SDL_GetError();
        return false;
    }
    std::unique_ptr<Uint8, WavFree> samples(raw);
    std::unique_ptr<TAudioConverter> converter =
        TAudioConverter::Create(spec.freq, spec.channels, error, spec.format);
    if (!converter) return false;

    const size_t frame_bytes =
        static_cast<size_t>(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    const size_t source_frames = raw_bytes / frame_bytes;
    // Checked before converting: the converter expands the whole input at once.
    const double output_frames = static_cast<double>(source_frames) * kAudioRate / spec.freq;
    if (output_frames > static_cast<double>(kMaxEffectFrames)) {
        error = "sound too long (" +
                std::to_string(static_cast<long long>(output_frames / kAudioRate)) + " s)";
        return false;
    }
    if (!converter->Put(samples.get(), static_cast<int>(source_frames))) {
        error = std::string("cannot convert the sound: ") + SDL_GetError();
        return false;
    }
    converter->Flush();
    stereo.resize(static_cast<size_t>(output_frames + 1) * 2);
    const int got = converter->Get(stereo.data(), static_cast<int>(stereo.size() / 2));
    stereo.resize(static_cast<size_t>(got) * 2);
    return true;
}
