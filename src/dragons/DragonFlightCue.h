#pragma once
// What makes the flying dragon easy to find and to tap while its gold can be
// taken: a golden ring round it, exactly the size of the sphere a tap has to
// hit, facing the camera, breathing and turning. It shows only in that part
// of the lap (DragonView::TryCollect's window) and goes with the gold; it
// moves nothing and times nothing, so the path and the lap stay as they are.
// DragonMgr steps it after the dragon's view.
//
//   Dragon/Cue           under the perch's resting "Dragon": a world-space canvas
//     Ring               Image "Atlas/UI/tap_ring", the ring's radius kRingPixels

#include "platform/scene/Object.h"

class DragonView;
class Node;

class DragonFlightCue {
public:
    // The ring's radius in the sprite's pixels, and how far it breathes.
    static constexpr float kRingPixels = 96;
    static constexpr float kBreath = 0.08f;
    static constexpr float kBreathHertz = 1.6f;
    static constexpr float kTurnDegreesPerSecond = 40;

    explicit DragonFlightCue(const DragonView& view);

    // Whether the rules let a tap take the gold now.
    static bool Tappable(const DragonView& view);

    void Update();
    bool shown() const;

private:
    const DragonView& m_view;
    Ref<Node> m_cue;
    Ref<Node> m_ring;
    float m_time = 0;
};
