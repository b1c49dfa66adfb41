#include "minecars/MinecarMgr.h"

#include <fmt/format.h>

#include <algorithm>
#include <any>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "core/CoDelegator.h"
#include "economy/ContentInfo.h"
#include "economy/CurrencyMgr.h"
#include "economy/InfoMainMgr.h"
#include "economy/MainHud.h"
#include "fx/ObjectPool.h"
#include "fx/SoundMgr.h"
#include "platform/scene/Node.h"
#include "platform/services/Log.h"
#include "platform/services/Time.h"
#include "platform/spline/SplinePath.h"
#include "platform/tween/Tweens.h"
#include "track/BackgroundMgr.h"
#include "track/LineCtrl.h"
#include "tutorial/TutorialMgr.h"

namespace {
// Where a bought or merged car's model starts its flight without a track to land on.
constexpr glm::vec3 kFlyStart{0, 20, -5};
constexpr float kFlyTime = 1.0f;
// A bought or merged car comes onto the rails where cars enter the track: it
// drops from above the station, behind the entry point, and runs down the
// line of the rails onto them, in the half second before it joins the queue.
constexpr float kLandTime = 0.5f;
constexpr glm::vec3 kUp{0, 1, 0};
struct FlightPoint {
    float back;    // along the rails behind the entry point, units
    float height;  // above them
};
constexpr FlightPoint kFlight[] = {{9, 11}, {5, 4.5f}, {2.2f, 1.2f}, {0.8f, 0.25f}, {0, 0}};
// The bump of the wheels meeting the rails, on the model's own scale.
constexpr glm::vec3 kSquash{1.12f, 0.8f, 1.12f};
constexpr float kSquashTime = 0.08f;

// Hides a show's model the frame the car it shows takes its place on the
// rails (the view takes the smoke the purchase queued), so the two are never
// seen at once; the show still hands the model back when it ends.
Routine HandOver(Ref<Node> model, const MinecarInfo* cars, int level) {
    const auto queued = [&] { return std::count(cars->smokeCarQueue.begin(), cars->smokeCarQueue.end(), level); };
    const auto before = queued();
    while (model && model->activeSelf()) {
        if (queued() < before) {
            model->SetActive(false);
            co_return;
        }
        co_await NextFrame{};
    }
}
// After three counted taps the tutorial's side step stays away for the run.
constexpr int kNudgesPerRun = 3;
constexpr float kNudgeRestSeconds = 60;
}  // namespace

// The model is published to InfoMainMgr and bound to the view controller before its own Init runs,
// so both links exist while it loads. Messages are registered last, when the handlers have a model
// to work on.
void MinecarMgr::Init() {
    minecarInfo = std::make_unique<MinecarInfo>();
    InfoMainMgr::Instance().carFleet = minecarInfo.get();
    BackgroundMgr::Instance().purchaseShow = this;
    mineInfoViewCtrl.Init(minecarInfo.get());
    minecarInfo->Init();
    mineInfoViewCtrl.ResetSpline();
    InitMsg();
}

MinecarMgr::~MinecarMgr() {
    // The tracks and the route outlive a test's cars: leave them nothing that points here.
    if (InfoMainMgr::HasInstance() && InfoMainMgr::Instance().carFleet == minecarInfo.get())
        InfoMainMgr::Instance().carFleet = nullptr;
    // The comparison leaves the slot alone when another object has taken it over since.
    if (BackgroundMgr::HasInstance() && BackgroundMgr::Instance().purchaseShow == this)
        BackgroundMgr::Instance().purchaseShow = nullptr;
}

void MinecarMgr::InitMsg() {
    Send::RegisterMsg(SendType::ContentInfoChange, Listener(this, &MinecarMgr::ContentInfoChange), subscriptions);
    Send::RegisterMsg(SendType::LevelViewChange, Listener(this, &MinecarMgr::LevelViewChange), subscriptions);
}

