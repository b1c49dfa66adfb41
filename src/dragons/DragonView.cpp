/*
 * Shows the dragon at its current level and runs its life in the scene: eggs on a stand until one
 * is bought, an egg on the perch up to level 9, then a dragon that rests, flies a lap with gold
 * and rests again. Update drives that cycle through dragonCdt, nowtime and rate; a tap in mid-lap
 * switches it to Back, where a tween sequence brings the dragon home. Messages start the hatching
 * and reset the cycle when the level view changes. Refresh and RefreshMat take the stage and the
 * colour from dragonsInfo.
 */
#include "dragons/DragonView.h"

#include <any>

#include "Orvel/util/EMath.h"
#include "Orvel/util/Util.h"
#include "ads/AdManager.h"
#include "core/CoDelegator.h"
#include "dragons/DragonsWindow.h"
#include "economy/CurrencyMgr.h"
#include "economy/InfoMainMgr.h"
#include "fx/FxMgr.h"
#include "fx/SoundMgr.h"
#include "minecars/MinecarMgr.h"
#include "platform/anim/Animator.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/services/LayerMask.h"
#include "platform/services/Log.h"
#include "platform/services/Time.h"
#include "platform/spline/SplineFollower.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "refdata/LocalAssetMgr.h"
#include "track/CameraMgr.h"
#include "ui/base/UIRootTwoD.h"
#include "ui/base/WindowMgr.h"
#include "ui/screens/MainWindow.h"
#include "ui/screens/PlainWindows.h"

namespace {
constexpr EnumMember<DragonCdt> kDragonCdtNames[] = {
    {DragonCdt::Wait, "Wait"},
    {DragonCdt::Fly, "Fly"},
    {DragonCdt::Back, "Back"},
};
}  // namespace

// The parameter only selects the overload by its enum type; its value is not read.
EnumNames<DragonCdt> EnumNamesOf(DragonCdt) { return kDragonCdtNames; }

namespace {
constexpr EnumMember<DragonState> kDragonStateNames[] = {
    {DragonState::Egg, "Egg"},
    {DragonState::Min, "Min"},
    {DragonState::Mid, "Mid"},
    {DragonState::Max, "Max"},
};
}  // namespace

EnumNames<DragonState> EnumNamesOf(DragonState) { return kDragonStateNames; }

// Each bound is the last level of its stage: 9 is still Egg and 10 is Min, 24 is Min and 25 is
// Mid, 50 is Max. Refresh uses the result as an index into transDragons, so the enum and that list
// must keep the same order.
DragonState DragonStateOf(int level) {
    if (level <= 9) return DragonState::Egg;
    if (level <= 24) return DragonState::Min;
    if (level <= 49) return DragonState::Mid;
    return DragonState::Max;
}

namespace {
// A name without an asset gives a null material, which still takes its slot in the list, so the
// colours after it keep their index.
std::shared_ptr<Material> LoadMaterial(const std::string& name) {
    const auto asset = Orvel::LocalAssetMgr::Instance().Load_Material(name);
    return asset ? Material::Load(asset->path) : nullptr;
}

// The level's shrink during the middle of a lap: the bigger the dragon, the
// smaller it flies, so it stays over the track. Each size flies about as large
// (some 6.5 units long, a tap sphere of radius about 4.2): big enough to find
// and to hit with a thumb while its gold can be taken.
float FlightScale(int level) { return level <= 24 ? 0.75f : level <= 49 ? 0.45f : 0.36f; }

// How many seconds of gold the dragon carries: the cars' income per second times this.
constexpr double kGoldSeconds = 200;
// World units the dragon climbs in FlyBack before it turns for home.
constexpr float kClimb = 40;
}  // namespace

