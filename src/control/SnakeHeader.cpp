#include "control/SnakeHeader.h"

#include <glm/geometric.hpp>
#include <iterator>

#include "Orvel/util/Util.h"
#include "fx/ObjectPool.h"
#include "platform/scene/Node.h"
#include "platform/services/Log.h"

namespace {
constexpr float kConsumeRecordDistance = 0.1f;  // consume mode records only moves longer than this
constexpr float kConsumeDone = 0.001f;          // a gap this small counts as closed

// An unclamped quaternion lerp: the nearer of q and -q, blended, then normalised.
glm::quat Blend(const glm::quat& a, glm::quat b, float t) {
    if (glm::dot(a, b) < 0) b = -b;
    return glm::normalize(a * (1 - t) + b * t);
}

// A new node of the head's own template.
Node* NewSnakeNode(Node* parent) { return ObjectPool::Instance().Get("Player", "Snake", parent, false); }
}  // namespace

void SnakeHeader::set_ConsumeState(bool value) {
    if (value && !m_ConsumeState) m_PreDistance = CONST_LENGTH;
    m_ConsumeState = value;
}

void SnakeHeader::OnStart(Node* followed) {
    transF = followed;
    SankeHeadTran = Node::Create("Snake");
    ObjGo = NewSnakeNode(SankeHeadTran.get());
    transform = ObjGo;
    SankeBodyGa = ObjGo;
    if (!transform || !transF) {
        Log::Error("SnakeHeader: no head (the template Player/Snake) or nothing to follow");
        return;
    }
    transform->set_position(transF->position());
    Record();
}

void SnakeHeader::OnUpdate() {
    Node* head = transform.get();
    Node* followed = transF.get();
    if (!head || !followed) return;
    head->set_position(followed->position());
    head->set_rotation(followed->rotation());
    if (!m_ConsumeState) {
        // A point where the newest one lies adds no path; recording it anyway would grow the path
        // by a point a frame for as long as the head stands still.
        if (previousPositions.empty() || head->position() != previousPositions.front().position) Record();
    } else if (previousPositions.empty() ||
               glm::distance(head->position(), previousPositions.front().position) > kConsumeRecordDistance) {
        Record();
        if (m_PreDistance > CONST_LENGTH) m_PreDistance = CONST_LENGTH;
    }
    PlaceSegments();
}

void SnakeHeader::Record() {
    const Node* head = transform.get();
    PathItem item{head->position(), head->rotation(), 0};
    if (!previousPositions.empty()) item.distance = glm::distance(item.position, previousPositions.front().position);
    previousPositions.push_front(item);
}

void SnakeHeader::PlaceSegments() {
    if (previousPositions.empty()) return;
    auto node = previousPositions.begin();
    float a = node->distance;
    for (size_t i = 0; i < m_SnakeBodys.size(); ++i) {
        auto older = std::next(node);
        if (older == previousPositions.end()) break;
        const bool consuming = i == 0 && m_ConsumeState;
        const float s = consuming ? m_PreDistance : CONST_LENGTH;
        while (a < s) {
            // Too short a path for this segment: it and the ones after it stay put until there is more.
            if (std::next(older) == previousPositions.end()) return;
            node = older;
            older = std::next(node);
            a += node->distance;
        }
        a -= s;
        const float t = 1 - a / node->distance;
        if (SnakeBody* body = m_SnakeBodys[i].get()) {
            Node* segment = body->node();
            segment->set_position(node->position + t * (older->position - node->position));
            segment->set_rotation(Blend(node->rotation, older->rotation, t));
        }
        if (consuming) {
            m_PreDistance -= snakeSpeed;
            if (m_PreDistance < kConsumeDone) m_PreDistance = CONST_LENGTH;
        }
    }
    // Keep only what the last placed segment needs.
    while (std::next(node) != previousPositions.end() && std::next(std::next(node)) != previousPositions.end()) {
        previousPositions.pop_back();
        previousPositions.back().distance = 0;
    }
}

void SnakeHeader::AppendSnakeBody() {
    Node* head = transform.get();
    if (!head) return;
    Node* segment = NewSnakeNode(SankeHeadTran.get());
    if (!segment) return;
    const SnakeBody* last = m_SnakeBodys.empty() ? nullptr : m_SnakeBodys.back().get();
    segment->set_position(last ? last->node()->position() : head->position());
    segment->set_rotation(head->rotation());
    m_SnakeBodys.emplace_back(Util::AddMissingComponent<SnakeBody>(segment));
}

void SnakeHeader::DesSnakeBody() {
    if (m_SnakeBodys.empty()) return;
    if (SnakeBody* first = m_SnakeBodys.front().get()) first->node()->Destroy();
    m_SnakeBodys.erase(m_SnakeBodys.begin());
}

Node* SnakeHeader::GetSnakeTrans(int ID) {
    if (ID <= 0) return transform.get();
    while (static_cast<int>(m_SnakeBodys.size()) < ID) {
        const size_t before = m_SnakeBodys.size();
        AppendSnakeBody();
        if (m_SnakeBodys.size() == before) return nullptr;  // no template to make segments from
    }
    const SnakeBody* body = m_SnakeBodys[static_cast<size_t>(ID - 1)].get();
    return body ? body->node() : nullptr;
}
