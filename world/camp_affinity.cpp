/*
 * Builds the camp-against-camp table the same way for program start and reset, and guards lookups
 * so that a bad index yields the neutral 10.
 */
#include "world/camp_affinity.h"

namespace {

TCampAffinity AllTens() {
    TCampAffinity table;
    for (auto& row : table) row.fill(10);
    return table;
}

}  // namespace

TCampAffinity CampAffinity = AllTens();

void ResetCampAffinity() {
    CampAffinity = AllTens();
}

int Affinity(int firerCamp, int targetCamp) {
    if (firerCamp < 0 || targetCamp < 0 || firerCamp >= kMaxCamps || targetCamp >= kMaxCamps)
        return 10;
    return CampAffinity[firerCamp][targetCamp];
}
