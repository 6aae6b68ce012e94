// The generated world, loaded through the game's own world loader as a new game.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "media/sjis.h"
#include "tests/campaign/campaign_stage.h"
#include "world/operations.h"
#include "world/tables.h"
#include "world/world_loader.h"

namespace {

// Loads the generated world once for the suite, then checks it and the global tables against the
// layout the rules rely on. SetUpTestSuite starts a new game and keeps any load error as text;
// SetUp then decides for each test whether to skip, fail or run. The tests share one TWorld and
// only read it, because a change made by one would reach those that follow. Throughout, area
// indices below 79 are sea zones, those from 79 up are land, and the camps checked as players
// start at index 3.
class CampaignWorld : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        world_ = new TWorld();
        TStageWorldSource source;
        auto error = StartNewWorld(*world_, source);
        // Stored instead of asserted here: the load is tried even when no campaign is staged, and
        // SetUp must get the chance to skip first.
        if (error) load_error_ = SjisToUtf8(error->Text());
    }
    static void TearDownTestSuite() {
        delete world_;
        world_ = nullptr;
    }
    void SetUp() override {
        // This has to come before the error check, or a machine without the campaign could report
        // failures where it should skip.
        if (!ReadStageFile("Text", "AreaInfo.dat")) GTEST_SKIP() << "the campaign is not staged";
        ASSERT_EQ(load_error_, "");
    }
    static TArea& Area(const char* utf8) {
        // The tests spell names in UTF-8 while the world holds Shift-JIS, so the name is converted
        // before the lookup.
        TArea* area = world_->FindAreaObj(Utf8ToSjis(utf8));
        EXPECT_NE(area, nullptr) << utf8;
        return *area;
    }
    static TWorld* world_;
    static std::string load_error_;
};
TWorld* CampaignWorld::world_ = nullptr;
std::string CampaignWorld::load_error_;

TEST_F(CampaignWorld, SeaZonesBelowTheTheatreAndThe113AreasInPlay) {
    // An assertion, since the boundary at 79 is used by the loops below: indices 0 to 78 are sea
    // and 79 to 191 are land.
    ASSERT_EQ(AreaCount, 79 + 113);
    for (int i = 0; i < AreaCount; ++i) {
        // Checks both directions at once: area 78 must be a sea area and area 79 must not be.
        EXPECT_EQ(IsSeaArea(*world_->AreaAt(i)), i < 79) << SjisToUtf8(AreaTable[i].Name.Str());
    }
    // Area 0 is nobody's neighbour.
    for (int i = 0; i < AreaCount; ++i) {
        for (int k = 0; k < AreaTable[i].NeighbourCount; ++k)
            EXPECT_NE(AreaTable[i].NeighbourIndex[k], 0);
    }
}

TEST_F(CampaignWorld, NamedAreasAndCampsWhereTheRulesExpectThem) {
    for (const char* name : {"ヌナブト", "グリーンランド", "アイスランド", "ケベック", "ラブラドル",
                             "ワシントン", "ニューヨーク", "アメリカ"}) {
        Area(name);
    }
    const char* fixed[] = {"ドイツ", "イギリス", "ソ連"};
    // Entries 0, 1 and 2 of the list belong to camps 3, 4 and 5, so these three must keep their
    // places in the table.
    for (int c = 0; c < 3; ++c) EXPECT_EQ(CampTable[3 + c].Name.View(), Utf8ToSjis(fixed[c]));
    EXPECT_EQ(CampTable[2].PeaceMask & 8, 8);  // the non-participant camp
    EXPECT_EQ(CampTable[1].PeaceMask & 8, 0);  // the neutral camp must stay open
    // Every capital is held by its camp at the start.
    for (int c = 3; c < CampCount; ++c) {
        // The text "-1" marks a camp without a capital, so there is no area to look up.
        if (CampTable[c].CapitalName == "-1") continue;
        TArea* capital = world_->FindAreaObj(CampTable[c].CapitalName.View());
        ASSERT_NE(capital, nullptr);
        EXPECT_EQ(capital->Owner->Index, c);
    }
    // Minor camps allied to a weapon-developing major, so that offers can happen.
    bool offer_possible = false;
    for (int c = 9; c < CampCount; ++c) {
        // One shared alliance bit in one pair is enough. Masks 6 and 4 would do, as 6 & 4 is 4,
        // while 2 and 4 have nothing in common.
        for (int m = 3; m <= 8; ++m)
            offer_possible |= (CampTable[c].AllianceMask & CampTable[m].AllianceMask) != 0;
    }
    EXPECT_TRUE(offer_possible);
}

