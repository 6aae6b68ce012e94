#pragma once
// The record of the battle being fought: the camps, both sides' formations (three
// front and three rear places each), the combat area and the installation
// attacked, the domains and the initiative. One record lives with the strategy
// mode and is reused for every battle.

#include <array>
#include <cstdint>

#include "world/objects.h"

// Combat groups (domains): the attack's group comes from the lead attacker's
// category, the defender fights in land, sea or air.
constexpr int32_t kDomainLand = 0;
constexpr int32_t kDomainSea = 1;
constexpr int32_t kDomainAir = 2;
constexpr int32_t kDomainMissile = 3;

constexpr int32_t kInitiativeNone = 0;
constexpr int32_t kInitiativeAttacker = 1;
constexpr int32_t kInitiativeDefender = 2;

constexpr int kSideAttacker = 0;
constexpr int kSideDefender = 1;
constexpr int kPlacesPerRow = 3;
constexpr int kPlacesPerSide = 6;  // 0..2 front, 3..5 rear

// Land 0, sea 1, air 2, missile 3, boat 2 (boats fight as air units); -1 outside.
int CombatGroup(int category);
// The unit fights in the air group (air and boat categories).
bool IsAirGroup(const TButai& unit);

struct TCombatInfo {
    uint8_t NotPlayerAttack = 0;
    int32_t AtkDomain = kDomainLand;
    int32_t DefDomain = kDomainLand;
    std::array<TButai*, kPlacesPerRow> AtkVan{};
    std::array<TButai*, kPlacesPerRow> AtkRear{};
    std::array<TButai*, kPlacesPerRow> DefVan{};
    std::array<TButai*, kPlacesPerRow> DefRear{};
    TCamp* AtkCamp = nullptr;
    TCamp* DefCamp = nullptr;
    TButaiList Attackers;
    TButaiList Defenders;
    TArea* Area = nullptr;
    TInst* TargetInst = nullptr;
    int32_t Initiative = kInitiativeNone;

    // Place 0..5 of a side (0..2 the front row, 3..5 the rear row).
    TButai*& PlaceOf(int side, int place);
    TButai* PlaceOf(int side, int place) const;
    void ClearPlaces();
    // The side holds the initiative.
    bool HoldsInitiative(int side) const;
};
