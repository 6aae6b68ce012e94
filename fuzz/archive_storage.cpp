// Archive directories and extraction: any bytes as an ".nsr" file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "media/resource_error.h"
#include "media/storage.h"

// Writes the input to a temporary file named after the process id, opens it as an archive, then
// extracts up to 64 entries, each by name and then by index. A TResourceError counts as an
// ordinary refusal, while a wrong extracted size traps.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/fuzz-archive-" + std::to_string(::getpid()) + ".nsr";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    // The file is needed for every extraction and removed after each input.
    struct Remover {
        const std::string& path;
        ~Remover() { std::remove(path.c_str()); }
    } remover{path};
    // Declared after the remover, so it is destroyed first and the file is deleted last, on the
    // early return too.
    TStorage storage;
    try {
        storage.Open(path);
    } catch (const TResourceError&) {
        return 0;
    }
    const size_t count = storage.Directory().size();
    for (size_t i = 0; i < count && i < 64; ++i) {
        const std::string name(TStorage::EntryName(storage.Directory()[i]));
        try {
            // The expected size comes from Find(name), not from entry i, because duplicate names
            // may resolve to another entry.
            if (storage.Extract(name) &&
                storage.Size() != storage.Directory()[storage.Find(name)].size)
                __builtin_trap();
            // Skipped when extraction by name throws; the loop then goes on to the next entry.
            storage.ExtractEntry(i);
        } catch (const TResourceError&) {
        }
    }
    storage.Contains("title.jpg");
    return 0;
}
