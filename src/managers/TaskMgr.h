#pragma once
// The framework's tasks: one per row of the "task" table, which the game
// never loads, so it has none.

#include <vector>

#include "core/Send.h"
#include "refdata/RefTask.h"

struct TaskItem {
    RefTask ref;
    bool isComplete = false;  // "TaskComplete" + id
};

class TaskMgr : public Singleton<TaskMgr> {
public:
    std::vector<TaskItem> tasks;  // in task id order

    // Builds the tasks from the table and the store, then listens for TaskValueChange.
    void Init();

private:
    // [TaskType, int value]: completes the open tasks of that type whose
    // Condition the value reaches, saving each and sending TaskComplete with [task id].
    void TaskValueChange(const Args& objs);

    Subscriptions subscriptions;  // the bus, removed with the manager
};
