#pragma once
// Carrier loading: which aircraft a carrier takes on board, apart from the dialog
// that shows it (TCarrierDlgMode).

#include "world/objects.h"

class TCarrierLoading {
  public:
    explicit TCarrierLoading(TButai& carrier);

    TButai& Carrier;
    // Units at the carrier's base area's slot 0 of the kind the carrier takes, loadable
    // and standing by.
    TButaiList Candidates;

    // Loading needs a free place; unloading needs room at the airfields of the area.
    bool CanLoad() const;
    bool CanUnload() const;
    // The candidate goes on board; false when it cannot.
    bool Load(int candidate);
    // The unit in `place` leaves the carrier (standing by at the carrier's base), the
    // places behind it move up, and it joins the candidates.
    bool Unload(int place);
};
