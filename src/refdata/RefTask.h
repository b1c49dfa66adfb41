#pragma once
// A row of "task": one task of the framework, done when the value of its type
// reaches its condition.

#include <map>
#include <string>

#include "refdata/RefBase.h"

// What a task counts. The member names are also save keys ("BestScore").
enum class TaskType : int { None = 0, BestScore = 1 };
inline constexpr EnumMember<TaskType> kTaskTypeNames[] = {{TaskType::None, "None"}, {TaskType::BestScore, "BestScore"}};
constexpr EnumNames<TaskType> EnumNamesOf(TaskType) { return kTaskTypeNames; }

class RefTask : public RefBase {
public:
    static std::map<int, RefTask> cacheMap;

    int TaskId = 0;
    ::TaskType TaskType = ::TaskType::None;
    int Condition = 0;  // the value that completes the task

    std::string GetFirstKeyName() const override { return "TaskId"; }
    void LoadByLine(const TableRow& _value, int _line) override;
};
