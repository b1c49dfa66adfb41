#pragma once
// Creates every window once, from the template "ui/Win_" + its key, keeps it
// for the rest of the run and opens and closes it with the hooks of
// BaseWindow. The key of a window is the bare name of its class:
//
//   WindowMgr::Instance().OpenWindow<MapWindow>();
//   WindowMgr::Instance().CloseWindow<MapWindow>();
//   MainWindow::Instance()->ShowMoney();   // open or not
//
// A window opened again while open changes nothing. Opening a window of a
// non-zero group first closes the open windows of that group.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "platform/scene/Object.h"
#include "platform/services/TypeName.h"
#include "ui/base/BaseWindow.h"

class Node;

class WindowMgr : public Singleton<WindowMgr> {
public:
    // Every window ever asked for, by key; empty for a key whose template failed.
    std::map<std::string, Ref<BaseWindow>> allList;
    std::vector<std::string> openList;                            // keys of the open windows, in the order opened
    std::vector<std::shared_ptr<MaskItemView>> maskItemViewList;  // never shrinks

    void Init() {}
    // Forgets every window and backdrop; their nodes stay in the scene.
    void Clear();

    template <class T>
    void OpenWindow() {
        OpenWindow(TypeName<T>());
    }
    template <class T>
    void CloseWindow() {
        CloseWindow(TypeName<T>());
    }
    void OpenWindow(const std::string& winName);
    void CloseWindow(const std::string& winName);
    void CloseGroupWindow(int group);

    // The window for a key, created hidden on first request; null when it cannot be built.
    BaseWindow* GetWindow(const std::string& name);
    // The window for a key if it was built already; never builds one.
    BaseWindow* FindWindow(const std::string& name) const;
    // A free pooled backdrop (a new one when none is free), attached behind `winTR`.
    std::shared_ptr<MaskItemView> GetMaskView(Node* winTR);

    // An instance of the overlay template "ui/Prefab/" + name under `parent`;
    // null (logged by the loader) when it is missing.
    static Node* InstantiateOverlay(const std::string& name, Node* parent);

private:
    BaseWindow* InstantiateWin(const std::string& winName);
    void WinSetParent(BaseWindow* window);
};
