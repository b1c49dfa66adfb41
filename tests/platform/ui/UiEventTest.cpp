/*
 * Checks how UiEvent keeps its listeners: which ones count as equal, what an Invoke does when the
 * list changes under it, and what becomes of a listener whose object is freed. Listeners leave
 * their traces in strings and counters, which the tests compare after each Invoke.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/services/Log.h"
#include "platform/ui/UiEvent.h"

namespace {
struct Window : Lifetime {
    virtual ~Window() = default;
    virtual void CloseWindow() { log += "base "; }
    std::string log;
};
struct MapWindow : Window {
    void CloseWindow() override { log += "map "; }
    void OnBtnClose() { log += "close "; }
};

// A listener whose life the event can watch, as every node and component has.
struct Panel : Lifetime {
    int clicks = 0;
    void OnClick() { ++clicks; }
};

TEST(UiEvent, ListenersAreOneMethodOfOneObject) {
    MapWindow a, b;
    UiEvent<> onClick;
    onClick.AddListener(UiAction<>(&a, &MapWindow::OnBtnClose));
    onClick.AddListener(UiAction<>(&a, &MapWindow::OnBtnClose));  // already there
    onClick.AddListener(UiAction<>(&b, &MapWindow::OnBtnClose));
    // The pointer names the base method, but the call is virtual, so "map " is written and not
    // "base ". It is a different method from OnBtnClose and therefore a third listener.
    onClick.AddListener(UiAction<>(&a, &Window::CloseWindow));  // the override runs
    EXPECT_EQ(onClick.listenerCount(), 3);
    onClick.Invoke();
    EXPECT_EQ(a.log, "close map ");
    EXPECT_EQ(b.log, "close ");

    onClick.RemoveListener(UiAction<>(&a, &MapWindow::OnBtnClose));
    onClick.RemoveListener(UiAction<>(&b, &Window::CloseWindow));  // never added: nothing happens
    EXPECT_EQ(onClick.listenerCount(), 2);
}

TEST(UiEvent, ALambdaListenerEqualsOnlyItsCopies) {
    int calls = 0;
    UiEvent<int> onValue;
    UiAction<int> add([&](int v) { calls += v; });
    onValue.AddListener(add);
    // The same source text makes another listener, so Invoke(2) adds 2 twice; after removing the
    // first, Invoke(1) adds only 1, giving 5.
    onValue.AddListener(UiAction<int>([&](int v) { calls += v; }));
    onValue.Invoke(2);
    EXPECT_EQ(calls, 4);
    onValue.RemoveListener(add);
    onValue.Invoke(1);
    EXPECT_EQ(calls, 5);
}

TEST(UiEvent, ListenersMayChangeTheListDuringAnInvoke) {
    UiEvent<> onClick;
    int calls = 0;
    UiAction<> once([&] { ++calls; });
    UiAction<> remover([&] { onClick.RemoveListener(once); });
    onClick.AddListener(remover);
    onClick.AddListener(once);
    // The remover runs first and takes "once" off the list, yet "once" still runs in this round;
    // the next round no longer has it.
    onClick.Invoke();  // walks the listeners there were
    onClick.Invoke();
    EXPECT_EQ(calls, 1);
}
TEST(UiEvent, AListenerOfAFreedObjectIsSkippedAndDroppedWithOneWarning) {
    auto panel = std::make_unique<Panel>();
    MapWindow plain;
    UiEvent<> onClick;
    onClick.AddListener(UiAction<>(panel.get(), &Panel::OnClick));
    onClick.AddListener(UiAction<>(&plain, &MapWindow::OnBtnClose));
    onClick.Invoke();
    EXPECT_EQ(panel->clicks, 1);
    panel.reset();

    LogCapture log;
    // The first Invoke after the free drops the dead listener and warns. The second finds it gone,
    // hence one warning for two calls, while the plain listener has run three times in all.
    onClick.Invoke();
    onClick.Invoke();
    EXPECT_EQ(plain.log, "close close close ");
    EXPECT_EQ(onClick.listenerCount(), 1);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"UI event: dropped a listener of a freed Panel, which was never removed"});
}
}  // namespace