DragonView::DragonView(Node* node) : ObjGo(node) {
    for (const char* name : {"Dragon/Dragon_Blue", "Dragon/Dragon_Pink", "Dragon/Dragon_Green"})
        dragonMats.push_back(LoadMaterial(name));
    for (const char* name : {"Egg/Egg Blue", "Egg/Egg Pink", "Egg/Egg Green"}) eggMats.push_back(LoadMaterial(name));

    transEgg = ObjGo->Find("Egg");
    if (transEgg) {
        for (Node* egg : transEgg->children()) {
            // Kept because GetEgg moves the eggs off the stand and has to put them back.
            eggsInitPos.push_back(egg->position());
            transEggs.push_back(egg);
        }
    }
    transDragon = ObjGo->Find("Dragon");
    splineDragon = Util::GetChildControl<SplineFollower>(transDragon.get(), "Dragon");
    // The egg comes first, then the three dragon sizes: RefreshMat gives entry 0 the egg material
    // and the others the dragon material.
    for (const char* path : {"Toon Egg (3)/Pos/EggMesh", "Dragon/LDSea Simple Baby/SeaDrago Simple",
                             "Dragon/LDSea Simple/SeaDrago Simple", "Dragon/LDSea Simple Big/SeaDrago Simple"})
        skinnedMeshRenderers.push_back(Util::GetChildControl<SkinnedMeshRenderer>(transDragon.get(), path));
    aniEgg = Util::GetChildControl<Animator>(transDragon.get(), "Toon Egg (3)");
    aniDragonMin = Util::GetChildControl<Animator>(transDragon.get(), "Dragon/LDSea Simple Baby");
    aniDragonMid = Util::GetChildControl<Animator>(transDragon.get(), "Dragon/LDSea Simple");
    aniDragonMax = Util::GetChildControl<Animator>(transDragon.get(), "Dragon/LDSea Simple Big");
    // Same order as DragonState. A missing animator leaves a null entry, so the other stages keep
    // their index.
    for (Animator* ani : {aniEgg.get(), aniDragonMin.get(), aniDragonMid.get(), aniDragonMax.get()})
        transDragons.push_back(ani ? ani->node() : nullptr);
    transGold = transDragon ? transDragon->Find("Dragon/Gold") : nullptr;
    dragonsInfo = InfoMainMgr::Instance().dragonsInfo.get();
    if (!transEgg || !transDragon || !splineDragon || !transGold || !aniEgg || !aniDragonMin || !aniDragonMid ||
        !aniDragonMax || !dragonsInfo) {
        Log::Error("DragonView: " + ObjGo->Path() + " lacks parts of the dragon's node tree");
        return;
    }
    InitMsg();
    RefreshMat();
    Refresh();
    WaitStart();
}

// The node that carries the spline follower, a child of transDragon; null when the follower was
// not found.
Node* DragonView::FlyingNode() const { return splineDragon ? splineDragon->node() : nullptr; }

void DragonView::InitMsg() {
    Send::RegisterMsg(SendType::DragonIndex, Listener(this, &DragonView::DragonIndex), subscriptions);
    Send::RegisterMsg(SendType::LevelViewChange, Listener(this, &DragonView::LevelChange), subscriptions);
}

void DragonView::LevelChange(const Args&) {
    // The return flight is completed before the resets below, so that they have the last word over
    // anything its callbacks set.
    sequence.Complete();
    dragonCdt = DragonCdt::Wait;
    nowtime = 0;
    // Switched off before Refresh, which reads this flag to choose between Fly and Idle.
    splineDragon->set_enabled(false);
    ChangeSizeMin = ChangeSizeMax = false;
    FlyingNode()->set_localScale(glm::vec3(1));
    haveMoney = false;
    transGold->SetActive(false);
    RefreshMat();
    Refresh();
}

void DragonView::DragonIndex(const Args& objs) {
    // The pointer form of any_cast gives null for a wrong type instead of throwing, so an empty
    // message, another type and an index off the stand all end in the same error.
    const int* index = objs.empty() ? nullptr : std::any_cast<int>(&objs[0]);
    if (!index || *index < 0 || *index >= static_cast<int>(transEggs.size())) {
        Log::Error("DragonView: DragonIndex needs the index of an egg on the stand");
        return;
    }
    CoDelegator::Coroutine(GetEgg(*index));
    RefreshMat();
}

