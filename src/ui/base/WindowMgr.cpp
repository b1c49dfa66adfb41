/*
 * Opens and closes windows by key, building a window hidden the first time its key is asked for.
 * OpenWindow and CloseWindow go through GetWindow, which hands back the entry in allList or calls
 * InstantiateWin, and then leave the visible change to the window's own DoOpen and DoClose.
 * openList tracks the open windows so that CloseGroupWindow can find those of one group.
 * GetMaskView lends backdrops from a separate pool, which grows only when no free one is left.
 */
#include "ui/base/WindowMgr.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/scene/Node.h"
#include "platform/scene/SceneTemplate.h"
#include "platform/services/Log.h"
#include "refdata/LocalAssetMgr.h"
#include "ui/base/UIRootTwoD.h"

namespace {
void LogNoWindow(const std::string& key) { Log::Error("open window fail window is null " + key); }
}  // namespace

BaseWindow* GetWindowByKey(const std::string& key) { return WindowMgr::Instance().GetWindow(key); }

void WindowMgr::Clear() {
    allList.clear();
    openList.clear();
    maskItemViewList.clear();
}

// An open window returns before its group is closed, or asking for it again would close it. The
// group is also closed before the key joins openList, because CloseGroupWindow would otherwise
// find the new window there.
void WindowMgr::OpenWindow(const std::string& winName) {
    BaseWindow* window = GetWindow(winName);
    if (!window) return LogNoWindow(winName);
    if (window->hasOpen) return;
    if (const int group = window->windowInfo()->group; group != 0) CloseGroupWindow(group);
    openList.push_back(winName);
    window->node()->SetAsLastSibling();
    window->DoOpen();
}

void WindowMgr::CloseWindow(const std::string& winName) {
    BaseWindow* window = GetWindow(winName);
    if (!window) return LogNoWindow(winName);
    if (!window->hasOpen) return;
    // The key leaves openList before DoClose, so closing hooks no longer see this window in the
    // list.
    if (auto it = std::find(openList.begin(), openList.end(), winName); it != openList.end()) openList.erase(it);
    window->DoClose(true);
}

void WindowMgr::CloseGroupWindow(int group) {
    // Closing hooks may open or close other windows.
    const std::vector<std::string> open = openList;
    for (const std::string& key : open) {
        // Read from allList directly, since GetWindow would build a window for a key that is gone.
        auto it = allList.find(key);
        BaseWindow* window = it == allList.end() ? nullptr : it->second.get();
        if (window && window->windowInfo()->group == group) window->CloseWindow();
    }
}

// A key whose build failed keeps its empty entry, so later requests return null at once and do not
// try the template again until Clear.
BaseWindow* WindowMgr::GetWindow(const std::string& name) {
    if (auto it = allList.find(name); it != allList.end()) return it->second.get();
    // Held empty while the window builds, so that its own creation step
    // asking for it again cannot build a second one.
    allList[name] = nullptr;
    BaseWindow* window = InstantiateWin(name);
    allList[name] = window;
    return window;
}

BaseWindow* WindowMgr::FindWindow(const std::string& name) const {
    const auto it = allList.find(name);
    return it != allList.end() ? it->second.get() : nullptr;
}

std::shared_ptr<MaskItemView> WindowMgr::GetMaskView(Node* winTR) {
    std::shared_ptr<MaskItemView> view;
    for (const auto& pooled : maskItemViewList) {
        // ItemGO is tested as well because an entry stays in the pool even when its node is gone.
        if (pooled->State == UIMaskState::None && pooled->ItemGO) {
            view = pooled;
            break;
        }
    }
    if (!view) {
        Node* backdrop = InstantiateOverlay("WindowMask", nullptr);
        if (!backdrop) return nullptr;
        view = maskItemViewList.emplace_back(std::make_shared<MaskItemView>(backdrop));
    }
    view->SetData(winTR);
    return view;
}

Node* WindowMgr::InstantiateOverlay(const std::string& name, Node* parent) {
    const auto asset = LocalAssetMgr::Instance().Load_UIPrefab(name);
    const auto overlay = asset ? SceneTemplate::Load(asset->path) : nullptr;
    return overlay ? overlay->Instantiate(parent) : nullptr;
}

BaseWindow* WindowMgr::InstantiateWin(const std::string& winName) {
    const auto asset = LocalAssetMgr::Instance().Load_UI(winName);
    const auto tpl = asset ? SceneTemplate::Load(asset->path) : nullptr;
    if (!tpl) {
        Log::Error(fmt::format("无法获得窗口{0}资源！", winName));
        return nullptr;
    }
    Node* node = tpl->Instantiate();
    // The creation step must run before the first open even if a template
    // was saved inactive; activation runs it.
    node->SetActive(true);
    node->set_name("Win_" + winName);
    node->SetActive(false);
    BaseWindow* window = node->GetComponent<BaseWindow>();
    if (!window) {
        Log::Error("预制上没有挂对应的脚本:" + winName);
        return nullptr;
    }
    // The layer comes from the window's own settings, so this step has to wait until the component
    // is found.
    WinSetParent(window);
    return window;
}

void WindowMgr::WinSetParent(BaseWindow* window) {
    UIRootTwoD* root = UIRootTwoD::Instance();
    if (!root) {
        Log::Error("No UI root for the window " + window->WindowKey());
        return;
    }
    root->SortWindow(window->node(), window->windowInfo()->windowType);
}
