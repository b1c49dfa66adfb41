/*
 * Boots a demonstration scene by name and reports its state. One list of names serves both the
 * check and the error text. Loading readies the components and the pool, builds the arena from its
 * template and then adds the controller and the fighting to its root. The dump finds that
 * controller again by searching the current scene, so no pointer to it is kept here.
 */
#include "Demo.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>

#include "../StateDump.h"
#include "ArenaCombat.h"
#include "ArenaDemo.h"
#include "fx/ObjectPool.h"
#include "game/GameComponents.h"
#include "platform/render/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneTemplate.h"
#include "platform/services/Log.h"
#include "platform/services/Time.h"
#include "platform/ui/Canvas.h"

const std::vector<std::string>& DemoNames() {
    static const std::vector<std::string> names = {"arena"};
    return names;
}

bool IsDemo(const std::string& name) {
    const auto& names = DemoNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string DemoNameList() { return fmt::format("{}", fmt::join(DemoNames(), ", ")); }

bool LoadDemoScene(const std::string& name) {
    if (!IsDemo(name)) {
        Log::Error(fmt::format("LoadDemoScene: no demo named '{}'; the demos are {}", name, DemoNameList()));
        return false;
    }
    RegisterGameComponents();
    // The pads' sparks and the enemies' health bars come out of this pool, so it is set up before
    // the arena exists.
    ObjectPool::Instance().Init();
    Node* arena = SceneTemplate::Instantiate("Prefab/Demo/Arena");
    if (!arena) {
        Log::Error("LoadDemoScene: the scene Prefab/Demo/Arena cannot be built");
        return false;
    }
    arena->AddComponent<ArenaDemo>();
    AddArenaCombat(*arena);
    // The enemies' health bars stand on world-space canvases, seen through the arena's camera.
    if (auto* camera = arena->GetComponentInChildren<Camera>()) camera->ProjectWorldCanvases();
    return true;
}

nlohmann::ordered_json DumpDemo(const std::string& name, const std::vector<std::string>& nodePaths,
                                const LogCapture& log) {
    nlohmann::ordered_json dump;
    dump["frame"] = Time::frameCount();
    // Rounded to whole microseconds: a frame of 1/60 s reads 0.016667.
    dump["time"] = std::round(Time::time() * 1e6) / 1e6;
    dump["demo"] = name;
    // Merged at the top level: a key that the arena or DumpCombat shares with one already set
    // replaces it. With no arena in the scene its keys are left out.
    if (const auto* arena = Scene::Current().FindFirst<ArenaDemo>()) dump.update(arena->Dump());
    dump.update(DumpCombat());
    dump["nodes"] = DumpNodes(nodePaths);
    dump["log"] = DumpLog(log);
    return dump;
}
