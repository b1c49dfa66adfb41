#pragma once
// The excavator model without the dig: the one that flies to its place when
// an excavator is bought, and the one shown in the main window's new-item box.

#include <vector>

#include "platform/scene/Node.h"

class MeshRenderer;

class MainEx {
public:
    explicit MainEx(Node* ObjGo);

    Ref<Node> ObjGo;
    Ref<Node> trans;
    std::vector<Ref<MeshRenderer>> meshRenderers;  // body, then arm
    std::vector<Ref<Node>> transWeapon;

    // The current map's paint and only weapon `num` (one weapon even for 4).
    void ShowModel(int num);
};
