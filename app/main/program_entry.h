#pragma once
// What the entry points share: running the main window and turning an error that
// reaches the top into a clear message instead of a crash.

#include <malloc.h>

#include <cstdio>
#include <exception>
#include <functional>

#include "media/log.h"

// Blocks of 4 MB and more (the strategy map's pictures, 8 MB each) are mapped on
// their own and given back when freed. The C library would otherwise raise that
// threshold the first time such a block is freed and keep the next game's pictures
// in its heap, where the memory they leave stays resident: about 175 MB after each
// game from the second on, against about 93 MB with the threshold held.
inline void KeepLargeBlocksMapped() {
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
}

inline int RunReportingErrors(const std::function<int()>& body) {
    KeepLargeBlocksMapped();
    try {
        return body();
    } catch (const std::exception& error) {
        LogError(error.what());
        std::fprintf(stderr, "tarvex: %s\n", error.what());
        return 1;
    }
}
