// The framework's idle template managers that read the store at startup.

#include "core/Send.h"
#include "game/Launch.h"
#include "managers/GradeMgr.h"
#include "managers/ScoreMgr.h"
#include "platform/persist/PreferenceStore.h"
#include "support/BusRecorder.h"
#include "support/EngineFixture.h"

namespace {
using TemplateMgrTest = EngineFixture;

// The store starts without a grade here, so Init falls back to grade 1.
TEST_F(TemplateMgrTest, GradeLoadsSavesAndReportsItsChanges) {
    GradeMgr& grade = GradeMgr::Instance();
    grade.Init();
    EXPECT_EQ(grade.Grade(), 1);
    EXPECT_EQ(grade.NeedExp(), 200);
    EXPECT_EQ(grade.Exp(), 0);

    // Recording starts after Init, so the lists below hold just the changes made from here on.
    BusRecorder bus({SendType::GradeChange, SendType::ExpChange});
    grade.set_Grade(4);
    grade.AddExp(30);
    grade.AddExp(20);
    EXPECT_EQ(PreferenceStore::Current().GetInt("Grade"), 4);
    // The message carries the step and then the new grade: from 1 to 4 gives 3 and 4.
    EXPECT_EQ(bus.ArgsOf<int>(SendType::GradeChange), (std::vector<std::vector<int>>{{3, 4}}));
    // The arguments are the gain, the running total and the need at grade 4, so 20 on top of 30
    // reads 20, 50, 500.
    EXPECT_EQ(bus.ArgsOf<int>(SendType::ExpChange), (std::vector<std::vector<int>>{{30, 30, 500}, {20, 50, 500}}));

    // Init again stands for a restart: grade 4 comes back from the store, the 50 experience points
    // do not.
    grade.Init();
    EXPECT_EQ(grade.Grade(), 4);
    EXPECT_EQ(grade.Exp(), 0);
}

TEST_F(TemplateMgrTest, StartupLoadsTheStoredValues) {
    PreferenceStore& store = PreferenceStore::Current();
    store.SetInt("Grade", 3);
    store.SetInt("BestScore", 99);
    LoadFirstScene();
    Frames(1);
    EXPECT_EQ(GradeMgr::Instance().Grade(), 3);
    EXPECT_EQ(ScoreMgr::Instance().BestScore(), 99);
}
}  // namespace
