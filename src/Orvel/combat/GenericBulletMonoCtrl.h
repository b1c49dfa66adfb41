#pragma once
// A bullet: a scene component built from a mover (how it travels) and a
// detector (what it touches). The base joins the two, remembers whom it has
// hit and leaves to its subclasses what a hit does (Function) and with which
// manager it registers (AddToMgr, ClearToMgr).
//
// Life of a bullet: its manager creates it free on a new node; arming
// (a kind's SetData) builds a new mover and detector, forgets past hits,
// registers as in use and shows the node; the manager then calls OnUpdate
// every frame; ending (ClearData) frees it and hides the node for reuse.

#include <memory>
#include <vector>

#include "Orvel/combat/Detectors.h"
#include "Orvel/combat/Movers.h"
#include "Orvel/items/ItemInfo.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Object.h"
#include "platform/services/LayerMask.h"
#include "platform/services/Log.h"

namespace Orvel {

// Marks a target: the colliders on its node are something bullets can hit.
// A collider without one is passed over.
class IBulletEnemyView : public Component {};

// What a bullet manager asks of its bullets, whatever their mover and detector.
class IBulletMonoCtrl : public Component {
public:
    // Arms the bullet and starts its flight.
    virtual void SetData(float Damage, bool isOnceRay) = 0;
    virtual void ChangeState(ItemState value) = 0;
    virtual ItemState GetState() const = 0;
    // One frame of flight.
    virtual void OnUpdate() = 0;
    // Ends the flight and hides the bullet.
    virtual void ClearData() = 0;
};

template <class M, class R>
class GenericBulletMonoCtrl : public IBulletMonoCtrl {
public:
    // The targets hit since the last arming, when hits count once.
    std::vector<Ref<IBulletEnemyView>> views;
    // True: each target counts at most once per flight.
    bool isOnceRay = true;
    // The layer numbers the detector looks at.
    std::vector<int> layerMaskEnemy;
    ItemState itemState = ItemState::None;
    float Damage = 0;  // carried for Function; the kit never applies it
    std::unique_ptr<M> movable;
    std::unique_ptr<R> rayDetector;

    void ChangeState(ItemState value) final { itemState = value; }
    ItemState GetState() const final { return itemState; }

    void SetData(float Damage_, bool isOnceRay_) override {
        Damage = Damage_;
        isOnceRay = isOnceRay_;
        views.clear();
        AddToMgr();
        node()->SetActive(true);
    }

    // A flight that ends this frame still looks once, after it has been freed.
    void OnUpdate() override {
        if (!HasFlight()) return;
        if (movable->OnUpdate()) ClearData();
        RayGet(rayDetector->CheckRay());
    }

    void RayGet(const std::vector<Collider*>& colliders) {
        for (Collider* collider : colliders) GetCollider(collider->node()->layer(), collider);
    }

    virtual void GetCollider(int layerMask, Collider* collider) {
        auto* view = collider->node()->GetComponent<IBulletEnemyView>();
        if (!view) return;
        if (isOnceRay) {
            for (const auto& hit : views)
                if (hit == view) return;
            views.emplace_back(view);
        }
        Function(layerMask, view);
    }

    // What a hit does; nothing here.
    virtual void Function(int /*layerMask*/, IBulletEnemyView* /*view*/) {}

    void ClearData() override {
        ClearToMgr();
        node()->SetActive(false);
    }

    // A concrete bullet registers with its manager here: Add(kind, this) and Clear(kind, this).
    virtual void AddToMgr() {}
    virtual void ClearToMgr() {}

protected:
    // A bullet looks for enemies unless its kind says otherwise.
    void Awake() override { layerMaskEnemy.push_back(LayerMask::NameToLayer("Enemy")); }

    // A kind's SetData builds the mover and the detector; a bullet armed
    // through the bare SetData has neither, and is ended with an error
    // rather than flown.
    bool HasFlight() {
        if (movable && rayDetector) return true;
        Log::Error("OnUpdate: a bullet armed without a mover and a detector; arm it with its kind's SetData");
        ClearData();
        return false;
    }
};

}  // namespace Orvel
