#pragma once
// The world's fixed-layout records. AreaInfo.dat and the save files are byte
// images of them, so every size and every offset is pinned down below. Integers are
// little-endian (the only byte order we build for). Bytes the game does not
// interpret are kept as they come, so that files survive a round trip unchanged.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "world/short_string.h"

static_assert(std::endian::native == std::endian::little, "the records are little-endian images");

constexpr int kMaxAreas = 200;
constexpr int kMaxCamps = 50;
constexpr int kMaxInstTypes = 30;
constexpr int kMaxArms = 500;
constexpr int kSlotCount = 5;
constexpr int kNeighbourCount = 13;
constexpr int kLandConnectCount = 12;  // 11 from the data, then "-1"
constexpr int kProductCount = 151;
constexpr int kRouteLength = 100;
constexpr int kCarriedCount = 4;
constexpr int kUpgradeCount = 5;
constexpr int kAttackCount = 5;

// One map arrow, stored in the order x, picture number, y.
struct TAreaArrow {
    int32_t ArrowX;
    int32_t ArrowPic;
    int32_t ArrowY;
};
static_assert(sizeof(TAreaArrow) == 12);

struct TAreaRec {
    TString32 Name;
    TString32 OwnerName;
    TString32 SlotSpec[kSlotCount];
    uint8_t Pad0e7[1];
    int32_t NeighbourCount;
    int32_t IslandLinkCount;   // leading neighbour entries that are linked sea zones
    int32_t SeaNeighbourLast;  // last neighbour entry the sea rules consider
    TString32 NeighbourNames[kNeighbourCount];
    uint8_t Pad2a1[3];
    int32_t NeighbourIndex[kNeighbourCount];
    int32_t NeighbourValue[kNeighbourCount];
    TString32 LandConnect[kLandConnectCount];
    uint8_t Raw498[36];
    TAreaArrow Arrows[kNeighbourCount];
    uint8_t Raw558[104];
    int32_t AreaWork;
    int32_t MapX;
    int32_t MapY;
    int32_t MapX2;
    int32_t MapY2;
    int32_t AreaParam7;  // x of the area's port mark on the map
    int32_t AreaParam8;  // y of the area's port mark on the map
    uint8_t Raw5dc[8];
    int32_t OwnerIndex;
    int32_t ColdArea;
    int32_t LevelBonus;
    int32_t AreaParam380;  // extra units a computer production order here makes
    int32_t Weather;
    int32_t Visible;
    int32_t Climate;
    uint8_t Raw600[56];
};
static_assert(sizeof(TAreaRec) == 1592);
static_assert(offsetof(TAreaRec, Name) == 0x000);
static_assert(offsetof(TAreaRec, OwnerName) == 0x021);
static_assert(offsetof(TAreaRec, SlotSpec) == 0x042);
static_assert(offsetof(TAreaRec, NeighbourCount) == 0x0e8);
static_assert(offsetof(TAreaRec, IslandLinkCount) == 0x0ec);
static_assert(offsetof(TAreaRec, SeaNeighbourLast) == 0x0f0);
static_assert(offsetof(TAreaRec, NeighbourNames) == 0x0f4);
static_assert(offsetof(TAreaRec, NeighbourIndex) == 0x2a4);
static_assert(offsetof(TAreaRec, NeighbourValue) == 0x2d8);
static_assert(offsetof(TAreaRec, LandConnect) == 0x30c);
static_assert(offsetof(TAreaRec, Arrows) == 0x4bc);
static_assert(offsetof(TAreaRec, AreaWork) == 0x5c0);
static_assert(offsetof(TAreaRec, MapX) == 0x5c4);
static_assert(offsetof(TAreaRec, MapY) == 0x5c8);
static_assert(offsetof(TAreaRec, MapX2) == 0x5cc);
static_assert(offsetof(TAreaRec, MapY2) == 0x5d0);
static_assert(offsetof(TAreaRec, AreaParam7) == 0x5d4);
static_assert(offsetof(TAreaRec, AreaParam8) == 0x5d8);
static_assert(offsetof(TAreaRec, OwnerIndex) == 0x5e4);
static_assert(offsetof(TAreaRec, ColdArea) == 0x5e8);
static_assert(offsetof(TAreaRec, LevelBonus) == 0x5ec);
static_assert(offsetof(TAreaRec, AreaParam380) == 0x5f0);
static_assert(offsetof(TAreaRec, Weather) == 0x5f4);
static_assert(offsetof(TAreaRec, Visible) == 0x5f8);
static_assert(offsetof(TAreaRec, Climate) == 0x5fc);