void DragonView::RefreshMat() {
    const int n = dragonsInfo->Num();
    if (n < 0 || n >= static_cast<int>(eggMats.size())) {
        Log::Error("DragonView: there is no egg " + std::to_string(n) + " to paint");
        return;
    }
    // Paints all four stages, not just the visible one, so Refresh can switch stages later without
    // painting again.
    for (size_t i = 0; i < skinnedMeshRenderers.size(); ++i) {
        if (!skinnedMeshRenderers[i]) continue;
        // The body's parts carry their own renderers below the mesh node.
        const auto& material = i == 0 ? eggMats[n] : dragonMats[n];
        for (auto* part : skinnedMeshRenderers[i]->node()->GetComponentsInChildren<SkinnedMeshRenderer>(true))
            part->set_sharedMaterial(material);
    }
}

void DragonView::Refresh() {
    const int L = dragonsInfo->Level();
    if (L <= 0) {
        transDragon->SetActive(false);
        transEgg->SetActive(true);
        return;
    }
    const auto stage = static_cast<size_t>(DragonStateOf(L));
    // The egg grows by a tenth of its base size per level: 6.6 at level 1, 11.4 at level 9.
    if (stage == 0) Util::SetScale(transDragons[0].get(), 6.0f * (1.0f + 0.1f * static_cast<float>(L)));
    for (size_t i = 0; i < transDragons.size(); ++i) transDragons[i]->SetActive(i == stage);
    if (splineDragon->enabled())
        Fly();
    else
        Idle();
    transDragon->SetActive(true);
    transEgg->SetActive(false);
}

// Clears the opposite trigger first, so that a pending Idle is not left beside Fly; Idle does the
// reverse. All three sizes get the trigger, whichever is visible.
void DragonView::Fly() {
    for (Animator* ani : {aniDragonMin.get(), aniDragonMid.get(), aniDragonMax.get()}) ani->ResetTrigger("Idle");
    for (Animator* ani : {aniDragonMin.get(), aniDragonMid.get(), aniDragonMax.get()}) ani->SetTrigger("Fly");
}

void DragonView::Idle() {
    for (Animator* ani : {aniDragonMin.get(), aniDragonMid.get(), aniDragonMax.get()}) ani->ResetTrigger("Fly");
    for (Animator* ani : {aniDragonMin.get(), aniDragonMid.get(), aniDragonMax.get()}) ani->SetTrigger("Idle");
}

// Puts the dragon back on its perch with the follower off and the size flags ready for the next
// lap. It leaves dragonCdt and nowtime alone: Update and the end of FlyBack set those themselves.
void DragonView::WaitStart() {
    Idle();
    splineDragon->set_enabled(false);
    rate = 0;
    ChangeSizeMin = ChangeSizeMax = false;
    FlyingNode()->set_localPosition(glm::vec3(0));
    FlyingNode()->set_localEulerAngles(glm::vec3(0));
}

// Loads the gold for this lap and hands the node to the spline follower. Update sets dragonCdt
// itself.
void DragonView::FlyStart() {
    Fly();
    haveMoney = true;
    transGold->SetActive(true);
    splineDragon->set_enabled(true);
}

// Plays the hatching behind the pause window: with index 1, egg 1 moves to the perch while eggs 0
// and 2 sink by 10 units. After a second Refresh swaps the stand for the dragon's egg, which
// relies on the level having been raised before the message was sent.
Routine DragonView::GetEgg(int index) {
    WindowMgr::Instance().OpenWindow<PauseWindow>();
    std::vector<Tween> tweens;
    const glm::vec3 hatchedAt = transDragons[0]->position();
    for (size_t i = 0; i < transEggs.size(); ++i) {
        Node* egg = transEggs[i].get();
        const glm::vec3 to = static_cast<int>(i) == index ? hatchedAt : egg->position() - glm::vec3(0, 10, 0);
        tweens.push_back(Tweens::Move(egg, to, 1.0f));
    }
    co_await WaitForSeconds{1.0f};
    // The tweens end before the eggs are put back, otherwise one still running could move its egg
    // away again.
    for (Tween& tween : tweens) tween.Kill();
    for (size_t i = 0; i < transEggs.size(); ++i) transEggs[i]->set_position(eggsInitPos[i]);
    Refresh();
    if (DragonsWindow* window = DragonsWindow::Instance()) window->Refresh();
    WindowMgr::Instance().CloseWindow<PauseWindow>();
}

