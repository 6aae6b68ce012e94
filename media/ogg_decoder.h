#pragma once
// Streams an Ogg Vorbis file held in memory, converted to the output format.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "media/audio_mixer.h"

class TAudioConverter;
struct TOggMemoryFile;

class TOggDecoder : public TPcmSource {
  public:
    // Null with `error` set when the bytes are not an Ogg Vorbis file we can play.
    static std::unique_ptr<TOggDecoder> Open(std::vector<uint8_t> bytes, std::string& error);
    ~TOggDecoder() override;
    TOggDecoder(const TOggDecoder&) = delete;
    TOggDecoder& operator=(const TOggDecoder&) = delete;

    int Read(int16_t* stereo, int frames) override;
    bool Rewind() override;

    int SourceRate() const { return rate_; }
    int SourceChannels() const { return channels_; }

  private:
    TOggDecoder();
    // Decodes the next stretch into the converter; false at the end or on an error.
    bool DecodeMore();

    std::unique_ptr<TOggMemoryFile> file_;
    std::unique_ptr<TAudioConverter> converter_;
    int rate_ = 0;
    int channels_ = 0;
    bool at_start_ = true;  // nothing read since opening or the last rewind
    bool ended_ = false;    // the decoder has nothing more; the converter was flushed
    bool damaged_ = false;  // decoding failed; the stream cannot be played again
};
