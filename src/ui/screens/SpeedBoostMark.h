#pragma once
// The "x2 speed" mark under the main window's income line: shown while the
// double-speed boost runs (AutoRewardMgr::IsBoost), so the advertisement
// watched for it shows its result. The income figure stays as it is: the
// boost speeds the cars up and the money comes in faster, which the figure,
// at one excavator a second, does not count. The mark pops in when it
// appears and changes nothing but what is seen.
//
//   bg/Coin/Income/SpeedMark          this component, always active
//     Badge                           shown during the boost: a bolt and "x2 speed"

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class SpeedBoostMark : public Component {
public:
    SpeedBoostMark() { DeclarePresentation(); }  // its Update only shows the mark

    static constexpr float kPopSeconds = 0.3f;

    Node* badge() const { return m_badge.get(); }

protected:
    void Awake() override;
    void Update() override;

private:
    Ref<Node> m_badge;
    glm::vec3 m_rest{1};
    float m_popped = 0;  // seconds into the pop, kPopSeconds once it rests
};
