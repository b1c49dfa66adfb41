/*
 * Moves a node frame by frame, either along a direction or over an arc. GenericMover::OnUpdate
 * tests the bounds and then calls the virtual Move, which ParabolicMover replaces while keeping
 * the same bounds test.
 */
#include "Orvel/combat/Movers.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "Orvel/util/EMath.h"
#include "platform/scene/Node.h"
#include "platform/services/Time.h"

namespace Orvel {

GenericMover::GenericMover(Node* target_, float speed_, const glm::vec3& endPosition_)
    : target(target_), speed(speed_), endPosition(endPosition_) {
    SetTargetPosition(endPosition_);
}

// The full difference is kept and only normalized in Move, so its length has no effect on the
// speed.
void GenericMover::SetTargetPosition(const glm::vec3& end) { direction = end - target->position(); }

void GenericMover::SetDirLimit(float Up, float Down, float Left, float Right) {
    DicDir = {{Dir::Up, Up}, {Dir::Down, Down}, {Dir::Left, Left}, {Dir::Right, Right}};
    DirLimit = true;
}

bool GenericMover::JudgeEnd(const glm::vec3& pos) const {
    return DirLimit && (pos.z <= DicDir.at(Dir::Up) || pos.z >= DicDir.at(Dir::Down) || pos.x <= DicDir.at(Dir::Left) ||
                        pos.x >= DicDir.at(Dir::Right));
}

bool GenericMover::OnUpdate() {
    // The test comes before the step, so a bullet that crosses a bound is reported one frame
    // later.
    if (JudgeEnd(target->position())) return true;
    Move();
    return false;
}

void GenericMover::Move() {
    // Aimed at where it stands, a bullet has no way to go and stays.
    if (glm::length(direction) == 0) return;
    target->set_position(target->position() + glm::normalize(direction) * speed * Time::deltaTime());
}

// endLen is the straight distance, not the length of the arc: 10 units at speed 5 take 2 seconds
// whatever the height.
ParabolicMover::ParabolicMover(Node* target_, float speed_, const glm::vec3& endPosition_, float height_)
    : GenericMover(target_, speed_, endPosition_),
      height(height_),
      nowPosition(target_->position()),
      endLen(glm::distance(nowPosition, endPosition_)) {}

bool ParabolicMover::OnUpdate() {
    const bool atBounds = GenericMover::OnUpdate();
    return atBounds || rate() >= 1;
}

void ParabolicMover::Move() {
    // The cap keeps rate from passing 1, so a long last frame still lands on endPosition.
    nowLen = std::min(nowLen + Time::deltaTime() * speed, endLen);
    if (lookTime < lookTimeMax) {
        lookTime += Time::deltaTime();
    } else {
        target->LookAt(endPosition);
        lookTime = 0;
    }
    target->set_position(EMath::Parabola(nowPosition, endPosition, height, rate()));
}

}  // namespace Orvel
