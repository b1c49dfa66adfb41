#pragma once
// What an excavator asks of the car that passes it: the car's view implements
// this next to its component base, so the excavator finds it on the node that
// entered its trigger without knowing the car view's type.

class CarDigTarget {
public:
    virtual ~CarDigTarget() = default;
    // Pays one dig of the car (doubling applied by the wallet) and returns the
    // amount before doubling.
    virtual double AddMoney() = 0;
    // Advances the car's ore pile one stage.
    virtual void GetAttack() = 0;
    // The level of the car shown (7 for the lent VIP car).
    virtual int CarLevel() const = 0;
};
