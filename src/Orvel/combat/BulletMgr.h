#pragma once
// The keeper of reusable bullets, by kind. GetView hands out a free bullet of
// a kind, creating one when none is free; bullets mark themselves in use when
// armed (Add) and free when they end (Clear); the owner calls Update once a
// frame to fly those in use. Bullets are never dropped from their lists, so
// creation order decides which free one is reused.
//
//   class ShotMgr : public Orvel::BulletMgr<ShotKind, ShotMgr> {
//       Orvel::IBulletMonoCtrl* CreateView(Node* ObjGo, ShotKind state) override;  // the factory
//   };
//   auto* arrow = static_cast<MyArrow*>(ShotMgr::Instance().GetView(ShotKind::Arrow));
//   arrow->SetData(...);  // registers through its AddToMgr
//
// T is the kind key; E the concrete manager, which is also the singleton.

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <vector>

#include "Orvel/combat/GenericBulletMonoCtrl.h"
#include "core/Singleton.h"
#include "platform/scene/Node.h"
#include "platform/scene/Object.h"
#include "platform/services/Log.h"

namespace Orvel {

template <class T, class E>
class BulletMgr : public Singleton<E> {
public:
    // Every bullet ever created, by kind. A bullet whose node was destroyed
    // reads as null and is passed over.
    std::map<T, std::vector<Ref<IBulletMonoCtrl>>> DicBullet;

    void Init() { InitMsg(); }
    // A concrete manager registers its messages here.
    virtual void InitMsg() {}

    // The first free bullet of the kind, else a new one on a new root node
    // "Bullet". The bullet stays free until armed, so asking again before
    // arming gives the same one. Null, with nothing stored, when the factory
    // makes nothing of the kind.
    virtual IBulletMonoCtrl* GetView(T state) {
        if (auto it = DicBullet.find(state); it != DicBullet.end())
            for (const auto& bullet : it->second)
                if (bullet && bullet->GetState() == ItemState::None) return bullet.get();
        Node* node = Node::Create("Bullet");
        IBulletMonoCtrl* bullet = CreateView(node, state);
        if (!bullet) {
            Log::Warning(fmt::format("GetView: no bullet of kind {0}", static_cast<int>(state)));
            node->Destroy();
            return nullptr;
        }
        DicBullet[state].emplace_back(bullet);
        return bullet;
    }

    // Adds the bullet of the kind to the given new node and returns it; the base makes none.
    virtual IBulletMonoCtrl* CreateView(Node* /*ObjGo*/, T /*state*/) { return nullptr; }

    void Add(T state, IBulletMonoCtrl* bullet) {
        bullet->ChangeState(ItemState::InUse);
        auto& list = DicBullet[state];
        for (const auto& known : list)
            if (known == bullet) return;
        list.emplace_back(bullet);
    }

    void Clear(T /*state*/, IBulletMonoCtrl* bullet) { bullet->ChangeState(ItemState::None); }

    // Ends every flight.
    void Clear() {
        ForEachInUse([](IBulletMonoCtrl& bullet) { bullet.ClearData(); });
    }

    // One frame of every flight, kind by kind in key order, bullets in list
    // order. A bullet armed during the frame first flies in the next.
    void Update() {
        ForEachInUse([](IBulletMonoCtrl& bullet) { bullet.OnUpdate(); });
    }

    bool JudgeBulletAllEnd() const {
        for (const auto& [state, list] : DicBullet)
            if (InUse(state) > 0) return false;
        return true;
    }

    // How many bullets of the kind are in flight.
    size_t InUse(T state) const {
        const auto it = DicBullet.find(state);
        if (it == DicBullet.end()) return 0;
        return static_cast<size_t>(std::count_if(it->second.begin(), it->second.end(), [](const auto& bullet) {
            return bullet && bullet->GetState() == ItemState::InUse;
        }));
    }

private:
    template <class F>
    void ForEachInUse(F step) {
        for (auto& [state, list] : DicBullet) {
            // By index over the count at the start: a hit may arm a new
            // bullet, which grows the list under the loop.
            const size_t count = list.size();
            for (size_t i = 0; i < count; ++i)
                if (IBulletMonoCtrl* bullet = list[i].get(); bullet && bullet->GetState() == ItemState::InUse)
                    step(*bullet);
        }
    }
};

}  // namespace Orvel
