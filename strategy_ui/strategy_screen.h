#pragma once
// TStrategyScreen: what the player sees and touches of the strategy mode. The map
// viewport with the coloured map and the two order overlays, the date and weather
// panel, the area, installation and unit panels with their tool buttons, the unit
// detail panel, the bottom bar with the stocks and the menu, chart and phase
// buttons, and the two charts. Its sprites belong to the strategy mode (handed in
// through TStrategyHost), which forwards the screen-wide input it does not handle
// itself (pointer moves, right clicks, keys, the wheel) through the mode's events.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "media/png_rows.h"
#include "shell/mode.h"
#include "strategy_ui/flood_fill.h"
#include "strategy_ui/map_painter.h"
#include "strategy_ui/screen_host.h"
#include "world/objects.h"
#include "world/records.h"

// Geometry of the screen.
constexpr int kViewportWidth = 768;
constexpr int kViewportHeight = 535;
constexpr int kChartHeight = 192;
constexpr int kUnitTagCount = 18;
constexpr int kInstToolCount = 3;
constexpr int kUnitToolCount = 5;
constexpr int kChartRows = 9;

class TStrategyScreen {
  public:
    explicit TStrategyScreen(TStrategyHost host);
    ~TStrategyScreen();
    TStrategyScreen(const TStrategyScreen&) = delete;
    TStrategyScreen& operator=(const TStrategyScreen&) = delete;

    // --- what the strategy mode calls ---
    // Loads the pictures and creates the sprites, one part a call (each part is small
    // enough for a frame). Answers true once all is there: the map coloured and
    // scrolled to the player's capital.
    bool LoadStep();
    // After the world changed: map colours, panels and stocks.
    void Refresh();
    // The phase button's and the unit panel's pictures for the Prepare (2) or
    // Command (4) phase.
    void ShowPhasePictures(int32_t phase);
    // Scrolls the map so that the player's capital sits at (280, 204).
    void CentreOnCapital();
    // An installation changed (a construction completed): the panels showing it are
    // drawn again.
    void InstChanged(const TInst& inst);

    // --- the map ---
    void RedrawMap();
    // How the map is to look for the world as it is now.
    TMapLook CurrentLook() const;
    void ApplyMapScroll();
    void ToggleWeather();
    // The area under a screen point, or -1.
    int AreaAtScreen(int x, int y) const;
    void DrawResources();
    void DrawDate();

    // --- the panels ---
    // Shows an area in all three panels with the installation of `slot` (the unit
    // panel always lists the units of slot 0). Without `keepOrders` the order giving
    // starts again. Nothing happens in the Faction phase.
    void ShowArea(TArea* area, int slot, bool keepOrders);
    // The same without the area panel and the scouting notice.
    void ShowInstUnits(TArea* area, int slot, bool keepOrders);
    // The area the panels show again, with the installation `slot` (-1: the one shown).
    void ShowAreaAgain(int slot);
    // The shown installation's units lose their selection; the unit detail of the
    // unit last described is shown again.
    void ShowUnitAgain();
    // Selects an area as a click on the map does.
    void SelectArea(int area);
    // The units the unit panel lists: slot 0's units of the shown area, sorted for
    // display (players' first, then allies, then the others). The tags index it.
    const std::vector<TButai*>& AreaList() const { return area_list_; }
    // The unit at a position of the area list, or nullptr.
    TButai* ListedUnit(int position) const;

    // The unit tags' events (position: of the area list).
    void TagClick(int position);
    void TagRightClick(int position);
    void TagEnter(int position);
    void TagLeave();
    void SelectAll();
    void Replenish();
    void ScrollUnitListUp();
    void ScrollUnitListDown();
    // The right click: the selection of the shown installation is withdrawn.
    void Cancel();

    // --- orders ---
    void ShowMoveRange(int from);
    void ShowRoute(const TButai* unit);
    // The areas ShowMoveRange found reachable.
    bool Reachable(int area) const {
        return area >= 0 && area < kMaxAreas && reachable_[static_cast<size_t>(area)];
    }

