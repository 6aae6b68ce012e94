#pragma once
// The question the window asks before it closes during a game ("ゲームを終了します
// か？"). It belongs to the main window, not to the screen that is showing: its
// sprites are the root mode's, drawn over every screen, and while it is open it takes
// the input itself, so no screen's state or result code is touched by it. Y, Enter
// and the Yes button quit; N, Esc, a right click and the No button go back.

#include <string>

#include "platform/platform.h"

class TMode;
class TModeSprite;

class TQuitQuestion {
  public:
    enum class TAnswer { None, Quit, Stay };

    explicit TQuitQuestion(TMode& root);
    void Open();
    bool IsOpen() const { return open_; }
    // Takes one input event while open; answers what the player chose (the question
    // is closed again on either answer).
    TAnswer Handle(const TInputEvent& event);

  private:
    void Close();
    void Build();
    static bool Inside(const TModeSprite* sprite, int x, int y);

    TMode& root_;
    bool open_ = false;
    TModeSprite* panel_ = nullptr;
    TModeSprite* yes_ = nullptr;
    TModeSprite* no_ = nullptr;
};
