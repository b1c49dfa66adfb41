/*
 * Runs the HUD: it shows money and income, passes clicks on to the managers and other windows, and
 * plays the merge and new-item boxes. InitCtrl has to come first, since it finds the nodes and
 * builds the parts that the other methods use. InitMsg and ClearMsg bracket the time in which
 * clicks and bus messages arrive, while Update steps the fly reward, the bottom panel and the
 * countdowns. The lent car goes round a loop of its own: SuccessAD adds it and starts a countdown,
 * whose end calls EndVipCar.
 */
#include "ui/screens/MainWindow.h"

#include "Orvel/util/EMath.h"
#include "Orvel/util/Util.h"
#include "economy/CurrencyMgr.h"
#include "economy/DragonsInfo.h"
#include "economy/InfoMainMgr.h"
#include "fx/GainCoinCtrl.h"
#include "fx/SoundMgr.h"
#include "minecars/MinecarMgr.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Visuals.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "refdata/Tuning.h"
#include "track/CameraMgr.h"
#include "track/MainEx.h"
#include "ui/base/UIRootTwoD.h"
#include "ui/base/WindowMgr.h"
#include "ui/screens/RewardAd.h"

namespace {
// The dragon and map windows belong to the dragons' subsystem; the HUD opens them by key.
const char* const kDragonsWindow = "DragonsWindow";
const char* const kMapWindow = "MapWindow";
// Added to the dragon button's home and subtracted from the gem button's, so the two move in
// opposite directions, 200 units each.
constexpr glm::vec2 kDragonViewSlide{200, 0};
constexpr float kDragonViewSlideTime = 1.0f;

void SetActive(Node* node, bool active) {
    if (node) node->SetActive(active);
}
Node* Find(const Node* from, std::string_view path) { return from ? from->Find(path) : nullptr; }
glm::vec3 AnchoredPosition(RectTransform* rect) { return rect ? glm::vec3(rect->anchoredPosition(), 0) : glm::vec3(0); }
void AddClick(Button* button, const UiAction<>& action, Subscriptions& subscriptions) {
    if (button) button->onClick().AddListener(action, subscriptions);
}
}  // namespace

// Undoes the Install at the end of InitCtrl, so MainHud keeps no pointer to a destroyed window.
MainWindow::~MainWindow() { MainHud::Uninstall(this); }

