/*
 * Counts game time up from zero to maxTime and shows what remains as minutes and seconds.
 * StartCount arms the count through CanGo, Update advances it once a frame and calls EndCount when
 * the time is used up, and SetView rewrites the text only when the visible second changes.
 */
#include "ui/screens/BattleCountDown.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

#include "Orvel/util/Util.h"
#include "platform/scene/Node.h"
#include "platform/services/Time.h"
#include "platform/ui/Text.h"

namespace {
constexpr EnumMember<CountDownCdt> kCountDownCdtNames[] = {
    {CountDownCdt::UpCar, "UpCar"},
    {CountDownCdt::Speed, "Speed"},
    {CountDownCdt::Double, "Double"},
};
}  // namespace

EnumNames<CountDownCdt> EnumNamesOf(CountDownCdt) { return kCountDownCdtNames; }

BattleCountDown::BattleCountDown(Node* objGo, CountDownCdt cdt)
    : ObjGo(objGo), txt(Util::GetChildControl<Text>(objGo, "Text")), countDownCdt(cdt) {}

void BattleCountDown::StartCount(float _maxTime, std::function<void()> _action) {
    action = std::move(_action);
    maxTime = _maxTime;
    nowTime = 0;
    if (Node* node = ObjGo.get()) node->SetActive(true);
    CanGo = true;
}

void BattleCountDown::EndCount() {
    // Taken out first: the action may start this countdown again.
    if (auto done = std::exchange(action, nullptr)) done();
    if (Node* node = ObjGo.get()) node->SetActive(false);
    CanGo = false;
}

void BattleCountDown::Update() {
    if (!CanGo) return;
    // Tests the time reached before this frame. With maxTime 1 and frames of 0.4 seconds, nowTime
    // goes 0.4, 0.8, 1.2, and the fourth frame ends the count. A maxTime of 0 ends on the first
    // Update.
    if (nowTime < maxTime) {
        nowTime += Time::deltaTime();
    } else {
        EndCount();
        nowTime = 0;
    }
    SetView();
}

namespace {
struct Shown {
    int minutes, seconds;
};
// Splits 125.7 into 2 minutes and 5 seconds. There is no hour part, so 3725 seconds give 62 and 5.
Shown ShownOf(float remaining) {
    const int minutes = static_cast<int>(remaining / 60);
    const int seconds = static_cast<int>(std::fmod(remaining, 60.0f));
    // A slightly negative remainder in the last frame reads 00:00, not -0:0.
    return {std::max(minutes, 0), std::max(seconds, 0)};
}
}  // namespace

void BattleCountDown::SetView() {
    if (!txt) return;
    // Sixty frames a second show the same text: it is formatted when its second changes.
    const Shown shown = ShownOf(maxTime - nowTime);
    // Built from the same split as the text, so the comparison and the display cannot disagree.
    // StartCount need not reset shownSeconds, because an equal value means the text already reads
    // correctly.
    const int seconds = shown.minutes * 60 + shown.seconds;
    if (seconds == shownSeconds) return;
    shownSeconds = seconds;
    txt->set_text(FormatRemaining(maxTime - nowTime));
}

std::string BattleCountDown::FormatRemaining(float remaining) {
    const Shown shown = ShownOf(remaining);
    return fmt::format("{:02}:{:02}", shown.minutes, shown.seconds);
}
