#pragma once
// The player's battle line: which of the player's units fight a battle and where
// they stand, and, when the player attacks a land area, which installation is the
// target. The rules of the choice, apart from the dialog that shows them
// (TSelectButaiDlgMode).

#include <array>
#include <set>

#include "combat/combat_info.h"

// Tabs of the dialog: 0 air, 1 sea, 2 land (group = 2 - tab).
constexpr int kTabCount = 3;
constexpr int kTilesShown = 18;  // six rows of three

class TBattleLine {
  public:
    // The candidates of the player's side of `info`, by combat group.
    TBattleLine(TCombatInfo& info, TCamp& player);

    TCombatInfo& Info;
    int PlayerSide = kSideAttacker;
    int Group = kDomainLand;
    int Cursor = 0;       // the place being filled: 0-2 front row, 3-5 rear row
    int TargetSlot = -1;  // the installation chosen as target, -1 none
    std::array<TButaiList, 4> Candidates;
    std::array<TButai*, kPlacesPerSide> Places{};
    std::array<int, 4> Scroll{};  // first shown candidate of each group (a multiple of 3)

    bool Attacking() const { return PlayerSide == kSideAttacker; }
    bool TabEnabled(int tab) const;
    // Shows the group of the tab and empties every place.
    void ChooseTab(int tab);
    // The not yet placed candidates of the group shown, from the scroll offset on.
    TButaiList ShownTiles() const;
    bool IsPlaced(const TButai* unit) const { return placed_.count(unit) != 0; }
    // A unit tile: the unit goes into the cursor place (the unit there goes back) and
    // the cursor moves on. False when there is no such tile.
    bool ClickTile(int tile);
    // A place: at the cursor it empties the place; elsewhere its unit moves into the
    // cursor place when that is empty. The place becomes the cursor.
    void ClickPlace(int place);
    void RightClickPlace(int place);
    void ScrollBy(int rows);

    // The target installations (the player attacks a land area).
    bool ShowsTargets() const;
    bool TargetSelectable(int slot) const;
    void ChooseTarget(int slot);

    // The other side's rows are shown as well: in a sea zone, when the player
    // attacks an area whose owner is not allied with the defending camp, and when the
    // player defends an air battle with a placed unit that has fought more than two
    // rounds. The defended installation is shown with them when the player defends
    // an area allied with the defending camp.
    bool ShowsEnemyRows() const;
    bool ShowsDefendedInst() const;

    bool OkEnabled() const;
    // Writes the group, the player's places and (attacking) the target into Info.
    void Confirm();

  private:
    void Place(TButai& unit, int place);
    void Release(int place);
    bool AnyPlaced() const;
    bool OwnerAlliedWithDefender() const;

    std::set<const TButai*> placed_;
};
