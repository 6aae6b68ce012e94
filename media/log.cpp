/*
 * Sends developer messages to standard error, to an error file and to a short history in memory.
 * DebugLog does the main work: it prints a line in debug mode or when it is an error, stores it,
 * and appends errors to the file. LogError goes through it, while captions and labels are printed
 * in debug mode but never stored. One LogState holds the settings and the history, and its lock is
 * held for the whole of each operation, output included.
 */
#include "media/log.h"

#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>

#include "media/sjis.h"
#include "platform/common/safe_file.h"

namespace {

struct LogState {
    std::mutex lock;  // the audio thread may report a fault while the game thread logs
    bool debug = false;
    bool errors_to_stderr = true;
    std::string error_file = "Save/tarvex.log";
    std::deque<std::string> recent;
};

// Built on the first call, so a static initialiser elsewhere can already log.
LogState& State() {
    static LogState state;
    return state;
}

void WriteStderr(std::string_view prefix, std::string_view sjis) {
    std::string line(prefix);
    line += SjisToUtf8(sjis);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

// The log is never written through a link, and a FIFO planted in its place cannot
// stall the game.
void AppendToErrorFile(const std::string& path, std::string_view sjis) {
    // DebugLog calls this with the lock held, so nothing here may log: std::mutex is not
    // recursive. The error code keeps a folder that cannot be created from throwing.
    std::error_code ec;
    std::filesystem::path file(path);
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::string line = SjisToUtf8(sjis);
    line += '\n';
    AppendToFileSafely(path, std::span(reinterpret_cast<const uint8_t*>(line.data()), line.size()));
}

}  // namespace

void DebugLog(std::string_view text) {
    LogState& s = State();
    std::lock_guard guard(s.lock);
    const bool error = text.substr(0, 4) == "Err:";
    // A fault is seen even when the log file cannot be written (a full or read-only
    // folder).
    if (s.debug || (error && s.errors_to_stderr)) WriteStderr("", text);
    if (s.recent.size() == kRecentLogLines) s.recent.pop_front();
    s.recent.emplace_back(text);
    if (error && !s.error_file.empty()) AppendToErrorFile(s.error_file, text);
}

void DebugCaption(std::string_view text) {
    LogState& s = State();
    std::lock_guard guard(s.lock);
    if (s.debug) WriteStderr("[caption] ", text);
}

void DebugLabel(std::string_view name, std::string_view text) {
    LogState& s = State();
    std::lock_guard guard(s.lock);
    if (!s.debug) return;
    std::string prefix = "[";
    prefix += name;
    prefix += "] ";
    WriteStderr(prefix, text);
}

void LogError(std::string_view text) {
    std::string line = "Err:";
    line += text;
    // No lock is taken here, because DebugLog takes it.
    DebugLog(line);
}

void SetDebugLogEnabled(bool enabled) {
    LogState& s = State();
    std::lock_guard guard(s.lock);
    s.debug = enabled;
}

bool DebugLogEnabled() {
    LogState& s = State();
    std::lock_guard guard(s.lock);
    return s.debug;
}

void SetErrorsToStandardError(bool enabled) {
    LogState& s = State();
    std::lock_guard guard(s.lock);
    s.errors_to_stderr = enabled;
}

void SetErrorLogFile(std::string path) {
    LogState& s = State();
    std::lock_guard guard(s.lock);
    s.error_file = std::move(path);
}

std::vector<std::string> RecentDebugLog() {
    LogState& s = State();
    std::lock_guard guard(s.lock);
    // The copy is made under the lock, so later lines do not disturb the caller's list.
    return {s.recent.begin(), s.recent.end()};
}