TEST_F(CampaignWorld, SharedPortsLeaveEverySeaZoneASea) {
    int shared = 0;
    for (int i = 1; i < 79; ++i) {
        TArea& sea = *world_->AreaAt(i);
        ASSERT_NE(sea.Slots[0], nullptr);
        EXPECT_EQ(sea.Slots[0]->Rec.TypeName.View(), Utf8ToSjis("海"));
        for (int k = 1; k < 5; ++k) {
            // Slot 0 is the sea itself; slots 1 to 4 may hold a port lent by another area, and
            // SlotShared tells which ones do.
            if (!sea.SlotShared[k]) continue;
            ++shared;
            EXPECT_EQ(sea.Slots[k]->Rec.InstFlags, 3) << "a shared slot must be a port";
            // A lent installation keeps pointing at the area that owns it, so code starting from a
            // sea slot must not take the sea zone for its owner.
            EXPECT_NE(sea.Slots[k]->Area, &sea);
        }
    }
    EXPECT_GT(shared, 50);
    // Every land area with a port sea zone lists it last and has a port to share.
    for (int i = 79; i < AreaCount; ++i) {
        const TAreaRec& rec = AreaTable[i];
        // Without neighbours the index below would be -1. With three neighbours, entry 2 is the
        // last one.
        if (rec.NeighbourCount == 0) continue;
        const int last = rec.NeighbourIndex[rec.NeighbourCount - 1];
        if (last >= 79) continue;
        EXPECT_TRUE(HasSeaAccess(*world_->AreaAt(i))) << SjisToUtf8(rec.Name.Str());
    }
}

TEST_F(CampaignWorld, ArmsCoverEveryKindWithTheTwoTransportForms) {
    std::set<int> kinds;
    for (int a = 0; a < ArmsCount; ++a) kinds.insert(ArmsTable[a].Kind);
    // The set counts each kind once, however many arms share it.
    EXPECT_EQ(kinds.size(), 22u);
    ASSERT_GE(TransportArmsIndex, 0);
    // The two transport forms must be neighbours in the table, because the second is reached as
    // TransportArmsIndex + 1.
    EXPECT_EQ(ArmsTable[TransportArmsIndex].Kind, 21);
    EXPECT_EQ(ArmsTable[TransportArmsIndex + 1].Kind, 21);
    bool carrier = false;
    for (int a = 0; a < ArmsCount; ++a) {
        if (ArmsTable[a].Kind == 19)
            carrier |= ArmsTable[a].CarryCapacity > 0 && ArmsTable[a].CarryKind == 4;
    }
    EXPECT_TRUE(carrier);
}

TEST_F(CampaignWorld, StartingUnitsAreBasedAndIncludeProductionAndCargo) {
    ASSERT_FALSE(world_->AllButai.empty());
    int producing = 0, cargo = 0;
    std::set<int> camps;
    for (const TButai* unit : world_->AllButai) {
        ASSERT_NE(unit->Base, nullptr) << SjisToUtf8(unit->Name.Str());
        ASSERT_NE(unit->Camp, nullptr);
        camps.insert(unit->Camp->Index);
        producing += unit->State == 3;
        // Cargo is a unit that uses the first transport form now but remembers another arm in
        // SavedArmsIndex. A unit whose saved index is that transport form itself does not count.
        cargo += unit->Arms == &ArmsTable[TransportArmsIndex] &&
                 unit->SavedArmsIndex != TransportArmsIndex;
    }
    EXPECT_GT(producing, 0);
    EXPECT_GT(cargo, 0);
    // Every camp that owns an area has units to defend it.
    for (int c = 3; c < CampCount; ++c) {
        bool owns = false;
        for (int i = 79; i < AreaCount; ++i) owns |= world_->AreaAt(i)->Owner->Index == c;
        if (owns) {
            EXPECT_TRUE(camps.count(c)) << SjisToUtf8(CampTable[c].Name.Str());
        }
    }
}

TEST_F(CampaignWorld, DistancesFollowTheNeighbourGraph) {
    for (int a = 0; a < AreaCount; ++a) {
        EXPECT_EQ(LandDistance[a][a], 0);
        for (int b = 0; b < AreaCount; ++b) EXPECT_EQ(LandDistance[a][b], LandDistance[b][a]);
        const TAreaRec& rec = AreaTable[a];
        for (int k = 0; k < rec.NeighbourCount; ++k) {
            const int n = rec.NeighbourIndex[k];
            EXPECT_EQ(LandDistance[a][n], 1);
            // Neighbour names and indices are parallel lists, so entry k of both must mean the
            // same area.
            EXPECT_EQ(rec.NeighbourNames[k].View(), AreaTable[n].Name.View());
            bool back = false;  // neighbours are mutual
            for (int j = 0; j < AreaTable[n].NeighbourCount; ++j)
                back |= AreaTable[n].NeighbourIndex[j] == a;
            EXPECT_TRUE(back) << SjisToUtf8(rec.Name.Str()) << " / "
                              << SjisToUtf8(AreaTable[n].Name.Str());
        }
        // Each record has room for 13 neighbours. With 4 in use, entries 4 to 12 must hold -1 and
        // the text "-1".
        for (int k = rec.NeighbourCount; k < 13; ++k) {
            EXPECT_EQ(rec.NeighbourIndex[k], -1);
            EXPECT_EQ(rec.NeighbourNames[k].View(), "-1");
        }
    }
    // Every theatre area can reach every other.
    for (int a = 79; a < AreaCount; ++a) EXPECT_LT(LandDistance[79][a], 9999);
}

}  // namespace
