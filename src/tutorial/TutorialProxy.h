#pragma once
// A hint of one tutorial step, placed on a node whose first child is the hint
// graphic: the graphic shows while that step is shown and the control it
// points at ("target", when the template names one) is there to be tapped:
// shown, and not dimmed as the bottom panel is while a purchase's show runs.

#include "core/Send.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "tutorial/TutorialMgr.h"

class Node;

class TutorialProxy : public Component {
public:
    TutorialType tutorialType = TutorialType::BuyCar;  // set in the template
    Ref<Node> go;                                      // the hint: the node's first child
    Ref<Node> target;                                  // set in the template: what the hint points at

    void Refresh();
    void CheckTutorial(const Args& objs);

protected:
    void Awake() override;
    // The target comes and goes with the panel's redraws: followed each frame of the step.
    void Update() override;
    void OnDestroy() override;

private:
    Subscriptions subscriptions;  // the bus, removed by OnDestroy
};

// Registers TutorialProxy for templates ("tutorialType" by member name, "target" a node path).
void RegisterTutorialComponents();