void MainWindow::InitCtrl() {
    transBg = Find(node(), "bg");
    btnDoubleSpeed = Util::GetChildControl<Button>(transBg.get(), "btnDoubleSpeed");
    transCoin = Find(transBg.get(), "Coin");
    ImgMoney = Util::GetChildControl<Image>(transCoin.get(), "Icon");
    txtMoney = Util::GetChildControl<Text>(transCoin.get(), "Text");
    txtIncome = Util::GetChildControl<Text>(transCoin.get(), "Income/Text");

    bottomProxy = std::make_unique<BottomProxy>(Find(transBg.get(), "content"));

    btnDragon = Util::GetChildControl<Button>(transBg.get(), "Btn_dragons");
    rectTransform = Util::GetChildControl<RectTransform>(transBg.get(), "Btn_dragons");
    // Both home positions are read before any slide. Slides are measured from them and not from
    // where a button is now, so repeated taps don't add up.
    InitBtnDragonPos = AnchoredPosition(rectTransform.get());
    btnGem = Util::GetChildControl<Button>(node(), "bg/btn_Gem");
    rectTransform1 = Util::GetChildControl<RectTransform>(node(), "bg/btn_Gem");
    InitRectPos = AnchoredPosition(rectTransform1.get());
    btnMap = Util::GetChildControl<Button>(transBg.get(), "Buttn_map");
    btnSound = Util::GetChildControl<Button>(transBg.get(), "Btn_sound");
    imgSound = Util::GetChildControl<Image>(transBg.get(), "Btn_sound");
    transDragonTip = Find(transBg.get(), "Btn_dragons/tip_arrow (1)");
    // Borrowed from InfoMainMgr, which owns it; RefreshDragonTip copes with null.
    dragonsInfo = InfoMainMgr::Instance().dragonsInfo.get();

    transCar = Find(transBg.get(), "car");
    aniCar = Util::GetChildControl<Animator>(transCar.get(), "car_box/box");
    transCar1 = Find(transCar.get(), "car_box/box/car1");
    transCar2 = Find(transCar.get(), "car_box/box/car2");
    // The merge displays are looked up from the animator's node: without the animator there are
    // none, and ShowMerge then moves no cars.
    const Node* box = aniCar ? aniCar->node() : nullptr;
    if (const Node* car1 = Find(box, "car1"))
        for (Node* car : car1->children()) mergeCars.push_back(std::make_unique<MainCar>(car));
    if (Node* merged = Find(box, "car2/car")) newCar = std::make_unique<MainCar>(merged);

    const struct {
        CountDownCdt cdt;
        const char* path;
    } countDowns[] = {{CountDownCdt::UpCar, "LeftBtn/carvip/CD"},
                      {CountDownCdt::Speed, "LeftBtn/Boost"},
                      {CountDownCdt::Double, "LeftBtn/Income"}};
    for (const auto& c : countDowns) {
        // Each countdown is built in place in the map. Map entries keep their address when others
        // are added, so the pointers stored for Update stay valid as long as no entry is erased.
        auto [entry, added] = DicCountDown.try_emplace(c.cdt, Find(transBg.get(), c.path), c.cdt);
        battleCountDowns.push_back(&entry->second);
    }

    flyRewardProxy = std::make_unique<FlyRewardProxy>(Find(transBg.get(), "FlyReward"));
    btnUpCar = Util::GetChildControl<Button>(node(), "bg/LeftBtn/carvip/Btn_free");
    transNewCar = Find(node(), "bg/newcar");
    transNewBoxCar = Find(transNewCar.get(), "car_box/box/car2/car");
    transNewBoxEx = Find(transNewCar.get(), "car_box/box/car2/Excavator");
    if (transNewBoxCar) newBoxCar = std::make_unique<MainCar>(transNewBoxCar.get());
    if (transNewBoxEx) newBoxEx = std::make_unique<MainEx>(transNewBoxEx.get());
    // Installed last, so a call that comes through MainHud finds the boxes and labels already
    // looked up.
    MainHud::Install(this);
}

// Redraws what the listeners may have missed while ClearMsg had them removed: the money, the
// dragon tip and the sound face.
void MainWindow::OnPreOpen() {
    ShowMoney();
    RefreshDragonTip();
    ShowSound();
    flyRewardProxy->OnOpen();
}

void MainWindow::OnPreClose() { flyRewardProxy->OnClose(); }

void MainWindow::Update() {
    flyRewardProxy->Update();
    if (bottomProxy) bottomProxy->Update();
    for (BattleCountDown* countDown : battleCountDowns) countDown->Update();
}

void MainWindow::InitMsg() {
    Send::RegisterView(SendType::MoneyChange, Listener(this, &MainWindow::MoneyChange), subscriptions);
    Send::RegisterView(SendType::MoneyAdd, Listener(this, &MainWindow::MoneyAdd), subscriptions);
    Send::RegisterMsg(SendType::LevelInfoChangeBefore, Listener(this, &MainWindow::LevelInfoChangeBefore),
                      subscriptions);
    // The bottom panel keeps its own subscriptions, so it has to be told here and again in
    // ClearMsg.
    if (bottomProxy) bottomProxy->InitMsg();
    AddClick(btnDragon.get(), UiAction<>(this, &MainWindow::OnBtnDragonClick), subscriptions);
    AddClick(btnMap.get(), UiAction<>(this, &MainWindow::OnMapClick), subscriptions);
    AddClick(btnSound.get(), UiAction<>(this, &MainWindow::OnSoundClick), subscriptions);
    AddClick(btnUpCar.get(), UiAction<>(this, &MainWindow::OnBtnUpCarClick), subscriptions);
    AddClick(btnDoubleSpeed.get(), UiAction<>(this, &MainWindow::OnBtnDoubleSpeedClick), subscriptions);
    AddClick(btnGem.get(), UiAction<>(this, &MainWindow::ToGem), subscriptions);
}

void MainWindow::ClearMsg() {
    subscriptions.RemoveAll();
    if (bottomProxy) bottomProxy->ClearMsg();
}

void MainWindow::ShowMoney() {
    moneyLabel.Show(txtMoney.get(), CurrencyMgr::Instance().Money());
    incomeLabel.Show(txtIncome.get(), MinecarMgr::Instance().IncomePerSecond());
}

