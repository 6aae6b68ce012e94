// The strategy screen's layout, the coloured map, its scrolling and the stocks and
// date displays.
#include "strategy_ui/strategy_screen.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <utility>

#include "frontend/game_menu_mode.h"
#include "media/font.h"
#include "media/log.h"
#include "media/sjis.h"
#include "media/stg_bitmap.h"
#include "media/text_draw.h"
#include "shell/abmp_sprite.h"
#include "shell/main_form.h"
#include "shell/picture_source.h"
#include "strategy_ui/flood_fill.h"
#include "world/operations.h"
#include "world/scenario_date.h"
#include "world/tables.h"

namespace {

constexpr int kBarY = 535;
// Where the player's capital goes when the map is centred on it.
constexpr int kCentreX = 280, kCentreY = 204;

// The position in this list is the weather kind: LoadStep stores file i as Weather[i] for the
// painter, so reordering the names changes which icon an area shows.
const std::array<const char*, kWeatherKinds> kWeatherIcons = {
    "IC_Fine.jpg", "IC_Cloud.jpg", "ic_Rain.jpg", "ic_snow.jpg", "ic_strom.jpg"};

// Moves the pixels out through the base class, which is the type the painter and the click map
// hold. The emptied TStgBitmap is destroyed on return, and the argument must not be null.
TABitmap TakePicture(std::unique_ptr<TStgBitmap> picture) {
    return std::move(static_cast<TABitmap&>(*picture));
}

std::unique_ptr<TStgBitmap> LoadPlainPicture(const std::string& name) {
    auto picture = std::make_unique<TStgBitmap>();
    picture->LoadPlain(name);
    return picture;
}

}  // namespace

// Only the host is taken here. The sprites appear in stage 8 of LoadStep, which is why the methods
// the mode may call earlier test their sprite pointers for null first.
TStrategyScreen::TStrategyScreen(TStrategyHost host) : host_(std::move(host)) {}

TStrategyScreen::~TStrategyScreen() = default;

// --- layout -------------------------------------------------------------------

TButtonSprite* TStrategyScreen::AddButton(const std::string& picture, int x, int y, int z,
                                          bool key) {
    return Mode().AddStripButton(picture, x, y, z, key);
}

// The panel's picture is later drawn on directly, with numbers and text, so a clean copy is put
// aside in clean_ before anything touches it. RestorePanel relies on that copy.
TModeSprite* TStrategyScreen::AddPanel(const std::string& picture, int x, int y, int z, bool key,
                                       bool visible) {
    TMode& mode = Mode();
    auto* panel =
        mode.AddSprite(new TModeSprite, mode.LoadImage(picture), x, y, z, 255, key, visible);
    clean_.emplace_back(panel, *panel->Picture);
    return panel;
}

// Wipes whatever was drawn on the panel by copying the clean picture back over it. It works for
// sprites registered in clean_, which besides the panels includes the unit tags' faces; another
// sprite keeps its picture.
void TStrategyScreen::RestorePanel(TModeSprite* panel) {
    for (auto& [sprite, picture] : clean_) {
        if (sprite != panel) continue;
        *sprite->Picture = picture;
        // The pixels were changed in place, so the same picture is set again, as the map layers do
        // after they are repainted.
        sprite->SetPicture(sprite->Picture);
    }
    if (Mode().Screen) Mode().Screen->Dirty = true;
}

