#include "ui/screens/BlackWindow.h"

#include "economy/CurrencyMgr.h"
#include "platform/services/Time.h"
#include "ui/base/WindowMgr.h"

void BlackWindow::Update() {
    if (WaitTime > nowTime) {
        nowTime += Time::deltaTime();
        return;
    }
    // Every tap lands on the cover until the map behind it has switched.
    if (CurrencyMgr::Instance().IsSwitching()) return;
    nowTime = 0;
    WindowMgr::Instance().CloseWindow<BlackWindow>();
}