// A pending production request of a computer camp: code and value, -1 = empty.
struct TCampRequest {
    int32_t Code;
    int32_t Value;
};

struct TCampRec {
    int32_t Index;
    TString32 Name;
    uint8_t Pad025[3];
    int32_t CampStatus;  // 6 = out of play
    int32_t Funds;
    int32_t Materials;
    int32_t Research;
    int32_t CampParam4;
    int32_t CampParam5;  // the computer's planning margin, in percent of a threat or a
                         // defence (script key "THKAD")
    int32_t CampParam6;
    int32_t CampParam7;
    int32_t CampParam8;
    int32_t Colour;
    int32_t AllianceMask;
    int32_t PeaceMask;
    TString32 ProductNames[kProductCount];
    TString32 CapitalName;
    int32_t Relations[kMaxCamps];
    // Working data of the computer factions (328 bytes from 0x14b8).
    int32_t Work14b8[2];
    TCampRequest Requests[32];
    int32_t Work15c0Radar;
    int32_t AttitudeFlags;
    int32_t Work15c8[14];
};
static_assert(sizeof(TCampRec) == 5632);
static_assert(offsetof(TCampRec, Index) == 0x0000);
static_assert(offsetof(TCampRec, Name) == 0x0004);
static_assert(offsetof(TCampRec, CampStatus) == 0x0028);
static_assert(offsetof(TCampRec, Funds) == 0x002c);
static_assert(offsetof(TCampRec, Materials) == 0x0030);
static_assert(offsetof(TCampRec, Research) == 0x0034);
static_assert(offsetof(TCampRec, CampParam4) == 0x0038);
static_assert(offsetof(TCampRec, CampParam5) == 0x003c);
static_assert(offsetof(TCampRec, CampParam6) == 0x0040);
static_assert(offsetof(TCampRec, Colour) == 0x004c);
static_assert(offsetof(TCampRec, AllianceMask) == 0x0050);
static_assert(offsetof(TCampRec, PeaceMask) == 0x0054);
static_assert(offsetof(TCampRec, ProductNames) == 0x0058);
static_assert(offsetof(TCampRec, ProductNames) + 100 * 33 == 0x0d3c);
static_assert(offsetof(TCampRec, CapitalName) == 0x13cf);
static_assert(offsetof(TCampRec, Relations) == 0x13f0);
static_assert(offsetof(TCampRec, Work14b8) == 0x14b8);
static_assert(offsetof(TCampRec, Requests) == 0x14c0);
static_assert(offsetof(TCampRec, Work15c0Radar) == 0x15c0);
static_assert(offsetof(TCampRec, AttitudeFlags) == 0x15c4);

