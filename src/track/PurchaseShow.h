#pragma once
// Holds the upgrade buttons while a purchase is being shown. The cars'
// controller owns the flag the buttons read; the route's show raises it too,
// through this, so that the track needs no knowledge of the cars.

class PurchaseShow {
public:
    virtual ~PurchaseShow() = default;
    virtual void SetShowing(bool showing) = 0;
};
