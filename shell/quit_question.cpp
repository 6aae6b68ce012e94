/*
 * Asks whether to quit through three root sprites: a panel and two buttons. The first opening
 * builds them; after that, opening and closing only switch their Visible flags and mark the screen
 * for drawing. While open, the handler turns key presses and mouse releases into an answer and
 * closes the question before returning it; while closed, every event gets None.
 */
#include "shell/quit_question.h"

#include "media/font.h"
#include "media/sjis.h"
#include "media/text_draw.h"
#include "shell/abmp_sprite.h"
#include "shell/mode.h"

namespace {

// The buttons are placed relative to this corner: Yes at (252 + 26, 380 + 48) = (278, 428).
constexpr int kPanelX = 252, kPanelY = 380;
constexpr int kQuestionZ = 1002;  // over the hint box and the notice

}  // namespace

TQuitQuestion::TQuitQuestion(TMode& root) : root_(root) {}

void TQuitQuestion::Build() {
    // The pictures of the game's own yes/no dialog, drawn over everything.
    const int panel = root_.LoadImage("Dlg_ConfirmYN.jpg");
    panel_ =
        root_.AddSprite(new TModeSprite, panel, kPanelX, kPanelY, kQuestionZ, 255, true, false);
    // The question is painted into the panel's own picture, so it must happen once, here in Build,
    // and not at each opening.
    if (TABitmap* picture = panel_->Picture) {
        TFont font;
        font.Height = 14;
        font.Color = MakePixel(255, 255, 255);
        static const std::string question = Utf8ToSjis("ゲームを終了しますか？");
        DrawTextStyled(1, 8, 6, *picture, MakePixel(0, 0, 0), font, question);
    }
    const int yes = root_.LoadImage("Btn_Yes.jpg", 4, 1);
    yes_ = root_.AddSprite(new TModeSprite, yes, kPanelX + 26, kPanelY + 48, kQuestionZ + 1, 255,
                           false, false);
    const int no = root_.LoadImage("Btn_No.jpg", 4, 1);
    no_ = root_.AddSprite(new TModeSprite, no, kPanelX + 214, kPanelY + 48, kQuestionZ + 1, 255,
                          false, false);
}

void TQuitQuestion::Open() {
    // A null panel_ means nothing is built yet; Build must run before the loop below uses the
    // three pointers.
    if (!panel_) Build();
    open_ = true;
    for (TModeSprite* s : {panel_, yes_, no_}) s->Visible = true;
    if (root_.Screen) root_.Screen->Dirty = true;
}

void TQuitQuestion::Close() {
    open_ = false;
    for (TModeSprite* s : {panel_, yes_, no_}) s->Visible = false;
    if (root_.Screen) root_.Screen->Dirty = true;
}

// The right and bottom edges are outside: a button at x 278 that is w wide takes 278 to 278 + w -
// 1.
bool TQuitQuestion::Inside(const TModeSprite* sprite, int x, int y) {
    return sprite && sprite->Picture && x >= sprite->X && y >= sprite->Y &&
           x < sprite->X + sprite->Picture->Width() && y < sprite->Y + sprite->Picture->Height();
}

TQuitQuestion::TAnswer TQuitQuestion::Handle(const TInputEvent& event) {
    if (!open_) return TAnswer::None;
    TAnswer answer = TAnswer::None;
    using Kind = TInputEvent::Kind;
    if (event.kind == Kind::KeyDown) {
        if (event.key == 'Y' || event.key == vk::Return) answer = TAnswer::Quit;
        if (event.key == 'N' || event.key == vk::Escape) answer = TAnswer::Stay;
    } else if (event.kind == Kind::MouseUp && event.button == MouseButton::Left) {
        // Only the release point counts; where the button was pressed is not checked.
        if (Inside(yes_, event.x, event.y)) answer = TAnswer::Quit;
        if (Inside(no_, event.x, event.y)) answer = TAnswer::Stay;
    } else if (event.kind == Kind::MouseUp && event.button == MouseButton::Right) {
        answer = TAnswer::Stay;
    }
    if (answer != TAnswer::None) Close();
    return answer;
}