void MainWindow::MoneyChange(const Args&) {
    ShowMoney();
    RefreshDragonTip();
}

// The money icon's pulse on a dig is only seen.
void MainWindow::MoneyAdd(const Args&) {
    // A set twMoney doubles as the busy flag, which is why a gain during a pulse is dropped.
    if (twMoney || !ImgMoney || !Visuals::shown()) return;
    Node* icon = ImgMoney->node();
    // Grows to 1.5 in 0.25 s, then shrinks back to 1 in another 0.25 s. The second tween takes
    // over twMoney, so the flag holds for the whole half second; the last callback must empty it,
    // or the icon would not pulse again.
    twMoney = Tweens::Scale(icon, 1.5f, moneyScaleTime).OnComplete([this, icon] {
        twMoney = Tweens::Scale(icon, 1.0f, moneyScaleTime).OnComplete([this] { twMoney = Tween(); });
    });
}

void MainWindow::RefreshDragonTip() {
    if (!transDragonTip || !dragonsInfo) return;
    if (dragonsInfo->isMax()) {
        transDragonTip->SetActive(false);
        return;
    }
    // A locked dragon is priced at its unlocking, an unlocked one at its next level. Having
    // exactly the price is enough: 500 money against a price of 500 shows the arrow.
    const double price = dragonsInfo->isLock() ? dragonsInfo->GetDragonLockMoney() : dragonsInfo->GetDragonLvMoney();
    transDragonTip->SetActive(CurrencyMgr::Instance().Money() >= price);
}

void MainWindow::OnBtnUpCarClick() {
    ShowRewardOrTip("VipCar", [this] { SuccessAD(); });
}

// Lends the VIP car. The free button hides for as long as the countdown runs, so a second loan
// can't be asked for there meanwhile; EndVipCar brings it back.
void MainWindow::SuccessAD() {
    MinecarInfo* cars = MinecarMgr::Instance().minecarInfo.get();
    if (!cars) return;
    cars->AddToCarList(MinecarItemInfo::kVipLevel, true, false);
    Send::SendMsg(SendType::MinecarInfoChange);
    if (btnUpCar) btnUpCar->node()->SetActive(false);
    // The at() lookup relies on InitCtrl having made this entry, and would throw without it.
    DicCountDown.at(CountDownCdt::UpCar).StartCount(CurrentTuning().vipSeconds, [this] { EndVipCar(); });
}

// The car may be in the list, in a queue or in neither, and each case is handled. The button
// returns even when there is no car data.
void MainWindow::EndVipCar() {
    if (MinecarInfo* cars = MinecarMgr::Instance().minecarInfo.get()) {
        if (MinecarItemInfo* vip = cars->GetInfoformIndex(MinecarItemInfo::kVipLevel)) {
            vip->ClearData();
            cars->ClearInfo(vip, false);
        }
        // Between two laps the lent car waits in the queue: it goes from there too.
        std::erase(cars->createCarQueue, MinecarItemInfo::kVipLevel);
        std::erase(cars->smokeCarQueue, MinecarItemInfo::kVipLevel);
        // Sent after both the list and the queues are cleaned, so listeners don't see a
        // half-removed car.
        Send::SendMsg(SendType::MinecarInfoChange);
    }
    if (btnUpCar) btnUpCar->node()->SetActive(true);
}

// One second into a map change: the lent car belongs to the map being left.
void MainWindow::LevelInfoChangeBefore(const Args&) { DicCountDown.at(CountDownCdt::UpCar).EndCount(); }

// Both ends of the flight are world positions. Without the money icon there is no target, so
// neither the sound nor the coins start.
void MainWindow::FlyCoinsToMoney(const glm::vec3& start) {
    if (!ImgMoney) return;
    SoundMgr::Instance()->PlaySound("coin");
    GainCoinCtrl::Instance()->ShowFlyEffect(start, ImgMoney->node()->position(), 15, 0.75f, "Icon_coin");
}

void MainWindow::OnBtnDoubleSpeedClick() { MinecarMgr::Instance().DoubleSpeed(); }

void MainWindow::OnMapClick() { WindowMgr::Instance().OpenWindow(kMapWindow); }

void MainWindow::OnSoundClick() {
    SoundMgr* sound = SoundMgr::Instance();
    if (!sound) return;
    sound->SetMuted(!sound->muted());
    // The click's own sound was kept back while muted: heard now, it says sound is back.
    if (!sound->muted()) sound->PlaySound("button");
    // Comes after the switch, because the face is drawn from the manager's current muted state.
    ShowSound();
}