// Does one stage of the loading per call and answers true once everything exists. The caller
// repeats it while it answers false; once ChartPanel is set, further calls do nothing.
bool TStrategyScreen::LoadStep() {
    if (ChartPanel != nullptr) return true;
    // The map pictures are large: each is decoded, and the painter prepared, in a call
    // of its own, so that no frame of the start-up takes long. A part advances the
    // stage only once it is done: a picture that cannot be read stops the loading
    // there, frame after frame, with its error logged once.
    bool done = true;
    // The order of the stages matters: 4 takes the pictures gathered in 0 to 2, 5 completes the
    // painter that 6 paints with, 6 and 7 make the layers, and 8 hands those layers to the
    // sprites.
    switch (load_stage_) {
        case 0:
            map_pictures_.Map = TakePicture(LoadPictureFile("KWA_Map.bmp"));
            break;
        case 1:
            map_pictures_.Index = TakePicture(LoadPlainPicture("KWA_Map_i.bmp"));
            break;
        case 2:
            map_pictures_.Tile1 = TakePicture(LoadPictureFile("tile01.png"));
            map_pictures_.Tile2 = TakePicture(LoadPictureFile("tile02.png"));
            for (int i = 0; i < kWeatherKinds; ++i)
                map_pictures_.Weather[static_cast<size_t>(i)] =
                    TakePicture(LoadPictureFile(kWeatherIcons[static_cast<size_t>(i)]));
            map_pictures_.Port = TakePicture(LoadPictureFile("MK_port.png"));
            break;
        case 3:
            // The click map is decoded a band of rows a call.
            done = LoadClickMapPart();
            break;
        case 4:
            // The pictures are moved away here, so map_pictures_ is used up and later stages ask
            // the painter for the index map.
            painter_.BeginLoad(std::move(map_pictures_));
            break;
        case 5:
            painter_.FinishLoad();
            break;
        case 6:
            // The layers over the map, and the map painted once.
            layers_.Map = std::make_unique<TABitmap>();
            // The first call paints the whole map and records what it painted. That same picture
            // becomes the map sprite's, which is what lets RedrawMap repaint only the differences
            // afterwards.
            painter_.PaintChanges(CurrentLook(), *layers_.Map);
            layers_.Range = std::make_unique<TABitmap>(painter_.IndexMap());
            break;
        case 7:
            // The route layer matches the index map in size, so arrow positions are plain map
            // coordinates. It needs its own transparency because ShowRoute clears it to fully
            // see-through and stamps arrows onto it.
            layers_.Route = std::make_unique<TABitmap>(painter_.IndexMap().Width(),
                                                       painter_.IndexMap().Height());
            layers_.Route->HasAlpha = true;
            layers_.MiniMap = LoadPictureFile("KWA_MapMini_ol.bmp");
            break;
        case 8:
            CreateSprites();
            break;
        default:
            // The charts, hidden until opened, and the input of the whole screen.
            LoadCharts();
            // Hooked up after the charts are loaded, so that no key or wheel event can reach
            // ToggleChart or ChartScroll while the charts are still missing.
            HookModeEvents();
            return true;
    }
    if (done) ++load_stage_;
    return false;
}

// Answers true when click_map_ is complete. click_rows_ exists only while the decoding is under
// way: the first call creates it and already decodes a band, later calls carry on, and the last
// one drops it.
bool TStrategyScreen::LoadClickMapPart() {
    constexpr const char* kClickMap = "KWA_Map_C.png";
    constexpr int kRowsAPart = 300;
    if (!click_rows_) {
        click_rows_ = std::make_unique<TPngRows>();
        std::vector<uint8_t> bytes;
        // The decoder is given click_map_ as its target at the start and fills it over several
        // calls, so nothing else may replace that picture until the decoding has ended.
        if (!TStgBitmap().UnmaskedBytes(kClickMap, bytes) ||
            !click_rows_->Begin(std::move(bytes), click_map_)) {
            // Another kind of file, or a missing one: the loader does all of it.
            click_rows_.reset();
            click_map_ = TakePicture(LoadPictureFile(kClickMap));
            return true;
        }
    }
    // Returning false keeps the decoder and makes LoadStep stay at this stage, so the next call
    // continues with the following band.
    if (!click_rows_->DecodeRows(kRowsAPart)) return false;
    // A file damaged on the way is loaded again, which reports it as any picture.
    if (click_rows_->Failed()) click_map_ = TakePicture(LoadPictureFile(kClickMap));
    click_rows_.reset();
    return true;
}

