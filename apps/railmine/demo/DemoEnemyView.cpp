#include "DemoEnemyView.h"

#include <string>

#include "fx/ObjectPool.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Node.h"
#include "platform/services/Time.h"

namespace {
// A kit bar whose node is a pooled copy of a template of "Prefab/Demo".
template <template <class> class Bar>
class PooledBar : public Bar<DemoBarCdt> {
public:
    explicit PooledBar(std::string templateName) : m_templateName(std::move(templateName)) {}
    Node* GetModel() override { return ObjectPool::Instance().Get("Demo", m_templateName, false); }

protected:
    void RecycleModel(Node* model) override { ObjectPool::Instance().Recycle(model, false); }

private:
    std::string m_templateName;
};

// The canvas bar: the fill on the bar's own image, and the part emptied
// shows the dark back ("Back", filled from the other end).
class ImageBar : public PooledBar<Orvel::SimpleView::BloodBarImg> {
public:
    ImageBar() : PooledBar("BloodBar") {}
    void SetFillAmount(float value) override {
        PooledBar::SetFillAmount(value);
        if (auto* back = Util::GetChildControl<Image>(ObjGo.get(), "Back")) back->set_fillAmount(1 - value);
    }
};

class SpriteBar : public PooledBar<Orvel::SimpleView::BloodBarRender> {
public:
    SpriteBar() : PooledBar("BloodBarSprite") {}
};
}  // namespace

void DemoEnemyView::Awake() { status.SetData(health, 0); }

void DemoEnemyView::Start() {
    if (spriteBar)
        m_bar = std::make_unique<SpriteBar>();
    else
        m_bar = std::make_unique<ImageBar>();
    m_bar->SetData(DemoBarCdt::Enemy, node(), barOffset);
    m_bar->SetFillAmount(status.healthRate());
}

void DemoEnemyView::Hurt(float damage) {
    if (!standing()) return;
    if (status.Hurt(damage)) {
        ++downs;
        m_downFor = 0;
        Stand(false);
    }
    if (m_bar) m_bar->SetFillAmount(status.healthRate());
}

void DemoEnemyView::Update() {
    m_bar->Update(true);
    if (standing()) return;
    m_downFor += Time::deltaTime();
    if (m_downFor < respawnSeconds) return;
    status.SetData(health, 0);
    m_bar->SetFillAmount(1);
    Stand(true);
}

void DemoEnemyView::OnDestroy() {
    if (m_bar) m_bar->ClearData();
}

void DemoEnemyView::Stand(bool standingUp) {
    if (Node* body = node()->Find("Body")) body->SetActive(standingUp);
    // Down, it is no target: bullets pass where it stood.
    for (Collider* collider : node()->GetComponents<Collider>()) collider->set_enabled(standingUp);
}
