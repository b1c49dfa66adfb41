#pragma once
// The dragon in the level scene. Before an egg is bought on the map it shows
// the egg stand; then the chosen egg, growing with every level up to 9, then
// the small (10), middle (25) and big (50) dragon. From level 10 the dragon
// rests 20 s on its perch, then flies a 20 s lap along its spline carrying
// gold; a tap on it in the middle of the lap collects the gold, and it climbs
// and flies back to the perch to rest again. It also plays the hatch and
// level-up shows.
//
// Node tree under the node it is built on:
//   Egg                                  the stand; its children are the eggs 0, 1, 2
//   Dragon                               shown once an egg is bought
//     Toon Egg (3)                       Animator; the hatched egg
//       Pos/EggMesh                      SkinnedMeshRenderer
//     Dragon                             SplineFollower; the flying node
//       LDSea Simple Baby | LDSea Simple | LDSea Simple Big
//                                        Animator of each size, with SeaDrago Simple
//                                        (SkinnedMeshRenderer) below it
//       Gold                             the gold carried in flight

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "core/Send.h"
#include "platform/scene/Node.h"
#include "platform/scene/Routine.h"
#include "platform/services/EnumNames.h"
#include "platform/tween/Tween.h"

class Animator;
class DragonsInfo;
class Material;
class SkinnedMeshRenderer;
class SplineFollower;

enum class DragonCdt : int { Wait = 0, Fly = 1, Back = 2 };
enum class DragonState : int { Egg = 0, Min = 1, Mid = 2, Max = 3 };
EnumNames<DragonCdt> EnumNamesOf(DragonCdt);
EnumNames<DragonState> EnumNamesOf(DragonState);
// The stage a level shows; Egg also for a level of 0 or below (the stand shows then).
DragonState DragonStateOf(int level);

class DragonView : public Lifetime {
public:
    explicit DragonView(Node* node);
    DragonView(const DragonView&) = delete;
    DragonView& operator=(const DragonView&) = delete;

    Ref<Node> ObjGo;
    Ref<Node> transEgg;
    Ref<Node> transDragon;
    std::vector<glm::vec3> eggsInitPos;
    std::vector<Ref<Node>> transEggs;
    std::vector<Ref<Node>> transDragons;  // by DragonState: hatched egg, small, middle, big dragon
    DragonsInfo* dragonsInfo = nullptr;
    std::vector<std::shared_ptr<Material>> eggMats;              // blue, pink, green
    std::vector<std::shared_ptr<Material>> dragonMats;           // blue, pink, green
    std::vector<Ref<SkinnedMeshRenderer>> skinnedMeshRenderers;  // egg, then the three sizes
    Ref<Animator> aniEgg;
    Ref<Animator> aniDragonMin;
    Ref<Animator> aniDragonMid;
    Ref<Animator> aniDragonMax;
    float nowtime = 0;  // seconds into the current rest or lap
    float flytime = 20;
    float waittime = 20;
    float rate = 0;  // share of the lap flown, 0 while resting
    DragonCdt dragonCdt = DragonCdt::Wait;
    Ref<SplineFollower> splineDragon;
    bool haveMoney = false;  // gold a tap can collect
    Ref<Node> transGold;
    Sequence sequence;           // the return flight after the last collection
    bool ChangeSizeMin = false;  // the lap's shrink has happened
    bool ChangeSizeMax = false;  // the lap's regrow has happened

    void InitMsg();
    void RefreshMat();
    void Refresh();
    // The level-up show for the level the model has just reached.
    Routine AniShow();
    void AniToRefresh();
    // The flight and the gold collection; nothing while the dragon is an egg.
    void Update();

    // The flying node, which carries the dragon and its gold.
    Node* FlyingNode() const;

private:
    void LevelChange(const Args& objs);
    void DragonIndex(const Args& objs);
    Routine GetEgg(int index);
    void FlyStart();
    void WaitStart();
    void Fly();
    void Idle();
    // A tap this frame that hits the dragon: the gold is paid and it flies home.
    void TryCollect();
    void FlyBack();
    void SpawnEffect(const char* name, Node* parent, float seconds, float scale);

    Subscriptions subscriptions;  // the bus, removed with the view
};
