/*
 * Collects the state of the fight as JSON by walking the enemy views in the scene and the bullet
 * manager's lists. It only reads, so a dump does not disturb the game.
 */
#include "CombatDump.h"

#include "BulletStateMgr.h"
#include "DemoEnemyView.h"
#include "platform/Node.h"
#include "platform/Scene.h"

namespace {
// The names become keys in the dump. A new BulletState value needs its own case here.
const char* BulletStateName(BulletState state) {
    switch (state) {
        case BulletState::CharArrow: return "CharArrow";
        case BulletState::EnemyArrow: return "EnemyArrow";
        case BulletState::CharFire: return "CharFire";
        case BulletState::CharPoi: return "CharPoi";
    }
    return "";
}
}  // namespace

nlohmann::ordered_json DumpCombat() {
    nlohmann::ordered_json dump;
    auto& enemies = dump["enemies"] = nlohmann::ordered_json::object();
    for (const DemoEnemyView* enemy : Scene::Current().FindAll<DemoEnemyView>(true))
        enemies[enemy->node()->name()] = {{"health", enemy->status.health},
                                          {"healthMax", enemy->status.healthMax},
                                          {"standing", enemy->standing()},
                                          {"downs", enemy->downs}};
    auto& bullets = dump["bullets"] = nlohmann::ordered_json::object();
    // A kind that has a list but nothing in flight reports 0, while a kind without a list has no
    // key.
    for (const auto& [state, list] : BulletStateMgr::Instance().DicBullet) {
        int flying = 0;
        // The lists also hold bullets that are not in use, and may hold empty references, so their
        // size is not the answer. Three entries with one in use give 1.
        for (const auto& bullet : list)
            if (bullet && bullet->GetState() == Orvel::ItemState::InUse) ++flying;
        bullets[BulletStateName(state)] = flying;
    }
    return dump;
}
