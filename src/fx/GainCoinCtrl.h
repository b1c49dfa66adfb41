#pragma once
// The coin fly: a burst of pooled coins round a point that then streams into
// the money counter, shown whenever a lump of money is gained (the offline
// earnings, the income offer, the dragon's gold). None flies while the player
// asked for reduced motion (Motion::reduced).
//
//   GainCoinCtrl::Instance()->ShowFlyEffect(from, moneyIcon, 15, 0.75f, "Icon_coin");

#include <glm/glm.hpp>
#include <string>

#include "core/SingletonMonoBehavior.h"

class GainCoinCtrl : public SingletonMonoBehavior<GainCoinCtrl> {
public:
    static constexpr const char* kFolder = "Particle";
    static constexpr const char* kCoin = "MoneyFx";

    // `count` coins of the icon `iconStr` burst `radius` coin units round
    // `start` (world positions of the UI) and fly to `final`, on the system layer.
    void ShowFlyEffect(const glm::vec3& start, const glm::vec3& final, int count, float radius,
                       const std::string& iconStr);
};
