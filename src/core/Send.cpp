/*
 * Supplies the two things the message bus keeps out of its header: the shared empty payload and
 * the text of each SendType. SendMsg falls back on NoArgs when the sender gives no payload, while
 * EnumNamesOf hands out the name table.
 */
#include "core/Send.h"

// The static is built on the first call and outlives it, so the reference that SendMsg takes as
// its default argument stays valid through the whole dispatch.
const Args& NoArgs() {
    static const Args empty;
    return empty;
}

namespace {
constexpr EnumMember<SendType> kSendTypeNames[] = {
    {SendType::TimeUpdate, "TimeUpdate"},
    {SendType::LoadingProgress, "LoadingProgress"},
    {SendType::SignChane, "SignChane"},
    {SendType::GradeChange, "GradeChange"},
    {SendType::ExpChange, "ExpChange"},
    {SendType::MoneyChange, "MoneyChange"},
    {SendType::ScoreChange, "ScoreChange"},
    {SendType::RoleChange, "RoleChange"},
    {SendType::SignDayChange, "SignDayChange"},
    {SendType::TryUnLockItem, "TryUnLockItem"},
    {SendType::UnLockItemSuccess, "UnLockItemSuccess"},
    {SendType::UseItemChange, "UseItemChange"},
    {SendType::TaskComplete, "TaskComplete"},
    {SendType::TaskValueChange, "TaskValueChange"},
    {SendType::LangChange, "LangChange"},
    {SendType::EventTriggerEnable, "EventTriggerEnable"},
    {SendType::CtrlDrag, "CtrlDrag"},
    {SendType::CtrlUp, "CtrlUp"},
    {SendType::CtrlDown, "CtrlDown"},
    {SendType::CheckTutorial, "CheckTutorial"},
    {SendType::ContentInfoChange, "ContentInfoChange"},
    {SendType::MinecarInfoChange, "MinecarInfoChange"},
    {SendType::RefreshSpline, "RefreshSpline"},
    {SendType::MinecarItemInfoShow, "MinecarItemInfoShow"},
    {SendType::MoneyAdd, "MoneyAdd"},
    {SendType::DragonIndex, "DragonIndex"},
    {SendType::LevelInfoChange, "LevelInfoChange"},
    {SendType::LevelViewChange, "LevelViewChange"},
    {SendType::LevelInfoChangeBefore, "LevelInfoChangeBefore"},
    {SendType::HideFlyReward, "HideFlyReward"},
    {SendType::ShowFlyReward, "ShowFlyReward"},
};
}  // namespace

// Only the argument's type matters, to pick this overload; its value is not read.
EnumNames<SendType> EnumNamesOf(SendType) { return kSendTypeNames; }
