#include "platform/Engine.h"

#include <vector>

#include "platform/anim/AnimComponents.h"
#include "platform/persist/PreferenceStore.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/Font.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/TextureAtlas.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Visuals.h"
#include "platform/services/Time.h"
#include "platform/spline/SplineComponents.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiComponents.h"

namespace {
std::vector<FrameService>& Services() {
    static std::vector<FrameService> services;
    return services;
}

// A frame after the clock has moved on.
template <class Update, class Triggers>
void Frame(const Update& update, const Triggers& triggers) {
    update();
    for (const FrameService& service : Services()) service.step(Time::deltaTime());
    RoutineRunner::Current().Step();
    TweenManager::Current().Step();
    triggers();
    Scene::Current().FlushDestroyed();
    PreferenceStore::Current().EndFrame();
}
}  // namespace

void Engine::Install(FrameService service) {
    auto& services = Services();
    for (FrameService& installed : services)
        if (installed.name == service.name) {
            installed = std::move(service);
            return;
        }
    services.push_back(std::move(service));
}

void Engine::Uninstall(std::string_view name) {
    std::erase_if(Services(), [&](const FrameService& s) { return s.name == name; });
}

void Engine::Step(float dt) {
    Time::BeginFrame(dt);
    Frame(
        [] {
            EventSystem::RunInputPhase();
            Scene& scene = Scene::Current();
            scene.StartPending();
            scene.UpdateAll();
        },
        [] { Physics::Step(); });
}

void Engine::StepFast(float dt, const std::function<void()>& update, const std::function<void()>& triggers) {
    Time::BeginFrame(dt);
    Frame(
        [&] {
            Scene::Current().StartPending();
            update();
        },
        triggers);
}

long Engine::RunFor(double seconds, float step) {
    long frames = 0;
    // Count in whole steps so that a long run does not drift by rounding.
    const long total = static_cast<long>(seconds / step + 0.5);
    for (; frames < total; ++frames) Step(step);
    return frames;
}

void Engine::SetFocus(bool focus) {
    Scene::Current().BroadcastFocus(focus);
    // A phone may end an app in the background without a word: what the player has is on disk before then.
    if (!focus) PreferenceStore::Current().Commit();
}

void Engine::ReportTimeAway(double seconds) {
    if (seconds > 0) Scene::Current().BroadcastTimeAway(seconds);
}

void Engine::Reset() {
    RoutineRunner::Current().StopAll();
    for (const FrameService& service : Services())
        if (service.reset) service.reset();
    TweenManager::Current().Clear();
    Scene::Current().Clear();
    Physics::Reset();
    EventSystem::Reset();
    Time::Reset();
    Visuals::set_shown(true);
    // Glyphs live in the atlas, so the two go together.
    Font::Reset();
    TextureAtlas::Reset();
}

void RegisterEngineComponents() {
    // Each engine subsystem adds one call here to its own registration function.
    RegisterPhysicsComponents();
    RegisterRenderComponents();
    RegisterAnimComponents();
    RegisterSplineComponents();
    RegisterUiComponents();
}