void MainWindow::ShowSound() {
    const SoundMgr* sound = SoundMgr::Instance();
    // With no sound manager the face shows sound as on.
    if (imgSound) imgSound->set_sprite(sound && sound->muted() ? "Atlas/UI/sound_off" : "Atlas/UI/sound_on");
}

// Turns the camera up, opens the dragon window and slides the two buttons from home; ToGem
// reverses all three steps.
void MainWindow::OnBtnDragonClick() {
    CameraMgr::Instance().cameraViewCdt = CameraViewCdt::Up;
    WindowMgr::Instance().OpenWindow(kDragonsWindow);
    SlideDragonButtons(kDragonViewSlide, -kDragonViewSlide);
}

void MainWindow::ToGem() {
    CameraMgr::Instance().cameraViewCdt = CameraViewCdt::Normal;
    WindowMgr::Instance().CloseWindow(kDragonsWindow);
    // Zero offsets send both buttons to their home positions, wherever a running slide has got to.
    SlideDragonButtons({0, 0}, {0, 0});
}

// Takes offsets from home, not distances to travel: {200, 0} twice in a row ends at the same place
// as once.
void MainWindow::SlideDragonButtons(const glm::vec2& dragonOffset, const glm::vec2& gemOffset) {
    if (rectTransform)
        Tweens::AnchorPos(rectTransform.get(), glm::vec2(InitBtnDragonPos) + dragonOffset, kDragonViewSlideTime);
    if (rectTransform1)
        Tweens::AnchorPos(rectTransform1.get(), glm::vec2(InitRectPos) + gemOffset, kDragonViewSlideTime);
}

void MainWindow::SetNewCar(int num) {
    if (newBoxCar) newBoxCar->ShowModel(num);
}

void MainWindow::SetNewExc(int num) {
    if (newBoxEx) newBoxEx->ShowModel(num);
}

// The merging cars show level num and the merged one the level above: num 3 gives 3 and 4.
void MainWindow::ShowMergeCar(int num) {
    for (const auto& car : mergeCars) car->ShowModel(num);
    if (newCar) newCar->ShowModel(num + 1);
    SetActive(transCar.get(), true);
}

void MainWindow::MergaCarAni() {
    if (aniCar) aniCar->Play("carbox");
}

void MainWindow::HideMergeCar() { SetActive(transCar.get(), false); }

// The model is picked before the box is shown, so the box does not open on the previous item. Car
// and excavator share the box, and isCar leaves one of them active.
void MainWindow::ShowNewItem(bool isCar, int model) {
    if (isCar)
        SetNewCar(model);
    else
        SetNewExc(model);
    SetActive(transNewCar.get(), true);
    SetActive(transNewBoxCar.get(), isCar);
    SetActive(transNewBoxEx.get(), !isCar);
}

void MainWindow::HideNewItem() { SetActive(transNewCar.get(), false); }

// Starts the cars of a merge where they stand on the track and flies them into the box. Positions
// and displays are paired by index and the surplus of either is left alone: three positions with
// two displays use the first two.
void MainWindow::ShowMerge(const std::vector<glm::vec3>& carPositions, int level) {
    const Camera* camera = CameraMgr::Instance().camera.get();
    const UIRootTwoD* root = UIRootTwoD::Instance();
    const Canvas* system = root ? root->systemCanvas.get() : nullptr;
    for (size_t k = 0; k < carPositions.size() && k < mergeCars.size(); ++k) {
        MainCar& display = *mergeCars[k];
        // Goes from the track to UI coordinates through the camera, then to world space through
        // the system canvas. This has to precede ReSetPos, whose one-second tween starts from
        // wherever the car is; without a camera or canvas it flies from its present place.
        if (camera && system)
            display.ObjGo->set_position(
                system->node()->TransformPoint(Orvel::EMath::WorldPosToUI(carPositions[k], *camera)));
        display.ReSetPos(1.0f);
    }
    // Resets the box for a new merge, with the merging cars visible and the merged one hidden. The
    // box animation is started separately, by MergaCarAni.
    SetActive(transCar1.get(), true);
    SetActive(transCar2.get(), false);
    ShowMergeCar(level);
}
