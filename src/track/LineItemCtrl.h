#pragma once
// One route of the track: its spline and the excavators beside it, of which
// it shows as many as the add-route upgrade allows, with the weapon of the
// railway level.

#include <memory>
#include <vector>

#include "platform/scene/Node.h"
#include "track/Excavator.h"

class ContentInfo;
class SplinePath;

class LineItemCtrl {
public:
    explicit LineItemCtrl(Node* ObjGo);

    Ref<Node> ObjGo;
    Ref<Node> trans;
    Ref<SplinePath> spline;                              // the first in the route's subtree
    std::vector<std::unique_ptr<Excavator>> excavators;  // children of "Excavator", in order
    ContentInfo* contentInfo_AddRoute = nullptr;
    ContentInfo* contentInfo_AddRoad = nullptr;  // the railway track

    void SetData();
    // Excavators 0 to the add-route level visible, the rest hidden; all repainted.
    void Refresh();
    // Steps every excavator, visible or not.
    void Update();
};
