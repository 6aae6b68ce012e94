#pragma once
// Converts a stream of samples of any rate, channel count and sample format into
// the output format (44 100 Hz, interleaved stereo, signed 16-bit). SDL does the
// resampling and the channel mapping; this header keeps SDL out of the callers.

#include <cstdint>
#include <memory>
#include <string>

// The source formats accepted: the rates and channel counts that sound files
// really use. Anything else is a damaged file, and refusing it keeps a bogus
// header from making the converter allocate or produce absurd amounts.
constexpr int kMinSourceRate = 1000;
constexpr int kMaxSourceRate = 384000;
constexpr int kMaxSourceChannels = 8;
bool SupportedSourceFormat(int rate, int channels, std::string& error);

class TAudioConverter {
  public:
    // Signed 16-bit samples in the machine's byte order.
    static constexpr uint16_t kSigned16 = 0x8010;

    // Null when the format cannot be converted; `error` then says why.
    // `sample_format` is an SDL audio format code (kSigned16 for decoders).
    static std::unique_ptr<TAudioConverter> Create(int rate, int channels, std::string& error,
                                                   uint16_t sample_format = kSigned16);
    ~TAudioConverter();
    TAudioConverter(const TAudioConverter&) = delete;
    TAudioConverter& operator=(const TAudioConverter&) = delete;

    // Takes `frames` frames of the source format; false when SDL refuses them.
    bool Put(const void* samples, int frames);
    // Declares the end of the source, so that the last samples held back for
    // resampling come out too. Afterwards exactly the output length of the frames
    // put in is handed out.
    void Flush();
    // Writes up to `frames` converted stereo frames; returns how many it wrote.
    int Get(int16_t* stereo, int frames);
    // Drops everything held, for a restart from the beginning.
    void Clear();

  private:
    TAudioConverter(void* stream, int rate, int frame_bytes, uint16_t sample_format)
        : stream_(stream), rate_(rate), frame_bytes_(frame_bytes), sample_format_(sample_format) {}
    void* stream_;  // SDL_AudioStream
    int rate_;
    int frame_bytes_;
    uint16_t sample_format_;
    int64_t frames_in_ = 0;    // source frames put since the start
    int64_t frames_out_ = 0;   // output frames handed out since the start
    int64_t frames_due_ = -1;  // output length once flushed; -1 before
};
