/*
 * Checks how tasks are built from the RefTask table and completed by TaskValueChange messages.
 * Rows and stored completion flags go in first, Init reads them, and the messages sent afterwards
 * are compared with each task's condition. A completion shows both as a TaskComplete message and
 * as a saved flag.
 */
#include "managers/TaskMgr.h"
#include "save/LocalSave.h"
#include "support/BusRecorder.h"
#include "support/EngineFixture.h"

namespace {
// The ids a message carried, in order.
class TaskMgrTest : public EngineFixture {
protected:
    void TearDown() override {
        // The static table would otherwise carry its rows into the next test, which may expect no
        // tasks.
        RefTask::cacheMap.clear();
        EngineFixture::TearDown();
    }
};

TEST_F(TaskMgrTest, TheGameLoadsNoTaskTableSoThereAreNoTasks) {
    TaskMgr::Instance().Init();
    EXPECT_TRUE(TaskMgr::Instance().tasks.empty());
    Send::SendMsg(SendType::TaskValueChange, {TaskType::BestScore, 100});
}

TEST_F(TaskMgrTest, ATaskTypeNamesItsSaveKey) {
    LocalSave::SetInt("BestScore", 42);
    EXPECT_EQ(LocalSave::GetInt(TaskType::BestScore, 0), 42);
    EXPECT_EQ(EnumName(TaskType::BestScore), "BestScore");
}

TEST_F(TaskMgrTest, CompletesTasksWhoseConditionTheValueReaches) {
    for (const auto& [id, condition] : {std::pair{1, 10}, {2, 50}, {3, 20}}) {
        RefTask row;
        row.TaskId = id;
        row.TaskType = TaskType::BestScore;
        row.Condition = condition;
        RefTask::cacheMap.emplace(id, row);
    }
    // The flag has to be stored before Init, so that task 3 starts out completed.
    LocalSave::SetBool("TaskComplete3", true);
    TaskMgr::Instance().Init();
    BusRecorder completed({SendType::TaskComplete});
    // No row has the type None, so even 100, above each condition, completes nothing.
    Send::SendMsg(SendType::TaskValueChange, {TaskType::None, 100});
    Send::SendMsg(SendType::TaskValueChange, {TaskType::BestScore, 20});
    // The same value again must not announce task 1 a second time.
    Send::SendMsg(SendType::TaskValueChange, {TaskType::BestScore, 20});
    EXPECT_EQ(completed.Firsts<int>(SendType::TaskComplete),
              std::vector<int>{1});  // task 3 was done before, task 2 needs 50
    EXPECT_TRUE(LocalSave::GetBool("TaskComplete1", false));
    EXPECT_FALSE(LocalSave::GetBool("TaskComplete2", false));

    LogCapture log;
    // An int alone lacks the task type in front, so the message is dropped with a warning.
    Send::SendMsg(SendType::TaskValueChange, {100});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "TaskMgr: TaskValueChange without [TaskType, int] is ignored"));
}
}  // namespace
