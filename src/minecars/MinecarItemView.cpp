#include "minecars/MinecarItemView.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/Send.h"
#include "economy/CurrencyMgr.h"
#include "fx/FxMgr.h"
#include "fx/ObjectPool.h"
#include "minecars/MinecarInfo.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Visuals.h"
#include "platform/services/LayerMask.h"
#include "platform/services/Log.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePath.h"
#include "track/LineCtrl.h"

namespace {
// Levels whose pile stages stack: every stage from the shown one on is visible.
bool StacksPile(int level) { return level == 4 || level == 6; }
}  // namespace

void MinecarItemView::Init() {
    node()->set_layer(LayerMask::NameToLayer("mine"));
    splineFollower = node()->GetOrAddComponent<SplineFollower>();
    sphereCollider = node()->GetOrAddComponent<SphereCollider>();
    sphereCollider->radius = kTriggerRadius;
    sphereCollider->isTrigger = true;
    ResetSpline();
}

void MinecarItemView::SetData(MinecarItemInfo* info) {
    ItemViewMono::SetData(info);
    m_placedAt = kNotPlaced;
    // With a track to run on, ResetSpline below stands the car at its end (the
    // model comes at the car's origin, wherever that is); without, it stays
    // where it runs on its last one.
    if (SplinePath* track = spline.get(); track && !LineCtrl::CarsTrack())
        node()->set_position(track->EvaluatePosition(info->rate));
    if (!transObj) TakeModel();
    if (Node* model = transObj.get()) {
        static const glm::quat kFacing = QuatFromEuler({0, 180, 0});
        model->set_localRotation(kFacing);
    }
    ResetSpline();
}

void MinecarItemView::TakeModel() {
    const int level = itemInfo->Index;
    const int map = CurrencyMgr::Instance().Level() + 1;
    const bool vip = level == kVipLevel;
    const std::string folder = vip ? "Minecar01" : fmt::format("Minecar0{0}", map);
    const std::string name = vip ? "MinecarVIP" : fmt::format("Minecar_{0}_0{1}", map, level);
    Node* model = ObjectPool::Instance().Get(folder, name, node(), false);
    if (!model) {
        Log::Error("MinecarItemView: no car model " + folder + "/" + name + "; the car runs unseen");
        return;
    }
    transObj = model;
    transTail = model->Find("trail01");
    model->set_layer(LayerMask::NameToLayer("Default"));
    model->set_localEulerAngles(glm::vec3(0));
    model->set_localPosition(glm::vec3(0));
    if (const Node* mine = model->Find("mine"))
        for (int i = 0; i < mine->childCount(); ++i) transMine.emplace_back(mine->GetChild(i));
    showNumMax = static_cast<int>(transMine.size());

    std::vector<int>& smoke = itemInfo->minecarInfo->smokeCarQueue;
    if (auto flagged = std::find(smoke.begin(), smoke.end(), level); flagged != smoke.end()) {
        smoke.erase(flagged);
        Orvel::FxMgr::Instance().CreateFxF("Particle", "SmokeAppear", node(), 3);
    }
}

void MinecarItemView::ClearData() {
    showNum = 0;
    ReleaseModel();
    ItemViewMono::ClearData();
}

void MinecarItemView::ReleaseModel() {
    Node* model = transObj.get();
    if (!model) return;
    transMine.clear();
    model->SetParent(nullptr, true);
    ObjectPool::Instance().Recycle(model, false);
    transObj = nullptr;
}

void MinecarItemView::ResetSpline() {
    SplinePath* track = LineCtrl::CarsTrack();
    if (!track) {
        Log::Warning("MinecarItemView: no track to follow");
        return;
    }
    spline = track;
    maxLen = track->Length(0, 1);
    splineFollower->spline = track;
    node()->set_position(track->EvaluatePosition(1));
    m_placedAt = kNotPlaced;
}

double MinecarItemView::AddMoney() {
    if (!itemInfo) return 0;
    const double money = itemInfo->GetMoney();
    CurrencyMgr::Instance().AddMoney(
        money, itemInfo->Index == MinecarItemInfo::kVipLevel ? MoneySource::VipCar : MoneySource::CarDigs);
    Send::SendMsg(SendType::MoneyAdd);
    return money;
}

void MinecarItemView::ShowThis() {
    showNum = 0;
    ShowMine();
}

void MinecarItemView::GetAttack() {
    showNum = std::min(showNum + 1, showNumMax - 1);
    ShowMine();
}

int MinecarItemView::CarLevel() const { return itemInfo ? itemInfo->Index : -1; }

void MinecarItemView::ShowMine() {
    const bool stacks = itemInfo && StacksPile(itemInfo->Index);
    for (int i = 0; i < static_cast<int>(transMine.size()); ++i)
        if (Node* stage = transMine[i].get()) stage->SetActive(stacks ? i >= showNum : i == showNum);
}

float MinecarItemView::Distance() const { return itemInfo ? itemInfo->rate * maxLen : maxLen; }

void MinecarItemView::Update() { SetDis(); }

// The controller places every car right after the model moves it; the view's
// own step in the same frame then finds it in place and does not place it again.
void MinecarItemView::SetDis() {
    if (!itemInfo || !splineFollower) return;
    const float distance = Distance();
    if (distance == m_placedAt) return;
    m_placedAt = distance;
    // The trigger sphere sits at the car's centre, so which way the car faces
    // is only seen; but the follower places and turns the node in one call,
    // so the turn is switched off here rather than split out of the placing.
    splineFollower->faceDirection = Visuals::shown();
    splineFollower->SetDistance(distance);
}

void RegisterMinecarViewComponents() { ComponentRegistry::Get().Register<MinecarItemView>("MinecarItemView"); }
