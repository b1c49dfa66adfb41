#pragma once
// A car shown on the HUD (the merge box and the new-item box): one child per
// map, under each one child per car level; ShowModel shows the one car.

#include <glm/glm.hpp>
#include <map>
#include <vector>

#include "platform/scene/Object.h"

class Node;
class RectTransform;

class MainCar {
public:
    explicit MainCar(Node* ObjGo);

    Ref<Node> ObjGo;
    Ref<RectTransform> recttransform;
    std::map<int, std::vector<Ref<Node>>> DicCars;  // by map: the car of each level
    std::vector<Ref<Node>> lvCars;                  // one per map
    glm::vec3 InitPos;                              // anchored position at construction

    // The car of `Lv` on the current map.
    void ShowModel(int Lv);
    // Flies back to its home place in `time` seconds, holding the merge box's
    // animation meanwhile.
    void ReSetPos(float time);
};
