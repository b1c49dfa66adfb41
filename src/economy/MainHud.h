#pragma once
// The heads-up display as the models and the purchase shows below the
// screens see it: the money texts, the new-item box and the merge box. The
// main window implements it and installs itself when it is built; until then
// there is nothing to draw on and Current() is null.

#include <glm/glm.hpp>
#include <vector>

class MainHud {
public:
    virtual ~MainHud() = default;

    static MainHud* Current() { return s_current; }
    static void Install(MainHud* hud) { s_current = hud; }
    // Uninstalls `hud` when it is the one installed.
    static void Uninstall(const MainHud* hud) {
        if (s_current == hud) s_current = nullptr;
    }

    // Redraws the money and the income per second.
    virtual void ShowMoney() = 0;
    // Shows the car just bought (isCar) or the excavator of railway level `model`.
    virtual void ShowNewItem(bool isCar, int model) = 0;
    virtual void HideNewItem() = 0;
    // The merging cars (at these world positions in the scene) fly into the
    // merge box, which shows them and the car of the next level.
    virtual void ShowMerge(const std::vector<glm::vec3>& carPositions, int level) = 0;
    virtual void MergaCarAni() = 0;
    virtual void HideMergeCar() = 0;

private:
    static inline MainHud* s_current = nullptr;
};
