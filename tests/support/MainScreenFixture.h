#pragma once
// A fresh engine (EngineFixture) and a game that Boot starts past its
// tutorial, so that every control of the main screen is there.

#include "game/Launch.h"
#include "platform/persist/PreferenceStore.h"
#include "support/EngineFixture.h"
#include "ui/screens/MainWindow.h"

class MainScreenFixture : public EngineFixture {
protected:
    static void Boot() {
        PreferenceStore::Current().SetInt("TutorialID", 4);
        LoadFirstScene();
        Frames(2);
        ASSERT_NE(MainWindow::Instance(), nullptr);
    }
};
