/*
 * Ties the kit's bullet behaviours to the demonstration's kinds. The factory adds the component
 * that belongs to a kind; the bullet then reports itself to the manager under that kind when it is
 * armed and again when it ends. A hit is logged, taken off a demonstration enemy's health and
 * passed on to the base. The kind is a template argument, so one body serves all four.
 */
#include "DemoBullets.h"

#include <glm/vec3.hpp>

#include "DemoEnemyView.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Node.h"
#include "platform/services/LayerMask.h"
#include "platform/services/Log.h"

namespace {
constexpr EnumMember<BulletState> kBulletStateNames[] = {
    {BulletState::CharArrow, "CharArrow"},
    {BulletState::EnemyArrow, "EnemyArrow"},
    {BulletState::CharFire, "CharFire"},
    {BulletState::CharPoi, "CharPoi"},
};

const char* LookMaterial(BulletState kind) {
    switch (kind) {
        case BulletState::CharArrow: return "Material/Demo/ArrowLook";
        case BulletState::EnemyArrow: return "Material/Demo/EnemyArrowLook";
        case BulletState::CharFire: return "Material/Demo/FireLook";
        case BulletState::CharPoi: return "Material/Demo/PoiLook";
    }
    return "";
}
}  // namespace

// The argument picks this overload by its type; its value is not read.
EnumNames<BulletState> EnumNamesOf(BulletState) { return kBulletStateNames; }

template <class Base, BulletState Kind>
void DemoBullet<Base, Kind>::AddToMgr() {
    BulletStateMgr::Instance().Add(Kind, this);
    // A bullet is armed many times over, and without this return each arming would hang another
    // cube on its node.
    if (m_look) return;
    Node* look = Node::Create("Look", this->node());
    look->set_localScale(glm::vec3(0.5f));
    look->AddComponent<MeshRenderer>()->set_sharedMaterial(Material::Load(LookMaterial(Kind)));
    m_look = look;
}

template <class Base, BulletState Kind>
void DemoBullet<Base, Kind>::ClearToMgr() {
    BulletStateMgr::Instance().Clear(Kind, this);
}

template <class Base, BulletState Kind>
void DemoBullet<Base, Kind>::Function(int layerMask, Orvel::IBulletEnemyView* view) {
    Log::Info(Kind == BulletState::EnemyArrow ? "Char Damaged" : "Enemy Damaged");
    // The cast gives null for a null view or one of another class. Then no health is taken, but
    // the hit is still logged and handed to the base.
    if (auto* enemy = dynamic_cast<DemoEnemyView*>(view)) enemy->Hurt(this->Damage);
    Base::Function(layerMask, view);
}

template <class Base, BulletState Kind>
void DemoBullet<Base, Kind>::Awake() {
    // The enemy's arrow does not run the base's Awake and names its one target layer itself.
    if constexpr (Kind == BulletState::EnemyArrow) {
        this->layerMaskEnemy.push_back(LayerMask::NameToLayer("Char"));
    } else {
        Base::Awake();
    }
}

// The method bodies stand in this file, so other files link against these instantiations. A new
// kind needs its line here, besides its name, material and factory case.
template class DemoBullet<Orvel::ArrowMonoCtrl, BulletState::CharArrow>;
template class DemoBullet<Orvel::ArrowMonoCtrl, BulletState::EnemyArrow>;
template class DemoBullet<Orvel::FireMonoCtrl, BulletState::CharFire>;
template class DemoBullet<Orvel::PoiMonoCtrl, BulletState::CharPoi>;

// Each case must add the class built for that same kind: the shooters static_cast the bullet they
// get by its kind, and the bullet registers under the kind in its type.
Orvel::IBulletMonoCtrl* BulletStateMgr::CreateView(Node* ObjGo, BulletState state) {
    switch (state) {
        case BulletState::CharArrow: return ObjGo->AddComponent<CharArrowMonoCtrl>();
        case BulletState::EnemyArrow: return ObjGo->AddComponent<EnemyArrowMonoCtrl>();
        case BulletState::CharFire: return ObjGo->AddComponent<CharFireMonoCtrl>();
        case BulletState::CharPoi: return ObjGo->AddComponent<CharPoiMonoCtrl>();
    }
    return nullptr;
}
