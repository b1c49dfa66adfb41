/*
 * Turns a loaded arena into a fight by adding components to nodes that are already in it. The
 * enemy views are made first, because the list of them is what each tower receives as its targets
 * and what the return fire is built from. The dump finds the enemy views again through the current
 * scene, so it keeps no state here.
 */
#include "ArenaCombat.h"

#include <vector>

#include "BulletStateMgr.h"
#include "DemoEnemyView.h"
#include "DemoShooters.h"
#include "Orvel/combat/ShootMonoCtrl.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/services/Log.h"

namespace {
// T must have a targets member that takes the enemy list. A missing tower is logged and skipped,
// so the other towers still get their shooting.
template <class T>
void AddShooter(Node& combat, const char* tower, const std::vector<Ref<DemoEnemyView>>& enemies) {
    Node* node = combat.Find(tower);
    if (!node) {
        Log::Error(std::string("AddArenaCombat: the arena has no ") + tower);
        return;
    }
    node->AddComponent<T>()->targets = enemies;
}
}  // namespace

void AddArenaCombat(Node& arena) {
    Node* combat = arena.Find("Combat");
    Node* enemyRoot = combat ? combat->Find("Enemies") : nullptr;
    // Covers a missing Combat as well as missing Enemies, so combat can be dereferenced below.
    if (!enemyRoot) {
        Log::Error("AddArenaCombat: the arena has no Combat/Enemies");
        return;
    }
    std::vector<Ref<DemoEnemyView>> enemies;
    for (Node* node : enemyRoot->children()) enemies.emplace_back(node->AddComponent<DemoEnemyView>());
    // The last one shows the world-sprite bar, so that both kinds of bar are seen.
    if (!enemies.empty()) enemies.back()->spriteBar = true;
    AddShooter<ArrowShootCtrl>(*combat, "Shooters/ArrowTower", enemies);
    AddShooter<FireShootCtrl>(*combat, "Shooters/FireTower", enemies);
    AddShooter<PoiShootCtrl>(*combat, "Shooters/PoiTower", enemies);
    // An enemy with a muzzle shoots back at the walker, whose body its arrows can hit.
    if (Node* player = arena.Find("Player")) {
        player->AddComponent<Orvel::IBulletEnemyView>();
        for (const auto& enemy : enemies) {
            if (!enemy->node()->GetComponent<Orvel::ShootMonoCtrl>()) continue;
            auto* archer = enemy->node()->AddComponent<EnemyArrowShootCtrl>();
            archer->aim = player;
            archer->shooter = enemy;
        }
    }
    combat->AddComponent<BulletLauncher>();
}

nlohmann::ordered_json DumpCombat() {
    nlohmann::ordered_json dump;
    auto& enemies = dump["enemies"] = nlohmann::ordered_json::object();
    for (const DemoEnemyView* enemy : Scene::Current().FindAll<DemoEnemyView>(true))
        enemies[enemy->node()->name()] = {{"health", enemy->status.health},
                                          {"healthMax", enemy->status.healthMax},
                                          {"standing", enemy->standing()},
                                          {"downs", enemy->downs}};
    // Adding this key may move the members of an ordered_json, which sit in a vector, so the
    // enemies reference must not be used from here on.
    auto& bullets = dump["bullets"] = nlohmann::ordered_json::object();
    const BulletStateMgr& mgr = BulletStateMgr::Instance();
    for (const auto& [state, list] : mgr.DicBullet) bullets[EnumName(state)] = mgr.InUse(state);
    return dump;
}