// Builds all the sprites except the charts. It moves the prepared layers into the mode's image
// list and so can run only once. Each panel is created before its buttons, because their positions
// and depths are worked out from the panel's.
void TStrategyScreen::CreateSprites() {
    TMode& mode = Mode();
    const TRect viewport{0, 0, kViewportWidth, kViewportHeight};

    map_picture_ = mode.Images.Add(std::move(layers_.Map));
    MapSprite = mode.AddSprite(new TModeSprite, map_picture_, 0, 0, 0, 255, true, true);
    // MapClick tells the two clickable layers apart by this tag: 0 is the map, where a click may
    // select an area, and 1 is the range overlay, where it can only give orders.
    MapSprite->Tag = 0;
    RangeOverlay = mode.AddSprite(new TModeSprite, mode.Images.Add(std::move(layers_.Range)), 0, 0,
                                  1, 96, true, false);
    RangeOverlay->Tag = 1;
    RouteLayer = mode.AddSprite(new TModeSprite, mode.Images.Add(std::move(layers_.Route)), 0, 0, 2,
                                255, true, false);
    // The route layer lies above the map and the range overlay. Were it hittable, it would take
    // the clicks meant for them whenever a route is shown.
    RouteLayer->Hittable = false;
    // All three layers share one clip rectangle, since each is as large as the map and is moved
    // behind the viewport when scrolling.
    for (TModeSprite* layer : {MapSprite, RangeOverlay, RouteLayer}) {
        layer->ClipRect = viewport;
        layer->SetPicture(layer->Picture);
    }
    MiniMapOverlay = mode.AddSprite(new TModeSprite, mode.Images.Add(std::move(layers_.MiniMap)), 0,
                                    0, 1, 255, false, false);
    // Each area the computer considers is painted on a fresh copy of the mini map.
    mini_map_ = *MiniMapOverlay->Picture;
    AreaHighlight = mode.AddSprite(new TModeSprite, mode.Images.Add(LoadPictureFile("Mask023.jpg")),
                                   0, 0, 1, 255, false, false);
    AreaHighlight->ClipRect = viewport;
    AreaHighlight->Hittable = false;

    TopPanel = AddPanel("Pnl_Top.jpg", 768, 0, 5, false, true);
    WeatherButton =
        AddButton("Btn_weather.jpg", TopPanel->X + 227, TopPanel->Y, TopPanel->Z + 2, false);
    WeatherButton->OnClick = [this](TModeSprite*) { ToggleWeather(); };
    AreaPanel = AddPanel("Pnl_Area.jpg", 768, 29, 5, false, true);
    InstPanel = AddPanel("Pnl_Inst.jpg", 768, 95, 5, false, true);
    // The icons stand 44 pixels apart, so slot 2 begins at 19 + 88 = 107 from the panel's left
    // edge. The tag carries the slot number.
    for (int i = 0; i < kSlotCount; ++i) {
        TButtonSprite* icon =
            AddButton("Ic_B" + std::string(SJ("空き地")) + ".png", InstPanel->X + 19 + 44 * i,
                      InstPanel->Y + 3, InstPanel->Z + 1, true);
        icon->Tag = i;
        SlotIcons[static_cast<size_t>(i)] = icon;
    }
    const std::array<int, kInstToolCount> instToolX = {19, 55, 91};
    for (int i = 0; i < kInstToolCount; ++i) {
        TButtonSprite* tool =
            AddButton("Btn_tl000.jpg", InstPanel->X + instToolX[static_cast<size_t>(i)],
                      InstPanel->Y + 46, InstPanel->Z + 2, false);
        tool->SetEnabled(false);
        InstTools[static_cast<size_t>(i)] = tool;
    }
    UnitPanel = AddPanel("Pnl_Bti_pp.jpg", 768, 174, 5, false, true);
    for (int i = 0; i < kUnitTagCount; ++i) {
        // Three tags to a row: tag 4 is in column 1 of row 1, which puts it at 6 + 82 = 88 across
        // and 37 + 53 = 90 down from the panel's corner.
        const int x = UnitPanel->X + 6 + 82 * (i % 3), y = UnitPanel->Y + 37 + 53 * (i / 3);
        TButtonSprite* tag = AddButton("Pnl_ButaiTag.jpg", x, y, UnitPanel->Z + 1, true);
        tag->SetVisible(false);
        UnitTags[static_cast<size_t>(i)] = tag;
        const int faceCells = mode.LoadImage("Pnl_Tag0.jpg", 4, 1);
        TModeSprite* face =
            mode.AddSprite(new TModeSprite, faceCells, x, y, UnitPanel->Z + 20, 255, true, false);
        // The face covers the tag's button at the same place but 19 levels higher, so it must let
        // clicks through to the button.
        face->Hittable = false;
        // The faces do not go through AddPanel, so their clean copies are registered by hand for
        // RestorePanel.
        clean_.emplace_back(face, *face->Picture);
        TagFaces[static_cast<size_t>(i)] = face;
    }
    // Its depth of 30 above the unit panel puts it over the tags (1 above) and their faces (20
    // above), so it covers the unit list when shown.
    NoScoutPanel = AddPanel("Pnl_NoScout.jpg", 772, 210, UnitPanel->Z + 30, false, false);
    const std::array<int, kUnitToolCount> unitToolX = {66, 102, 138, 174, 210};
    for (int i = 0; i < kUnitToolCount; ++i) {
        TButtonSprite* tool =
            AddButton("Btn_tl000.jpg", UnitPanel->X + unitToolX[static_cast<size_t>(i)],
                      UnitPanel->Y, UnitPanel->Z + 1, false);
        tool->SetEnabled(false);
        UnitTools[static_cast<size_t>(i)] = tool;
    }
    UnitListUp =
        AddButton("ScBtn_UP.png", UnitPanel->X + 14, UnitPanel->Y + 360, UnitPanel->Z + 2, true);
    UnitListDown =
        AddButton("ScBtn_DW.png", UnitPanel->X + 41, UnitPanel->Y + 360, UnitPanel->Z + 2, true);
    UnitListUp->SetEnabled(false);
    UnitListDown->SetEnabled(false);

    BottomBar = AddPanel("Pnl_Bar.jpg", 0, kBarY, 110, false, true);
    MenuButton =
        AddButton("Btn_Menu.jpg", BottomBar->X + 7, BottomBar->Y + 7, BottomBar->Z + 1, false);
    MenuButton->OnClick = [this](TModeSprite*) {
        if (!Idle()) return;
        if (host_.OpenGameMenu) host_.OpenGameMenu();
    };
    ArmsChartButton =
        AddButton("Btn_Bar01.jpg", BottomBar->X + 90, BottomBar->Y + 8, BottomBar->Z + 1, false);
    UnitChartButton =
        AddButton("Btn_Bar02.jpg", BottomBar->X + 147, BottomBar->Y + 8, BottomBar->Z + 1, false);
    PhaseButton = AddButton("Btn_Phase_pp.jpg", BottomBar->X + 846, BottomBar->Y + 17,
                            BottomBar->Z + 1, false);
    // Whether the phase may be ended is the host's decision. The button is synchronised right
    // after the call because ending the phase can change that answer.
    PhaseButton->OnClick = [this](TModeSprite*) {
        if (!Idle() || !PhaseButton->Enabled) return;
        if (host_.EndPlayerPhase) host_.EndPlayerPhase();
        SyncButtons();
    };
    {
        // Loaded here only to learn its size: the panel's lower right corner is pinned to (768,
        // 563). A picture of 300 by 200 would start at (468, 363). That corner reaches below the
        // bar's top at 535, so the panel lies one level above the bar.
        auto detail = LoadPictureFile("Pnl_BtiDetail.jpg");
        const int w = detail->Width(), h = detail->Height();
        UnitDetailPanel =
            AddPanel("Pnl_BtiDetail.jpg", 768 - w, 563 - h, BottomBar->Z + 1, false, false);
        UnitDetailPanel->Alpha = 0;
    }

    number_font14_ = *LoadPictureFile("Mj14.png");
    number_font12_ = *LoadPictureFile("Mj12.png");
    // Arrow picture 5 is the same as 4.
    for (int i = 1; i <= 9; ++i)
        arrows_[static_cast<size_t>(i - 1)] =
            *LoadPictureFile("lbl_Arrow" + std::to_string(i == 5 ? 4 : i) + ".jpg");
    UnitListUp->OnClick = [this](TModeSprite*) {
        if (Idle()) ScrollUnitListUp();
    };
    UnitListDown->OnClick = [this](TModeSprite*) {
        if (Idle()) ScrollUnitListDown();
    };

    MapSprite->OnMouseDown = [this](TObject*, MouseButton, TShiftState, int x, int y) {
        MapMouseDown(x, y);
    };
    // While the range overlay is visible it lies over the map and receives the mouse instead, so
    // it gets the same handlers; dragging and clicking then work with or without it.
    RangeOverlay->OnMouseDown = MapSprite->OnMouseDown;
    MapSprite->OnMouseUp = [this](TObject*, MouseButton, TShiftState, int, int) {
        MapDragging = false;
    };
    RangeOverlay->OnMouseUp = MapSprite->OnMouseUp;
    MapSprite->OnClick = [this](TModeSprite* sprite) { MapClick(sprite); };
    RangeOverlay->OnClick = MapSprite->OnClick;

    // Brings the new sprites up to date, which needs all of them to exist. The map was painted in
    // an earlier stage, so this call repaints only what has changed since then.
    RedrawMap();
    CentreOnCapital();
    DrawResources();
    SyncButtons();
}

