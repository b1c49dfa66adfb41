/*
 * Builds and steps the dragon's parts of the level scene. Init takes the background's nodes and
 * creates the view, the cue that reads it and one purchase control per child of "Buy"; without a
 * "Dragon" node it builds nothing.
 */
#include "dragons/DragonMgr.h"

#include "economy/InfoMainMgr.h"
#include "platform/services/Log.h"
#include "track/BackgroundMgr.h"

void DragonMgr::Init() {
    Node* background = BackgroundMgr::Instance().transBg.get();
    Node* dragon = background ? background->Find("Dragon") : nullptr;
    if (!dragon) {
        Log::Error("DragonMgr: the background has no \"Dragon\"");
        return;
    }
    dragonView = std::make_unique<DragonView>(dragon);
    flightCue = std::make_unique<DragonFlightCue>(*dragonView);
    Node* transBuy = BackgroundMgr::Instance().transBuy.get();
    if (!transBuy) {
        Log::Error("DragonMgr: the background has no \"Buy\"");
        return;
    }
    DragonsInfo* info = InfoMainMgr::Instance().dragonsInfo.get();
    int index = 0;
    // Child order decides which egg a control sells: the first child gets index 0.
    for (Node* child : transBuy->children()) buyEggItems.push_back(std::make_unique<BuyEggItem>(child, info, index++));
    for (const auto& item : buyEggItems) item->InitMsg();
}

void DragonMgr::Update() {
    if (dragonView) dragonView->Update();
    if (flightCue) flightCue->Update();
}
