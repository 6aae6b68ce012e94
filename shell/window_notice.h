#pragma once
// A one-line notice over every screen for a few seconds (where the screenshot key put
// its picture, or why it could not). It is one of the root mode's sprites, which are
// drawn over the current mode and its dialogs, so it never touches a screen's state.

#include <cstdint>
#include <string>

class TMode;
class TModeSprite;

constexpr uint32_t kNoticeMs = 3000;

class TWindowNotice {
  public:
    explicit TWindowNotice(TMode& root);
    // Shows `sjis_text` from `now` on for kNoticeMs.
    void Show(const std::string& sjis_text, uint32_t now);
    // Hides the notice once its time is over.
    void Update(uint32_t now);
    bool Visible() const;
    const std::string& Text() const { return text_; }

  private:
    TMode& root_;
    TModeSprite* sprite_ = nullptr;
    int picture_index_ = -1;  // the notice's picture in the root's image list
    std::string text_;
    uint32_t until_ = 0;
};
