/*
 * Sets a fighter's health and attack and takes damage; a hit equal to the health left kills.
 */
#include "Orvel/combat/CharStatus.h"

namespace Orvel {

void CharStatus::SetData(float health_, float attack_) {
    health = health_;
    healthMax = health_;
    attack = attack_;
}

bool CharStatus::Hurt(float Damage) {
    if (Damage < health) {
        health -= Damage;
        return false;
    }
    health = 0;
    return true;
}

}  // namespace Orvel
