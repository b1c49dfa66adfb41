/*
 * Flies a tappable bonus back and forth until it is tapped or its time runs out. The ShowFlyReward
 * message leads to Show, which starts the first flight through Reset and picks the reward; after
 * that RepeMove and the coroutine DelayRepeMove keep calling each other. Update ends the loop
 * after REWARD_DISAPPEAR_TIME and sends the item back towards its spawn side, where Hide announces
 * HideFlyReward. Positions are kept in the proxy's own units and pass through ToCanvas just before
 * they reach the node.
 */
#include "ui/screens/FlyRewardProxy.h"

#include "Orvel/util/Utils.h"
#include "core/CoDelegator.h"
#include "economy/AutoRewardMgr.h"
#include "economy/InfoMainMgr.h"
#include "fx/FxCoinProxy.h"
#include "minecars/MinecarMgr.h"
#include "platform/scene/Node.h"
#include "platform/services/Random.h"
#include "platform/services/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "refdata/Tuning.h"
#include "ui/base/WindowMgr.h"
#include "ui/screens/RewardWindows.h"

namespace {
constexpr EnumMember<FlyRewardType> kFlyRewardTypeNames[] = {
    {FlyRewardType::Coin, "Coin"},   {FlyRewardType::AutoCollect, "AutoCollect"},
    {FlyRewardType::Boost, "Boost"}, {FlyRewardType::DoubleIncome, "DoubleIncome"},
    {FlyRewardType::Spin, "Spin"},
};
}  // namespace

EnumNames<FlyRewardType> EnumNamesOf(FlyRewardType) { return kFlyRewardTypeNames; }

FlyRewardProxy::FlyRewardProxy(Node* node) : m_item(node) {
    if (node) {
        btnReward = Util::GetChildControl<Button>(node, "Button");
        if (Node* models = node->Find("Button/fly"))
            for (Node* child : models->children()) rewardModelList.push_back(child);
    }
    // Shifted once, here, and all together: RandomPos compares repePos with the entries of
    // posList, so they must share one origin.
    spawnPos += offsetPos;
    repePos += offsetPos;
    for (glm::vec3& pos : posList) pos += offsetPos;
    if (node) node->SetActive(false);
}

// The tween callbacks and the coroutine hold `this`, so they must be stopped before the object
// goes.
FlyRewardProxy::~FlyRewardProxy() { StopAnim(); }

glm::vec3 FlyRewardProxy::ToCanvas(const glm::vec3& units) {
    return {units.x * FxCoinProxy::kUnit, units.y * FxCoinProxy::kUnit, units.z};
}

// The inverse of ToCanvas: x and y are divided by kUnit and z is left alone. Without an item it
// gives the origin.
glm::vec3 FlyRewardProxy::Here() const {
    const glm::vec3 p = m_item ? m_item->position() : glm::vec3(0);
    return {p.x / FxCoinProxy::kUnit, p.y / FxCoinProxy::kUnit, p.z};
}

void FlyRewardProxy::OnOpen() {
    if (Node* item = ItemGO()) item->SetActive(false);
    if (btnReward) btnReward->onClick().AddListener(UiAction<>(this, &FlyRewardProxy::OnRewardClick), m_subscriptions);
    Send::RegisterMsg(SendType::ShowFlyReward, Listener(this, &FlyRewardProxy::OnShowFlyReward), m_subscriptions);
}

void FlyRewardProxy::OnClose() {
    if (Node* item = ItemGO()) item->SetActive(false);
    m_subscriptions.RemoveAll();
}

void FlyRewardProxy::OnShowFlyReward(const Args&) {
    isRecycle = false;
    Show();
}

// Income per second times the route level plus one: 10 a second at level 2 gives 30. A missing
// track counts as level 0, and missing cars give 0, which makes Show offer nothing.
double FlyRewardProxy::IncomeEstimate() {
    const MinecarInfo* cars = MinecarMgr::Instance().minecarInfo.get();
    const ContentInfo* route = InfoMainMgr::Instance().Track(BottomCdt::AddRoute);
    if (!cars) return 0;
    return cars->trueSecondIncome * static_cast<double>((route ? route->Level() : 0) + 1);
}

void FlyRewardProxy::Show() {
    Reset();
    const double income = IncomeEstimate();
    // Nothing to offer: the flights still run, hidden, so the timer is released at the end.
    if (income <= 0) return;
    // Coin is always a candidate, so the draw never faces an empty list. The two boosts join only
    // while they are not already running.
    std::vector<FlyRewardType> candidates{FlyRewardType::Coin};
    if (!AutoRewardMgr::Instance().IsBoost) candidates.push_back(FlyRewardType::Boost);
    if (!AutoRewardMgr::Instance().IsDouble) candidates.push_back(FlyRewardType::DoubleIncome);
    curRewardType = Orvel::Utils::RandomValue(candidates);
    const char* model = "Bonus_3";
    if (curRewardType == FlyRewardType::Coin)
        reward = income * CurrentTuning().flyCoinSeconds;  // three minutes of income
    else if (curRewardType == FlyRewardType::Boost)
        model = "Bonus_2";
    else
        model = "Bonus_1";
    // Exactly the model with the chosen name is left active, which also clears the one from the
    // previous show.
    for (const Ref<Node>& ref : rewardModelList)
        if (Node* child = ref.get()) child->SetActive(child->name() == model);
    if (Node* item = ItemGO()) item->SetActive(true);
}

