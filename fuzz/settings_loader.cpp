// The settings file: any bytes are read without fault, and what was read is stable:
// written back and read again it gives the same settings and the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "frontend/config_file.h"

namespace {

struct TOwnSettings {
    std::array<int32_t, kConfigCount> config{};
    std::array<int32_t, kCGSeenCount> cg_seen{};
    std::array<int32_t, kEventSeenCount> event_seen{};
    std::string font;
    TStringList labels;
    TSettingsParts Parts() { return {config, cg_seen, event_seen, font, labels}; }
};

bool Same(const TOwnSettings& a, const TOwnSettings& b) {
    return a.config == b.config && a.cg_seen == b.cg_seen && a.event_seen == b.event_seen &&
           a.font == b.font && a.labels.Lines() == b.labels.Lines();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TOwnSettings first;
    DecodeSettings(std::span<const uint8_t>(data, size), first.Parts());
    const std::vector<uint8_t> bytes = EncodeSettings(first.Parts());
    TOwnSettings second;
    if (!DecodeSettings(bytes, second.Parts()).empty()) std::abort();
    if (!Same(first, second)) std::abort();
    if (EncodeSettings(second.Parts()) != bytes) std::abort();
    return 0;
}
