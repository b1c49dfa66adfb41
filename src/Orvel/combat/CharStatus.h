#pragma once
// The health and attack of a fighter.

namespace Orvel {

class CharStatus {
public:
    float health = 0;
    float healthMax = 0;
    float attack = 0;

    float healthRate() const { return health / healthMax; }
    bool isFully() const { return health == healthMax; }
    bool isDeath() const { return health <= 0; }

    // A fresh fighter: full health.
    void SetData(float health_, float attack_);
    // Takes the damage; true when it was the last of the health, which then stays at 0.
    bool Hurt(float Damage);
};

}  // namespace Orvel
