#pragma once
// Windows authored per test: each test writes the templates it needs (a
// window class registered under its name, its WindowInfo, a 300 x 300 panel
// in the middle) into a fresh assets root that also holds the game's UI root
// and overlays, and builds the UI root from it.

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/Send.h"
#include "platform/input/Input.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneTemplate.h"
#include "platform/services/TypeName.h"
#include "platform/ui/UiComponents.h"
#include "support/EngineFixture.h"
#include "support/RunRailmine.h"
#include "ui/base/UiBaseComponents.h"
#include "ui/base/WindowMgr.h"

// Every hook of every probe window, as "Key.Hook", in the order they ran.
inline std::vector<std::string> g_hooks;

template <class T>
class Probe : public BaseWindowWrapper<T> {
public:
    bool maskAtOpen = false;  // whether the backdrop was attached when OnOpen ran

    void InitCtrl() override { Note("InitCtrl"); }
    void OnPreOpen() override { Note("OnPreOpen"); }
    void InitMsg() override { Note("InitMsg"); }
    void OnOpen() override {
        maskAtOpen = this->mask != nullptr;
        Note("OnOpen");
    }
    void ClearMsg() override { Note("ClearMsg"); }
    void OnPreClose() override { Note("OnPreClose"); }
    void OnClose() override {
        Note("OnClose");
        BaseWindow::OnClose();
    }

private:
    static void Note(const char* hook) { g_hooks.push_back(TypeName<T>() + "." + hook); }
};

class AWindow : public Probe<AWindow> {};
class BWindow : public Probe<BWindow> {};
class CWindow : public Probe<CWindow> {};

class WindowFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_hooks.clear();
        RegisterUiComponents();
        RegisterUiBaseComponents();
        auto& registry = ComponentRegistry::Get();
        registry.Register<AWindow>("AWindow");
        registry.Register<BWindow>("BWindow");
        registry.Register<CWindow>("CWindow");
        namespace fs = std::filesystem;
        const fs::path shipped = fs::path(RAILMINE_SOURCE_ASSETS) / "ui";
        fs::create_directories(Root() / "ui/Prefab");
        for (const char* file : {"UIRoot.json", "Prefab/WindowMask.json", "Prefab/WindowClose.json"})
            fs::copy_file(shipped / file, Root() / "ui" / file, fs::copy_options::overwrite_existing);
        UseAssets(Root());
        SceneTemplate::Instantiate("ui/UIRoot");
    }

    std::filesystem::path Root() const { return m_dir.path(); }

    // Writes "ui/Win_<key>.json": the window component `type` (the key by
    // default) with these WindowInfo fields.
    void Author(const std::string& key, nlohmann::json info, std::string type = {}) const {
        info["type"] = "WindowInfo";
        nlohmann::json components = {
            {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}, info};
        if (type != "-") components.push_back({{"type", type.empty() ? key : type}});
        const nlohmann::json window = {
            {"name", key},
            {"components", components},
            {"children",
             {{{"name", "Panel"},
               {"components", {{{"type", "RectTransform"}, {"sizeDelta", {300, 300}}}, {{"type", "Image"}}}}}}}};
        std::ofstream(Root() / ("ui/Win_" + key + ".json")) << window.dump();
    }

    static void Tap(const glm::vec2& screenPoint) {
        Input::FeedMouseMove(screenPoint);
        Input::FeedMouseButton(0, true);
        Frames(1);
        Input::FeedMouseButton(0, false);
        Frames(1);
    }

    static std::vector<std::string> TakeHooks() { return std::exchange(g_hooks, {}); }

private:
    TempDir m_dir;
};