void FlyRewardProxy::Reset() {
    RandomPos();
    isRecycle = false;
    Node* item = ItemGO();
    if (!item) return;
    item->set_position(ToCanvas(spawnPos));
    // RepeMove flips this before using it, so the first flight ends at repePos as it stands and
    // the next one on the mirrored side.
    dir = 1;
    startTime = Time::time();
    moveTW = Tweens::Move(item, ToCanvas(repePos), 2).SetEase(Ease::InOutQuad).OnComplete([this] { RepeMove(); });
}

// Draws until the position differs from the current one, so that two flights in a row do not use
// the same entry. posList must hold at least two distinct positions, or the loop would not end.
void FlyRewardProxy::RandomPos() {
    glm::vec3 next = repePos;
    while (glm::distance(next, repePos) < 1e-3f) next = Orvel::Utils::RandomValue(posList);
    repePos = next;
}

void FlyRewardProxy::RepeMove() {
    RandomPos();
    dir = -dir;
    Node* item = ItemGO();
    // Without an item no new wait is started, so the loop stops here.
    if (!item) return;
    // Only x is mirrored: with dir at -1, a repePos of (3, 1) becomes the target (-3, 1).
    std::vector<glm::vec3> path = GetMovePath(Here(), {repePos.x * dir, repePos.y, repePos.z}, 5);
    for (glm::vec3& point : path) point = ToCanvas(point);
    repeTW = Tweens::Path(item, std::move(path), ANIM_TIME).SetEase(Ease::InOutQuad);
    coDelay = CoDelegator::Coroutine(DelayRepeMove());
}

Routine FlyRewardProxy::DelayRepeMove() {
    // The wait covers the flight itself plus the pause after it, so the next path starts from
    // where this one ended.
    co_await WaitForSeconds{ANIM_TIME + WAIT_TIME};
    // Cleared before RepeMove, which stores the handle of the next wait here; clearing it
    // afterwards would lose that handle, and StopAnim could not stop the loop.
    coDelay = {};
    RepeMove();
}

// Steps x evenly by a fifth of the way when number is 5, then replaces the last point with EndVec.
// From x = 0 to x = 10 the points lie at 0, 2, 4, 6 and 10, so the final leg is twice as long. A
// number of 1 gives EndVec alone.
std::vector<glm::vec3> FlyRewardProxy::GetMovePath(const glm::vec3& StartVec, const glm::vec3& EndVec,
                                                   int number) const {
    std::vector<glm::vec3> points;
    points.push_back({StartVec.x, 1.2f * StartVec.y, StartVec.z});
    for (int i = 1; i < number; ++i)
        points.push_back({points[i - 1].x + (EndVec.x - StartVec.x) / static_cast<float>(number),
                          1.2f * StartVec.y + GetRamdomLength(i), Z_POS});
    if (number >= 1) points.back() = EndVec;
    return points;
}

// Odd points rise and even ones dip, by 0.05 to 0.15, which makes the flight wave.
float FlyRewardProxy::GetRamdomLength(int i) {
    return i % 2 == 1 ? Random::Range(0.05f, 0.15f) : Random::Range(-0.15f, -0.05f);
}

void FlyRewardProxy::Update() {
    // isRecycle lets the return flight start once per show; startTime is set anew by Reset.
    if (isRecycle || Time::time() - startTime < REWARD_DISAPPEAR_TIME) return;
    isRecycle = true;
    // Ends the loop first, since a pending RepeMove would pull the item off its way back.
    StopAnim();
    RecycleMove();
}

void FlyRewardProxy::RecycleMove() {
    Node* item = ItemGO();
    if (!item) return;
    std::vector<glm::vec3> path = GetMovePath(Here(), {spawnPos.x * dir, spawnPos.y, spawnPos.z}, 5);
    for (glm::vec3& point : path) point = ToCanvas(point);
    repeTW = Tweens::Path(item, std::move(path), 2).SetEase(Ease::InOutQuad).OnComplete([this] { Hide(); });
}

void FlyRewardProxy::StopAnim() {
    moveTW.Kill();
    repeTW.Kill();
    if (coDelay) CoDelegator::StopCoroutineEx(coDelay);
    coDelay = {};
}

void FlyRewardProxy::Hide() {
    Send::SendMsg(SendType::HideFlyReward);
    StopAnim();
    if (Node* item = ItemGO()) item->SetActive(false);
}

void FlyRewardProxy::Recycle() {
    StopAnim();
    RecycleMove();
}

void FlyRewardProxy::OnRewardClick() {
    // Hidden before the window opens, which also stops the flight; curRewardType and reward are
    // left untouched and can still be read below.
    Hide();
    switch (curRewardType) {
        case FlyRewardType::DoubleIncome: WindowMgr::Instance().OpenWindow<BoostWindow>(); break;
        case FlyRewardType::Boost: WindowMgr::Instance().OpenWindow<SpeedWindow>(); break;
        case FlyRewardType::Coin:
            // The amount is handed over before the window opens, so that it is in place when the
            // opening hooks run.
            if (IncomeWindow* window = IncomeWindow::Instance()) window->money = reward;
            WindowMgr::Instance().OpenWindow<IncomeWindow>();
            break;
        // Show never picks AutoCollect or Spin, so nothing opens for them.
        default: break;
    }
}