// These handlers belong to the mode rather than to one sprite. Movement and release are not tied
// to Idle, so a drag that has begun can still end when the mode becomes busy.
void TStrategyScreen::HookModeEvents() {
    TMode& mode = Mode();
    mode.OnMouseMove = [this](TObject*, TShiftState, int x, int y) { PointerMoved(x, y); };
    mode.OnMouseUp = [this](TObject*, MouseButton, TShiftState, int, int) {
        // Ends the drag also when the button is released away from the map, where the map sprite's
        // own handler is not called.
        MapDragging = false;
        if (SliderDragging) ReleaseSlider();
    };
    mode.OnKeyDown = [this](TObject*, int& key, TShiftState) { KeyDown(key); };
    mode.OnRightClick = [this](TMode*) {
        if (Idle()) Cancel();
    };
    // The wheel scrolls the chart while one is shown, else the unit list.
    mode.OnMouseWheelUp = [this](TObject*, TShiftState, TPoint, bool&) {
        if (!Idle()) return;
        if (chart_shown_)
            ChartScroll(-1);
        else
            ScrollUnitListUp();
    };
    mode.OnMouseWheelDown = [this](TObject*, TShiftState, TPoint, bool&) {
        if (!Idle()) return;
        if (chart_shown_)
            ChartScroll(1);
        else
            ScrollUnitListDown();
    };
}

