#pragma once
// A health bar that floats above a fighter: a node of its own, placed
// `offset` above the node it follows, showing a fill level from 0 (empty)
// to 1 (full). BloodBarImg fills a canvas image; BloodBarRender stretches a
// sprite standing in the world.
//
//   bar.SetData(kind, enemyNode, 1.5f);          // takes its node, hidden
//   every frame:         bar.Update(true);       // follows and shows
//   on a change:         bar.SetFillAmount(status.healthRate());
//   when done:           bar.ClearData();        // the node goes back
//
// Where the node comes from is the concrete bar's choice: GetModel hands it
// out (the game's bars take it from the object pool) and RecycleModel takes
// it back. T is the caller's kind for the bar, kept and never read here.

#include <glm/vec3.hpp>

#include "Orvel/util/EMath.h"
#include "Orvel/util/Util.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Node.h"
#include "platform/scene/Object.h"
#include "platform/ui/Image.h"

namespace Orvel::SimpleView {

template <class T>
class BloodBar {
public:
    T barCdt{};
    Ref<Node> ObjGo;     // the bar's node
    Ref<Node> transObj;  // the same, empty while the bar has none
    Ref<Node> transAim;  // the node followed
    float offset = 0;    // world units above the followed node

    virtual ~BloodBar() = default;

    // Takes a node when the bar has none (a second call keeps it and only
    // moves it), places it above the followed node and hides it until the
    // first Update(true).
    virtual void SetData(T bloodBarCdt, Node* transAim_, float offset_) {
        barCdt = bloodBarCdt;
        transAim = transAim_;
        offset = offset_;
        if (!transObj) transObj = GetModel();
        ObjGo = transObj;
        if (!transObj) return;
        if (transAim) transObj->set_position(transAim->position() + glm::vec3(0, offset, 0));
        transObj->SetActive(false);
    }

    // The bar's node; none here.
    virtual Node* GetModel() { return nullptr; }
    // Shows the fill level; nothing here.
    virtual void SetFillAmount(float /*value*/) {}

    // With `show`, follows the node and shows the bar; without, leaves it as it is.
    void Update(bool show) {
        if (!show || !transObj || !transAim) return;
        transObj->set_position(transAim->position() + glm::vec3(0, offset, 0));
        transObj->SetActive(true);
    }

    void ClearData() {
        if (!transObj) return;
        RecycleModel(transObj.get());
        transObj = nullptr;
        ObjGo = nullptr;
    }

protected:
    // Takes back a node that GetModel handed out; nothing here.
    virtual void RecycleModel(Node* /*model*/) {}
};

// Fills the canvas image on the bar's own node.
template <class T>
class BloodBarImg : public BloodBar<T> {
public:
    Ref<Image> image;

    void SetData(T bloodBarCdt, Node* transAim_, float offset_) override {
        BloodBar<T>::SetData(bloodBarCdt, transAim_, offset_);
        SetImage();
    }
    void SetFillAmount(float value) override {
        if (image) image->set_fillAmount(value);
    }
    void SetImage() { image = Util::GetChildControl<Image>(this->ObjGo.get(), ""); }
};

// Stretches the sprite on the bar's own node: 0.1 wide at empty, 10 at full,
// its node's local x going from -0.6 to 0 on the way.
template <class T>
class BloodBarRender : public BloodBar<T> {
public:
    Ref<SpriteRenderer> spriteRenderer;

    void SetData(T bloodBarCdt, Node* transAim_, float offset_) override {
        BloodBar<T>::SetData(bloodBarCdt, transAim_, offset_);
        SetRender();
    }
    void SetFillAmount(float value) override {
        if (!spriteRenderer) return;
        Node* sprite = spriteRenderer->node();
        glm::vec3 local = sprite->localPosition();
        local.x = EMath::Map(0, 1, -0.6f, 0, value, 1);
        sprite->set_localPosition(local);
        spriteRenderer->set_size({EMath::Map(0, 1, 0.1f, 10, value, 1), spriteRenderer->size().y});
    }
    void SetRender() { spriteRenderer = Util::GetChildControl<SpriteRenderer>(this->ObjGo.get(), ""); }
};

}  // namespace Orvel::SimpleView
