// The two charts under the map: every arms record, and every unit of the player's,
// in sortable tables that scroll with buttons, the wheel or a slider.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "economy/arms_detail_dlg_mode.h"
#include "media/font.h"
#include "media/log.h"
#include "media/sjis.h"
#include "media/text_draw.h"
#include "media/text_layout.h"
#include "shell/abmp_sprite.h"
#include "strategy_ui/strategy_screen.h"
#include "world/operations.h"
#include "world/tables.h"
#include "world/vocabulary.h"

namespace {

// The chart's top-left corner on the screen and its depth. The other parts are placed by offsets
// from these: the rows lie one step above the panel, and the row frame two, so that the frame
// covers the row it marks.
constexpr int kChartX = 0, kChartY = 372, kChartZ = 109;
// Scrolling and the slider take the list length minus this as the largest ChartTop. A list of 20
// entries has tops 0 to 12, and a list of 8 or fewer does not scroll.
constexpr int kVisibleRows = 8;
constexpr int kScrollSound = 124;
constexpr int kClickSound = 102;

// The format must consume exactly one int. Output is cut at 31 characters, which the short column
// formats used here do not reach.
std::string Format(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Rounds to the nearest integer, halves to the even neighbour.
int RoundEven(double value) {
    // std::nearbyint follows the current rounding mode. In the default mode 2.5 gives 2 and 3.5
    // gives 4.
    return static_cast<int>(std::nearbyint(value));
}

// Sea arms are treated apart in both charts: the arms chart gives their maximum strength as 1, and
// the unit chart puts a condition word in place of the numbers.
bool SeaArms(const TArmsRec& arms) {
    return arms.Category == kCategorySea;
}

}  // namespace

std::string ShipConditionWord(double percent);

// Creates the chart's sprites once and wires their handlers; OpenChart later swaps in the pictures
// and the content of the chosen chart. ArmsChartButton and UnitChartButton must exist before this
// runs, because their click handlers are attached here.
void TStrategyScreen::LoadCharts() {
    TMode& mode = Mode();
    ChartPanel = AddPanel("Chrt_Arms.jpg", kChartX, kChartY, kChartZ, false, false);
    // The header columns are measured from the panel's left edge, so the chart's X is taken off
    // before the column is looked up.
    ChartPanel->OnMouseUp = [this](TObject*, MouseButton, TShiftState, int x, int) {
        if (Idle() && chart_shown_) ChartHeaderClick(x - kChartX);
    };
    for (int r = 0; r < kChartRows; ++r) {
        TModeSprite* row = AddPanel("Chrt_Pnl01.png", kChartX + 4, kChartY + 27 + 18 * r,
                                    kChartZ + 1, false, false);
        // The last row sprite gets no handlers and takes no hits, in step with DrawChartRows,
        // which leaves it without text.
        if (r < kChartRows - 1) {
            row->OnMouseEnter = [this, row](TModeSprite*) { ChartRowEnter(row); };
            row->OnClick = [this, row](TModeSprite*) {
                if (Idle()) ChartRowClick(row);
            };
        } else {
            row->Hittable = false;
        }
        ChartRowSprites[static_cast<size_t>(r)] = row;
    }
    ChartFrame = AddPanel("Chrt_Frm.png", kChartX + 4, kChartY + 27, kChartZ + 2, true, false);
    ChartFrame->Hittable = false;
    ChartUp = AddButton("ScBtn_UP.png", kChartX + 744, kChartY + 26, kChartZ + 2, true);
    ChartDown = AddButton("ScBtn_DW.png", kChartX + 744, kChartY + 167, kChartZ + 2, true);
    ChartSlider = AddButton("ScBtn_Slider.png", kChartX + 744, kChartY + 40, kChartZ + 2, true);
    ChartTrack = mode.AddSprite(new TModeSprite, mode.LoadImage("ScBtn_Line.png"), ChartUp->X + 10,
                                kChartY + 40, kChartZ + 1, 255, false, false);
    ChartClose = AddButton("Btn_Close.png", kChartX + 744, kChartY, kChartZ + 1, true);
    // Both limits are for the slider's top edge: just under the up button, and one slider height
    // above the down button. If every picture were 14 pixels high, the slider would travel from
    // 412 to 525. The three buttons must therefore be loaded first.
    SliderTop = ChartUp->Y + ChartUp->Picture->Height();
    SliderBottom = ChartDown->Y - ChartSlider->Picture->Height();
    ChartSlider->SetY(SliderTop);
    // The casts give the braced list a single element type; with buttons and plain sprites mixed,
    // the loop would not compile.
    for (TModeSprite* part :
         {static_cast<TModeSprite*>(ChartUp), static_cast<TModeSprite*>(ChartDown),
          static_cast<TModeSprite*>(ChartSlider), ChartTrack,
          static_cast<TModeSprite*>(ChartClose)})
        part->SetVisible(false);
    ChartUp->OnClick = [this](TModeSprite*) {
        if (Idle()) ChartScroll(-1);
    };
    ChartDown->OnClick = [this](TModeSprite*) {
        if (Idle()) ChartScroll(1);
    };
    ChartClose->OnClick = [this](TModeSprite*) {
        if (Idle()) CloseChart();
    };
    // Pressing only raises the flag. DragSlider does the moving, and ReleaseSlider lowers the flag
    // and redraws the rows.
    ChartSlider->OnMouseDown = [this](TObject*, MouseButton, TShiftState, int, int) {
        if (Idle() && chart_shown_) SliderDragging = true;
    };
    ArmsChartButton->OnClick = [this](TModeSprite*) {
        if (Idle()) OpenChart(0);
    };
    UnitChartButton->OnClick = [this](TModeSprite*) {
        if (Idle()) OpenChart(1);
    };
}

// Lets the scrolling and drawing code work on either list without asking which chart is open.
int TStrategyScreen::ChartLength() const {
    return ChartKind == 0 ? static_cast<int>(arms_chart_.size())
                          : static_cast<int>(unit_chart_.size());
}

// Switches the shared sprites to the chosen chart, rebuilds its list and starts at the top. The
// toolbar buttons call this directly, so it must also work while the other chart is open; for that
// reason everything is set anew, including the slider and the hidden row frame.
void TStrategyScreen::OpenChart(int kind) {
    PlaySE(kClickSound);
    ChartKind = kind;
    Mode().SetSpritePicture(ChartPanel, kind == 0 ? "Chrt_Arms.jpg" : "Chrt_Butai.jpg", -1, -1, -1,
                            255, false, true);
    // clean_ keeps a saved picture for a sprite. It has to follow the swap, or it would still hold
    // the background of the chart shown before. The rows below need the same.
    for (auto& [sprite, picture] : clean_)
        if (sprite == ChartPanel) picture = *ChartPanel->Picture;
    const std::string row = kind == 0 ? "Chrt_Pnl01.png" : "Chrt_Pnl02.png";
    for (TModeSprite* r : ChartRowSprites) {
        Mode().SetSpritePicture(r, row, -1, -1, -1, 255, false, false);
        for (auto& [sprite, picture] : clean_)
            if (sprite == r) picture = *r->Picture;
    }
    RestorePanel(ChartFrame);
    ChartFrame->SetVisible(false);
    for (TModeSprite* part :
         {static_cast<TModeSprite*>(ChartUp), static_cast<TModeSprite*>(ChartDown),
          static_cast<TModeSprite*>(ChartSlider), ChartTrack,
          static_cast<TModeSprite*>(ChartClose)})
        part->SetVisible(true);
    for (int r = 0; r < kChartRows; ++r) ChartRowSprites[static_cast<size_t>(r)]->SetVisible(r < 7);
    ChartTop = 0;
    ChartSlider->SetY(SliderTop);
    // Both lists are emptied, so the one not in use holds nothing stale. The order after opening
    // is table order for arms and the world's own order for units.
    arms_chart_.clear();
    unit_chart_.clear();
    // The arms list holds table indices and skips records without a name. The unit list borrows
    // pointers from the world and owns none of them; without a world it stays empty.
    if (kind == 0) {
        for (int a = 0; a < ArmsCount; ++a)
            if (!ArmsTable[static_cast<size_t>(a)].Name.View().empty()) arms_chart_.push_back(a);
    } else if (World() != nullptr) {
        for (TButai* unit : World()->AllButai)
            if (unit->Camp == PlayerCamp) unit_chart_.push_back(unit);
    }
    chart_shown_ = true;
    DrawChartRows();
}

// Row r shows entry ChartTop + r of the current list. Call it after a change to the list, its
// order or ChartTop, since the text is painted into the row pictures and does not follow by
// itself.
void TStrategyScreen::DrawChartRows() {
    TFont font;
    font.Height = 12;
    font.Color = MakePixel(255, 255, 255);
    const int n = ChartLength();
    for (int r = 0; r < kChartRows; ++r) {
        TModeSprite* row = ChartRowSprites[static_cast<size_t>(r)];
        // Restoring comes before the test for an entry, so rows past the end of the list lose
        // their old text too.
        RestorePanel(row);
        const int i = ChartTop + r;
        if (r == kChartRows - 1 || i >= n) continue;
        TABitmap& p = *row->Picture;
        const auto text = [&](int x, const std::string& s) { DrawTextSharp(p, x, 2, s, font); };
        if (ChartKind == 0) {
            const int index = arms_chart_[static_cast<size_t>(i)];
            const TArmsRec& a = ArmsTable[static_cast<size_t>(index)];
            // ChartRowClick reads the tag back. Here it is the index into ArmsTable, which stays
            // right however the list is sorted.
            row->Tag = index;
            text(4, Format("%.3d", index));
            text(48, KindName(a.Kind));
            text(100, DisplayName(a.Name.View()));
            // Development column: a word for undeveloped, the cost if development can be started,
            // a word for developed, or the progress. State 0 with cost 1200 shows 1200, but state
            // 0 with cost -1 counts as undeveloped. A state outside -1 to 2 leaves the column
            // blank.
            std::string dev;
            if (a.DevState == -1 || (a.DevState == 0 && a.DevCost == -1)) {
                dev = SJ("未開発");
            } else if (a.DevState == 0) {
                dev = Format("%6d", a.DevCost);
            } else if (a.DevState == 1) {
                dev = SJ("開発済");
            } else if (a.DevState == 2) {
                // The turns left are shown only if the developer's name matches the player's camp;
                // another developer's project shows just the word for being in progress.
                const bool mine = PlayerCamp != nullptr && PlayerCamp->Rec != nullptr &&
                                  a.DeveloperName.View() == PlayerCamp->Rec->Name.View();
                dev = mine ? Format("%3d", a.DevLeft) + SJ("ﾀｰﾝ") : SJ("開発中");
            }
            text(288, dev);
            text(353, Format("%6d", a.Price1));
            text(425, Format("%6d", a.Price2));
            text(472, Format("%2d", a.Range));
            text(509, Format("%3d", a.Defense));
            text(534, Format("%3d", a.Mobility));
            // The numbers stand 31 pixels apart, so attack 2 is drawn at x = 627. The header cells
            // in ChartHeaderClick are 32 wide.
            for (int k = 0; k < kAttackCount; ++k) text(565 + 31 * k, Format("%3d", a.Attack[k]));
            text(720, SeaArms(a) ? std::string("  1") : Format("%3d", a.MaxStrength));
        } else {
            const TButai& u = *unit_chart_[static_cast<size_t>(i)];
            // For units the tag is the position in unit_chart_, so it holds only until the list is
            // sorted. The redraw after a sort renews it.
            row->Tag = i;
            if (u.Camp != nullptr && u.Camp->Rec != nullptr) text(6, u.Camp->Rec->Name.Str());
            if (u.Arms != nullptr) {
                text(86, KindName(u.Arms->Kind));
                text(194, DisplayName(u.Arms->Name.View()));
            }
            // State 2 and the airborne state leave this column blank.
            if (u.State != 2 && u.State != kStateAirborne) text(138, UnitStateWord(u.State));
            if (u.Area != nullptr) text(348, u.Area->Rec->Name.Str());
            // The test for zero guards the division. The percentage is worked out in integers
            // before it becomes a double: 50 of 60 gives 5000 / 60 = 83. A ship with no maximum
            // falls through to the plain numbers.
            if (u.Arms != nullptr && SeaArms(*u.Arms) && u.MaxStrength != 0) {
                text(476, ShipConditionWord(u.Strength * 100 / u.MaxStrength));
            } else {
                char s[32];
                std::snprintf(s, sizeof s, "%3d/%3d", u.Strength, u.MaxStrength);
                text(476, s);
            }
            text(574, Format("%3d", u.Morale));
        }
        row->SetPicture(row->Picture);
    }
    if (Mode().Screen) Mode().Screen->Dirty = true;
}

// Sorts the current list by the column under x, then redraws at the same scroll position. The
// bounds leave out the dividing lines, so a click on x = 96, for example, picks no column.
void TStrategyScreen::ChartHeaderClick(int x) {
    if (ChartKind == 0) {
        // Starting from table order makes the result independent of earlier clicks: the sorts
        // below are stable, so equal keys stay in table order. A click that matches no column
        // leaves the list in this order.
        std::sort(arms_chart_.begin(), arms_chart_.end());
        const auto by = [this](auto key) {
            std::stable_sort(arms_chart_.begin(), arms_chart_.end(), [key](int a, int b) {
                return key(ArmsTable[static_cast<size_t>(a)]) <
                       key(ArmsTable[static_cast<size_t>(b)]);
            });
        };
        // Ratings sort from the highest down, while kinds, names and costs use the ascending sort
        // above.
        const auto down = [this](auto key) {
            std::stable_sort(arms_chart_.begin(), arms_chart_.end(), [key](int a, int b) {
                return key(ArmsTable[static_cast<size_t>(a)]) >
                       key(ArmsTable[static_cast<size_t>(b)]);
            });
        };
        if (x > 44 && x < 96)
            by([](const TArmsRec& a) { return a.Kind; });
        else if (x > 96 && x <= 256)
            by([](const TArmsRec& a) { return a.Name.Str(); });
        else if (x > 257 && x < 332)
            by([](const TArmsRec& a) { return a.DevCost; });
        else if (x > 332 && x < 398)
            by([](const TArmsRec& a) { return a.Price1; });
        else if (x > 398 && x < 468)
            by([](const TArmsRec& a) { return a.Price2; });
        else if (x > 468 && x < 500)
            down([](const TArmsRec& a) { return a.Range; });
        else if (x > 500 && x < 532)
            down([](const TArmsRec& a) { return a.Defense; });
        else if (x > 532 && x < 564)
            down([](const TArmsRec& a) { return a.Mobility; });
        else if (x > 564 && x < 724 && (x - 564) % 32 != 0) {
            // Maps x to one of five attack columns. x = 630 gives 66 / 32 = 2, and the largest
            // accepted x, 723, gives 4, so k stays within 0 to 4.
            const int k = (x - 564) / 32;
            down([k](const TArmsRec& a) { return a.Attack[k]; });
        } else if (x > 724 && x < 774)
            down([](const TArmsRec& a) { return SeaArms(a) ? 1 : a.MaxStrength; });
    } else {
        // Unlike the arms list, this one is not put back in a base order. While all units belong
        // to one camp, the camp sort changes nothing and earlier clicks still decide ties: sorting
        // by area and then by kind gives kinds with their units in area order. Missing links use
        // the key -1 and come first.
        const auto by = [this](auto key) {
            std::stable_sort(unit_chart_.begin(), unit_chart_.end(),
                             [key](const TButai* a, const TButai* b) { return key(*a) < key(*b); });
        };
        by([](const TButai& u) { return u.Camp != nullptr ? u.Camp->Index : -1; });
        if (x > 80 && x < 132)
            by([](const TButai& u) { return u.Arms != nullptr ? u.Arms->Kind : -1; });
        else if (x > 132 && x < 188)
            by([](const TButai& u) { return u.State; });
        else if (x > 188 && x < 344)
            by([](const TButai& u) {
                return u.Arms != nullptr ? u.Arms->Name.Str() : std::string();
            });
        else if (x > 344 && x < 468)
            by([](const TButai& u) { return u.Area != nullptr ? u.Area->Index : -1; });
        else if (x > 468 && x < 520)
            by([](const TButai& u) { return u.Strength; });
    }
    DrawChartRows();
}

// One frame sprite serves all the rows and is moved to the row under the mouse.
void TStrategyScreen::ChartRowEnter(TModeSprite* row) {
    if (!chart_shown_) return;
    ChartFrame->SetY(row->Y);
    ChartFrame->SetVisible(true);
    if (Mode().Screen) Mode().Screen->Dirty = true;
}

// An arms row opens the detail dialog. A unit row scrolls the map to the unit's area and opens
// that area's list; a unit without an area does nothing.
void TStrategyScreen::ChartRowClick(TModeSprite* row) {
    if (!chart_shown_) return;
    if (ChartKind == 0) {
        if (ArmsRecAt(row->Tag) == nullptr) return;
        OpeningChild();
        OpenArmsDetailDialog(Mode(), row->Tag);
        return;
    }
    const int i = row->Tag;
    if (i < 0 || i >= static_cast<int>(unit_chart_.size())) return;
    const TButai& unit = *unit_chart_[static_cast<size_t>(i)];
    if (unit.Area == nullptr) return;
    TArea& area = *unit.Area;
    // Aims to put the area at screen point (280, 204), inside the part of the map left free above
    // the chart. On a map 1600 wide, MapX 1000 gives -720, within -1056 to 0, while MapX 100 gives
    // 180 and is held at 0. The inner min keeps the lower bound from exceeding 0 on a small map,
    // as std::clamp requires.
    MapLeft = std::clamp(280 - area.Rec->MapX, std::min(0, 544 - MapWidth()), 0);
    MapTop = std::clamp(204 - area.Rec->MapY, std::min(0, 371 - MapHeight()), 0);
    ApplyMapScroll();
    UnitListTop = 0;
    ShowHighlight(area.Index);
    ShowArea(&area, unit.Base != nullptr ? unit.Base->SlotIndex : 0, false);
}

// Moves by one entry according to the sign of the step, whatever its size, and then places the
// slider in proportion. With 20 entries, top 3 puts it at 3/12 of its travel.
void TStrategyScreen::ChartScroll(int step) {
    if (!chart_shown_) return;
    PlaySE(kScrollSound);
    const int n = ChartLength();
    if (step < 0) ChartTop = std::max(ChartTop - 1, 0);
    if (step > 0 && ChartTop + kVisibleRows < n) ChartTop += 1;
    // A chart that fits needs no slider: it stays at the top.
    if (n > kVisibleRows)
        ChartSlider->SetY(SliderTop + RoundEven(static_cast<double>(ChartTop) / (n - kVisibleRows) *
                                                (SliderBottom - SliderTop)));
    DrawChartRows();
}

// Follows the mouse and updates ChartTop, but leaves the row text alone until ReleaseSlider. With
// 20 entries and a travel of 113, a slider 50 pixels down gives 12 * 50 / 113 = 5.3, so top 5. The
// tests prevent a division by zero.
void TStrategyScreen::DragSlider(int y) {
    const int n = ChartLength();
    ChartSlider->SetY(std::clamp(y, SliderTop, SliderBottom));
    if (n > kVisibleRows && SliderBottom > SliderTop)
        ChartTop = RoundEven(static_cast<double>(n - kVisibleRows) * (ChartSlider->Y - SliderTop) /
                             (SliderBottom - SliderTop));
    if (Mode().Screen) Mode().Screen->Dirty = true;
}

// Snaps the slider to the exact place of the rounded top, the inverse of DragSlider: top 5 of 12
// over 113 pixels gives 47, so a slider dropped at 50 moves up by 3.
void TStrategyScreen::ReleaseSlider() {
    SliderDragging = false;
    const int n = ChartLength();
    if (n > kVisibleRows)
        ChartSlider->SetY(SliderTop + RoundEven(static_cast<double>(SliderBottom - SliderTop) *
                                                ChartTop / (n - kVisibleRows)));
    else
        ChartSlider->SetY(SliderTop);
    DrawChartRows();
}

void TStrategyScreen::CloseChart() {
    for (TModeSprite* part :
         {ChartPanel, ChartFrame, static_cast<TModeSprite*>(ChartUp),
          static_cast<TModeSprite*>(ChartDown), static_cast<TModeSprite*>(ChartSlider), ChartTrack,
          static_cast<TModeSprite*>(ChartClose)})
        part->SetVisible(false);
    for (TModeSprite* row : ChartRowSprites) row->SetVisible(false);
    chart_shown_ = false;
    ChartTop = 0;
    ChartSlider->SetY(SliderTop);
    // With the chart open the map may scroll until its bottom meets the chart; without it the view
    // is 600 high. A map 1200 high may stand at -829 before closing and must come back to -600, or
    // a gap would show below it.
    MapTop = std::max(MapTop, std::min(0, 600 - MapHeight()));
    ApplyMapScroll();
    if (highlight_area_ >= 0) AreaHighlight->SetVisible(true);
}

// Closes whichever chart is open, even if the other kind was asked for; a second call then opens
// that one. A disabled button blocks closing as well as opening.
void TStrategyScreen::ToggleChart(int kind) {
    TButtonSprite* button = kind == 0 ? ArmsChartButton : UnitChartButton;
    if (!button->Enabled) return;
    if (chart_shown_)
        CloseChart();
    else
        OpenChart(kind);
}