void TStrategyScreen::KeyDown(int key) {
    if (!Idle()) return;
    switch (key) {
        case 'A':
            // The key obeys the state of its tool button, so it cannot select units while the
            // button is disabled. The R key below follows the same rule.
            if (UnitTools[0]->Enabled) SelectAll();
            break;
        case 'R':
            if (UnitTools[1]->Enabled && UnitTools[1]->OnClick) UnitTools[1]->Click();
            break;
        case 'C':
            if (host_.OpenMenuScreen) host_.OpenMenuScreen(3);
            break;
        case 'F':
        case 'L':
            if (host_.OpenMenuScreen) host_.OpenMenuScreen(2);
            break;
        case 'S':
            if (host_.OpenMenuScreen) host_.OpenMenuScreen(1);
            break;
        case 'X':
            ToggleChart(1);
            break;
        case 'Z':
            ToggleChart(0);
            break;
        default:
            break;
    }
}

// Takes the phase button's state from the host, an unset entry counting as no. The state is set
// only when it differs, so this can be called freely after any change.
void TStrategyScreen::SyncButtons() {
    const bool phase = host_.PhaseButtonEnabled && host_.PhaseButtonEnabled();
    if (PhaseButton != nullptr && PhaseButton->Enabled != phase) PhaseButton->SetEnabled(phase);
}

// --- what the strategy mode calls ----------------------------------------------

void TStrategyScreen::Refresh() {
    // Before CreateSprites has run there is nothing to refresh, so the mode may call this during
    // loading.
    if (MapSprite == nullptr) return;
    RedrawMap();
    if (ShownArea != nullptr)
        ShowArea(ShownArea, ShownInst != nullptr ? ShownInst->SlotIndex : 0, false);
    DrawResources();
    SyncButtons();
}

void TStrategyScreen::ShowPhasePictures(int32_t phase) {
    if (PhaseButton == nullptr) return;
    // Step 4 is the one in which OrderClick accepts orders; it has its own button strip and unit
    // panel.
    const bool command = phase == 4;
    Mode().Images.ReplaceStrip(PhaseButton->ImageIndex,
                               command ? "Btn_Phase_cm.jpg" : "Btn_Phase_pp.jpg", 4);
    // Replacing the strip does not choose the cell to show, so the one that fits the button's
    // enabled state is set again.
    PhaseButton->SetPicture(PhaseButton->Enabled ? PhaseButton->NormalPicture
                                                 : PhaseButton->DisabledPicture);
    // The clean copy itself is exchanged, and RestorePanel then brings it to the screen. Changing
    // only the visible picture would last until the next restore, which would bring back the old
    // background.
    for (auto& [sprite, picture] : clean_) {
        if (sprite == UnitPanel)
            picture = *LoadPictureFile(command ? "Pnl_Bti_cm.jpg" : "Pnl_Bti_pp.jpg");
    }
    RestorePanel(UnitPanel);
    SyncButtons();
}

