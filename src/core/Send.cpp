#include "core/Send.h"

const Args& NoArgs() {
    static const Args empty;
    return empty;
}

const char* SendTypeName(SendType type) {
    switch (type) {
        case SendType::TimeUpdate: return "TimeUpdate";
        case SendType::LoadingProgress: return "LoadingProgress";
        case SendType::SignChane: return "SignChane";
        case SendType::GradeChange: return "GradeChange";
        case SendType::ExpChange: return "ExpChange";
        case SendType::MoneyChange: return "MoneyChange";
        case SendType::ScoreChange: return "ScoreChange";
        case SendType::RoleChange: return "RoleChange";
        case SendType::SignDayChange: return "SignDayChange";
        case SendType::TryUnLockItem: return "TryUnLockItem";
        case SendType::UnLockItemSuccess: return "UnLockItemSuccess";
        case SendType::UseItemChange: return "UseItemChange";
        case SendType::TaskComplete: return "TaskComplete";
        case SendType::TaskValueChange: return "TaskValueChange";
        case SendType::LangChange: return "LangChange";
        case SendType::EventTriggerEnable: return "EventTriggerEnable";
        case SendType::CtrlDrag: return "CtrlDrag";
        case SendType::CtrlUp: return "CtrlUp";
        case SendType::CtrlDown: return "CtrlDown";
        case SendType::CheckTutorial: return "CheckTutorial";
        case SendType::ContentInfoChange: return "ContentInfoChange";
        case SendType::MinecarInfoChange: return "MinecarInfoChange";
        case SendType::RefreshSpline: return "RefreshSpline";
        case SendType::MinecarItemInfoShow: return "MinecarItemInfoShow";
        case SendType::MoneyAdd: return "MoneyAdd";
        case SendType::DragonIndex: return "DragonIndex";
        case SendType::LevelInfoChange: return "LevelInfoChange";
        case SendType::LevelViewChange: return "LevelViewChange";
        case SendType::LevelInfoChangeBefore: return "LevelInfoChangeBefore";
        case SendType::HideFlyReward: return "HideFlyReward";
        case SendType::ShowFlyReward: return "ShowFlyReward";
    }
    return "";
}