// An installation type row; every installation carries its own copy, whose
// trailing fields are that installation's runtime state.
struct TInstRec {
    int32_t Zero000;
    TString32 TypeName;
    TString32 InstName;
    uint8_t Pad046[2];
    int32_t Income1;
    int32_t Income2;
    int32_t Income3;
    int32_t Capacity;
    int32_t Grade;
    int32_t InstParam1;  // flag 2: arms can be developed here
    int32_t InstFlags;
    int32_t InstClass;
    int32_t Zero068;
    int32_t BuildCost1;
    int32_t BuildCost2;
    int32_t BuildTurns;
    TString32 UpgradeFrom;
    TString32 InstText;
    TString32 UpgradeTo[kUpgradeCount];
    uint8_t Pad15f[1];
    int32_t InstParam15;
    TShortString<40> Description;
    uint8_t Pad18d[3];
    int32_t InstParam16;  // the only camp index that may build this type (0: any camp)
    int32_t Activity;
    uint8_t Seized[4];
    int32_t HP;
    int32_t MaxHP;
    int32_t Zero1a4;
    int32_t InstPercent;
    int32_t BuildTarget;
    int32_t BuildLeft;
    int32_t AreaIndex;
    int32_t SlotIndex;
    TString32 OwnerName;
    uint8_t Pad1dd[7];
    int32_t UpgradeLevel;
    uint8_t Zero1e8[60];
};
static_assert(sizeof(TInstRec) == 548);
static_assert(offsetof(TInstRec, TypeName) == 0x004);
static_assert(offsetof(TInstRec, InstName) == 0x025);
static_assert(offsetof(TInstRec, Income1) == 0x048);
static_assert(offsetof(TInstRec, Income2) == 0x04c);
static_assert(offsetof(TInstRec, Income3) == 0x050);
static_assert(offsetof(TInstRec, Capacity) == 0x054);
static_assert(offsetof(TInstRec, Grade) == 0x058);
static_assert(offsetof(TInstRec, InstParam1) == 0x05c);
static_assert(offsetof(TInstRec, InstFlags) == 0x060);
static_assert(offsetof(TInstRec, InstClass) == 0x064);
static_assert(offsetof(TInstRec, BuildCost1) == 0x06c);
static_assert(offsetof(TInstRec, BuildCost2) == 0x070);
static_assert(offsetof(TInstRec, BuildTurns) == 0x074);
static_assert(offsetof(TInstRec, UpgradeFrom) == 0x078);
static_assert(offsetof(TInstRec, InstText) == 0x099);
static_assert(offsetof(TInstRec, UpgradeTo) == 0x0ba);
static_assert(offsetof(TInstRec, InstParam15) == 0x160);
static_assert(offsetof(TInstRec, Description) == 0x164);
static_assert(offsetof(TInstRec, InstParam16) == 0x190);
static_assert(offsetof(TInstRec, Activity) == 0x194);
static_assert(offsetof(TInstRec, Seized) == 0x198);
static_assert(offsetof(TInstRec, HP) == 0x19c);
static_assert(offsetof(TInstRec, MaxHP) == 0x1a0);
static_assert(offsetof(TInstRec, InstPercent) == 0x1a8);
static_assert(offsetof(TInstRec, BuildTarget) == 0x1ac);
static_assert(offsetof(TInstRec, BuildLeft) == 0x1b0);
static_assert(offsetof(TInstRec, AreaIndex) == 0x1b4);
static_assert(offsetof(TInstRec, SlotIndex) == 0x1b8);
static_assert(offsetof(TInstRec, OwnerName) == 0x1bc);
static_assert(offsetof(TInstRec, UpgradeLevel) == 0x1e4);

// Installation flag bits and activities.
constexpr int32_t kInstFlagCapital = 1;
constexpr int32_t kInstFlagPort = 2;
constexpr int32_t kInstFlagAirfield = 4;
constexpr int32_t kInstFlagsSharedPort = 3;
constexpr int32_t kActivityDeveloping = 0x10000;
constexpr int32_t kActivityProducing = 0x20000;

