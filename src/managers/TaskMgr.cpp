/*
 * Completes tasks when a reported value reaches their condition. Completion is saved per task and
 * read back by Init, so a finished task stays finished after a restart.
 */
#include "managers/TaskMgr.h"

#include <fmt/format.h>

#include "platform/services/Log.h"
#include "save/LocalSave.h"
#include "save/SaveKeys.h"

namespace {
std::string CompleteKey(int taskId) { return fmt::format("{0}{1}", SaveKeys::TaskComplete, taskId); }
}  // namespace

void TaskMgr::Init() {
    tasks.clear();
    for (const auto& [id, ref] : RefTask::cacheMap) tasks.push_back({ref, LocalSave::GetBool(CompleteKey(id), false)});
    Send::RegisterMsg(SendType::TaskValueChange, Listener(this, &TaskMgr::TaskValueChange), subscriptions);
}

void TaskMgr::TaskValueChange(const Args& objs) {
    const TaskType* type = objs.size() >= 2 ? std::any_cast<TaskType>(&objs[0]) : nullptr;
    const int* value = objs.size() >= 2 ? std::any_cast<int>(&objs[1]) : nullptr;
    if (!type || !value) {
        Log::Warning("TaskMgr: TaskValueChange without [TaskType, int] is ignored");
        return;
    }
    for (TaskItem& task : tasks) {
        // The value is taken as a total, not added up: with a Condition of 10, a value of 9 leaves
        // the task open and 10 completes it.
        if (task.isComplete || task.ref.TaskType != *type || *value < task.ref.Condition) continue;
        // Marked before sending, so a TaskValueChange raised by a TaskComplete listener skips this
        // task.
        task.isComplete = true;
        LocalSave::SetBool(CompleteKey(task.ref.TaskId), true);
        Send::SendMsg(SendType::TaskComplete, {task.ref.TaskId});
    }
}
