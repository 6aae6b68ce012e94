/*
 * Collects the units a carrier may take when it is constructed, then moves them on and off board
 * by list index or place. Load and Unload check their argument and the room themselves and return
 * false without changing the list, so callers need no check of their own.
 */
#include "combat/carrier_loading.h"

#include "world/operations.h"
#include "world/tables.h"

TCarrierLoading::TCarrierLoading(TButai& carrier) : Carrier(carrier) {
    // Without a base area, its slot 0 or arms data the candidate list simply stays empty.
    if (carrier.Area == nullptr || carrier.Area->Slots[0] == nullptr || carrier.Arms == nullptr)
        return;
    for (TButai* unit : carrier.Area->Slots[0]->Units) {
        if (unit == &carrier || unit->Arms == nullptr || unit->State != kStateStandby) continue;
        if (unit->Arms->Kind != carrier.Arms->CarryKind || unit->Arms->Loadable == 0) continue;
        Candidates.push_back(unit);
    }
}

bool TCarrierLoading::CanLoad() const {
    return CarriedCount(Carrier) < CarrierPlaces(Carrier);
}

bool TCarrierLoading::CanUnload() const {
    if (Carrier.Area == nullptr) return false;
    // The count is refreshed before it is compared, so even this const query writes to the area.
    RecountArea(*Carrier.Area);
    return Carrier.Area->AirCount < Carrier.Area->AirCap;
}

bool TCarrierLoading::Load(int candidate) {
    if (candidate < 0 || candidate >= static_cast<int>(Candidates.size()) || !CanLoad())
        return false;
    TButai* unit = Candidates[static_cast<size_t>(candidate)];
    if (!LoadCarrier(Carrier, *unit)) return false;
    // Removed only once the unit is on board; the candidates behind it move down one index.
    Candidates.erase(Candidates.begin() + candidate);
    return true;
}

bool TCarrierLoading::Unload(int place) {
    if (place < 0 || place >= kCarriedCount || Carrier.Carried[place] == nullptr || !CanUnload())
        return false;
    TButai* unit = Carrier.Carried[place];
    ::Unload(Carrier, place, kStateStandby);
    // One pass from the last place packs the places towards the front.
    for (int i = kCarriedCount - 1; i > 0; --i) {
        if (Carrier.Carried[i - 1] == nullptr && Carrier.Carried[i] != nullptr) {
            Carrier.Carried[i - 1] = Carrier.Carried[i];
            Carrier.Carried[i] = nullptr;
        }
    }
    Candidates.push_back(unit);
    return true;
}
