/*
 * Keeps two steps side by side: the saved one, which decides whether a purchase advances the walk,
 * and the shown one, which the hints compare themselves with. Init sets both from the save;
 * afterwards changes pass through SetTutorialID, which always moves the shown step and moves the
 * saved one only on request.
 */
#include "tutorial/TutorialMgr.h"

#include <fmt/format.h>

#include "core/Send.h"
#include "platform/services/Log.h"
#include "save/LocalSave.h"

namespace {
constexpr EnumMember<TutorialType> kTutorialTypeNames[] = {
    {TutorialType::BuyCar, "BuyCar"},     {TutorialType::BuyMac, "BuyMac"}, {TutorialType::BuyCar2, "BuyCar2"},
    {TutorialType::MergeCar, "MergeCar"}, {TutorialType::End, "End"},       {TutorialType::Click, "Click"},
};
}  // namespace

EnumNames<TutorialType> EnumNamesOf(TutorialType) { return kTutorialTypeNames; }

void TutorialMgr::set_TutorialID(int value) {
    m_tutorialID = value;
    LocalSave::SetInt(TUTORIAL_ID_KEY, value);
}

void TutorialMgr::Init() {
    m_tutorialID = LocalSave::GetInt(TUTORIAL_ID_KEY, 0);
    if (m_tutorialID < static_cast<int>(TutorialType::BuyCar) || m_tutorialID > static_cast<int>(TutorialType::Click)) {
        // No step of the walk: play on as a finished tutorial, so that every
        // button shows and no hint points anywhere. The stored value stays
        // until the walk next writes its step.
        Log::Error(
            fmt::format("TutorialMgr: the saved step {0} is not a step of the tutorial; playing as End", m_tutorialID));
        m_tutorialID = static_cast<int>(TutorialType::End);
    }
    // Both are set alike, so BackTutorial before any change stays on this step. No CheckTutorial
    // is sent from here.
    curTutorialType = static_cast<TutorialType>(m_tutorialID);
    lastTutorialType = curTutorialType;
}

void TutorialMgr::TutorFunction(TutorialType curType) {
    // With step 1 saved and Click shown, a BuyMac purchase saves and shows step 2; a BuyCar one
    // changes nothing.
    if (static_cast<int>(curType) == m_tutorialID) SetTutorialID(static_cast<int>(curType) + 1, true);
}

void TutorialMgr::SetTutorialID(int index, bool Memory) {
    if (Memory) set_TutorialID(index);
    // The old step is noted before it is overwritten, and the message goes last so that listeners
    // already read the new state.
    lastTutorialType = curTutorialType;
    curTutorialType = static_cast<TutorialType>(index);
    Send::SendMsg(SendType::CheckTutorial, {curTutorialType});
}

// Going back also swaps the two steps, so a second call returns to where the first began.
void TutorialMgr::BackTutorial() { SetTutorialID(lastTutorialType, true); }