void DragonView::SpawnEffect(const char* name, Node* parent, float seconds, float scale) {
    Node* fx = Orvel::FxMgr::Instance().CreateFxF("Particle", name, parent, seconds);
    if (!fx) return;
    fx->set_localScale(glm::vec3(scale));
    fx->set_eulerAngles({90, 0, 0});
}

// Plays the effect for the level just reached, so the level must be raised before this starts.
// Refresh comes last: at level 25 the small dragon still plays its animation, and only then does
// the middle one replace it. Above level 50 there is just the sound and the half-second pause.
Routine DragonView::AniShow() {
    const int index = dragonsInfo->Level();
    const bool resting = dragonCdt == DragonCdt::Wait;
    WindowMgr::Instance().OpenWindow<PauseWindow>();
    SoundMgr::Instance()->PlaySound("dragon");
    if (index <= 9) {
        SpawnEffect("Effect_Upgrade", transDragon.get(), 2, 3);
    } else if (index == 10) {
        // The egg cracks with the small dragon already beside it.
        for (size_t i = 0; i < transDragons.size(); ++i) transDragons[i]->SetActive(i <= 1);
        aniEgg->Play("EggCracking");
        transDragon->SetActive(true);
        SpawnEffect("Effect_Upgrade", transDragon.get(), 2, 3);
        co_await WaitForSeconds{2.0f};
    } else if (index <= 25) {
        SpawnEffect("Effect_Upgrade", FlyingNode(), 2, 5);
        // Only a resting dragon plays the animation and holds the pause window for it; one in the
        // air gets the effect alone.
        if (resting) {
            aniDragonMin->Play("SLevel Up");
            co_await WaitForSeconds{2.0f};
        }
    } else if (index <= 50) {
        SpawnEffect("Effect_Upgrade", FlyingNode(), 2, 7);
        if (resting) {
            aniDragonMid->Play("Happy");
            co_await WaitForSeconds{2.5f};
        }
    }
    // At these two levels DragonStateOf moves to the next size, so the smoke starts half a second
    // before Refresh swaps the bodies.
    if (index == 25 || index == 50) {
        Node* smoke = Orvel::FxMgr::Instance().CreateFxF("Particle", "SmokeDragon", FlyingNode(), 5);
        if (smoke) {
            smoke->set_localScale(glm::vec3(5));
            smoke->set_eulerAngles({90, 0, 0});
            // Shifts the smoke by 2 along its own y axis, so its rotation has to be set first.
            smoke->set_localPosition(smoke->localPosition() + smoke->localRotation() * glm::vec3(0, 2, 0));
        }
    }
    co_await WaitForSeconds{0.5f};
    Refresh();
    AdManager::Instance()->ShowInterstitialAD();
    WindowMgr::Instance().CloseWindow<PauseWindow>();
}

void DragonView::AniToRefresh() { CoDelegator::Coroutine(AniShow()); }

