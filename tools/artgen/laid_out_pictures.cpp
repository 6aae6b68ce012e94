#include "tools/artgen/laid_out_pictures.h"

#include <sstream>
#include <stdexcept>

#include "tools/artgen/backgrounds.h"
#include "tools/artgen/labels.h"
#include "tools/artgen/palette.h"
#include "tools/artgen/pictograms.h"
#include "tools/artgen/scenery.h"
#include "tools/artgen/widgets.h"

namespace artgen {

// Every measure is a fraction of r, so one drawing serves small icons and large screens. With r =
// 80 the rings have radii 76 and 62.4 and the star reaches 48. The disc goes first, as the gold
// parts lie on it.
void Emblem(Canvas& c, float cx, float cy, float r) {
    c.FillEllipse(cx, cy, r, r, pal::kOliveDark);
    c.Ring(cx, cy, r * 0.95f, r * 0.08f, pal::kGold);
    c.Ring(cx, cy, r * 0.78f, r * 0.04f, pal::kGold);
    c.Star(cx, cy, r * 0.6f, r * 0.25f, 5, pal::kGold);
}

namespace {

// Looks the scene up by its number and paints it afresh on each call. A number that is not in the
// list is an error, so the screens below depend on scenes 2, 7 and 13 being there.
Canvas Scene(int number) {
    for (const Background& bg : Backgrounds())
        if (bg.number == number) return bg.draw();
    throw std::runtime_error("no background " + std::to_string(number));
}

void Title(Canvas& c, const std::string& text, float x, float y, int height, Align align,
           Colour colour = pal::kParchment) {
    TextStyle s{height, colour, true, true, pal::kInk, align};
    DrawLabel(c, x, y, text, s);
}

// Column headers "x0,x1,label" over a dark chart.
void Chart(Canvas& c, const std::vector<std::string>& items) {
    int w = c.Width(), h = c.Height();
    DrawPanel(c, 0, 0, w, h);
    c.FillRect(5, 24, w - 5, h - 5, Hex(0x2c3124));
    c.VerticalGradient(5, 5, w - 5, 24, pal::kOliveLight, pal::kOliveDark);
    for (const std::string& item : items) {
        std::stringstream in(item);
        std::string a, b, label;
        // Items without a second field are passed over. The loop starts at item 0, where the other
        // layouts expect a caption, so a plain caption without a comma is dropped here.
        if (!std::getline(in, a, ',') || !std::getline(in, b, ',')) continue;
        // Reads to the end of the item, so a column label may itself contain commas.
        std::getline(in, label);
        float x0 = std::stof(a), x1 = std::stof(b);
        // Draws the column's left divider; its right one comes from the next column. The label is
        // centred between both values, so "100,180,Name" puts it at 140.
        c.FillRect(int(x0), 5, int(x0) + 1, h - 5, pal::kInk);
        TextStyle s{12, pal::kParchment, true, false, pal::kInk, Align::kCentre};
        DrawLabel(c, (x0 + x1) / 2, 9, label, s);
    }
}

// Screens are built in layers: a backdrop, where wanted a translucent veil that quietens it, then
// panels and text. A name without a branch leaves the canvas as it was passed in.
void Screen(Canvas& c, const std::string& name) {
    if (name == "xrlogo.jpg") {
        c.FillRect(0, 0, 1024, 600, Hex(0x101210));
        Emblem(c, 512, 250, 110);
        Title(c, "TARVEX WORKS", 512, 400, 40, Align::kCentre, pal::kKhaki);
    } else if (name == "pic00099.jpg") {
        c.VerticalGradient(0, 0, 1024, 600, Hex(0x1c2018), Hex(0x080a08));
        Title(c, "制作　タルヴェクス製作委員会", 512, 270, 28, Align::kCentre);
        Title(c, "Tarvex Committee", 512, 320, 18, Align::kCentre, pal::kKhaki);
    } else if (name == "pic99998.jpg") {
        // The scene must come before the veil: the black at 0.35 darkens the picture so that the
        // light title stands out, and the title itself is drawn after it at full strength.
        c.Draw(Scene(2), 0, 0);
        c.FillRect(0, 0, 1024, 600, Hex(0x000000), 0.35f);
        Title(c, "一九四〇年　欧州", 512, 250, 40, Align::kCentre);
    } else if (name == "title.jpg") {
        c.Draw(Scene(13), 0, 0);
        c.FillRect(0, 0, 1024, 600, Hex(0x101808), 0.25f);
        Emblem(c, 150, 140, 80);
        Title(c, "Tarvex", 260, 80, 110, Align::kLeft, pal::kGold);
        Title(c, "タルヴェクス　欧州戦線一九四〇", 268, 205, 28, Align::kLeft);
        // The game draws the strip behind the menu, whose height depends on whether
        // the gallery button is shown.
    } else if (name == "Glry.jpg") {
        c.Draw(Scene(7), 0, 0);
        c.FillRect(0, 0, 1024, 600, Hex(0x101208), 0.55f);
        DrawPanel(c, 0, 548, 1024, 600, true);  // page and completion figures are white
        Title(c, "ギャラリー", 24, 14, 30, Align::kLeft, pal::kGold);
        TextStyle s{16, pal::kKhaki, true, false, pal::kInk, Align::kLeft};
        DrawLabel(c, 300, 562, "閲覧率", s);
        DrawLabel(c, 520, 562, "ページ", s);  // left of the page arrows at 586
    } else if (name == "PLSEL_JP1.jpg") {
        c.Draw(Scene(7), 0, 0);
        c.FillRect(0, 0, 1024, 600, Hex(0x000000), 0.35f);
        DrawDialog(c, 112, 60, 912, 500, "陣営選択");
        Emblem(c, 300, 260, 110);
        TextStyle big{30, pal::kInk, true, false, pal::kInk, Align::kLeft};
        DrawLabel(c, 450, 150, "ドイツ", big);
        TextStyle s{16, pal::kInk, false, false, pal::kInk, Align::kLeft};
        const char* lines[] = {"一九四〇年九月、西方の戦いは終わった。",
                               "英本土を前に、東には巨大な隣国。",
                               "欧州の運命は貴官の采配に委ねられる。"};
        // The three lines start at y = 210, 238 and 266, which ends them above the rule at 320.
        // The notes follow below it at 330 and 360.
        for (int i = 0; i < 3; ++i) DrawLabel(c, 450, 210 + i * 28, lines[i], s);
        TextStyle note{15, pal::kOliveDark, true, false, pal::kInk, Align::kLeft};
        DrawLabel(c, 450, 330, "首都　ベルリン　／　同盟　第一陣営", note);
        DrawLabel(c, 450, 360, "難易度を選び、開始を押してください。", note);
        c.FillRect(440, 320, 860, 321, pal::kKhakiDark);
        DrawPanel(c, 0, 530, 1024, 600);
        DrawLabel(c, 760, 560, "難易度", TextStyle{16, pal::kInk, true});
    }
}

}  // namespace

void DrawSpecial(Canvas& c, const std::string& name, int cw, int ch, int cols, int,
                 const std::vector<std::string>& items) {
    const std::string caption = items.empty() ? "" : items[0];
    if (cw == 1024 && ch == 600) {
        Screen(c, name);
    } else if (name == "MWFrm.jpg") {
        // Drawn with black as the key: the frame itself never uses pure black.
        c.FillRect(0, 0, 1024, 128, Hex(0x000000));
        c.FillRect(8, 4, 1016, 124, Hex(0x1a1e14), 1);
        c.Frame(8, 4, 1016, 124, pal::kGold, 2);
        c.Frame(12, 8, 1012, 120, pal::kOliveLight, 1);
        for (float x : {14.0f, 1010.0f})
            for (float y : {10.0f, 118.0f}) c.Star(x, y, 5, 2, 4, pal::kGold);
    } else if (name == "Dlg_Save.jpg" || name == "Dlg_Load.jpg") {
        DrawDialog(c, 0, 0, cw, ch, caption, true);  // the game writes white text on it
        // The 2 × 4 slot grid from (58, 38), the list's scroll bar at x 650 from y 36
        // to 422, the buttons on a strip from y 470.
        for (int k = 0; k < 2; ++k)
            for (int j = 0; j < 4; ++j) {
                const int x = 58 + 289 * k, y = 38 + 107 * j;  // a 285 × 104 slot panel
                c.FillRect(x - 2, y - 2, x + 287, y + 106, Hex(0x22271c));
                c.Bevel(x - 2, y - 2, x + 287, y + 106, pal::kOliveDark, pal::kOliveLight, 1);
            }
        DrawTrack(c, 646, 36, 662, 422);
        c.FillRect(10, 468, cw - 10, 470, pal::kOliveDark);
        c.FillRect(10, 470, cw - 10, 471, pal::kOliveLight);
    } else if (name == "Dlg_Config.jpg") {
        DrawPanel(c, 0, 0, cw, ch);
        TextStyle title{14, pal::kGold, true, true, pal::kInk, Align::kLeft};
        c.VerticalGradient(5, 5, cw - 5, 25, pal::kOliveLight, pal::kOliveDark);
        DrawLabel(c, 12, 8, caption, title);
        // Rows from y 30, 30 apart: the label at the left, the slider range 176–296.
        for (size_t i = 1; i < items.size(); ++i) {
            std::stringstream in(items[i]);
            std::string x, y, label;
            std::getline(in, x, ','), std::getline(in, y, ','), std::getline(in, label);
            int row = std::stoi(y);
            DrawLabel(c, std::stof(x), row + 4.0f, label, TextStyle{13, pal::kInk, true});
            if (i <= 4) DrawTrack(c, 176, row + 8, 308, row + 13);
            c.FillRect(12, row + 26, cw - 12, row + 27, pal::kParchmentDark);
        }
    } else if (name == "Pnl_Top.jpg") {
        DrawPanel(c, 0, 0, cw, ch);
        DrawWell(c, 6, 4, 222, 25);
    } else if (name == "Pnl_Inst.jpg") {
        DrawPanel(c, 0, 0, cw, ch);
        // Slot icons (40 × 40) sit at (19 + 44 i, 3), tool buttons (34 × 32) at (19 + 36 i, 46).
        for (int i = 0; i < 5; ++i) DrawWell(c, 17 + 44 * i, 1, 61 + 44 * i, 45);
        for (int i = 0; i < 3; ++i) DrawWell(c, 17 + 36 * i, 45, 55 + 36 * i, 79);
    } else if (name == "Pnl_Bti_pp.jpg" || name == "Pnl_Bti_cm.jpg") {
        DrawPanel(c, 0, 0, cw, ch);
        c.VerticalGradient(5, 5, 62, 33, pal::kOliveLight, pal::kOliveDark);
        TextStyle s{11, pal::kParchment, true, true, pal::kInk, Align::kCentre};
        // The caption is "<phase>フェイズ": the phase word above, "フェイズ" below.
        const std::string phase = caption.substr(0, caption.find("フェイズ"));
        DrawLabel(c, 33, 7, phase, s);
        DrawLabel(c, 33, 19, "フェイズ", s);
        for (int i = 0; i < 18; ++i)
            DrawWell(c, 5 + 82 * (i % 3), 36 + 53 * (i / 3), 87 + 82 * (i % 3), 90 + 53 * (i / 3));
        DrawWell(c, 66, 356, 250, 374);
    } else if (name == "Pnl_ButaiTag.jpg") {
        const Colour faces[4] = {Hex(0x4a5238), Hex(0x6a7448), Hex(0x8a7a40), Hex(0x4a4a44)};
        for (int k = 0; k < 4; ++k) {
            c.FillRect(k * cw, 0, k * cw + cw, ch, faces[k]);
            c.Frame(k * cw, 0, k * cw + cw, ch, k == 1 || k == 2 ? pal::kGold : pal::kInk);
            c.Bevel(k * cw + 1, 1, k * cw + cw - 1, ch - 1, Scale(faces[k], 1.3f),
                    Scale(faces[k], 0.6f), 1, k == 2);
        }
    } else if (name == "Pnl_Tag0.jpg") {
        // The face is all key colour: the tag under it shows its frame and hover state,
        // and the unit's icon, bars and texts are drawn onto the face by the game.
    } else if (name == "Pnl_NoScout.jpg") {
        DrawPanel(c, 0, 0, cw, ch);
        c.Shade(5, 5, cw - 5, ch - 5,
                [](int x, int y) { return ((x + y) / 6) % 2 ? Hex(0x50583c) : Hex(0x464e34); });
        TextStyle s{18, pal::kParchment, true, true, pal::kInk, Align::kCentre};
        DrawLabel(c, cw / 2.0f, ch / 2.0f - 9, caption, s);
    } else if (name == "Pnl_Bar.jpg") {
        DrawPanel(c, 0, 0, cw, ch);
        const char* labels[] = {"資金", "研究", "資材"};
        // The stocks are drawn as eight 10-pixel glyphs from (266 + 126 i, 39).
        for (int i = 0; i < 3; ++i) {
            int x = 266 + 126 * i;
            TextStyle s{12, pal::kInk, true};
            DrawLabel(c, x - 31, 40, labels[i], s);
            DrawWell(c, x - 4, 35, x + 84, 57);
        }
    } else if (name == "Chrt_Arms.jpg" || name == "Chrt_Butai.jpg" || name == "DlPnl_LicList.jpg") {
        Chart(c, items);
    } else if (name == "Chrt_Frm.png") {
        c.Frame(0, 0, cw, ch, pal::kGold, 2);
    } else if (name == "Dlg_Detail.jpg") {
        // The read-only arms sheet has white text drawn on it: a dark field.
        DrawDialog(c, 0, 0, cw, ch, "");
        c.FillRect(5, 5, cw - 5, ch - 5, Hex(0x2c3124));
        for (size_t i = 1; i < items.size(); ++i) {
            std::stringstream in(items[i]);
            std::string x, y, label;
            std::getline(in, x, ','), std::getline(in, y, ','), std::getline(in, label);
            DrawLabel(c, std::stof(x), std::stof(y), label, TextStyle{12, pal::kKhaki, true});
        }
    } else if (name == "Dlg_Combat.jpg") {
        DrawDialog(c, 0, 0, cw, ch, "");
        // Title bar for the area and installation name, written in black.
        c.VerticalGradient(5, 5, cw - 5, 28, pal::kParchment, pal::kKhaki);
        c.FillRect(5, 28, cw - 5, 29, pal::kOliveDark);
        for (int side = 0; side < 2; ++side) {
            int x = side ? 330 : 10;
            for (int i = 0; i < 6; ++i)
                DrawWell(c, x + (i % 3) * 100, 40 + (i / 3) * 80, x + (i % 3) * 100 + 96,
                         116 + (i / 3) * 80);
        }
        // Sides: own units on the left, the enemy on the right, front rows on top.
        c.FillRect(307, 40, 329, 196, pal::kOliveDark);
        DrawLabel(c, 318, 108, "VS",
                  TextStyle{12, pal::kGold, true, false, pal::kInk, Align::kCentre});
        c.FillRect(10, 196, 306, 206, Hex(0x3a5030));
        c.FillRect(330, 196, 626, 206, Hex(0x6a3028));
        c.FillRect(10, 210, cw - 10, ch - 10, Hex(0x2c3124));
        c.Bevel(10, 210, cw - 10, ch - 10, pal::kOliveDark, pal::kOliveLight, 1);
    } else if (name.rfind("Pnl_cb_", 0) == 0) {
        bool enemy = name.find("_En_") != std::string::npos;
        Colour tint = enemy ? Hex(0x6a3028) : Hex(0x3a5030);
        c.FillRect(0, 0, cw, ch, tint, 0.55f);
        c.Frame(0, 0, cw, ch, enemy ? pal::kRed : pal::kOliveLight, 2);
        c.FillRect(2, 2, 58, 16, pal::kInk, 0.8f);
        DrawLabel(c, 30, 3, caption,
                  TextStyle{11, pal::kParchment, true, false, pal::kInk, Align::kCentre});
    } else if (name == "Pnl_SVSlot.jpg") {
        // The game writes black text from x 134 on; the time of saving takes 152
        // pixels of it, up to x 286. So the paper is light and reaches the cell's
        // edge, inside a one-pixel frame (the selected cell's is gold).
        for (int k = 0; k < cols; ++k) {
            int x0 = k * cw;
            c.FillRect(x0, 0, x0 + cw, ch, k == 1 ? pal::kKhaki : pal::kParchment);
            c.Frame(x0, 0, x0 + cw, ch, k == 1 ? pal::kGold : pal::kInk, 1);
            c.FillRect(x0 + 2, 2, x0 + 134, ch - 2, pal::kInk);  // the picture's place
        }
    } else if (name == "GrlyNull.jpg") {
        DrawPanel(c, 0, 0, cw, ch);
        c.FillRect(6, 6, 206, 156, Hex(0x2c3124));
        Emblem(c, 106, 81, 40);
        c.FillRect(6, 6, 206, 156, Hex(0x2c3124), 0.6f);
        // Inside the thumbnail's place: a seen entry's picture covers it, and the
        // entry's name goes below.
        DrawLabel(c, 106, 128, "未閲覧",
                  TextStyle{14, pal::kInk, true, false, pal::kInk, Align::kCentre});
    } else {
        throw std::runtime_error("no drawing for " + name);
    }
}

}  // namespace artgen
