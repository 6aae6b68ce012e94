/*
 * Maps unit categories to the groups they fight in, and turns a side and a place number into a
 * slot of one of the four row arrays. Defender place 4, for example, is column 1 of DefRear.
 * Initiative is stored once for both sides and tested per side.
 */
#include "combat/combat_info.h"

#include "world/vocabulary.h"

int CombatGroup(int category) {
    switch (category) {
        case kCategoryLand:
            return kDomainLand;
        case kCategorySea:
            return kDomainSea;
        case kCategoryAir:
        case kCategoryBoat:
            return kDomainAir;
        case kCategoryMissile:
            return kDomainMissile;
        default:
            return -1;
    }
}

bool IsAirGroup(const TButai& unit) {
    return unit.Arms != nullptr && CombatGroup(unit.Arms->Category) == kDomainAir;
}

// The reference lets callers assign the slot itself. The place is not range checked and must be
// 0..5.
TButai*& TCombatInfo::PlaceOf(int side, int place) {
    const bool front = place < kPlacesPerRow;
    const int column = front ? place : place - kPlacesPerRow;
    if (side == kSideAttacker) return front ? AtkVan[column] : AtkRear[column];
    return front ? DefVan[column] : DefRear[column];
}

TButai* TCombatInfo::PlaceOf(int side, int place) const {
    return const_cast<TCombatInfo*>(this)->PlaceOf(side, place);
}

void TCombatInfo::ClearPlaces() {
    AtkVan.fill(nullptr);
    AtkRear.fill(nullptr);
    DefVan.fill(nullptr);
    DefRear.fill(nullptr);
}

bool TCombatInfo::HoldsInitiative(int side) const {
    return (Initiative == kInitiativeAttacker && side == kSideAttacker) ||
           (Initiative == kInitiativeDefender && side == kSideDefender);
}
