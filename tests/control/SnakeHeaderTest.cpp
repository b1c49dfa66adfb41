// The chain of segments trailing a moving node along its recorded path.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <vector>

#include "control/SnakeHeader.h"
#include "game/GameComponents.h"
#include "platform/scene/Node.h"
#include "support/EngineFixture.h"

namespace {
class SnakeTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterGameComponents();
        leader = Node::Create("Leader");
        snake.OnStart(leader);
        trail.push_back(leader->position());
    }
    // The leader steps to `p`; the snake follows in the same frame.
    void StepTo(const glm::vec3& p) {
        leader->set_position(p);
        snake.OnUpdate();
        trail.push_back(p);
    }
    glm::vec3 Segment(int i) const { return snake.m_SnakeBodys[static_cast<size_t>(i)]->node()->position(); }
    // The point `back` along the leader's trail from where it is now.
    glm::vec3 BackAlongTrail(float back) const {
        for (size_t i = trail.size() - 1; i > 0; --i) {
            const float step = glm::distance(trail[i], trail[i - 1]);
            if (back <= step) return trail[i] + (trail[i - 1] - trail[i]) * (back / step);
            back -= step;
        }
        return trail.front();
    }

    Node* leader = nullptr;
    SnakeHeader snake;
    std::vector<glm::vec3> trail;
};

TEST_F(SnakeTest, SegmentsTrailAStraightWalkAtTheirSpacing) {
    snake.GetSnakeTrans(3);
    leader->set_eulerAngles({0, 30, 0});
    for (int i = 1; i <= 60; ++i) StepTo({0, 0, 0.1f * static_cast<float>(i)});
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(Segment(i).z, 6 - 0.85f * static_cast<float>(i + 1), 1e-4) << i;
        EXPECT_NEAR(snake.m_SnakeBodys[static_cast<size_t>(i)]->node()->eulerAngles().y, 30, 1e-3) << i;
    }
}

TEST_F(SnakeTest, SegmentsKeepTheirSpacingAlongACurve) {
    snake.GetSnakeTrans(4);
    constexpr float kRadius = 3;
    for (int i = 1; i <= 200; ++i) {
        const float a = 0.03f * static_cast<float>(i);
        StepTo({kRadius * std::sin(a), 0, kRadius * (1 - std::cos(a))});
    }
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 expected = BackAlongTrail(0.85f * static_cast<float>(i + 1));
        EXPECT_LT(glm::distance(Segment(i), expected), 1e-3) << i;
    }
    // Along the bend each link cuts the corner: straight-line gaps are shorter than the spacing.
    EXPECT_LT(glm::distance(Segment(0), Segment(1)), 0.85f);
    EXPECT_GT(glm::distance(Segment(0), Segment(1)), 0.8f);
}

TEST_F(SnakeTest, ConsumeModeSlidesTheFirstSegmentInOneSpacingAtATime) {
    snake.GetSnakeTrans(2);
    for (int i = 1; i <= 40; ++i) StepTo({0, 0, 0.1f * static_cast<float>(i)});
    snake.snakeSpeed = 0.2f;
    snake.set_ConsumeState(true);
    const float head = 4;
    for (float gap : {0.85f, 0.65f, 0.45f, 0.25f, 0.05f}) {
        snake.OnUpdate();  // the leader stands still
        EXPECT_NEAR(Segment(0).z, head - gap, 1e-4);
        EXPECT_NEAR(Segment(1).z, head - gap - 0.85f, 1e-4);  // the next one keeps its spacing behind
    }
    // Closed in: the first one starts over a spacing back (its owner would remove it now).
    for (float gap : {0.85f, 0.65f}) {
        snake.OnUpdate();
        EXPECT_NEAR(Segment(0).z, head - gap, 1e-4);
    }
    snake.set_ConsumeState(true);  // already on: the gap runs on
    snake.OnUpdate();
    EXPECT_NEAR(Segment(0).z, head - 0.45f, 1e-4);
}

TEST_F(SnakeTest, AskingForASegmentAppendsTheMissingOnesAtTheHead) {
    leader->set_position({2, 0, 1});
    snake.OnUpdate();
    Node* third = snake.GetSnakeTrans(3);
    ASSERT_EQ(snake.m_SnakeBodys.size(), 3u);
    EXPECT_EQ(third, snake.m_SnakeBodys[2]->node());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Segment(i), glm::vec3(2, 0, 1));
    EXPECT_EQ(snake.GetSnakeTrans(0), snake.transform.get());
    EXPECT_EQ(snake.GetSnakeTrans(2), snake.m_SnakeBodys[1]->node());
    EXPECT_EQ(snake.m_SnakeBodys.size(), 3u);
}

TEST_F(SnakeTest, WithoutSegmentsThePathKeepsItsTwoNewestPoints) {
    for (int i = 1; i <= 30; ++i) {
        StepTo({0.2f * static_cast<float>(i), 0, 0});
        EXPECT_LE(snake.previousPositions.size(), 2u);
    }
    EXPECT_EQ(snake.previousPositions.back().distance, 0);
}

TEST_F(SnakeTest, StandingStillGrowsNoPath) {
    snake.GetSnakeTrans(2);
    for (int i = 1; i <= 30; ++i) StepTo({0, 0, 0.1f * static_cast<float>(i)});
    const size_t walked = snake.previousPositions.size();
    for (int i = 0; i < 600; ++i) snake.OnUpdate();
    EXPECT_EQ(snake.previousPositions.size(), walked);
    EXPECT_NEAR(Segment(1).z, 3 - 1.7f, 1e-4);
}

TEST_F(SnakeTest, RemovingTakesTheSegmentNearestTheHead) {
    snake.GetSnakeTrans(2);
    Node* second = snake.m_SnakeBodys[1]->node();
    snake.DesSnakeBody();
    ASSERT_EQ(snake.m_SnakeBodys.size(), 1u);
    EXPECT_EQ(snake.m_SnakeBodys[0]->node(), second);
    snake.DesSnakeBody();
    snake.DesSnakeBody();  // none left: nothing happens
    EXPECT_TRUE(snake.m_SnakeBodys.empty());
}
}  // namespace
