#pragma once
// The track: one route per railway level under the "Line" node, of which
// exactly the one of the current railway level is active and carries the
// cars. Raising the add-route track flies a new excavator to its place.
//
//   SplinePath* track = LineCtrl::CarsTrack();

#include <memory>
#include <vector>

#include "core/Send.h"
#include "platform/scene/Node.h"
#include "platform/scene/Routine.h"
#include "track/LineItemCtrl.h"
#include "track/MainEx.h"

class ContentInfo;
class SplinePath;

class LineCtrl : public Lifetime {
public:
    explicit LineCtrl(Node* ObjGo);
    LineCtrl(const LineCtrl&) = delete;
    LineCtrl& operator=(const LineCtrl&) = delete;

    Ref<Node> ObjGo;
    Ref<Node> trans;
    std::vector<std::unique_ptr<LineItemCtrl>> lineCtrls;  // one per child of "Line"
    LineItemCtrl* curLineItemCtrl = nullptr;
    ContentInfo* contentInfo_Railway = nullptr;
    ContentInfo* contentInfo_AddRoute = nullptr;
    Ref<Node> transFlyEx;
    std::unique_ptr<MainEx> mainEx;

    void InitMsg();
    void ClearMsg();
    void SetData();
    SplinePath* GetSpline() const;
    // The route the cars run on now, and its spline, in the level scene;
    // none before the level scene is built or while no route is active.
    static LineItemCtrl* CurrentRoute();
    static SplinePath* CarsTrack();
    // Activates the route of the railway level and announces RefreshSpline;
    // a level without a route leaves every route off and the track as it was.
    void Refresh();
    void Update();

private:
    void ContentInfoChange(const Args& objs);
    // The show of a bought excavator flying in to its place.
    Routine AddRoute();

    Subscriptions subscriptions;  // the bus, removed by ClearMsg and with the track
};
