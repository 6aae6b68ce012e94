// Sound-effect files: whatever the bytes, decoding either fails cleanly or yields
// whole stereo frames within the length limit.
#include "platform/common/wav_decoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<int16_t> stereo;
    std::string error;
    if (DecodeWav(data, size, stereo, error)) {
        if (stereo.size() % 2 != 0 || stereo.size() / 2 > kMaxEffectFrames) std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
