/*
 * Gathers a route's spline and excavators once, then shows, arms and repaints the excavators from
 * two upgrade levels whenever Refresh is called. SetData must come before Refresh, which reads the
 * tracks it fetches.
 */
#include "track/LineItemCtrl.h"

#include "economy/InfoMainMgr.h"
#include "platform/services/Log.h"
#include "platform/spline/SplinePath.h"

namespace {
// A missing track counts as level 0, which still shows the first excavator.
int LevelOf(const ContentInfo* info) { return info ? info->Level() : 0; }
}  // namespace

LineItemCtrl::LineItemCtrl(Node* objGo) : ObjGo(objGo), trans(objGo) {
    spline = ObjGo->GetComponentInChildren<SplinePath>(true);
    if (!spline) Log::Error("LineItemCtrl: route " + ObjGo->Path() + " has no SplinePath");
    if (Node* parent = ObjGo->Find("Excavator")) {
        for (Node* child : parent->children()) excavators.push_back(std::make_unique<Excavator>(child));
    } else {
        Log::Error("LineItemCtrl: route " + ObjGo->Path() + " has no \"Excavator\"");
    }
    SetData();
    Refresh();
}

void LineItemCtrl::SetData() {
    contentInfo_AddRoute = InfoMainMgr::Instance().Track(BottomCdt::AddRoute);
    contentInfo_AddRoad = InfoMainMgr::Instance().Track(BottomCdt::Railway);
}

void LineItemCtrl::Refresh() {
    const int shown = LevelOf(contentInfo_AddRoute);
    const int railway = LevelOf(contentInfo_AddRoad);
    for (size_t k = 0; k < excavators.size(); ++k) {
        Excavator& excavator = *excavators[k];
        // The level itself is included: at level 2 excavators 0, 1 and 2 show, and the fourth
        // onwards are hidden.
        if (static_cast<int>(k) > shown) {
            excavator.ObjGo->SetActive(false);
        } else {
            excavator.ObjGo->SetActive(true);
            excavator.ShowModel(railway);
        }
    }
    // Runs over the hidden ones too, after the weapons are chosen.
    for (const auto& excavator : excavators) excavator->Refresh();
}

void LineItemCtrl::Update() {
    for (const auto& excavator : excavators) excavator->Update();
}