    // --- the charts ---
    // Opens the arms chart (0) or the unit chart (1) in place of the one shown.
    void OpenChart(int kind);
    void CloseChart();
    // The keys Z (0) and X (1): open the chart, or close the one shown.
    void ToggleChart(int kind);
    // A release on the chart panel's header at x (panel coordinates): sorts the list.
    void ChartHeaderClick(int x);
    // One row up (-1) or down (1).
    void ChartScroll(int step);
    void DragSlider(int y);
    void ReleaseSlider();
    bool ChartShown() const { return chart_shown_; }
    int ChartLength() const;
    // The list the chart shows: arms indexes, or the player's units.
    const std::vector<int>& ArmsChartList() const { return arms_chart_; }
    const std::vector<TButai*>& UnitChartList() const { return unit_chart_; }
    int ChartKind = 0;
    int ChartTop = 0;
    int SliderTop = 0, SliderBottom = 0;
    bool SliderDragging = false;
    TModeSprite* ChartPanel = nullptr;
    std::array<TModeSprite*, kChartRows> ChartRowSprites{};
    TModeSprite* ChartFrame = nullptr;
    TButtonSprite* ChartUp = nullptr;
    TButtonSprite* ChartDown = nullptr;
    TButtonSprite* ChartSlider = nullptr;
    TModeSprite* ChartTrack = nullptr;
    TButtonSprite* ChartClose = nullptr;

    // --- the computer's planning ---
    // Shows the mini map in place of the map: the area a computer camp considers, its
    // owner's other areas dimmed, every other area white, and "<name>思考中".
    void ShowPlanningArea(int area);
    // Hides the mini map and shows the map again.
    void HidePlanningArea();

    TArea* ShownArea = nullptr;
    TInst* ShownInst = nullptr;
    const TSLGObj* ShownObject = nullptr;
    int UnitListTop = 0;
    int SelectedCount = 0;
    int RepairFunds = 0, RepairMaterials = 0;
    int OrderArmsIndex = -1;
    // The order-giving state of the selection.
    int OrderRange = 9999;
    int OrderKinds = 0;
    int OrderFrom = -1;
    int OrderHome = -1;
    int OrderMoved = 0;
    int LastTarget = -1;
    bool MoveMode = true;

    // --- state the tests and the other parts read ---
    int MapLeft = 0, MapTop = 0;
    bool MapDragging = false;
    int PointerX = 0, PointerY = 0;
    bool ShowWeather = true;
    int MapWidth() const { return painter_.PlainMap().Width(); }
    int MapHeight() const { return painter_.PlainMap().Height(); }
    const TMapPainter& Painter() const { return painter_; }

    TModeSprite* MapSprite = nullptr;
    TModeSprite* RangeOverlay = nullptr;
    TModeSprite* RouteLayer = nullptr;
    TModeSprite* MiniMapOverlay = nullptr;
    TModeSprite* AreaHighlight = nullptr;
    TModeSprite* TopPanel = nullptr;
    TButtonSprite* WeatherButton = nullptr;
    TModeSprite* AreaPanel = nullptr;
    TModeSprite* InstPanel = nullptr;
    std::array<TButtonSprite*, kSlotCount> SlotIcons{};
    std::array<TButtonSprite*, kInstToolCount> InstTools{};
    TModeSprite* UnitPanel = nullptr;
    std::array<TButtonSprite*, kUnitTagCount> UnitTags{};
    std::array<TModeSprite*, kUnitTagCount> TagFaces{};
    TModeSprite* NoScoutPanel = nullptr;
    std::array<TButtonSprite*, kUnitToolCount> UnitTools{};
    TButtonSprite* UnitListUp = nullptr;
    TButtonSprite* UnitListDown = nullptr;
    TModeSprite* BottomBar = nullptr;
    TButtonSprite* MenuButton = nullptr;
    TButtonSprite* ArmsChartButton = nullptr;
    TButtonSprite* UnitChartButton = nullptr;
    TButtonSprite* PhaseButton = nullptr;
    TModeSprite* UnitDetailPanel = nullptr;

