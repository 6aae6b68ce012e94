#pragma once
// What both entry points share: running the main window and turning an error that
// reaches the top into a clear message instead of a crash.

#include <cstdio>
#include <exception>
#include <functional>

#include "media/log.h"

inline int RunReportingErrors(const std::function<int()>& body) {
    try {
        return body();
    } catch (const std::exception& error) {
        LogError(error.what());
        std::fprintf(stderr, "tarvex: %s\n", error.what());
        return 1;
    }
}