void MinecarMgr::ContentInfoChange(const Args& objs) {
    // The pointer form of any_cast yields null for a wrong type instead of throwing, so an empty
    // message and a mistyped one end in the same error.
    const BottomCdt* cdt = objs.empty() ? nullptr : std::any_cast<BottomCdt>(&objs[0]);
    if (!cdt) {
        Log::Error("MinecarMgr: ContentInfoChange without a BottomCdt");
        return;
    }
    if (*cdt == BottomCdt::MineCar)
        CoDelegator::Coroutine(AddCar());
    else if (*cdt == BottomCdt::MergeCar)
        CoDelegator::Coroutine(MergeCar());
}

void MinecarMgr::LevelViewChange(const Args&) { mineInfoViewCtrl.RefreshView(); }

void MinecarMgr::DoubleSpeed() {
    TutorialMgr& tutorial = TutorialMgr::Instance();
    // Only a tap that starts a boost counts, since isSpeedUp is still unset here. The first three
    // go back to the walk and begin a rest; a later one goes back too with fewer than 3 cars, but
    // with 3 or more it jumps to the merge step.
    if (tutorial.curTutorialType == TutorialType::Click && !isSpeedUp) {
        if (SpeedUpTimes < kNudgesPerRun) {
            tutorial.BackTutorial();
            TutorWait = true;
            ++SpeedUpTimes;
        } else if (minecarInfo && minecarInfo->GetCarNum() < 3) {
            tutorial.BackTutorial();
        } else {
            tutorial.SetTutorialID(TutorialType::MergeCar, true);
        }
    }
    // A tap during a boost restarts the clock rather than adding to it: tapped at 0.8 s, a 1 s
    // boost ends at 1.8 s.
    speedUpTime = 0;
    isSpeedUp = true;
}

void MinecarMgr::Update() {
    UpdateModel();
    PlaceCars();
}

void MinecarMgr::PlaceCars() {
    if (minecarInfo) mineInfoViewCtrl.Update();
}

void MinecarMgr::UpdateModel() {
    if (!minecarInfo) return;
    minecarInfo->Update();
    if (isSpeedUp) {
        speedUpTime += Time::deltaTime();
        if (speedUpTime >= speedUpTimeMax) {
            isSpeedUp = false;
            speedUpTime = 0;
        }
    }
    NudgeTutorial();
}

void MinecarMgr::NudgeTutorial() {
    // While the rest lasts, the return skips both checks below, the one that opens the tap step
    // and the one that closes it. The frame that finds the 60 s used up resets the clock and goes
    // on to them at once.
    if (TutorWait) {
        if (nowtime < kNudgeRestSeconds) {
            nowtime += Time::deltaTime();
            return;
        }
        nowtime = 0;
        TutorWait = false;
    }
    TutorialMgr& tutorial = TutorialMgr::Instance();
    const InfoMainMgr& tracks = InfoMainMgr::Instance();
    if (tutorial.InTutorial() && SpeedUpTimes < kNudgesPerRun && !tracks.CanCost())
        tutorial.SetTutorialID(TutorialType::Click, false);
    if (tutorial.curTutorialType == TutorialType::Click && tracks.CanCost()) {
        tutorial.BackTutorial();
        TutorWait = true;
    }
}