void TStrategyScreen::CentreOnCapital() {
    if (MapSprite == nullptr || PlayerCamp == nullptr || PlayerCamp->Rec == nullptr) return;
    const TAreaRec* capital = AreaRecAt(FindArea(PlayerCamp->Rec->CapitalName.View()));
    if (capital == nullptr) return;
    // A capital at x 900 on a map 1500 wide gives 280 − 900 = −620, within −956 to 0; one at x 100
    // would give 180 and is held at 0. The inner min keeps the lower limit from exceeding 0 on a
    // narrow map, which std::clamp requires.
    MapLeft = std::clamp(kCentreX - capital->MapX, std::min(0, 544 - MapWidth()), 0);
    const int lowest = 371 - MapHeight() + (chart_shown_ ? 0 : kChartHeight);
    MapTop = std::clamp(kCentreY - capital->MapY, std::min(0, lowest), 0);
    ApplyMapScroll();
}

void TStrategyScreen::InstChanged(const TInst& inst) {
    if (ShownArea != nullptr && inst.Area == ShownArea)
        ShowArea(ShownArea, ShownInst != nullptr ? ShownInst->SlotIndex : 0, true);
}

// Shows the mini map instead of the large map: the given area in its owner's full colour, the
// owner's other areas dimmed and the remaining ones white. An index without an area hides the
// view.
void TStrategyScreen::ShowPlanningArea(int area) {
    if (MiniMapOverlay == nullptr) return;
    const TArea* shown = World() != nullptr ? World()->AreaAt(area) : nullptr;
    if (shown == nullptr) {
        HidePlanningArea();
        return;
    }
    TABitmap& picture = *MiniMapOverlay->Picture;
    // Labelled at the first use, so that opening the screen does not pay for it.
    if (mini_map_surfaces_.Width() != mini_map_.Width()) mini_map_surfaces_.Build(mini_map_);
    TSurfaceFills fills(mini_map_surfaces_);
    const TCamp* owner = shown->Owner;
    // An area without an owner gets colour 0, black. The owners are compared as pointers below, so
    // the other ownerless areas then count as the same side and turn black too.
    const uint32_t colour =
        owner != nullptr && owner->Rec != nullptr ? static_cast<uint32_t>(owner->Rec->Colour) : 0;
    // Scales one colour byte to 80 percent and puts it back in its place, so 255 becomes 204 and
    // 200 becomes 160. Doing it byte by byte keeps the channels from running into each other.
    const auto scaled = [colour](int shift) {
        return static_cast<uint32_t>(std::lround(((colour >> shift) & 0xFF) * 0.8)) << shift;
    };
    const uint32_t dim = scaled(0) | scaled(8) | scaled(16);
    for (int i = kTheatreFirstArea; i < AreaCount; ++i) {
        const TArea* other = World()->AreaAt(i);
        if (other == nullptr) continue;
        const TAreaRec& rec = *other->Rec;
        if (i == area) {
            fills.Fill(rec.MapX2 + 1, rec.MapY2 + 1, ColorFromRgbValue(colour));
        } else if (i != 98) {
            fills.Fill(rec.MapX2, rec.MapY2,
                       other->Owner == owner ? ColorFromRgbValue(dim) : MakePixel(255, 255, 255));
        }
    }
    TFont font;
    font.Height = 12;
    font.Color = MakePixel(255, 255, 255);
    // While the view stays up, one area after the other, only the surfaces whose
    // colour changed are painted again, and the rows of the area's name.
    const int y = mini_map_.Height() - 15;
    if (mini_map_shown_) {
        fills.ApplyOver(picture, *mini_map_shown_, mini_map_, y - font.Height);
    } else {
        // Nothing is known about what the picture holds when the view opens, so it starts from the
        // clean mini map and takes every fill.
        picture = mini_map_;
        fills.Apply(picture);
    }
    mini_map_shown_.reset();
    // Records the fills the picture now shows, for the next call to compare with. It must follow
    // the painting above, which still needs the previous record.
    mini_map_shown_.emplace(fills);
    const std::string text = shown->Rec->Name.Str() + SJ("思考中");
    // The text ends at the viewport's right edge, so its start depends on its width. The black box
    // behind it has exactly that width.
    const int x = kViewportWidth - TextWidth(text, font);
    picture.FillRect(x, y, TextWidth(text, font), font.Height, MakePixel(0, 0, 0));
    DrawTextSharp(picture, x, y, text, font);
    MiniMapOverlay->SetPicture(MiniMapOverlay->Picture);
    MiniMapOverlay->SetVisible(true);
    MapSprite->SetVisible(false);
    if (Mode().Screen) Mode().Screen->Dirty = true;
}

