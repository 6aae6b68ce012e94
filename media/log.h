#pragma once
// The developer log. Texts are Shift-JIS, like all game text.
//
// With the "-debug" option every line goes to standard error, converted to UTF-8.
// Lines beginning "Err:" go there always, and are also appended to the log file (by
// default "Save/tarvex.log" in the game folder), so that a player can attach it to
// a report; standard error shows them when that file cannot be written.

#include <string>
#include <string_view>
#include <vector>

// Appends Text as a new line to the developer log.
void DebugLog(std::string_view text);
// Sets the developer window's caption (shown on standard error with -debug).
void DebugCaption(std::string_view text);
// Sets the developer window's label Name to Text (shown on standard error with -debug).
void DebugLabel(std::string_view name, std::string_view text);

// Shorthand for a line that reports a fault: DebugLog("Err:" + text).
void LogError(std::string_view text);

// The last kRecentLogLines lines of the developer log, oldest first, kept whether or
// not the log is shown, so that a program that stops on a fault can print what led
// to it.
constexpr size_t kRecentLogLines = 50;
std::vector<std::string> RecentDebugLog();

// Set up by the main window from the command line.
void SetDebugLogEnabled(bool enabled);
bool DebugLogEnabled();
// Sends the developer log to the file at Path (UTF-8, truncated first) instead of
// standard error, and turns it on; an empty path closes the file and turns it off.
// False when the file cannot be opened. A runner of whole games uses it, whose own
// report goes to standard error.
bool SetDebugLogFile(const std::string& path);
// Where "Err:" lines are appended; the folder is created on the first such line.
// An empty path turns the file off (tests that provoke errors on purpose use it).
void SetErrorLogFile(std::string path);
// Whether "Err:" lines go to standard error without "-debug" (they do unless a
// harness that provokes faults by the million, a fuzz target, turns it off).
void SetErrorsToStandardError(bool enabled);