struct TArmsRec {
    int32_t Index;
    TString32 Name;
    TShortString<15> ShortName;
    uint8_t Pad035[3];
    int32_t Category;
    int32_t Kind;
    TString32 DeveloperName;
    TString32 PicName;
    uint8_t Pad082[2];
    int32_t DevCost;
    int32_t Price1;
    int32_t Price2;
    int32_t Range;
    int32_t Defense;
    int32_t Mobility;
    int32_t ProdTurns;
    int32_t DevTurns;
    int32_t Attack[kAttackCount];
    int32_t ArmsCode;
    int32_t MaxStrength;
    TString32 Predecessor;
    TString32 Upgrades[kUpgradeCount];
    uint8_t Pad186[2];
    int32_t DevState;  // 0 not developed, 1 developed, 2 under development
    int32_t DevSlot;
    int32_t DevArea;
    int32_t DevLeft;
    int32_t CanBombard;
    uint8_t Zero19c[132];
    int32_t ChainDevCost;
    uint8_t Zero224[56];
    int32_t PowerValue;
    int32_t ArmsParam31;  // development tier: computer camps develop the lowest first
    int32_t CarryCapacity;
    int32_t CarryKind;
    int32_t ArmsParam23;  // speed in battle: how often the unit fires in a round
    int32_t ArmsParam24;  // breakdown: hard-level losses before battle, with the fatigue
    int32_t ProdClass;
    int32_t Loadable;
};
static_assert(sizeof(TArmsRec) == 636);
static_assert(offsetof(TArmsRec, Name) == 0x004);
static_assert(offsetof(TArmsRec, ShortName) == 0x025);
static_assert(offsetof(TArmsRec, Category) == 0x038);
static_assert(offsetof(TArmsRec, Kind) == 0x03c);
static_assert(offsetof(TArmsRec, DeveloperName) == 0x040);
static_assert(offsetof(TArmsRec, PicName) == 0x061);
static_assert(offsetof(TArmsRec, DevCost) == 0x084);
static_assert(offsetof(TArmsRec, Price1) == 0x088);
static_assert(offsetof(TArmsRec, Price2) == 0x08c);
static_assert(offsetof(TArmsRec, Range) == 0x090);
static_assert(offsetof(TArmsRec, Defense) == 0x094);
static_assert(offsetof(TArmsRec, Mobility) == 0x098);
static_assert(offsetof(TArmsRec, ProdTurns) == 0x09c);
static_assert(offsetof(TArmsRec, DevTurns) == 0x0a0);
static_assert(offsetof(TArmsRec, Attack) == 0x0a4);
static_assert(offsetof(TArmsRec, ArmsCode) == 0x0b8);
static_assert(offsetof(TArmsRec, MaxStrength) == 0x0bc);
static_assert(offsetof(TArmsRec, Predecessor) == 0x0c0);
static_assert(offsetof(TArmsRec, Upgrades) == 0x0e1);
static_assert(offsetof(TArmsRec, DevState) == 0x188);
static_assert(offsetof(TArmsRec, DevSlot) == 0x18c);
static_assert(offsetof(TArmsRec, DevArea) == 0x190);
static_assert(offsetof(TArmsRec, DevLeft) == 0x194);
static_assert(offsetof(TArmsRec, CanBombard) == 0x198);
static_assert(offsetof(TArmsRec, ChainDevCost) == 0x220);
static_assert(offsetof(TArmsRec, PowerValue) == 0x25c);
static_assert(offsetof(TArmsRec, ArmsParam31) == 0x260);
static_assert(offsetof(TArmsRec, CarryCapacity) == 0x264);
static_assert(offsetof(TArmsRec, CarryKind) == 0x268);
static_assert(offsetof(TArmsRec, ArmsParam23) == 0x26c);
static_assert(offsetof(TArmsRec, ArmsParam24) == 0x270);
static_assert(offsetof(TArmsRec, ProdClass) == 0x274);
static_assert(offsetof(TArmsRec, Loadable) == 0x278);

// The saved part of a unit: the 720 bytes from `Id` to the end of `UnitTail`.
// In the unit object this block starts at offset 28, so the offsets the save
// format documents are the ones below plus 28.
constexpr int kUnitBlockBase = 28;

