/*
 * Runs the walking demo: a player steered by joystick or buttons, a chain of carts behind it, and
 * pads that count their calls. Awake looks up the nodes and builds the movement and joystick that
 * the other methods use, so it has to come first. Update then moves the walker, the carts and the
 * labels, while the button handlers only change the state of the movement or the snake for later
 * updates to act on. Dump reads that same state.
 */
#include "ArenaDemo.h"

#include <fmt/format.h>

#include "Orvel/util/Util.h"
#include "control/BasePlayerCtrl.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Node.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {
// Plain numbers in braces become a JSON array; braces become an object only when each element is a
// pair that starts with a string, as in PadState.
nlohmann::ordered_json Vec(const glm::vec3& v) { return {v.x, v.y, v.z}; }
nlohmann::ordered_json Vec(const glm::vec2& v) { return {v.x, v.y}; }

glm::vec2 LocalXY(const RectTransform* rect) { return rect ? glm::vec2(rect->node()->localPosition()) : glm::vec2(0); }

nlohmann::ordered_json PadState(const BaseTriggerCollider& pad, int calls) {
    return {{"inside", pad.IsPlayerIn}, {"calls", calls}};
}
}  // namespace

void ArenaDemo::Awake() {
    Node* arena = node();
    m_spawn = arena->Find("Spawn");
    m_door = arena->Find("Door");
    m_canvas = Util::GetChildControl<Canvas>(arena, "Canvas");
    m_counts = Util::GetChildControl<Text>(arena, "Canvas/Top/Counts");
    m_hideLabel = Util::GetChildControl<Text>(arena, "Canvas/Buttons/Btn_hide/Text");

    // The joystick is handed a raw pointer to the movement, so the movement is made first and must
    // not be replaced while the joystick is in use.
    m_move = std::make_unique<BasePlayerMove>(kWalkSpeed);
    m_move->LoadModel(Util::GetChildControl<BasePlayerCtrl>(arena, "Player"));
    m_joystick = std::make_unique<BaseJoystick>(
        m_move.get(), Util::GetChildControl<EventTrigger>(arena, "Canvas/TouchArea"), arena->Find("Canvas/Joystick"));
    m_joystick->InitMsg();
    FitJoystick();

    m_flash.LoadModel(arena->Find("Pads/FlashPad"));
    m_tick.LoadModel(arena->Find("Pads/TickPad"));
    m_burst.LoadModel(arena->Find("Pads/BurstPad"));

    if (Node* player = m_move->transPlayer.get()) {
        m_snake.OnStart(player);
        // The head rides inside the walker; only the carts behind it show.
        if (Node* look = m_snake.transform ? m_snake.transform->Find("Look") : nullptr) look->SetActive(false);
        m_snake.GetSnakeTrans(kStartCarts);
    }
    m_snake.snakeSpeed = kConsumePerFrame;

    WireButton("Canvas/Buttons/Btn_home", &ArenaDemo::OnHome);
    WireButton("Canvas/Buttons/Btn_hide", &ArenaDemo::OnHide);
    WireButton("Canvas/Buttons/Btn_grow", &ArenaDemo::OnGrow);
    WireButton("Canvas/Buttons/Btn_eat", &ArenaDemo::OnEat);
    ShowCounts();
}

void ArenaDemo::OnDestroy() {
    // The joystick is null if Awake never ran.
    if (m_joystick) m_joystick->ClearMsg();
}

// The path is relative to the arena's node. A missing button is logged and the rest are still
// wired.
void ArenaDemo::WireButton(const char* path, void (ArenaDemo::*handler)()) {
    if (Button* button = Util::GetChildControl<Button>(node(), path))
        button->onClick().AddListener(UiAction<>(this, handler));
    else
        Log::Error(fmt::format("ArenaDemo: no button at {}", path));
}

// The canvas follows the screen, so the joystick maps onto its current size; a press in the
// very first frame comes before the first Update.
void ArenaDemo::FitJoystick() {
    if (Canvas* canvas = m_canvas.get(); canvas && canvas->rectTransform()) {
        const glm::vec2 size = canvas->rectTransform()->rect().size();
        m_joystick->InitSizeDelta(size.x, size.y);
    }
}

void ArenaDemo::Update() {
    FitJoystick();
    m_move->Update();
    // The gap is read before the snake updates, since ConsumeStep detects an eaten cart by
    // comparing the values before and after.
    const float gap = m_snake.m_PreDistance;
    m_snake.OnUpdate();
    ConsumeStep(gap);
    if (m_hideLabel) m_hideLabel->set_text(m_move->playerMoveThing == PlayerMoveThing::Hide ? "Call" : "Hide");
    ShowCounts();
}

