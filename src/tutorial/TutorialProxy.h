#pragma once
// A hint of one tutorial step, placed on a node whose first child is the hint
// graphic: the graphic shows exactly while that step is shown.

#include "core/Send.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "tutorial/TutorialMgr.h"

class Node;

class TutorialProxy : public Component {
public:
    TutorialType tutorialType = TutorialType::BuyCar;  // set in the template
    Ref<Node> go;                                      // the hint: the node's first child

    void Refresh();
    void CheckTutorial(const Args& objs);

protected:
    void Awake() override;
    void OnDestroy() override;
};

// Registers TutorialProxy for templates ("tutorialType" by member name).
void RegisterTutorialComponents();
