/*
 * Holds the one back end, not owned here; SetPlatform must come before Platform(), which aborts on
 * null.
 */
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>

namespace {
TPlatform* g_platform = nullptr;
}

TPlatform& Platform() {
    if (!g_platform) {
        std::fputs("tarvex: no platform back end was set\n", stderr);
        std::abort();
    }
    return *g_platform;
}

void SetPlatform(TPlatform* platform) {
    g_platform = platform;
}
