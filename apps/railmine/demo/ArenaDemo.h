#pragma once
// The control kit's arena: a walker steered by the floating joystick, a chain
// of carts trailing it, and a pad of each trigger kind. It sits on the root
// of "Prefab/Demo/Arena" and steps the kit's plain objects every frame.
//
// Buttons along the bottom: Home glides the walker back to the start; Hide
// sends it into the hut, from which the next drag brings it out at the door
// (Hide again calls it out to the start); Grow adds a cart; Eat lets the
// chain slide into the walker one cart at a time until none is left.

#include <memory>
#include <nlohmann/json.hpp>

#include "ArenaPads.h"
#include "control/BaseJoystick.h"
#include "control/BasePlayerMove.h"
#include "control/SnakeHeader.h"
#include "platform/scene/Component.h"

class Canvas;
class Text;

class ArenaDemo : public Component {
public:
    static constexpr float kWalkSpeed = 0.1f;  // a full pull walks 40 x 0.1 = 4 units a second
    static constexpr int kStartCarts = 4;
    static constexpr int kMostCarts = 12;
    static constexpr float kConsumePerFrame = 0.05f;

    // What a script reads of the arena: walker, joystick, chain and pads.
    nlohmann::ordered_json Dump() const;

    void OnHome();
    void OnHide();
    void OnGrow();
    void OnEat();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void FitJoystick();
    void WireButton(const char* path, void (ArenaDemo::*handler)());
    // Removes the first cart once it has slid into the walker; `gapBefore` is its gap before this frame.
    void ConsumeStep(float gapBefore);
    void ShowCounts();

    std::unique_ptr<BasePlayerMove> m_move;
    std::unique_ptr<BaseJoystick> m_joystick;
    FlashPad m_flash;
    TickPad m_tick;
    BurstPad m_burst;
    SnakeHeader m_snake;
    Ref<Node> m_spawn;
    Ref<Node> m_door;
    Ref<Canvas> m_canvas;
    Ref<Text> m_counts;
    Ref<Text> m_hideLabel;
    int m_shownCalls = -1;  // the pad calls the counts label shows
};
