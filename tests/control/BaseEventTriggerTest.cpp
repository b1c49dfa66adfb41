// The touch area's forwarder and what it puts on the bus.

#include <gtest/gtest.h>

#include "control/BaseEventTrigger.h"
#include "platform/scene/Node.h"
#include "platform/services/Log.h"
#include "platform/ui/Image.h"
#include "support/BusRecorder.h"
#include "support/EngineFixture.h"

namespace {
using EventTriggerTest = EngineFixture;

// Each pointer callback on the trigger sends its bus message before it returns, so the checks need
// no frame in between.
TEST_F(EventTriggerTest, TheAreaSendsItsPointerAsMessagesUntilCleared) {
    Node* area = Node::Create("TouchArea");
    area->AddComponent<Image>();
    auto* trigger = area->AddComponent<EventTrigger>();
    BaseEventTriggerSend forwarder(trigger);
    BaseEventTriggerGet receiver;
    receiver.InitMsg();
    forwarder.InitMsg();
    BusRecorder bus({SendType::CtrlDown, SendType::CtrlDrag, SendType::CtrlUp});

    PointerEventData data;
    data.position = {12, 34};
    trigger->OnPointerDown(data);
    data.position = {20, 40};
    trigger->OnDrag(data);
    trigger->OnPointerUp(data);
    ASSERT_EQ(bus.messages.size(), 3u);
    EXPECT_EQ(bus.messages[0].type, SendType::CtrlDown);
    EXPECT_EQ(bus.messages[1].type, SendType::CtrlDrag);
    EXPECT_EQ(bus.messages[2].type, SendType::CtrlUp);
    // any_cast matches the stored type exactly, so the argument must have gone in as
    // BaseEventData*. It points at the caller's own data, whose position by now is the last one
    // set, (20, 40).
    EXPECT_EQ(std::any_cast<BaseEventData*>(bus.messages[0].args.at(0)), &data);
    // The receiver keeps the latest position, with z at 0.
    EXPECT_EQ(receiver.point, glm::vec3(20, 40, 0));

    forwarder.ClearMsg();
    trigger->OnPointerDown(data);
    EXPECT_EQ(bus.messages.size(), 3u);
}

TEST_F(EventTriggerTest, TheAreaTakesHitsOnlyWhileEnabled) {
    Node* area = Node::Create("TouchArea");
    auto* image = area->AddComponent<Image>();
    BaseEventTriggerSend forwarder(area->AddComponent<EventTrigger>());
    forwarder.InitMsg();
    Send::SendMsg(SendType::EventTriggerEnable, {false});
    EXPECT_FALSE(image->raycastTarget());
    Send::SendMsg(SendType::EventTriggerEnable, {true});
    EXPECT_TRUE(image->raycastTarget());
    LogCapture log;
    // The target is already on, so a 1 taken as true would look the same afterwards; the single
    // warning is what shows that the value was refused.
    Send::SendMsg(SendType::EventTriggerEnable, {1});  // not a bool: left as it is
    EXPECT_TRUE(image->raycastTarget());
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
}
}  // namespace
