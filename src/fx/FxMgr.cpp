/*
 * The three spawners share one path: check that effects may show, take a node from the pool, place
 * it, then let PlayThenRecycle start it and book its return. They differ in how they place the
 * node and in whether they give it to the caller. A returned pointer is only on loan, since after
 * the hand-back the pool may give the same node to another request. DelayShow stands apart: it
 * runs its callbacks without the visibility check and without the pool.
 */
#include "fx/FxMgr.h"

#include "core/CoDelegator.h"
#include "core/ToolMgr.h"
#include "fx/FxCtrl.h"
#include "fx/ObjectPool.h"
#include "platform/scene/Node.h"
#include "platform/scene/Visuals.h"
#include "platform/services/Log.h"
#include "platform/services/Motion.h"

namespace Orvel {

namespace {
// Effects are only seen, and a player who asked for reduced motion sees no burst.
bool Shows() { return Visuals::shown() && !Motion::reduced(); }
}  // namespace

void FxMgr::CreateFx(const std::string& strF, const std::string& strC, const Node* trans, float time) {
    if (!Shows()) return;
    Node* fx = ObjectPool::Instance().Get(strF, strC, false);
    if (!fx) return;
    if (trans) {
        fx->set_position(trans->position());
        fx->set_rotation(trans->rotation());
    }
    PlayThenRecycle(fx, time);
}

Node* FxMgr::CreateFxF(const std::string& strF, const std::string& strC, Node* transF, float time) {
    if (!Shows()) return nullptr;
    Node* fx = ObjectPool::Instance().Get(strF, strC, false);
    if (!fx) return nullptr;
    // The pool delivers the node under its own root. Zeroing comes after this call, because
    // keeping the world placement gives the node new local values.
    fx->SetParent(transF, true);
    fx->set_localPosition(glm::vec3(0));
    fx->set_localEulerAngles(glm::vec3(0));
    PlayThenRecycle(fx, time);
    return fx;
}

Node* FxMgr::CreateFx(const std::string& strF, const std::string& strC, const glm::vec3& pos, float time) {
    if (!Shows()) return nullptr;
    Node* fx = ObjectPool::Instance().Get(strF, strC, false);
    if (!fx) return nullptr;
    fx->set_position(pos);
    PlayThenRecycle(fx, time);
    return fx;
}

void FxMgr::DelayShow(std::function<void()> actionStart, std::function<void()> actionEnd, float time) {
    if (actionStart) actionStart();
    if (actionEnd) ToolMgr::DelayCallBack(std::move(actionEnd), time);
}

void FxMgr::PlayThenRecycle(Node* node, float time) {
    // A node destroyed before its time is up leaves this Ref empty, so handBack then does nothing.
    Ref<Node> fx(node);
    auto handBack = [fx] {
        if (fx) ObjectPool::Instance().Recycle(fx.get(), false);
    };
    if (auto* ctrl = node->GetComponent<FxCtrl>()) {
        CoDelegator::Coroutine(ctrl->OnPlayToEnd(time, handBack));
        return;
    }
    // Without an FxCtrl there is nothing to play, but the node still goes back on time.
    Log::Error("FxMgr: " + node->name() + " has no FxCtrl to play");
    ToolMgr::DelayCallBack(handBack, time);
}

}  // namespace Orvel
