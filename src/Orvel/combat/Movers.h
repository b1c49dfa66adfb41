#pragma once
// How a bullet travels. A mover advances its node once a frame and says when
// the flight is over; the bullet decides what ending means.
//
//   TranslateMover  straight on along the aim, at `speed`, until optional bounds
//   ParabolicMover  an arc of `height` from where it starts to the aim
//   NoneMover       stands still and never ends by itself

#include <glm/vec3.hpp>
#include <map>

#include "platform/scene/Object.h"

class Node;

namespace Orvel {

class IMovable {
public:
    virtual ~IMovable() = default;
    // True when the flight is over.
    virtual bool OnUpdate() = 0;
};

// The sides of the box that SetDirLimit puts round a flight, in the x-z plane.
enum class Dir : int { Up = 0, Down = 1, Left = 2, Right = 3 };

class GenericMover : public IMovable {
public:
    Ref<Node> target;  // the node moved
    float speed = 0;   // units per second
    glm::vec3 endPosition{0};
    glm::vec3 direction{0};
    std::map<Dir, float> DicDir;
    bool DirLimit = false;

    // Aims from where the target stands now; `endPosition` stays the aim given here.
    void SetTargetPosition(const glm::vec3& end);
    // Ends the flight once z is at most Up or at least Down, or x at most Left
    // or at least Right.
    void SetDirLimit(float Up, float Down, float Left, float Right);
    void SetSpeed(float value) { speed = value; }

    virtual bool JudgeEnd(const glm::vec3& pos) const;
    // Ends when the target stands outside the bounds; otherwise moves one frame.
    bool OnUpdate() override;
    virtual void Move();

protected:
    GenericMover(Node* target, float speed, const glm::vec3& endPosition);
};

class NoneMover : public GenericMover {
public:
    NoneMover(Node* target, float speed, const glm::vec3& endPosition) : GenericMover(target, speed, endPosition) {}
    bool OnUpdate() override { return false; }
};

class TranslateMover : public GenericMover {
public:
    TranslateMover(Node* target, float speed, const glm::vec3& endPosition)
        : GenericMover(target, speed, endPosition) {}
};

class ParabolicMover : public GenericMover {
public:
    float height = 0;
    glm::vec3 nowPosition{0};  // where the arc starts
    float nowLen = 0;
    float endLen = 0;
    float lookTime = 0;
    float lookTimeMax = 0.1f;  // the heading is refreshed this often, not every frame

    ParabolicMover(Node* target, float speed, const glm::vec3& endPosition, float height);

    // How far along the arc, 0 to 1; an arc that ends where it starts is complete.
    float rate() const { return endLen > 0 ? nowLen / endLen : 1.0f; }
    void SetHeight(float value) { height = value; }

    // Ends at the bounds, like every mover, and in the frame the arc reaches its end.
    bool OnUpdate() override;
    void Move() override;
};

}  // namespace Orvel