void ArenaDemo::ShowCounts() {
    const int calls = m_flash.calls + m_tick.calls + m_burst.calls;
    // The sum stands in for all three counts, which holds as long as they only grow. With 2, 3 and
    // 1 shown the sum is 6; one more tick makes it 7 and the text is rewritten, while an unchanged
    // sum leaves the text alone.
    if (!m_counts || calls == m_shownCalls) return;
    m_shownCalls = calls;
    m_counts->set_text(fmt::format("Flashes {}   Ticks {}   Sparks {}", m_flash.calls, m_tick.calls, m_burst.calls));
}

void ArenaDemo::OnHome() {
    // Ignored while another action is under way, so it cannot cut short a walk to the door or
    // bring out a hidden walker.
    if (m_move->playerMoveThing != PlayerMoveThing::None || !m_spawn) return;
    m_move->ForceToMove(m_spawn.get(), 1.0f);
}

// One button with three outcomes: a hidden walker is called out towards the spawn point, a walker
// busy with anything else ignores the press, and an idle one sets off for the door.
void ArenaDemo::OnHide() {
    if (m_move->playerMoveThing == PlayerMoveThing::Hide) {
        m_move->ToDoThing(m_spawn.get());
        return;
    }
    if (m_move->playerMoveThing != PlayerMoveThing::None || !m_door) return;
    // Walk to the door, slip inside; coming back out starts at the door.
    m_move->ForceToMove(m_door.get(), 0.8f,
                        [this] { m_move->HideToDoThing([this] { m_move->ForceToMove(m_door.get()); }); });
}

void ArenaDemo::OnGrow() {
    if (static_cast<int>(m_snake.m_SnakeBodys.size()) < kMostCarts) m_snake.AppendSnakeBody();
}

// Toggles eating, but never switches it on without carts: off with 3 carts turns on, on with 3
// carts turns off, and off with none stays off.
void ArenaDemo::OnEat() { m_snake.set_ConsumeState(!m_snake.ConsumeState() && !m_snake.m_SnakeBodys.empty()); }

// Eats at most one cart per update. A gap going from 0.3 to 0.2 is still closing and one that
// stays at 0.2 has not moved, so both return; a jump from 0.1 up to 0.9 means a cart arrived and
// is removed. Eating ends with the last cart.
void ArenaDemo::ConsumeStep(float gapBefore) {
    // The first cart has reached the walker when its gap starts over at a whole spacing.
    if (!m_snake.ConsumeState() || m_snake.m_PreDistance <= gapBefore) return;
    m_snake.DesSnakeBody();
    if (m_snake.m_SnakeBodys.empty()) m_snake.set_ConsumeState(false);
}

nlohmann::ordered_json ArenaDemo::Dump() const {
    nlohmann::ordered_json dump;
    const Node* player = m_move->transPlayer.get();
    const Animator* animator = m_move->basePlayerCtrl ? m_move->basePlayerCtrl->ani.get() : nullptr;
    // Without a player, position and yaw are null and shown is false. The yaw is wrapped in a JSON
    // value because a float and nullptr have no common type for the conditional.
    dump["player"] = {
        {"position", player ? Vec(player->position()) : nullptr},
        {"yaw", player ? nlohmann::ordered_json(player->localEulerAngles().y) : nullptr},
        {"shown", player && player->activeInHierarchy()},
        {"state", EnumName(m_move->playerMoveCdt)},
        {"thing", EnumName(m_move->playerMoveThing)},
        {"speed", m_move->speed},
        {"animation", animator ? animator->currentState() : std::string()},
        {"pull", animator ? animator->GetFloat("speed") : 0.0f},
    };
    dump["joystick"] = {
        {"shown", m_move->MouseControl && m_move->MouseControl->activeSelf()},
        {"base", Vec(LocalXY(m_move->In.get()))},
        {"knob", Vec(LocalXY(m_move->Out.get()))},
        {"direction", Vec(glm::vec2(m_move->nowDirection))},
    };
    nlohmann::ordered_json carts = nlohmann::ordered_json::array();
    // Carts whose reference is empty are left out, so the array can be shorter than the snake's
    // own list.
    for (const auto& body : m_snake.m_SnakeBodys)
        if (const SnakeBody* segment = body.get()) carts.push_back(Vec(segment->node()->position()));
    dump["snake"] = {{"consume", m_snake.ConsumeState()}, {"carts", carts}, {"path", m_snake.previousPositions.size()}};
    dump["pads"] = {
        {"FlashPad", PadState(m_flash, m_flash.calls)},
        {"TickPad", PadState(m_tick, m_tick.calls)},
        {"BurstPad", PadState(m_burst, m_burst.calls)},
    };
    // Added after the pads object is assigned, as that assignment would replace it.
    dump["pads"]["BurstPad"]["bursting"] = m_burst.HaveCoCount;
    return dump;
}
