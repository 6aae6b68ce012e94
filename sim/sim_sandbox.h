#pragma once
// The folder tarvex-sim plays in: a temporary game folder that links the archives
// and the loose folders of the real one and has a Save/ of its own, so that the
// player's settings, saves and log are neither read nor written, and every game
// starts from the settings' defaults.

#include <string>

class TSimSandbox {
  public:
    // Builds the folder; `error` is filled when the game folder has no archives or the
    // folder cannot be made.
    TSimSandbox(const std::string& game_dir, std::string& error);
    ~TSimSandbox();
    TSimSandbox(const TSimSandbox&) = delete;
    TSimSandbox& operator=(const TSimSandbox&) = delete;

    // Makes the folder the current one (and an empty Save/ in it).
    bool Enter();
    // Empties Save/ between games.
    void ClearSaves();
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
    std::string previous_dir_;
};