// Steps the rest and flight cycle; below level 10 there is only an egg, and nothing moves. Both
// timers test nowtime before adding to it, so a change of state comes on the frame after the time
// is reached.
void DragonView::Update() {
    if (!dragonsInfo || !splineDragon || dragonsInfo->Level() < 10) return;
    float percent = 0;
    switch (dragonCdt) {
        case DragonCdt::Wait:
            if (nowtime < waittime) {
                nowtime += Time::deltaTime();
            } else {
                dragonCdt = DragonCdt::Fly;
                FlyStart();
                nowtime = 0;
            }
            rate = 0;
            break;
        case DragonCdt::Fly:
            if (nowtime < flytime) {
                nowtime += Time::deltaTime();
            } else {
                dragonCdt = DragonCdt::Wait;
                WaitStart();
                nowtime = 0;
            }
            // Tests the rate of the previous frame, and the flag lets the change happen once a
            // lap. At level 30 the dragon shrinks to 0.45 after a fifth of the lap and returns to
            // 1 after four fifths. A frame that jumps from 0.1 to 0.9 runs both steps in order and
            // ends at 1.
            if (!ChangeSizeMin && rate > 0.2f) {
                ChangeSizeMin = true;
                Util::SetScale(FlyingNode(), FlightScale(dragonsInfo->Level()));
            }
            if (!ChangeSizeMax && rate > 0.8f) {
                ChangeSizeMax = true;
                Util::SetScale(FlyingNode(), 1);
            }
            rate = nowtime / flytime;
            percent = rate;
            break;
        // Returns before SetPercent, so the spline does not pull the dragon away from the path of
        // FlyBack's tweens.
        case DragonCdt::Back: return;
    }
    splineDragon->SetPercent(percent);
    TryCollect();
}

// Runs after Update has set this frame's rate. Both ends of the window are excluded, and the gold
// of a lap nobody tapped cannot be taken at rest, because rate is 0 there.
void DragonView::TryCollect() {
    if (!haveMoney || !Input::GetMouseButtonDown(0) || !(rate > 0.2f && rate < 0.8f)) return;
    // A press the UI took (a window, the cover of a map switch) is not a tap on the scene.
    if (EventSystem::IsPointerOverGameObject()) return;
    const Camera* camera = CameraMgr::Instance().camera.get();
    if (!camera) return;
    const Ray ray = camera->ScreenPointToRay(glm::vec3(Input::mousePosition(), 0));
    if (!Physics::Raycast(ray, Physics::kInfinity, LayerMask::GetMask("Dragon"))) return;
    // Cleared before the reward is paid, so one lap pays at most once.
    haveMoney = false;
    transGold->SetActive(false);
    const MinecarInfo* cars = MinecarMgr::Instance().minecarInfo.get();
    // An income of 50 a second pays 10000; without car data the reward is 0.
    CurrencyMgr::Instance().AddReward((cars ? cars->trueSecondIncome : 0) * kGoldSeconds, MoneySource::Dragon);
    // The gold flies as coins from where the dragon is on screen to the money counter.
    const UIRootTwoD* root = UIRootTwoD::Instance();
    if (MainWindow* main = MainWindow::Instance(); main && root && root->systemCanvas)
        main->FlyCoinsToMoney(
            root->systemCanvas->node()->TransformPoint(Orvel::EMath::WorldPosToUI(FlyingNode()->position(), *camera)));
    // Update stops steering in this state and the follower is switched off, which leaves the node
    // to the tweens alone.
    dragonCdt = DragonCdt::Back;
    splineDragon->set_enabled(false);
    FlyBack();
}

// Brings the dragon home in 6.5 seconds: it climbs until 3, then faces the perch, takes its full
// size and glides down until 6, and turns during the last half second. Local zero is the position
// of transDragon, its parent, which is why LookAt aims there.
void DragonView::FlyBack() {
    Node* fly = FlyingNode();
    sequence = Sequence::Create();
    sequence.Insert(0, Tweens::Move(fly, fly->position() + glm::vec3(0, kClimb, 0), 3));
    sequence.InsertCallback(3, [this] { FlyingNode()->LookAt(transDragon->position()); });
    sequence.InsertCallback(3, [this] { FlyingNode()->set_localScale(glm::vec3(1)); });
    sequence.Insert(3, Tweens::LocalMove(fly, glm::vec3(0), 3).SetEase(Ease::Linear));
    sequence.Insert(6, Tweens::LocalRotate(fly, {0.6f, -88.4f, 0}, 0.5f, RotateMode::Shortest).SetEase(Ease::Linear));
    // Only here does the state leave Back in a normal flight home. With nowtime at 0 the dragon
    // rests for the whole waittime before the next lap.
    sequence.OnComplete([this] {
        WaitStart();
        nowtime = 0;
        FlyingNode()->set_localScale(glm::vec3(1));
        dragonCdt = DragonCdt::Wait;
    });
}