struct TButaiRec {
    int32_t Id;
    int32_t ArmsIndex;
    int32_t Strength;
    int32_t MaxStrength;
    int32_t PowerBonus;
    int32_t Field48;
    uint8_t Raw52[5];
    TString32 CommandArea;
    uint8_t Pad90[2];
    int32_t DestArea;
    int32_t DestSlot;
    TString32 Name;
    TString32 CampName;
    TString32 AreaName;
    uint8_t Pad199[1];
    int32_t SlotIndex;
    int32_t BaseListIndex;
    int32_t State;
    int32_t TurnsLeft;
    int32_t TargetArms;
    int32_t ButaiParam22;
    int32_t Field224;
    int32_t CarrierId;
    int32_t SavedArmsIndex;
    int32_t SavedStrength;
    int32_t Assigned;
    int32_t GarrisonArea;
    int32_t UnitRef2;
    int32_t Field252;
    int32_t Morale;
    // Which transport form the unit travels in (kTransportNone/Troop/Aircraft). The
    // arms index alone cannot tell a saved game, so the form is kept in these
    // otherwise unused bytes.
    int32_t TransportForm;
    int32_t ConflictKey;
    int32_t Prototype;
    // The experience counters, kept in these otherwise unused bytes so that a saved
    // game keeps them.
    int32_t AttackExp;
    int32_t DefenseExp;
    // Where the unit stood in its installation's unit list and in its carrier's places
    // when the game was saved (-1: none), so that a loaded game meets its units in the
    // order the saved one did.
    int32_t BaseListPlace;
    int32_t CarriedPlace;
    uint8_t Raw288[44];
    int32_t UnitRef3;
    int32_t Route[kRouteLength];
    int32_t UnitTail[3];  // UnitTail[2]: the slot a unit in state 6 attacks
};
static_assert(sizeof(TButaiRec) == 720);
#define TARVEX_UNIT_OFFSET(field) (offsetof(TButaiRec, field) + kUnitBlockBase)
static_assert(TARVEX_UNIT_OFFSET(Id) == 28);
static_assert(TARVEX_UNIT_OFFSET(ArmsIndex) == 32);
static_assert(TARVEX_UNIT_OFFSET(Strength) == 36);
static_assert(TARVEX_UNIT_OFFSET(MaxStrength) == 40);
static_assert(TARVEX_UNIT_OFFSET(PowerBonus) == 44);
static_assert(TARVEX_UNIT_OFFSET(Field48) == 48);
static_assert(TARVEX_UNIT_OFFSET(CommandArea) == 57);
static_assert(TARVEX_UNIT_OFFSET(DestArea) == 92);
static_assert(TARVEX_UNIT_OFFSET(DestSlot) == 96);
static_assert(TARVEX_UNIT_OFFSET(Name) == 100);
static_assert(TARVEX_UNIT_OFFSET(CampName) == 133);
static_assert(TARVEX_UNIT_OFFSET(AreaName) == 166);
static_assert(TARVEX_UNIT_OFFSET(SlotIndex) == 200);
static_assert(TARVEX_UNIT_OFFSET(BaseListIndex) == 204);
static_assert(TARVEX_UNIT_OFFSET(State) == 208);
static_assert(TARVEX_UNIT_OFFSET(TurnsLeft) == 212);
static_assert(TARVEX_UNIT_OFFSET(TargetArms) == 216);
static_assert(TARVEX_UNIT_OFFSET(ButaiParam22) == 220);
static_assert(TARVEX_UNIT_OFFSET(CarrierId) == 228);
static_assert(TARVEX_UNIT_OFFSET(SavedArmsIndex) == 232);
static_assert(TARVEX_UNIT_OFFSET(SavedStrength) == 236);
static_assert(TARVEX_UNIT_OFFSET(Assigned) == 240);
static_assert(TARVEX_UNIT_OFFSET(GarrisonArea) == 244);
static_assert(TARVEX_UNIT_OFFSET(UnitRef2) == 248);
static_assert(TARVEX_UNIT_OFFSET(Morale) == 256);
static_assert(TARVEX_UNIT_OFFSET(TransportForm) == 260);
static_assert(TARVEX_UNIT_OFFSET(ConflictKey) == 264);
static_assert(TARVEX_UNIT_OFFSET(Prototype) == 268);
static_assert(TARVEX_UNIT_OFFSET(AttackExp) == 272);
static_assert(TARVEX_UNIT_OFFSET(DefenseExp) == 276);
static_assert(TARVEX_UNIT_OFFSET(BaseListPlace) == 280);
static_assert(TARVEX_UNIT_OFFSET(CarriedPlace) == 284);
static_assert(TARVEX_UNIT_OFFSET(UnitRef3) == 332);
static_assert(TARVEX_UNIT_OFFSET(Route) == 336);
static_assert(TARVEX_UNIT_OFFSET(UnitTail) == 736);
static_assert(TARVEX_UNIT_OFFSET(UnitTail) + 2 * 4 == 744);
#undef TARVEX_UNIT_OFFSET

constexpr int32_t kTransportNone = 0;
constexpr int32_t kTransportTroop = 1;
constexpr int32_t kTransportAircraft = 2;

// Unit states.
constexpr int32_t kStateStandby = 0;
constexpr int32_t kStateModifying = 1;
constexpr int32_t kStateProducing = 3;
constexpr int32_t kStateOrdered = 4;
constexpr int32_t kStateLoaded = 5;
constexpr int32_t kStateAirborne = 6;
constexpr int32_t kStateLaunched = 7;

// The distance matrices: rows of 200 int16 values (row stride 400 bytes).
using TDistanceMatrix = std::array<std::array<int16_t, kMaxAreas>, kMaxAreas>;
static_assert(sizeof(TDistanceMatrix) == kMaxAreas * kMaxAreas * 2);
