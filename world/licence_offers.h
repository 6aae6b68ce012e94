#pragma once
// Allied weapon offers: a camp allied with a major camp may receive the licence to
// produce one of its developed weapons. Each camp counts the turns since its last
// offer in a script variable, so the count is saved with the game.

#include <vector>

#include "world/objects.h"

// The turns since camp `camp` last received an offer (#1100 + camp).
int& OfferCounter(int camp);

// The draw of every turn for the camps 9 to 30: a lucky computer camp adds one of
// its allies' weapons to its products. True when the player's camp was lucky (its
// offer is then made by PlayerLicenceOffers and the offer dialog).
bool DrawLicenceOffers(TWorld& world, const TCamp* player);

// The price the player pays for the licence of `arms` in turn `turn`.
int32_t LicencePrice(const TArmsRec& arms, int32_t turn);

// The arms indexes (table order) offered to the player in turn `turn`: developed by
// an allied camp, cheap enough in development for the turn, affordable, neither
// infantry nor carrier aircraft, and not yet among the player's products.
std::vector<int> PlayerLicenceOffers(const TWorld& world, const TCamp& player, int32_t turn);

// The licence taken: the arms joins the player's products and the player pays the
// price to the developer camp.
void TakeLicence(TWorld& world, TCamp& player, int arms, int32_t turn);
