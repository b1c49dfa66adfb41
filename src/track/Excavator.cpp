#include "track/Excavator.h"

#include <fmt/format.h>

#include <glm/geometric.hpp>
#include <vector>

#include "Orvel/util/RotateProxy.h"
#include "Orvel/util/Utils.h"
#include "economy/CurrencyMgr.h"
#include "fx/FxMgr.h"
#include "platform/render/Renderer.h"
#include "platform/services/Log.h"
#include "track/BackgroundMgr.h"
#include "track/CarDigTarget.h"
#include "track/IncomeTexts.h"
#include "ui/base/AbleProxy.h"
#include "ui/base/TriggerProxy.h"

namespace {
// Arm angle about its x axis: raised while the car is at the entry distance,
// lowered into the car at the middle point.
constexpr float kArmRaised = 60.0f;
constexpr float kArmSwing = 80.0f;
// How much farther a car may come from where it entered than it has run along
// its route: a route's length is measured along chords, which fall short of
// the curve by far less than this.
constexpr float kStraightest = 1.02f;

// The arm's pose for how near the car is (1 at the entry distance, 0 at the
// middle point). Written whole: read back past 90 degrees the angles come
// out as (180 - x, 0, 180), and keeping that y and z would flip the arm over.
glm::vec3 ArmPose(float d) { return {kArmRaised + kArmSwing * (1 - d), 180, 0}; }

Node* Named(Node* obj, const char* path) {
    Node* found = obj->Find(path);
    if (!found) Log::Error(fmt::format("Excavator {}: no \"{}\"", obj->Path(), path));
    return found;
}

RotateProxy* Spinner(Node* arm, const char* name) {
    if (!arm) return nullptr;
    for (Node* weapon : arm->children())
        for (RotateProxy* proxy : weapon->GetComponentsInChildren<RotateProxy>(true))
            if (proxy->node()->name() == name) return proxy;
    return nullptr;
}

// As Node::GetComponent<CarDigTarget>. The same score of cars pass every
// excavator, and the cross-cast costs more than the rest of an entry, so each
// car's answer is kept while its component lives on its node.
CarDigTarget* CarOf(const Node* car) {
    struct Known {
        const Node* node;
        Ref<Component> view;
        CarDigTarget* target;
    };
    static std::vector<Known> known;
    constexpr size_t kKept = 64;
    if (!car) return nullptr;
    for (const Known& k : known) {
        if (k.node != car) continue;
        // A node's address can be reused after its car is gone, so a match counts only while the
        // remembered component is alive and still on this node; otherwise the components are
        // searched again.
        if (const Component* view = k.view.get(); view && view->node() == car && !view->destroyPending())
            return k.target;
        break;
    }
    for (const auto& c : car->components()) {
        if (auto* target = dynamic_cast<CarDigTarget*>(c.get()); target && !c->destroyPending()) {
            // Dropping this car's old entry keeps one entry per node, which is why the lookup can
            // stop at its first match. If 64 live entries remain the cache is emptied, which costs
            // only fresh searches.
            std::erase_if(known, [car](const Known& k) { return k.node == car || !k.view.get(); });
            if (known.size() == kKept) known.clear();
            known.push_back({car, c.get(), target});
            return target;
        }
    }
    return nullptr;
}
}  // namespace

Excavator::Excavator(Node* objGo) : ObjGo(objGo), trans(objGo) {
    transMid = Named(ObjGo.get(), "Collider");
    triggerProxy = ObjGo->GetComponent<TriggerProxy>();
    ableProxy = ObjGo->GetComponent<AbleProxy>();
    transExcavator = Named(ObjGo.get(), "Excavator/Excavator_Arm_1B");
    transText = Named(ObjGo.get(), "Text");
    transAttackPos = Named(ObjGo.get(), "AttackPos");
    transExcavatorF = transExcavator;
    if (transExcavatorF) transModel = Refs(transExcavatorF->children());
    RotateProxy02 = Spinner(transExcavatorF.get(), "wep02");
    RotateProxy03 = Spinner(transExcavatorF.get(), "wep03");
    RotateProxy04 = Spinner(transExcavatorF.get(), "wep05");
    RotateProxy05 = Spinner(transExcavatorF.get(), "wep04");
    if (Node* body = Named(ObjGo.get(), "Excavator")) meshRenderer = body->GetComponent<MeshRenderer>();
    if (transExcavator) meshRenderer2 = transExcavator->GetComponent<MeshRenderer>();
    if (triggerProxy) {
        triggerProxy->EnterAction = [this](Node* car) { OnTriggerEnter(car); };
        triggerProxy->ExitAction = [this](Node* car) { OnTriggerExit(car); };
    } else {
        Log::Error("Excavator " + ObjGo->Path() + ": no TriggerProxy, cars pass without digging");
    }
    if (ableProxy) ableProxy->EnableAction = [this] { OnEnable(); };
    m_arm = ObjGo->AddComponent<ExcavatorArm>();
    m_arm->excavator = this;
}

Excavator::~Excavator() {
    if (ExcavatorArm* arm = m_arm.get()) arm->excavator = nullptr;
    if (TriggerProxy* proxy = triggerProxy.get()) {
        proxy->EnterAction = nullptr;
        proxy->ExitAction = nullptr;
    }
    if (AbleProxy* proxy = ableProxy.get()) proxy->EnableAction = nullptr;
}

