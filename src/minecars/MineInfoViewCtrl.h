#pragma once
// Keeps one car view per car on the track: binds and frees views whenever the
// cars change, moves every view each frame, re-measures the track when the
// route changes and switches the speed trails of all views together.
//
// MinecarMgr owns it: Init(minecarInfo) on construction of the model,
// ResetSpline() after the first load, RefreshView() on LevelViewChange and
// Update() each frame right after the model's.

#include "Orvel/items/InfoViewCtrl.h"
#include "core/Send.h"
#include "minecars/MinecarItemView.h"

class MinecarInfo;

class MineInfoViewCtrl : public Orvel::InfoViewCtrlMono<MinecarInfo, MinecarItemInfo, MinecarItemView>,
                         public Lifetime {
public:
    bool tailShow = false;  // the trail state last applied to the views

    void InitMsg() override;
    // Every bound view takes the current route.
    void ResetSpline();
    // Moves every bound view; trails on while a speed boost runs.
    void Update();

private:
    void MinecarInfoChange(const Args& objs);
    void RefreshSpline(const Args& objs);
    void LevelChange(const Args& objs);
    void ShowTail(bool active);

    Subscriptions subscriptions;  // the bus, removed with the views
};
