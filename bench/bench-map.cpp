// The strategy screen's map on the demo campaign, played as Germany up to the
// Prepare phase of the first turn. Prints one figure a line as "name = value";
// times are milliseconds, the best of several rounds:
//   redraw_map_ms          a whole map paint (ownership colours, hatching, weather,
//                          ports) of the demo map
//   refresh_unchanged_ms   the screen's map redraw when nothing changed
//   refresh_one_area_ms    the screen's map redraw after one area changed hands
//   whole_vs_one_area_ratio  a whole paint against the redraw of one area
//   plain_copy_ms          one plain copy of the map picture's pixels
//   redraw_vs_copy_ratio   the two against each other (target at most 10)
//   frame_with_map_ms      one composed strategy frame: the map, the panels and the
//                          tags of the area with the most units
//   frame_unit_tags        how many tags that frame shows
//   select_area_ms         a click that selects that area: the panels and 18 tags
//   show_move_range_ms     the reachable areas of a selection with their distances
//   screen_load_frames     the frames the strategy screen takes to load at the start of
//                          the game (pictures decoded for the first time)
//   screen_load_longest_frame_ms  the longest of those frames (a single run, composed)

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "adv/adv_mode.h"
#include "app/game_parts.h"
#include "bench/bench_support.h"
#include "media/log.h"
#include "platform/headless/headless_platform.h"
#include "shell/abmp_sprite.h"
#include "shell/main_form.h"
#include "sim/sim_sandbox.h"
#include "strategy_ui/strategy_screen.h"
#include "turn/slg_mode.h"
#include "world/operations.h"

int main() {
    SetErrorLogFile("");
    std::string error;
    const TSimSandbox dir(TARVEX_GAME_DIR, error);
    if (!error.empty()) {
        std::fprintf(stderr, "bench-map: %s\n", error.c_str());
        return 1;
    }
    THeadlessPlatform platform;
    SetPlatform(&platform);
    SetScreenshotFolder(dir.Path() + "/Save");
    int status = 0;
    {
        TStartOptions options;
        options.GameDir = dir.Path();
        InstallGameParts(options);
        TMainForm form(options);
        form.SelectedHead = 1;
        form.RootMode->State = 5;
        platform.SetCapsLock(true);
        TSLGMode* slg = nullptr;
        int loadFrames = 0;
        double longestLoadFrame = 0;
        for (int i = 0; i < 20000; ++i) {
            slg = dynamic_cast<TSLGMode*>(form.SLGMode);
            if (slg != nullptr && form.CurMode == slg && slg->SlgPhase == 2 &&
                slg->SlgState == kSlgIdle && slg->StrategyScreen)
                break;
            if (form.CurMode != nullptr && form.CurMode->ModeName == "AdvMode") {
                platform.PushKey(TInputEvent::Kind::KeyDown, ' ');
                platform.PushKey(TInputEvent::Kind::KeyUp, ' ');
            }
            platform.Advance(20);
            const bool loading =
                slg != nullptr && form.CurMode == slg && slg->SlgState == kSlgWorldReady;
            const auto start = TBenchClock::now();
            form.Iterate();
            if (loading) {
                ++loadFrames;
                longestLoadFrame = std::max(longestLoadFrame, MillisecondsSince(start));
            }
            slg = nullptr;
        }
        platform.SetCapsLock(false);
        if (slg == nullptr) {
            std::fprintf(stderr, "bench-map: the game did not reach the Prepare phase\n");
            status = 1;
        } else {
            TStrategyScreen& screen = *slg->StrategyScreen;
            TABitmap painted;
            const double redraw =
                BestMs(5, 10, [&] { screen.Painter().Paint(screen.CurrentLook(), painted); });
            const double unchanged = BestMs(5, 10, [&] { screen.RedrawMap(); });
            // The player's capital changes hands and back, a redraw after each.
            TArea* capital = slg->World.FindAreaObj(PlayerCamp->Rec->CapitalName.View());
            TCamp* const owner = capital->Owner;
            TCamp* other = owner;
            for (TCamp* camp : slg->World.CampObjects)
                if (camp != nullptr && camp->Rec != nullptr && camp != owner) other = camp;
            const double oneArea = BestMs(5, 5,
                                          [&] {
                                              SetOwner(*capital, other);
                                              screen.RedrawMap();
                                              SetOwner(*capital, owner);
                                              screen.RedrawMap();
                                          }) /
                                   2;
            const TABitmap& source = screen.Painter().PlainMap();
            TABitmap copy = source;
            const double plain = BestMs(5, 10, [&] {
                std::memcpy(copy.Data(), source.Data(),
                            sizeof(uint32_t) * static_cast<size_t>(source.Width()) *
                                static_cast<size_t>(source.Height()));
            });
            // The area with the most units fills the most tags.
            int busiest = -1;
            size_t most = 0;
            for (TArea* area : slg->World.AreaObjects) {
                if (area == nullptr || area->Slots[0] == nullptr) continue;
                if (area->Slots[0]->Units.size() > most) {
                    most = area->Slots[0]->Units.size();
                    busiest = area->Index;
                }
            }
            // Filled up to a full panel of the units already there.
            TInst* base = slg->World.AreaAt(busiest)->Slots[0];
            const int arms = base->Units.front()->ArmsIndex;
            while (base->Units.size() < kUnitTagCount) NewUnit(*base, arms);
            const double select = BestMs(5, 4, [&] { screen.SelectArea(busiest); });
            // The reachable areas of a selection, as a tag click in the Command phase shows.
            screen.OrderRange = 9;
            screen.OrderKinds = 1 | 4;
            screen.OrderHome = busiest;
            const double range = BestMs(5, 4, [&] { screen.ShowMoveRange(busiest); });
            screen.RangeOverlay->SetVisible(false);
            int tags = 0;
            for (const TButtonSprite* tag : screen.UnitTags) tags += tag->Visible ? 1 : 0;
            const double frame = BestMs(5, 20, [&] {
                form.Screen->Dirty = true;
                form.Screen->Compose();
            });
            PrintFigure("redraw_map_ms", redraw);
            PrintFigure("plain_copy_ms", plain);
            PrintFigure("redraw_vs_copy_ratio", redraw / plain);
            PrintFigure("refresh_unchanged_ms", unchanged);
            PrintFigure("refresh_one_area_ms", oneArea);
            PrintFigure("whole_vs_one_area_ratio", redraw / oneArea);
            PrintFigure("frame_with_map_ms", frame);
            PrintFigure("frame_unit_tags", tags);
            PrintFigure("select_area_ms", select);
            PrintFigure("show_move_range_ms", range);
            PrintFigure("screen_load_frames", loadFrames);
            PrintFigure("screen_load_longest_frame_ms", longestLoadFrame);
        }
    }
    SetPlatform(nullptr);
    return status;
}