void TStrategyScreen::HidePlanningArea() {
    if (MiniMapOverlay == nullptr) return;
    mini_map_shown_.reset();  // the next view is painted afresh
    MiniMapOverlay->SetVisible(false);
    MapSprite->SetVisible(true);
    if (Mode().Screen) Mode().Screen->Dirty = true;
}

// --- the map ----------------------------------------------------------------------

TMapLook TStrategyScreen::CurrentLook() const {
    // Gathers all the painter needs to know about the areas into one value, which PaintChanges can
    // compare with what it painted before.
    TMapLook look;
    look.ShowWeather = ShowWeather;
    // The entries are in area order, and the clamp keeps the reads of AreaTable within its bounds
    // whatever AreaCount holds.
    look.Areas.resize(static_cast<size_t>(std::clamp(AreaCount, 0, kMaxAreas)));
    for (int a = 0; a < static_cast<int>(look.Areas.size()); ++a) {
        const TAreaRec& rec = AreaTable[static_cast<size_t>(a)];
        TMapAreaLook& area = look.Areas[static_cast<size_t>(a)];
        area.PaintX = rec.MapX;
        area.PaintY = rec.MapY;
        area.Theatre = a >= kTheatreFirstArea;
        area.Weather = rec.Weather;
        area.PortX = rec.AreaParam7;
        area.PortY = rec.AreaParam8;
        // Without a world or an area object the entry keeps HasOwner false, though its paint
        // point, weather and port still come from the table.
        const TArea* object = host_.World != nullptr ? host_.World->AreaAt(a) : nullptr;
        const TCamp* owner = object != nullptr ? object->Owner : nullptr;
        if (owner != nullptr && owner->Rec != nullptr) {
            area.HasOwner = true;
            area.OwnerColour = ColorFromRgbValue(static_cast<uint32_t>(owner->Rec->Colour));
            // The relation is asked from the owner towards the player. With no player camp it is
            // taken as 0.
            const int relation = PlayerCamp != nullptr ? CampRelation(*owner, *PlayerCamp) : 0;
            area.Allied = IsAllied(relation);
            area.NonParticipant = relation == kRelationNonBelligerent;
        }
    }
    return look;
}

void TStrategyScreen::RedrawMap() {
    if (MapSprite == nullptr) return;
    const auto started = std::chrono::steady_clock::now();
    // The map picture keeps what was painted last; only what changed is painted again.
    const bool changed = painter_.PaintChanges(CurrentLook(), *MapSprite->Picture);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - started)
                        .count();
    DebugLog("time[MapCl] :" + std::to_string(ms));
    // With no pixel changed the sprite and the screen are left alone, so calling RedrawMap as a
    // precaution does not cause a new frame.
    if (!changed) return;
    MapSprite->SetPicture(MapSprite->Picture);
    if (Mode().Screen) Mode().Screen->Dirty = true;
}

// Moves all map layers by the same offset, hidden ones included. ShowMoveRange does not position
// its overlay itself and depends on this. The callers limit MapLeft and MapTop beforehand.
void TStrategyScreen::ApplyMapScroll() {
    if (MapSprite == nullptr) return;
    for (TModeSprite* layer : {MapSprite, RangeOverlay, RouteLayer}) {
        layer->SetX(MapLeft);
        layer->SetY(MapTop);
    }
    // The marker is a separate small sprite, so its map position has the scroll added; a negative
    // index means that no area is marked.
    if (highlight_area_ >= 0) {
        AreaHighlight->SetX(WorldTables.MarkerX[static_cast<size_t>(highlight_area_)] + MapLeft);
        AreaHighlight->SetY(WorldTables.MarkerY[static_cast<size_t>(highlight_area_)] + MapTop);
    }
    if (Mode().Screen) Mode().Screen->Dirty = true;
}

void TStrategyScreen::ToggleWeather() {
    // The button stays pressed while the weather is hidden, so its down state is the opposite of
    // ShowWeather.
    if (ShowWeather) {
        WeatherButton->SetDown(true);
        ShowWeather = false;
    } else {
        WeatherButton->SetDown(false);
        ShowWeather = true;
    }
    RedrawMap();
}

