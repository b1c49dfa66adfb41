#pragma once
// The cars' controller: owns the car model and its view controller, turns a
// bought car or merge into its animated routine, and runs the tap boost.
//
//   Buying a car: 1.5 s, the new level-0 car queued at the front after 1 s.
//   A merge:      4 s, three cars leave at once, the next level's car is
//                 queued at the front after 3.5 s.
// isMerge holds while a routine runs, and the upgrade buttons ignore taps.

#include <glm/vec3.hpp>
#include <memory>

#include "core/Send.h"
#include "core/Singleton.h"
#include "minecars/MineInfoViewCtrl.h"
#include "minecars/MinecarInfo.h"
#include "platform/scene/Routine.h"
#include "track/PurchaseShow.h"

class Node;

class MinecarMgr : public Singleton<MinecarMgr>, public PurchaseShow {
public:
    ~MinecarMgr() override;
    std::unique_ptr<MinecarInfo> minecarInfo;  // none until Init
    MineInfoViewCtrl mineInfoViewCtrl;
    bool isSpeedUp = false;       // the tap boost doubles the cars' speed factor
    float speedUpTimeMax = 1.0f;  // seconds of one tap boost
    float speedUpTime = 0;
    bool isMerge = false;    // an add-car, merge or add-route show runs
    int SpeedUpTimes = 0;    // tap boosts counted by the tutorial's side step
    bool TutorWait = false;  // the tutorial's nudge rests
    float nowtime = 0;       // how long it has rested

    // Builds and loads the car model and binds its views; after the level scene.
    void Init();
    // Starts, or restarts, a tap boost of speedUpTimeMax; in the tutorial's
    // side step it also takes the tutorial back to its walk.
    void DoubleSpeed();
    // Once per frame: UpdateModel, then PlaceCars.
    void Update();
    // The model's frame without the views: the entry queue, the laps, the tap
    // boost's clock and the tutorial's nudge.
    void UpdateModel();
    // Every car's view stands where its model is.
    void PlaceCars();
    void SetShowing(bool showing) override { isMerge = showing; }
    // Money per second as the HUD shows it: every car on the track digging at
    // every visible excavator, doubled while the double-money boost runs.
    double IncomePerSecond() const;

private:
    // During the tutorial, a player who can afford nothing is shown the
    // tap-to-speed-up step until something is affordable; then the nudge
    // rests for a minute.
    void NudgeTutorial();
    void InitMsg();
    void ContentInfoChange(const Args& objs);
    void LevelViewChange(const Args& objs);
    Routine AddCar();
    Routine MergeCar();
    // A pooled model of a car of `level` coming down onto the rails where
    // cars enter the track (without a track, flying to "InitCar"); null when
    // it cannot be had.
    Node* FlyCarModel(int level);
    glm::vec3 m_flightStart{0};  // where the last model's flight began
    // The bus, removed with the manager.
    Subscriptions subscriptions;
};
