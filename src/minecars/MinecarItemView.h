#pragma once
// The view of one car on the track: a node that follows the track at the
// car's distance, carries the trigger sphere the excavators feel (layer
// "mine") and holds the car's model from the pool. The model shows an ore pile
// that grows a stage with every dig and a trail that the controller switches
// on while a speed boost runs.
//
// The model comes from folder "Minecar0{map+1}", template
// "Minecar_{map+1}_0{level}" ("Minecar01"/"MinecarVIP" for the lent car on
// every map); it needs a descendant "mine" whose children are the pile
// stages and a descendant "trail01". It goes back to the pool whenever the
// car leaves the track, and a car flagged in the model's smoke queue puffs
// "SmokeAppear" when it first gets one.

#include <limits>
#include <vector>

#include "Orvel/items/ItemView.h"
#include "platform/scene/Node.h"
#include "track/CarDigTarget.h"

class MinecarItemInfo;
class SphereCollider;
class SplineFollower;
class SplinePath;

class MinecarItemView : public Orvel::ItemViewMono<MinecarItemInfo>, public CarDigTarget {
public:
    static constexpr float kTriggerRadius = 1.5f;
    static constexpr int kVipLevel = 7;

    Ref<SplineFollower> splineFollower;
    Ref<SplinePath> spline;
    float maxLen = 10.0f;
    Ref<Node> transTail;  // the model's "trail01"
    Ref<SphereCollider> sphereCollider;
    std::vector<Ref<Node>> transMine;  // the children of the model's "mine", in order
    int showNum = 0;                   // the ore pile stage shown
    int showNumMax = 0;

    // Once, when the controller first takes the view: layer, follower and trigger.
    void Init() override;
    void SetData(MinecarItemInfo* info) override;
    // Hands the model back to the pool and hides the view (its trigger leaves the world).
    void ClearData() override;
    // Takes the current route's spline and stands at its end, where cars enter.
    void ResetSpline();

    // One dig: pays the car's money through the wallet, announces MoneyAdd and
    // returns the amount before doubling; 0 when the view shows no car.
    double AddMoney() override;
    // The ore pile one stage further, up to the last.
    void GetAttack() override;
    int CarLevel() const override;
    // Back to the first pile stage.
    void ShowThis();

    // The distance along the track at which the car stands: its share of the
    // lap left times the track's length (the track's end without a car).
    float Distance() const;
    // Stands the node at Distance().
    void Update() override;

private:
    static constexpr float kNotPlaced = std::numeric_limits<float>::quiet_NaN();

    void SetDis();
    void ShowMine();
    void TakeModel();
    void ReleaseModel();

    float m_placedAt = kNotPlaced;  // the distance the node was last placed at
};

// Registers MinecarItemView for scene templates.
void RegisterMinecarViewComponents();
