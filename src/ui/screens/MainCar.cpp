/*
 * Picks the visible car in a two-level node tree and tweens the whole display back to its home.
 * The constructor lists the children and reads the home position once, so it must run before
 * anything moves the node.
 */
#include "ui/screens/MainCar.h"

#include "Orvel/util/Util.h"
#include "economy/CurrencyMgr.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Node.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/RectTransform.h"
#include "ui/screens/MainWindow.h"

MainCar::MainCar(Node* objGo) : ObjGo(objGo), recttransform(Util::AddMissingComponent<RectTransform>(objGo)) {
    lvCars = Refs(objGo->children());
    for (size_t i = 0; i < lvCars.size(); ++i) DicCars[static_cast<int>(i)] = Refs(lvCars[i]->children());
    const glm::vec2 home = recttransform->anchoredPosition();
    InitPos = glm::vec3(home, 0);
}

void MainCar::ShowModel(int Lv) {
    const int map = CurrencyMgr::Instance().Level();
    for (size_t i = 0; i < lvCars.size(); ++i) lvCars[i]->SetActive(static_cast<int>(i) == map);
    auto cars = DicCars.find(map);
    if (cars == DicCars.end()) return;
    // The child index is the level: Lv 2 shows the third car, and an Lv past the last child hides
    // them all.
    for (size_t i = 0; i < cars->second.size(); ++i) cars->second[i]->SetActive(static_cast<int>(i) == Lv);
}

void MainCar::ReSetPos(float time) {
    Util::SetPosZ(ObjGo.get(), 0);
    Animator* box = MainWindow::Instance() ? MainWindow::Instance()->aniCar.get() : nullptr;
    // Held off until the tween completes; the callback tests its Ref before switching the box on
    // again.
    if (box) box->set_enabled(false);
    Tweens::AnchorPos(recttransform.get(), glm::vec2(InitPos), time).OnComplete([box = Ref<Animator>(box)] {
        if (box) box->set_enabled(true);
    });
}
