#include "Orvel/util/Util.h"

namespace {
void SetLocalPosition(Node* trans, int axis, float v) {
    if (!trans) return;
    glm::vec3 p = trans->localPosition();
    p[axis] = v;
    trans->set_localPosition(p);
}

void SetLocalAngle(Node* go, int axis, float angle) {
    if (!go) return;
    glm::vec3 e = go->localEulerAngles();
    e[axis] = angle;
    go->set_localEulerAngles(e);
}
}  // namespace

void Util::SetPosX(Node* trans, float v) { SetLocalPosition(trans, 0, v); }
void Util::SetPosY(Node* trans, float v) { SetLocalPosition(trans, 1, v); }
void Util::SetPosZ(Node* trans, float v) { SetLocalPosition(trans, 2, v); }
void Util::SetRotX(Node* go, float angle) { SetLocalAngle(go, 0, angle); }
void Util::SetRotY(Node* go, float angle) { SetLocalAngle(go, 1, angle); }
void Util::SetRotZ(Node* go, float angle) { SetLocalAngle(go, 2, angle); }

void Util::SetScale(Node* trans, float scale) {
    if (trans) trans->set_localScale(glm::vec3(scale));
}
