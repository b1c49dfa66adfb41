#pragma once
// Shown while the game state is Loading. It listens to the loading progress
// but shows no figure: the game's loading is over within one frame.

#include "core/Send.h"
#include "ui/base/BaseWindow.h"

class LoadingWindow : public BaseWindowWrapper<LoadingWindow> {
public:
    float progress = 0;  // the last progress reported, 0 to 1

    void InitMsg() override;
    void ClearMsg() override;
    // The first argument is the progress (a float); a message without one is ignored.
    void OnLoadingProgress(const Args& objs);

private:
    Subscriptions subscriptions;  // what InitMsg adds, removed by ClearMsg
};