void Excavator::OnEnable() {
    if (ObjGo->childCount() > 0) Orvel::Utils::DelayShow(ObjGo->GetChild(0), 1.0f);
    Orvel::FxMgr::Instance().CreateFx("Particle", "SmokeAppear", ObjGo.get(), 3.0f);
}

void Excavator::Refresh() {
    const std::shared_ptr<Material> paint = BackgroundMgr::Instance().MapMaterial();
    if (!paint) return;
    if (meshRenderer) meshRenderer->set_sharedMaterial(paint);
    if (meshRenderer2) meshRenderer2->set_sharedMaterial(paint);
}

void Excavator::ShowModel(int level) {
    Level = level;
    for (size_t i = 0; i < transModel.size(); ++i) {
        const int index = static_cast<int>(i);
        // Level 3 shows child 3 alone, level 4 shows child 3 and everything after it, and a level
        // with no matching child hides them all.
        transModel[i]->SetActive(level == 4 ? index >= 3 : index == level);
    }
}

void Excavator::OnTriggerEnter(Node* car) {
    const CarDigTarget* view = CarOf(car);
    if (!view || !transMid) return;  // only cars dig
    ObjTemp = car;
    transTemp = car;
    Once = true;
    isEnter = true;
    CarLv = view->CarLevel();
    // Starting at 0 rules out a dig on the first Update, since no distance is below 0.
    rate = 0;
    maxLen = glm::distance(car->position(), transMid->position());
    SetSpin(true);
}

void Excavator::OnTriggerExit(Node* car) {
    // Something other than a car leaving must not end the dig. Clearing transTemp below sends
    // Update to the raised pose.
    if (!CarOf(car)) return;
    ObjTemp = nullptr;
    transTemp = nullptr;
    isEnter = false;
    SetSpin(false);
}

// A car inside spins the weapon at twice its idle speed.
void Excavator::SetSpin(bool fast) {
    const float scale = fast ? 2.0f : 1.0f;
    switch (Level) {
        case 1:
            if (RotateProxy02) RotateProxy02->speed = glm::vec3(0, 500, 0) * scale;
            break;
        case 2:
            if (RotateProxy03) RotateProxy03->speed = glm::vec3(0, 0, -500) * scale;
            break;
        case 3:
            if (RotateProxy04) RotateProxy04->speed = glm::vec3(0, 0, 200) * scale;
            break;
        case 4:
            if (RotateProxy05) RotateProxy05->speed = glm::vec3(0, 0, 200) * scale;
            break;
        default: break;
    }
}

void Excavator::Update() {
    // A pass that has dug has nothing left that decides anything; an
    // excavator without its arm (a broken template) never digs.
    if (!Once || !transExcavator) return;
    Node* car = transTemp.get();
    if (!car || car->destroyPending() || !transMid) return;
    vec = car->position() - transMid->position();
    float d = maxLen > 0 ? glm::length(vec) / maxLen : 0.0f;
    // `rate` holds 1 less the frame before's distance (0 on entry): the rule's sum, written so.
    if (d < rate) {
        Once = false;
        AddMoney();
    }
    if (d > 1) d = 1;
    rate = 1 - d;
}

bool Excavator::MayDigWithin(const Node* car, float run, float step) const {
    if (!Once || !car || transTemp.get() != car) return false;
    if (!(run >= 0)) return true;
    // The car stands at least maxLen less what it has come straight from where
    // it entered, at most kStraightest times its run: this frame and the next
    // fall short of 1 together only once twice the run and a step reach maxLen.
    return kStraightest * (2 * run + step) >= maxLen;
}

void Excavator::AddMoney() {
    CarDigTarget* view = CarOf(transTemp.get());
    if (!view) return;
    const double money = view->AddMoney();
    view->GetAttack();
    // The amount the wallet gained: doubled while the boost runs.
    const double doubling = CurrencyMgr::Instance().DoubleGold;
    m_lastGain = money * doubling;
    m_lastDoubled = doubling != 1.0;
    ++m_digs;
}

void ExcavatorArm::Update() {
    const Excavator* ex = excavator;
    if (!ex || !ex->transExcavator) return;
    const Node* car = ex->transTemp.get();
    float d = 1;  // raised while no car is in
    if (car && !car->destroyPending() && ex->transMid) {
        d = ex->maxLen > 0 ? glm::distance(car->position(), ex->transMid->position()) / ex->maxLen : 0.0f;
        if (d > 1) d = 1;
    }
    ex->transExcavator->set_localEulerAngles(ArmPose(d));
    if (ex->digs() == m_digsShown) return;
    m_digsShown = ex->digs();
    ShowIncome();
    ShowAttackFx();
}

void ExcavatorArm::ShowIncome() const {
    const glm::vec3 anchor = excavator->transText ? excavator->transText->position() : excavator->ObjGo->position();
    IncomeTexts::Instance().Show(excavator, anchor, excavator->lastGain(), excavator->lastDoubled());
}

void ExcavatorArm::ShowAttackFx() const {
    if (!excavator->transAttackPos) return;
    const std::string name = fmt::format("Effect_work0{0}", CurrencyMgr::Instance().Level() + 1);
    Orvel::FxMgr::Instance().CreateFx("Particle", name, excavator->transAttackPos.get(), 3.0f);
}
