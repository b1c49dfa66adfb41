#pragma once
// One excavator beside a route. A car's trigger sphere entering the
// excavator's trigger starts a pass: the arm swings down as the car comes
// closer to the "Collider" point and the excavator digs once, when the car
// has come within about half of the distance at which it entered. The dig
// pays the car's money, shows the amount rising from "Text" and plays a dig
// effect at "AttackPos" (both only while visuals are shown). The route steps
// every excavator once per frame.

#include <glm/vec3.hpp>
#include <vector>

#include "platform/scene/Node.h"

class AbleProxy;
class MeshRenderer;
class RotateProxy;
class TriggerProxy;

class Excavator {
public:
    explicit Excavator(Node* ObjGo);
    ~Excavator();
    Excavator(const Excavator&) = delete;
    Excavator& operator=(const Excavator&) = delete;

    Ref<Node> ObjGo;
    Ref<Node> trans;
    Ref<Node> transMid;
    Ref<TriggerProxy> triggerProxy;
    Ref<AbleProxy> ableProxy;
    Ref<Node> transExcavator;
    bool isEnter = false;
    Ref<Node> ObjTemp;
    Ref<Node> transTemp;
    float rate = 0;
    float maxLen = 0;
    glm::vec3 vec{0};
    Ref<Node> transText;
    bool Once = true;
    Ref<Node> transAttackPos;
    std::vector<Ref<Node>> transModel;
    int Level = 0;
    Ref<Node> transExcavatorF;
    Ref<RotateProxy> RotateProxy02;
    Ref<RotateProxy> RotateProxy03;
    Ref<RotateProxy> RotateProxy04;  // on "wep05"
    Ref<RotateProxy> RotateProxy05;  // on "wep04"
    Ref<MeshRenderer> meshRenderer;
    Ref<MeshRenderer> meshRenderer2;
    int CarLv = 0;
    float offset = 30.0f;

    // The appearance: the model hidden for a second and a smoke puff.
    void OnEnable();
    // Paints body and arm with the current map's material.
    void Refresh();
    // Shows the weapon of a railway level; level 4 shows models 3 and up.
    void ShowModel(int level);
    // Starts a pass of the car whose view node entered; a body that is no car is ignored.
    void OnTriggerEnter(Node* car);
    // Ends the pass, whichever car left.
    void OnTriggerExit(Node* car);
    // Swings the arm after the car and digs once per pass.
    void Update();

private:
    void AddMoney();
    // The amount rising from "Text"; only seen.
    void ShowIncome(double money);
    void ShowAttackFx();
    void Attack();
    // The weapon's spin for the current level while a car is inside (fast) or not.
    void SetSpin(bool fast);
};
