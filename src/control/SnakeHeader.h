#pragma once
// A chain of segments that trails a moving node like a snake. A head copies
// the node every frame and records its path; each segment sits on that path
// CONST_LENGTH (measured along the path) behind the one before it, the first
// one behind the head. In consume mode the first segment slides forward into
// the head, snakeSpeed a frame, and starts over one spacing back; the owner
// removes a consumed segment with DesSnakeBody when it likes.
//
//   SnakeHeader snake;
//   snake.OnStart(character);       // the head: pooled "Player/Snake", under a new root "Snake"
//   snake.GetSnakeTrans(3);         // three segments
//   ... every frame: snake.OnUpdate();

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <list>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

class Node;

struct PathItem {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    float distance = 0;  // to the next older point when recorded; 0 for the oldest after a trim
};

// Marks a segment's node.
class SnakeBody : public Component {};

class SnakeHeader {
public:
    Ref<Node> transF;
    Ref<Node> ObjGo;
    Ref<Node> transform;
    float snakeSpeed = 0;
    std::list<PathItem> previousPositions;     // newest first
    std::vector<Ref<SnakeBody>> m_SnakeBodys;  // nearest the head first
    float CONST_LENGTH = 0.85f;
    float m_PreDistance = 0;
    bool m_ConsumeState = false;
    Ref<Node> SankeBodyGa;
    Ref<Node> SankeHeadTran;

    bool ConsumeState() const { return m_ConsumeState; }
    void set_ConsumeState(bool value);

    void OnStart(Node* transF);
    void OnUpdate();
    void AppendSnakeBody();
    void DesSnakeBody();
    // 0: the head; n: segment n - 1, appended first when there are fewer than n.
    Node* GetSnakeTrans(int ID);

private:
    void Record();
    void PlaceSegments();
};
