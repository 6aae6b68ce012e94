#include "sim/sim_sandbox.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The loose-file lookup reads a folder's listing afresh while its time is within the
// last moments, since a change then may not move it; the sandbox is made just before
// the game starts and its own entries do not change after, so its time is set back
// to let the listing be kept (any later change moves the time on and is seen).
void SetTimeBack(const std::string& path) {
    std::error_code ec;
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1), ec);
}

}  // namespace

TSimSandbox::TSimSandbox(const std::string& game_dir, std::string& error) {
    std::error_code ec;
    const fs::path game = fs::absolute(game_dir, ec);
    if (ec || !fs::exists(game / "Text.nsr")) {
        error = "no game folder at " + game_dir + " (Text.nsr is missing)";
        return;
    }
    std::string pattern = (fs::temp_directory_path(ec) / "tarvex-sim-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr) {
        error = "cannot make a temporary folder";
        return;
    }
    path_ = name.data();
    for (const char* entry :
         {"Graph.nsr", "Graph2.nsr", "Sound.nsr", "Text.nsr", "graph", "sound", "text"}) {
        if (fs::exists(game / entry)) fs::create_symlink(game / entry, fs::path(path_) / entry, ec);
    }
    fs::create_directories(fs::path(path_) / "Save", ec);
    SetTimeBack(path_);
}

TSimSandbox::~TSimSandbox() {
    std::error_code ec;
    // Goes back first, so that the process does not stand in a folder being deleted. Removing the
    // links leaves their targets alone.
    if (!previous_dir_.empty()) fs::current_path(previous_dir_, ec);
    if (!path_.empty()) fs::remove_all(path_, ec);
}

bool TSimSandbox::Enter() {
    std::error_code ec;
    // Remembered before the change, for the destructor; a second call would overwrite it with the
    // sandbox's own path.
    previous_dir_ = fs::current_path(ec).string();
    return !path_.empty() && chdir(path_.c_str()) == 0;
}

void TSimSandbox::ClearSaves() {
    std::error_code ec;
    fs::remove_all(fs::path(path_) / "Save", ec);
    fs::create_directories(fs::path(path_) / "Save", ec);
    SetTimeBack(path_);
}