  private:
    TMode& Mode() const { return *host_.Mode; }
    TWorld* World() const { return host_.World; }
    bool HardMode() const { return host_.HardMode && host_.HardMode(); }
    bool ToolsEnabled() const { return !host_.ToolButtonsEnabled || host_.ToolButtonsEnabled(); }
    void PlaySE(int no) const;
    // A dialog opens over the strategy mode, which takes its answer.
    void OpeningChild();
    // A picture the panels draw again and again, decoded once (the tags' icons and
    // marks, the slot icons, the tools, the flags).
    const TABitmap& Picture(const std::string& name);
    void DrawCached(TABitmap& target, int x, int y, const std::string& name);
    void OverlayCells(int first, const std::string& name);

    // Panels.
    void DisplayAreaInfo(TArea& area);
    void DisplayInstInfo(int area, int slot);
    void DisplayInstDetail(TArea& area, int slot);
    void DisplayButaiDetail(int position);
    void InstOnClick(TModeSprite* icon);
    void DrawUnitTag(TModeSprite* face, const TButai& unit, int flags);
    void SortAreaList(TArea& area);
    void ClearSelection(const std::vector<TButai*>& units);
    void RecountSelection(bool forOrders);
    void HideOrderLayers();
    void ShowHighlight(int area);
    // Tool buttons.
    void OfferTool(TButtonSprite* tool, const std::string& picture, const std::string& hint,
                   std::function<void()> action);
    void WithdrawTool(TButtonSprite* tool);
    void OfferReplenish();
    void ConvertSelectionToTransport();
    void RestoreSelectionFromTransport();
    std::vector<TButai*> SelectedUnits() const;
    // Map clicks while the selection is given orders.
    bool OrderClick(int area);
    bool StopsSelection(TArea& area) const;
    void KeyDown(int key);
    int32_t Phase() const { return host_.Phase ? host_.Phase() : 0; }
    bool Idle() const { return !host_.Idle || host_.Idle(); }

    TButtonSprite* AddButton(const std::string& picture, int x, int y, int z, bool key);
    // A sprite showing a picture of its own, which `clean` gives back when redrawn.
    TModeSprite* AddPanel(const std::string& picture, int x, int y, int z, bool key, bool visible);
    void RestorePanel(TModeSprite* panel);
    // A part of the click map; true once it is all there.
    bool LoadClickMapPart();
    void CreateSprites();
    void LoadCharts();
    void DrawChartRows();
    void ChartRowEnter(TModeSprite* row);
    void ChartRowClick(TModeSprite* row);
    void SyncButtons();
    void HookModeEvents();

    // The map's input.
    void MapMouseDown(int x, int y);
    void MapClick(TModeSprite* sprite);
    void PointerMoved(int x, int y);

    TStrategyHost host_;
    TMapPainter painter_;
    int load_stage_ = 0;
    // While the screen loads: the map pictures, then the layers' pictures.
    TMapPictures map_pictures_;
    struct TMapLayers {
        std::unique_ptr<TABitmap> Map, Range, Route, MiniMap;
    } layers_;
    std::unique_ptr<TPngRows> click_rows_;
    TABitmap click_map_;
    // The clean pictures of the panels that are drawn on (by sprite).
    std::vector<std::pair<TModeSprite*, TABitmap>> clean_;
    int highlight_area_ = -1;
    int map_picture_ = -1;  // image-list index of the map sprite's picture
    bool chart_shown_ = false;
    TABitmap number_font14_, number_font12_;
    std::vector<TButai*> area_list_;
    std::array<bool, kMaxAreas> reachable_{};
    std::array<TButai*, kUnitTagCount> tag_units_{};
    std::array<std::function<void()>, kInstToolCount> inst_actions_;
    std::array<std::function<void()>, kUnitToolCount> unit_actions_;
    std::array<TABitmap, 9> arrows_;
    std::map<std::string, std::unique_ptr<TABitmap>> pictures_;
    std::vector<int> arms_chart_;
    std::vector<TButai*> unit_chart_;
    TABitmap mini_map_;
    TSurfaceLabels mini_map_surfaces_;
    std::optional<TSurfaceFills> mini_map_shown_;  // the fills the shown view holds
};
