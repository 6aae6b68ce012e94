// tarvex-default-settings OUT: writes the settings file the game ships with, so
// that a new player hears the game and sees its animations from the first run.

#include <cstdio>
#include <string>

#include "frontend/config_file.h"
#include "platform/common/safe_file.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarvex-default-settings OUT\n");
        return 2;
    }
    std::array<int32_t, kConfigCount> config{};
    std::array<int32_t, kCGSeenCount> cg_seen{};
    std::array<int32_t, kEventSeenCount> event_seen{};
    std::string font;
    TStringList read_labels;
    const TSettingsParts parts{config, cg_seen, event_seen, font, read_labels};
    SetShippedSettings(parts);
    std::string error;
    if (!WriteFileSafely(argv[1], EncodeSettings(parts), &error)) {
        std::fprintf(stderr, "tarvex-default-settings: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
