/*
 * Gives camps licences for their allies' weapons, by lottery to computer camps and by purchase to
 * the player. DrawLicenceOffers draws for each camp against its saved counter and takes the prize
 * from AlliedCandidates; for the player's camp it only reports the luck. PlayerLicenceOffers then
 * lists what can be bought and TakeLicence settles it, both pricing through LicencePrice. Both
 * paths extend the product list through AddProductName, which keeps its "-1" end marker.
 */
#include "world/licence_offers.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "media/log.h"
#include "media/random.h"
#include "script/script_vars.h"
#include "world/operations.h"
#include "world/tables.h"
#include "world/vocabulary.h"

namespace {

constexpr int kOfferCounterVar = 1100;
constexpr int kFirstOfferedCamp = 9;
constexpr int kLastOfferedCamp = 30;
constexpr int kFirstDeveloper = 3;
constexpr int kLastDeveloper = 8;
constexpr int kOfferCounterCap = 24;
constexpr int kProductScan = 101;

// The camp's products up to the first "-1".
bool AmongProducts(const TCampRec& camp, std::string_view name) {
    for (int i = 0; i < kProductCount; ++i) {
        const std::string_view product = camp.ProductNames[i].View();
        if (product == EmptySlotTypeName()) return false;
        if (product == name) return true;
    }
    return false;
}

// Appends the arms to the products: the first "-1" of the first 101 takes it.
void AddProductName(TCampRec& camp, const TArmsRec& arms) {
    // The name overwrites the marker and the marker moves one place on: with "-1" at 5, the name
    // goes into 5 and "-1" into 6. Duplicates are not looked for, so callers filter with
    // AmongProducts first.
    for (int i = 0; i < kProductScan; ++i) {
        if (camp.ProductNames[i].View() != EmptySlotTypeName()) continue;
        camp.ProductNames[i] = arms.Name;
        if (i + 1 < kProductCount) camp.ProductNames[i + 1].Set(EmptySlotTypeName());
        return;
    }
}

std::vector<int> AlliedCandidates(const TWorld& world, const TCamp& camp) {
    std::vector<int> candidates;
    for (int j = kFirstDeveloper; j <= kLastDeveloper; ++j) {
        const TCamp* developer = world.CampAt(j);
        if (developer == nullptr || developer == &camp) continue;
        if (!IsAllied(CampRelation(camp, *developer))) continue;
        for (int a = 0; a < ArmsCount; ++a) {
            const TArmsRec& arms = ArmsTable[a];
            if (arms.DeveloperName.View() != developer->Rec->Name.View()) continue;
            if (arms.DevState != 1 || arms.Kind == kKindInfantry) continue;
            if (AmongProducts(*camp.Rec, arms.Name.View())) continue;
            candidates.push_back(a);
        }
    }
    return candidates;
}

}  // namespace

int& OfferCounter(int camp) {
    return ScriptVars[static_cast<size_t>(kOfferCounterVar + camp)];
}

bool DrawLicenceOffers(TWorld& world, const TCamp* player) {
    bool player_offer = false;
    for (int c = kFirstOfferedCamp; c <= kLastOfferedCamp; ++c) {
        TCamp* camp = world.CampAt(c);
        if (camp == nullptr) continue;
        int& counter = OfferCounter(c);
        counter = std::min(counter, kOfferCounterCap);
        // The chance grows with the wait: counter 0 gives k = 24 and one chance in 576, counter 20
        // gives k = 4 and one in 16.
        const int k = kOfferCounterCap - counter;
        const bool lucky = Random(k * k) == 0;
        const std::vector<int> candidates = AlliedCandidates(world, *camp);
        if (lucky && !candidates.empty() &&
            camp->Rec->ProductNames[kProductScan - 1].View() != EmptySlotTypeName()) {
            // The player's counter is neither reset nor raised on a lucky draw; a computer camp's
            // restarts from 0.
            if (camp == player) {
                player_offer = true;
                continue;
            }
            counter = 0;
            const TArmsRec& offered = ArmsTable[candidates[static_cast<size_t>(
                Random(static_cast<int>(candidates.size())))]];
            AddProductName(*camp->Rec, offered);
            DebugLog(camp->Rec->Name.Str() + " licence: " + offered.Name.Str());
            continue;
        }
        counter += 1;
    }
    return player_offer;
}

int32_t LicencePrice(const TArmsRec& arms, int32_t turn) {
    // The surcharge shrinks as turns pass: DevCost 1001 and Price1 500 cost 1000 in turn 10 but
    // 550 in turn 100. The + 1.0 keeps the divisor from being zero in turn 0.
    const double share =
        static_cast<double>(arms.DevCost) / (static_cast<double>(turn) * 100.0 + 1.0);
    const double price = std::trunc((share + 1.0) * arms.Price1);
    return static_cast<int32_t>(std::clamp(price, -2.0e9, 2.0e9));
}

std::vector<int> PlayerLicenceOffers(const TWorld& world, const TCamp& player, int32_t turn) {
    std::vector<int> offers;
    // Turn 30 gives 600, so DevCost must be below 600; up to turn 24 the limit is zero or less.
    const int64_t cost_limit = int64_t{turn} * 100 - 2400;
    for (int a = 0; a < ArmsCount; ++a) {
        const TArmsRec& arms = ArmsTable[a];
        const TCamp* developer = world.FindCampObj(arms.DeveloperName.View());
        if (developer == nullptr || !IsAllied(CampRelation(*developer, player))) continue;
        if (arms.DevCost >= cost_limit || arms.DevState != 1) continue;
        if (arms.Kind == kKindInfantry || arms.Kind == kKindCarrierAircraft) continue;
        if (LicencePrice(arms, turn) > player.Rec->Funds) continue;
        if (AmongProducts(*player.Rec, arms.Name.View())) continue;
        offers.push_back(a);
    }
    return offers;
}

void TakeLicence(TWorld& world, TCamp& player, int arms, int32_t turn) {
    const TArmsRec* row = ArmsRecAt(arms);
    if (row == nullptr) return;
    // The price is worked out again, so `turn` must be the one the offers were listed for.
    // Affordability is tested in PlayerLicenceOffers, not here.
    const int32_t price = LicencePrice(*row, turn);
    player.Rec->Funds -= price;
    if (TCamp* developer = world.FindCampObj(row->DeveloperName.View()))
        developer->Rec->Funds += price;
    AddProductName(*player.Rec, *row);
}
