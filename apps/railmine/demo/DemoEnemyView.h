#pragma once
// An enemy of the demonstration: a target the character's bullets hurt,
// with a health bar floating above it. Knocked down, it lies hidden for
// `respawnSeconds` and stands up again at full health.
//
// Its node holds the collider on layer "Enemy"; the child "Body" is what is
// seen. The bar fills a canvas image on a world-space canvas ("Prefab/Demo/
// BloodBar"), or with `spriteBar` stretches a sprite standing in the world
// ("Prefab/Demo/BloodBarSprite"); both are pooled.

#include <memory>

#include "Orvel/combat/BloodBar.h"
#include "Orvel/combat/CharStatus.h"
#include "Orvel/combat/GenericBulletMonoCtrl.h"

// The bars' kind: the kit keeps it for the caller.
enum class DemoBarCdt : int { Enemy = 0 };

class DemoEnemyView : public Orvel::IBulletEnemyView {
public:
    float health = 10;       // read on creation: an enemy starts full
    float barOffset = 1.8f;  // world units above the enemy
    float respawnSeconds = 3;
    bool spriteBar = false;

    Orvel::CharStatus status;
    int downs = 0;  // times knocked down

    bool standing() const { return !status.isDeath(); }
    void Hurt(float damage);

protected:
    void Awake() override;
    // The bar is taken here rather than on creation, so that `spriteBar` set after AddComponent holds.
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Stand(bool standing);

    std::unique_ptr<Orvel::SimpleView::BloodBar<DemoBarCdt>> m_bar;
    float m_downFor = 0;
};
