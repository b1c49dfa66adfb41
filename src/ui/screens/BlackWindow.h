#pragma once
// The full-screen cover of a map change: it stays WaitTime seconds of game
// time, and at least until the map has switched behind it, then closes itself.

#include "ui/base/BaseWindow.h"

class BlackWindow : public BaseWindowWrapper<BlackWindow> {
public:
    float WaitTime = 1;  // seconds; the template may set another
    float nowTime = 0;

    void OnPreOpen() override { nowTime = 0; }

protected:
    void Update() override;
};