Node* MinecarMgr::FlyCarModel(int level) {
    const int map = CurrencyMgr::Instance().Level() + 1;
    Node* model =
        ObjectPool::Instance().Get(fmt::format("Minecar0{0}", map), fmt::format("Minecar_{0}_0{1}", map, level), false);
    if (!model) return nullptr;
    const SplinePath* track = LineCtrl::CarsTrack();
    if (track && track->Length(0, 1) > 0) {
        // Cars enter at the end of the route and run back to its start, facing as the view turns them.
        const SplineSample entry = track->Evaluate(1);
        const glm::vec3 behind =
            glm::length(entry.direction) > 0 ? glm::normalize(entry.direction) : glm::vec3(0, 0, 1);
        std::vector<glm::vec3> points;
        for (const FlightPoint& p : kFlight) points.push_back(entry.position + behind * p.back + kUp * p.height);
        // Turned as it will stand on the rails, the whole way down.
        model->set_position(entry.position);
        model->LookAt(entry.position + entry.direction);
        model->set_position(points.front());
        points.erase(points.begin());
        const glm::vec3 scale = model->localScale();
        Ref<Node> landed(model);
        Tweens::Path(model, std::move(points), kLandTime).SetEase(Ease::OutQuad).OnComplete([landed, scale] {
            if (!landed) return;
            Tweens::Scale(landed.get(), scale * kSquash, kSquashTime).OnComplete([landed, scale] {
                if (landed) Tweens::Scale(landed.get(), scale, kSquashTime);
            });
        });
        m_flightStart = model->position();
    } else if (const Node* landing = BackgroundMgr::Instance().transInitCar.get()) {
        model->set_position(kFlyStart);
        m_flightStart = kFlyStart;
        Tweens::Move(model, landing->position(), kFlyTime);
        Tweens::Rotate(model, landing->eulerAngles(), kFlyTime);
    } else {
        model->set_position(kFlyStart);
        m_flightStart = kFlyStart;
        Log::Warning("MinecarMgr: the level scene has no track and no \"InitCar\" for a new car to land on");
    }
    return model;
}

Routine MinecarMgr::AddCar() {
    isMerge = true;
    // Saved with its price: a game killed during the show still has the car.
    minecarInfo->Owe(0);
    if (MainHud* hud = MainHud::Current()) hud->ShowNewItem(true, 0);
    co_await WaitForSeconds{0.5f};
    if (MainHud* hud = MainHud::Current()) hud->HideNewItem();
    Node* model = FlyCarModel(0);
    co_await WaitForSeconds{0.5f};
    minecarInfo->Deliver(0);
    if (model) CoDelegator::Coroutine(HandOver(model, minecarInfo.get(), 0));
    co_await WaitForSeconds{0.5f};
    if (model) ObjectPool::Instance().Recycle(model, false);
    isMerge = false;
}

Routine MinecarMgr::MergeCar() {
    isMerge = true;
    const std::vector<MinecarItemInfo*> cars = minecarInfo->MergeInfo();
    // Counts older than the track can name a level no car has any more.
    if (cars.empty()) {
        isMerge = false;
        co_return;
    }
    const int level = cars.front()->Index;
    std::vector<glm::vec3> positions;
    for (MinecarItemInfo* car : cars) {
        if (const MinecarItemView* view = mineInfoViewCtrl.GetViewFromInfo(car))
            positions.push_back(view->node()->position());
        car->ClearData();
        minecarInfo->ClearInfo(car, true);
    }
    minecarInfo->Owe(level + 1);
    if (MainHud* hud = MainHud::Current()) hud->ShowMerge(positions, level);
    Send::SendMsg(SendType::MinecarInfoChange);
    co_await WaitForSeconds{1.0f};
    if (MainHud* hud = MainHud::Current()) hud->MergaCarAni();
    SoundMgr::Instance()->PlaySound("merge");
    co_await WaitForSeconds{2.0f};
    if (MainHud* hud = MainHud::Current()) hud->HideMergeCar();
    Node* model = FlyCarModel(level + 1);
    Log::Info(fmt::format("({0:.1f}, {1:.1f}, {2:.1f})", m_flightStart.x, m_flightStart.y, m_flightStart.z));
    co_await WaitForSeconds{0.5f};
    minecarInfo->Deliver(level + 1);
    if (model) CoDelegator::Coroutine(HandOver(model, minecarInfo.get(), level + 1));
    co_await WaitForSeconds{0.5f};
    if (model) ObjectPool::Instance().Recycle(model, false);
    isMerge = false;
}

double MinecarMgr::IncomePerSecond() const {
    if (!minecarInfo) return 0;
    const ContentInfo* route = InfoMainMgr::Instance().Track(BottomCdt::AddRoute);
    // The route's level counts the excavators beyond the first, so no route means one. With
    // secondIncome 10, route level 2 and DoubleGold 2 the result is 10 * 3 * 2 = 60.
    const int excavators = (route ? route->Level() : 0) + 1;
    return minecarInfo->secondIncome * excavators * CurrencyMgr::Instance().DoubleGold;
}
