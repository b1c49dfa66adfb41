/*
 * Stores the reported loading progress between InitMsg and ClearMsg.
 */
#include "ui/screens/LoadingWindow.h"

void LoadingWindow::InitMsg() {
    Send::RegisterMsg(SendType::LoadingProgress, Listener(this, &LoadingWindow::OnLoadingProgress), subscriptions);
}

void LoadingWindow::ClearMsg() { subscriptions.RemoveAll(); }

void LoadingWindow::OnLoadingProgress(const Args& objs) {
    if (objs.empty()) return;
    // An argument of another type, even a double, leaves progress as it was.
    if (const float* value = std::any_cast<float>(&objs[0])) progress = *value;
}
