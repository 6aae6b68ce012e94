/*
 * Works out which arms surround a given one in the development tree and draws them as small icons
 * joined by arrows. EvolutionChartOf gathers table rows without drawing, and DrawEvolutionChart
 * turns that result into pictures, names and log lines. Both rely on -1 standing for no arms,
 * which the row lookup answers with null.
 */
#include "economy/evolution_chart.h"

#include <string>

#include "economy/economy_dlg_mode.h"
#include "media/log.h"
#include "media/sjis.h"
#include "media/stg_bitmap.h"
#include "media/text_draw.h"
#include "media/text_layout.h"
#include "world/tables.h"
#include "world/vocabulary.h"

namespace {

struct TPoint2 {
    int X, Y;
};

// Where the arrows of the successors and of the targets are drawn, by number.
constexpr TPoint2 kSuccessorArrows[kMaxSuccessorsShown] = {
    {124, 4}, {188, 13}, {188, 37}, {188, 61}, {188, 85}};
constexpr TPoint2 kTargetArrows[kUpgradeCount] = {
    {23, 48}, {34, 92}, {70, 92}, {106, 92}, {142, 92}};
constexpr TPoint2 kPredecessorArrow = {16, 16};

// The icons' places on the chart (half-size icons).
TPoint2 SuccessorIcon(int k) {
    // Odd icons move 56 to the left, giving (280, 4), (224, 28), (280, 52). The names reach
    // further down than the 24 between icons, so a single column would overlap.
    return {280 - (k % 2 == 1 ? 56 : 0), 4 + 24 * k};
}
TPoint2 TargetIcon(int j) {
    return {26 + 36 * j, 136};
}
constexpr TPoint2 kPredecessorIcon = {12, 44};
constexpr TPoint2 kArmsIcon = {80, 8};

// Names under the icons are tiny; this height still reads on screen.
constexpr int kNameFontHeight = 8;

bool NamesNothing(const TString32& name) {
    return name.Length == 0 || name.View() == EmptySlotTypeName();
}

void DrawIcon(TABitmap& picture, TPoint2 at, const TArmsRec& arms) {
    // The sheet has four cells and the chart uses the first.
    const auto cell = PictureCell("IC_A" + arms.PicName.Str() + ".png", 4, 0);
    DrawHalfSize(picture, at.X, at.Y, *cell);
    const TFont font = DialogFont(kNameFontHeight);
    for (int line = 0; line < 2; ++line) {
        // The name is split over two lines, 22 and 30 below the icon's top, starting 4 to its
        // left.
        DrawTextSharp(picture, at.X - 4, at.Y + 22 + 8 * line, NameColumn(arms.Name.View(), line),
                      font);
    }
}

void DrawArrow(TABitmap& picture, TPoint2 at, int number) {
    DrawPictureFile(picture, at.X, at.Y, "Dlg_Arr" + std::to_string(number) + ".png");
}

}  // namespace

TEvolutionChart EvolutionChartOf(int armsIndex) {
    TEvolutionChart chart;
    const TArmsRec* arms = ArmsRecAt(armsIndex);
    // An unknown index returns the chart with Arms still -1, which DrawEvolutionChart skips.
    if (arms == nullptr) return chart;
    chart.Arms = armsIndex;
    for (int r = 0; r < ArmsCount; ++r) {
        // The limit also protects kSuccessorArrows, which has one place for each shown successor.
        if (static_cast<int>(chart.Successors.size()) >= kMaxSuccessorsShown) break;
        const TArmsRec& row = ArmsTable[static_cast<size_t>(r)];
        if (row.Predecessor.View() != arms->Name.View()) continue;
        bool upgrade = false;
        for (const TString32& to : arms->Upgrades)
            upgrade = upgrade || to.View() == row.Name.View();
        // An arms that is both follower and upgrade is left out here, since it appears among the
        // targets below.
        if (!upgrade) chart.Successors.push_back(r);
    }
    for (int j = 0; j < kUpgradeCount; ++j) {
        // Targets keep their place in the upgrade list, so a vacant entry leaves a gap instead of
        // moving later icons and arrows.
        if (!NamesNothing(arms->Upgrades[j]))
            chart.Targets[static_cast<size_t>(j)] = FindArms(arms->Upgrades[j].View());
    }
    if (!NamesNothing(arms->Predecessor)) chart.Predecessor = FindArms(arms->Predecessor.View());
    return chart;
}

void DrawEvolutionChart(TABitmap& picture, const TEvolutionChart& chart) {
    const TArmsRec* arms = ArmsRecAt(chart.Arms);
    if (arms == nullptr) return;
    DrawTextSharp(picture, 4, 4, SJ("進化図"), DialogFont(14));
    DrawPicture(picture, kArmsIcon.X, kArmsIcon.Y,
                *PictureCell("IC_A" + arms->PicName.Str() + ".png", 4, 0));
    for (size_t k = 0; k < chart.Successors.size(); ++k) {
        // Indexed without a check, so the chart must hold valid table rows, as EvolutionChartOf
        // fills it.
        const TArmsRec& next = ArmsTable[static_cast<size_t>(chart.Successors[k])];
        const int n = static_cast<int>(k);
        DrawIcon(picture, SuccessorIcon(n), next);
        // For n = 0 to 4 this gives arrow pictures 1, 2, 3, 2, 3.
        DrawArrow(picture, kSuccessorArrows[k], n / 3 + n % 3 + 1);
        DebugLog(SJ("進 ") + next.Name.Str());
    }
    for (int j = 0; j < kUpgradeCount; ++j) {
        const TArmsRec* to = ArmsRecAt(chart.Targets[static_cast<size_t>(j)]);
        if (to == nullptr) continue;
        DrawIcon(picture, TargetIcon(j), *to);
        // Gives picture 4 for the first target and 5 for the other four: j = 1 is 4 / 4 + 4 and j
        // = 4 is 7 / 4 + 4, rounded down.
        DrawArrow(picture, kTargetArrows[j], (j + 3) / 4 + 4);
        DebugLog(SJ("改 ") + to->Name.Str());
    }
    if (const TArmsRec* before = ArmsRecAt(chart.Predecessor)) {
        DrawIcon(picture, kPredecessorIcon, *before);
        DrawArrow(picture, kPredecessorArrow, 0);
        DebugLog("moto " + before->Name.Str());
    }
}
