#pragma once
// One excavator beside a route. A car's trigger sphere entering the
// excavator's trigger starts a pass, and the excavator digs once, when the car
// has come within about half of the distance at which it entered: the dig
// pays the car's money. The route steps every excavator once per frame.
//
// What is only seen is the ExcavatorArm on the excavator's node, a
// presentation component (Component::DeclarePresentation): the arm swinging
// down as the car comes closer to the "Collider" point, and after each dig the
// amount rising from "Text" and a dig effect at "AttackPos".

#include <glm/vec3.hpp>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

class AbleProxy;
class ExcavatorArm;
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
    // Digs once per pass, by the dig rule below.
    void Update();

    // The dig rule: a pass digs its car on the first frame in which the car's
    // distance to the "Collider" point, this frame's and the frame before's
    // (at most 1), each over the distance at which it entered, fall short of 1
    // together; so not before the car has come about half way in.
    //
    // Whether this pass, holding `car` undug, may dig it this frame or the
    // next, the car having run `run` along its route since it entered and
    // running at most `step` in a frame. While it may not, the dig comes out
    // the same from wherever the car stood meanwhile, which is what lets the
    // simulator leave such a car unplaced. A run not known (NaN) or negative
    // (the car was stood elsewhere since) may always dig.
    bool MayDigWithin(const Node* car, float run, float step) const;

    // Digs so far, and the amount the wallet gained at the last one (doubled
    // or not): what the arm shows.
    int digs() const { return m_digs; }
    double lastGain() const { return m_lastGain; }
    bool lastDoubled() const { return m_lastDoubled; }

private:
    // Pays the car of the pass and grows its pile.
    void AddMoney();
    // The weapon's spin for the current level while a car is inside (fast) or not.
    void SetSpin(bool fast);

    Ref<ExcavatorArm> m_arm;
    int m_digs = 0;
    double m_lastGain = 0;
    bool m_lastDoubled = false;
};

// The excavator's picture: the arm follows the car of the pass, and each dig
// shows its amount rising and its effect. Only ever seen.
class ExcavatorArm : public Component {
public:
    ExcavatorArm() { DeclarePresentation(); }
    const Excavator* excavator = nullptr;  // cleared when the excavator goes

protected:
    void Update() override;

private:
    void ShowIncome() const;
    void ShowAttackFx() const;

    int m_digsShown = 0;
};
