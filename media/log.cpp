/*
 * Routes Shift-JIS log lines to their destinations, all from one shared LogState. DebugLog is the
 * central path: under the state's mutex it writes the line to the debug file or standard error,
 * stores it among the recent lines, and appends it to the error file if it is a fault. Captions
 * and labels are shown only while debugging is on and are not stored. The setters change the same
 * state under the same mutex, which is not recursive, so code running under it must not log.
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
    std::FILE* debug_file = nullptr;  // where the developer log goes instead of stderr
    std::deque<std::string> recent;
};

LogState& State() {
    // Built on first use, so even a static initialiser elsewhere can log.
    static LogState state;
    return state;
}

void WriteLine(std::FILE* to, std::string_view prefix, std::string_view sjis) {
    std::string line(prefix);
    line += SjisToUtf8(sjis);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), to);
}

void WriteStderr(std::string_view prefix, std::string_view sjis) {
    WriteLine(stderr, prefix, sjis);
}

// The log is never written through a link, and a FIFO planted in its place cannot
// stall the game.
void AppendToErrorFile(const std::string& path, std::string_view sjis) {
    std::error_code ec;
    std::filesystem::path file(path);
    // A bare file name has no folder to create. Passing `ec` keeps a failure from throwing; the
    // append is then tried anyway.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::string line = SjisToUtf8(sjis);
    line += '\n';
    AppendToFileSafely(path, std::span(reinterpret_cast<const uint8_t*>(line.data()), line.size()));
}

}  // namespace

void DebugLog(std::string_view text) {
    LogState& s = State();
    std::lock_guard guard(s.lock);
    // A text shorter than four characters is simply compared whole, so an empty line is no fault.
    const bool error = text.substr(0, 4) == "Err:";
    // A fault is seen even when the log file cannot be written (a full or read-only
    // folder).
    if (s.debug_file) WriteLine(s.debug_file, "", text);
    // With a debug file open, ordinary lines skip standard error but faults still reach it, once
    // even if both conditions hold.
    if ((s.debug && !s.debug_file) || (error && s.errors_to_stderr)) WriteStderr("", text);
    // Dropping the oldest line before adding keeps the queue at kRecentLogLines or fewer.
    if (s.recent.size() == kRecentLogLines) s.recent.pop_front();
    s.recent.emplace_back(text);
    if (error && !s.error_file.empty()) AppendToErrorFile(s.error_file, text);
}

void DebugCaption(std::string_view text) {
    LogState& s = State();
    std::lock_guard guard(s.lock);
    if (s.debug) WriteLine(s.debug_file ? s.debug_file : stderr, "[caption] ", text);
}

void DebugLabel(std::string_view name, std::string_view text) {
    LogState& s = State();
    std::lock_guard guard(s.lock);
    if (!s.debug) return;
    std::string prefix = "[";
    prefix += name;
    prefix += "] ";
    WriteLine(s.debug_file ? s.debug_file : stderr, prefix, text);
}

void LogError(std::string_view text) {
    // Takes no lock here, because DebugLog locks the mutex itself.
    std::string line = "Err:";
    line += text;
    DebugLog(line);
}

void SetDebugLogEnabled(bool enabled) {
    LogState& s = State();
    std::lock_guard guard(s.lock);
    s.debug = enabled;
}

bool SetDebugLogFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard guard(s.lock);
    // Closed before opening, so the same path can be given again; it then starts empty.
    if (s.debug_file) std::fclose(s.debug_file);
    s.debug_file = path.empty() ? nullptr : std::fopen(path.c_str(), "wb");
    s.debug = s.debug_file != nullptr;
    return path.empty() || s.debug_file;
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
    return {s.recent.begin(), s.recent.end()};
}
