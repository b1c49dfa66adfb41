/*
 * Plays a dragon's flight on a Sequence and checks when its tweens, callbacks and completion take
 * effect, and what Kill and Complete leave behind. SetUp builds the timeline before a frame has
 * run, because a started sequence accepts no more items. Callbacks report through Note, which
 * stamps them with the frame count, so 3 s on the timeline reads as @180. The tests advance
 * frames, then compare the node's transform with the recorded events.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/services/Log.h"
#include "platform/services/Time.h"
#include "platform/tween/Tweens.h"
#include "support/EngineFixture.h"

namespace {
using ::testing::ElementsAre;

constexpr int kSecond = 60;

// The dragon's return flight: climb, turn to the perch, glide home, settle.
class SequenceTest : public EngineFixture {
protected:
    // The climb fills 0 to 3 s, the glide 3 to 6 s and the turn 6 to 6.5 s, so the flight
    // completes on frame 390.
    void SetUp() override {
        EngineFixture::SetUp();
        dragon = Node::Create("Dragon");
        dragon->set_localPosition({10, 5, 0});
        dragon->set_localScale(glm::vec3(0.5f));
        flight = Sequence::Create();
        flight.Insert(0, Tweens::Move(dragon, dragon->position() + glm::vec3(0, 40, 0), 3));
        flight.InsertCallback(3, [this] { Note("look"); });
        flight.InsertCallback(3, [this] {
            Note("scale");
            dragon->set_localScale(glm::vec3(1));
        });
        flight.Insert(3, Tweens::LocalMove(dragon, {0, 0, 0}, 3).SetEase(Ease::Linear));
        flight.Insert(6,
                      Tweens::LocalRotate(dragon, {0.6f, -88.4f, 0}, 0.5f, RotateMode::Shortest).SetEase(Ease::Linear));
        flight.OnComplete([this] { Note("home"); });
    }
    void Note(std::string what) { events.push_back(std::move(what) + "@" + std::to_string(Time::frameCount())); }

    Node* dragon = nullptr;
    Sequence flight;
    std::vector<std::string> events;
};

TEST_F(SequenceTest, PlaysItsItemsAtTheirTimes) {
    Frames(3 * kSecond);
    EXPECT_NEAR(dragon->localPosition().y, 45.0f, 1e-3f);
    EXPECT_THAT(events, ElementsAre("look@180", "scale@180")) << "callbacks in the order they were placed";
    // Frame 270 is 1.5 s into the 3 s linear glide, so half of (10, 45, 0) is left.
    Frames(kSecond + kSecond / 2);
    // The glide home read its start (the top of the climb) when the timeline reached it.
    EXPECT_NEAR(dragon->localPosition().y, 22.5f, 1e-2f);
    EXPECT_NEAR(dragon->localPosition().x, 5.0f, 1e-2f);
    Frames(2 * kSecond - 1);
    EXPECT_TRUE(flight.IsActive());
    Frames(1);
    EXPECT_THAT(events, ElementsAre("look@180", "scale@180", "home@390"));
    EXPECT_EQ(dragon->localPosition(), glm::vec3(0));
    // The yaw of -88.4 is read back in the 0 to 360 range, as 271.6.
    EXPECT_NEAR(dragon->localEulerAngles().y, 360.0f - 88.4f, 0.01f);
    EXPECT_FALSE(flight.IsActive());
}

// Complete acts at once, without waiting for a frame, so the completion is stamped 60. Tweens land
// on their end values, but the callbacks between now and the end are passed over.
TEST_F(SequenceTest, CompletingAtOnceSkipsTheCallbacksAlongIt) {
    Frames(kSecond);
    flight.Complete();
    EXPECT_THAT(events, ElementsAre("home@60"));
    EXPECT_EQ(dragon->localPosition(), glm::vec3(0));
    EXPECT_EQ(dragon->localScale(), glm::vec3(0.5f)) << "the scale callback did not run";
    EXPECT_NEAR(dragon->localEulerAngles().y, 360.0f - 88.4f, 0.01f);
    Frames(6 * kSecond);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(SequenceTest, KillingStopsEverythingOnIt) {
    Frames(kSecond);
    const glm::vec3 at = dragon->position();
    flight.Kill();
    Frames(6 * kSecond);
    EXPECT_EQ(dragon->position(), at);
    EXPECT_TRUE(events.empty());
}

// The extra callback fits in because no frame has run yet. It fires at 1 s, ahead of the notes at
// 3 s, so neither they nor the completion are recorded.
TEST_F(SequenceTest, ACallbackThatKillsItsSequenceEndsIt) {
    flight.InsertCallback(1, [this] { flight.Kill(); });
    Frames(7 * kSecond);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(flight.IsActive());
}

// The appended scale runs from 6.5 to 7.5 s, which moves the completion from frame 390 to 450.
// Killing the joined tween through its own handle only logs a warning.
TEST_F(SequenceTest, ItsTweensAreControlledThroughIt) {
    LogCapture log;
    Tween step = Tweens::Scale(dragon, 2.0f, 1.0f);
    flight.Append(step);
    step.Kill();
    EXPECT_TRUE(step.IsActive());
    EXPECT_THAT(log.Texts(LogLevel::Warning),
                ElementsAre("Tween.Kill: this tween is on a sequence; control the sequence instead"));
    Frames(7 * kSecond + kSecond / 2);
    EXPECT_EQ(dragon->localScale(), glm::vec3(2)) << "appended after the turn at 6.5 s";
    EXPECT_THAT(events.back(), "home@450");
}

TEST_F(SequenceTest, RefusesWhatCannotJoin) {
    LogCapture log;
    Tween running = Tweens::Scale(dragon, 2.0f, 1.0f);
    Frames(1);
    Sequence late = Sequence::Create();
    late.Append(running);
    late.Append(late);
    flight.InsertCallback(1, [] {});  // flight has started by now
    EXPECT_THAT(log.Texts(LogLevel::Error),
                ElementsAre("Sequence.Insert: the tween has started", "Sequence.Insert: a sequence can't hold itself",
                            "Sequence.InsertCallback: nothing can be added to this sequence, it has started"));
    EXPECT_TRUE(running.IsActive());
}

// The inner callback sits at 1 + 0.5 s, frame 90, where the outer sequence ends too; the inner
// note comes first. The fixture's own flight also plays, but its first note is not due until frame
// 180.
TEST_F(SequenceTest, SequencesNest) {
    Node* coin = Node::Create("Coin");
    Sequence inner = Sequence::Create();
    inner.Append(Tweens::Move(coin, {1, 0, 0}, 0.5f));
    inner.InsertCallback(0.5f, [this] { Note("inner"); });
    Sequence outer = Sequence::Create();
    outer.Insert(1.0f, inner);
    outer.OnComplete([this] { Note("outer"); });
    Frames(kSecond + kSecond / 2);
    EXPECT_THAT(events, ElementsAre("inner@90", "outer@90"));
    EXPECT_EQ(coin->position(), glm::vec3(1, 0, 0));
}
}  // namespace
