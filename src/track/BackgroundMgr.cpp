/*
 * Sets up the level scene and keeps it on the current map. Init loads the paints, places the
 * background, subscribes to LevelViewChange and applies the map; each later message runs SetData,
 * then the track's Refresh. The map is read from CurrencyMgr at every use, not kept here.
 */
#include "track/BackgroundMgr.h"

#include "economy/CurrencyMgr.h"
#include "fx/ObjectPool.h"
#include "platform/render/Material.h"
#include "platform/services/Log.h"
#include "refdata/LocalAssetMgr.h"

void BackgroundMgr::Init() {
    for (const char* name : {"Excavator/minecar01", "Excavator/minecar02", "Excavator/minecar03"}) {
        const auto asset = Orvel::LocalAssetMgr::Instance().Load_Material(name);
        // A missing asset still takes a null slot, so that the index stays the map number.
        minerCarMat.push_back(asset ? Material::Load(asset->path) : nullptr);
    }
    transBg = ObjectPool::Instance().Get("Bg", "Background", false);
    // Without a background nothing subscribes to map changes, but the paints above are already
    // there for MapMaterial.
    if (!transBg) return;
    if (Node* world = transBg->Find("World"))
        transWorld = Refs(world->children());
    else
        Log::Error("BackgroundMgr: the background has no \"World\"");
    if (Node* line = transBg->Find("Line"))
        lineCtrl = std::make_unique<LineCtrl>(line);
    else
        Log::Error("BackgroundMgr: the background has no \"Line\"");
    transInitCar = transBg->Find("InitCar");
    transBuy = transBg->Find("Buy");
    InitMsg();
    SetData();
}

void BackgroundMgr::InitMsg() {
    if (lineCtrl) lineCtrl->InitMsg();
    Send::RegisterMsg(SendType::LevelViewChange, Listener(this, &BackgroundMgr::LevelChange), subscriptions);
}

void BackgroundMgr::SetData() {
    const int map = CurrencyMgr::Instance().Level();
    // A map past the last decoration, say 3 of three, hides them all.
    for (size_t i = 0; i < transWorld.size(); ++i) transWorld[i]->SetActive(static_cast<int>(i) == map);
    if (lineCtrl) lineCtrl->SetData();
}

void BackgroundMgr::Update() {
    if (lineCtrl) lineCtrl->Update();
}

std::shared_ptr<Material> BackgroundMgr::MapMaterial() const {
    const int map = CurrencyMgr::Instance().Level();
    // An empty slot ends in the same warning as a map out of range.
    if (map >= 0 && map < static_cast<int>(minerCarMat.size()) && minerCarMat[static_cast<size_t>(map)])
        return minerCarMat[static_cast<size_t>(map)];
    Log::Warning("BackgroundMgr: no excavator paint for map " + std::to_string(map));
    return nullptr;
}

void BackgroundMgr::LevelChange(const Args&) {
    SetData();
    if (lineCtrl) lineCtrl->Refresh();
}
