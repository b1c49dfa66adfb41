#include "ui/screens/BlackWindow.h"

#include "platform/Time.h"
#include "ui/framework/WindowMgr.h"

void BlackWindow::Update() {
    if (WaitTime > nowTime) {
        nowTime += Time::deltaTime();
        return;
    }
    nowTime = 0;
    WindowMgr::Instance().CloseWindow<BlackWindow>();
}