int TStrategyScreen::AreaAtScreen(int x, int y) const {
    // MapLeft and MapTop are zero or negative, so subtracting them turns a screen position into a
    // map position: x 100 with MapLeft −250 reads column 356.
    const uint32_t p = click_map_.Pixel(x + 6 - MapLeft, y + 6 - MapTop);
    // The click map stores the area number plus one, times 16, in its colour, red being the lowest
    // byte. Red 48 alone gives 48 / 16 = 3, which is area 2; reds 48 to 63 all mean the same area.
    // Red 32 with green 1 is 288, which gives 18 and so area 17.
    const int value = PixelRed(p) + 256 * PixelGreen(p) + 65536 * PixelBlue(p);
    const int v = value / 16;
    // Only areas that exist can be picked.
    if (v < 1 || v > 192 || v - 1 >= AreaCount) return -1;
    return v - 1;
}

void TStrategyScreen::PointerMoved(int x, int y) {
    DebugLabel("Label2", std::to_string(x) + " " + std::to_string(y));
    if (SliderDragging) DragSlider(y);
    // Without a drag PointerX and PointerY are not updated: they keep the point of the last press
    // or the last drag step, which is what MapClick looks up.
    if (!MapDragging || MapSprite == nullptr) return;
    MapLeft += x - PointerX;
    MapTop += y - PointerY;
    // The next movement is measured from here. The pointer is stored even when the map is stopped
    // at an edge, so moving back shifts the map at once.
    PointerX = x;
    PointerY = y;
    // An open chart lowers the limit by its height, so the map's bottom rows can be scrolled up
    // from behind it.
    const int lowestTop = 563 - MapHeight() - (chart_shown_ ? kChartHeight : 0);
    MapLeft = std::max(std::min(MapLeft, 0), kViewportWidth - MapWidth());
    MapTop = std::max(std::min(MapTop, 0), lowestTop);
    // Needed for a map smaller than the viewport: if it is 100 pixels narrower, the step above
    // yields 100, and this brings it back to 0.
    MapLeft = std::min(MapLeft, 0);
    MapTop = std::min(MapTop, 0);
    ApplyMapScroll();
    // Only hides the marker; highlight_area_ is kept, so ApplyMapScroll still moves the marker
    // along.
    AreaHighlight->SetVisible(false);
}

void TStrategyScreen::MapMouseDown(int x, int y) {
    MapDragging = true;
    PointerX = x;
    PointerY = y;
}

void TStrategyScreen::MapClick(TModeSprite* sprite) {
    if (!Idle()) return;
    if ((Mode().LastShift & ssShift) != 0) return;
    const int area = AreaAtScreen(PointerX, PointerY);
    if (area < 0) return;
    // Orders come before selection. OrderClick answers true whenever it has dealt with the click,
    // a refused target included, so such a click does not also switch the shown area.
    if (OrderClick(area)) return;
    // Only a click on the map itself selects; the range overlay is for orders.
    if (sprite->Tag == 0) SelectArea(area);
}

// --- stocks and date ------------------------------------------------------------------

void TStrategyScreen::DrawResources() {
    if (BottomBar == nullptr) return;
    // The numbers are drawn straight into the bar's picture, so the old ones have to be wiped
    // first or the digits would overlap.
    RestorePanel(BottomBar);
    if (PlayerCamp != nullptr && PlayerCamp->Rec != nullptr) {
        const TCampRec& camp = *PlayerCamp->Rec;
        char text[16];
        // Padding to eight characters keeps the last digit at the same place: 1500 is drawn with
        // four spaces before it.
        std::snprintf(text, sizeof text, "%8d", camp.Funds);
        DrawNumber(*BottomBar->Picture, 266, 39, text, number_font14_);
        std::snprintf(text, sizeof text, "%8d", camp.Research);
        DrawNumber(*BottomBar->Picture, 392, 39, text, number_font14_);
        std::snprintf(text, sizeof text, "%8d", camp.Materials);
        DrawNumber(*BottomBar->Picture, 518, 39, text, number_font14_);
    }
    // The date does not depend on the player's camp, so it is drawn even when the stocks are left
    // blank.
    DrawDate();
}

void TStrategyScreen::DrawDate() {
    if (TopPanel == nullptr) return;
    RestorePanel(TopPanel);
    // The date is worked out from the turn number alone; a host without a turn entry shows the
    // date of turn 0.
    const TScenarioDate date = ShownDate(host_.Turn ? host_.Turn() : 0);
    const std::string text = std::to_string(date.Year) + SJ("年") + std::to_string(date.Month) +
                             SJ("月") + std::to_string(date.Day) + SJ("日");
    TFont font;
    font.Height = 15;
    DrawTextStyled(1, 16, 6, *TopPanel->Picture, MakePixel(255, 255, 255), font, text);
}
