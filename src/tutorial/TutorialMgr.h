#pragma once
// The first-play walk: buy a car, an excavator, another car, merge. The step
// is one saved integer, advanced by the purchases themselves; the side step
// Click (tap to speed up, while nothing is affordable) is shown without being
// saved, so a restart resumes the walk. Every change sends CheckTutorial with
// the new step, and the hints (TutorialProxy) follow.

#include <optional>
#include <string>

#include "core/Singleton.h"
#include "platform/services/EnumNames.h"

enum class TutorialType : int { BuyCar = 0, BuyMac = 1, BuyCar2 = 2, MergeCar = 3, End = 4, Click = 5 };
EnumNames<TutorialType> EnumNamesOf(TutorialType);

class TutorialMgr : public Singleton<TutorialMgr> {
public:
    const std::string TUTORIAL_ID_KEY = "TutorialID";

    int TutorialID() const { return m_tutorialID; }
    void set_TutorialID(int value);  // stores and saves

    TutorialType curTutorialType = TutorialType::BuyCar;   // the step shown
    TutorialType lastTutorialType = TutorialType::BuyCar;  // the step shown before the last change

    // Loads the saved step.
    void Init();
    // A purchase of the kind `curType` asks for: moves to the next step when
    // the saved walk step is `curType`, so a purchase made while the side
    // step shows still advances the walk.
    void TutorFunction(TutorialType curType);
    // Shows step `index`, saving it when `Memory` is set.
    void SetTutorialID(int index, bool Memory);
    void SetTutorialID(TutorialType type, bool Memory) { SetTutorialID(static_cast<int>(type), Memory); }
    // Back to the step shown before the last change, saved.
    void BackTutorial();
    // One of the four walk steps shows (not End, not Click).
    bool InTutorial() const { return static_cast<int>(curTutorialType) < static_cast<int>(TutorialType::End); }

private:
    int m_tutorialID = 0;
};
