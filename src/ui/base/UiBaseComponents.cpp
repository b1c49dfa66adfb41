/*
 * Makes the UI base components known to the registry under the names templates use, along with the
 * fields a template may set.
 */
#include "ui/base/UiBaseComponents.h"


#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "ui/base/AbleProxy.h"
#include "ui/base/AniProxy.h"
#include "ui/base/ButtonProxy.h"
#include "ui/base/TriggerButtonProxy.h"
#include "ui/base/TriggerProxy.h"
#include "ui/base/UIRootTwoD.h"
#include "ui/base/WindowInfo.h"
#include "ui/base/ZetGraphicRaycaster.h"

namespace {
// An enumeration field of WindowInfo given by member name; an unknown name is an error.
template <class E>
std::function<void(WindowInfo&, const nlohmann::json&)> ByName(E WindowInfo::*member, const char* what) {
    // The lambda outlives this call, so it copies both captures. `what` is copied only as a
    // pointer and must point at lasting text, as the string literals passed below do. For
    // `openAnimType`, the value "Scale" stores OpenAnimType::Scale; a value that is not a string
    // throws in get.
    return [member, what](WindowInfo& info, const nlohmann::json& value) {
        info.*member = EnumFromTemplateName<E>(value.get<std::string>(), what);
    };
}
}  // namespace

void RegisterUiBaseComponents() {
    ComponentRegistry& registry = ComponentRegistry::Get();
    // The relays are registered without fields: their actions are functions, which code has to
    // assign after creation.
    registry.Register<ButtonProxy>("ButtonProxy");
    registry.Register<AbleProxy>("AbleProxy");
    registry.Register<AniProxy>("AniProxy");
    registry.Register<TriggerButtonProxy>("TriggerButtonProxy");
    registry.Register<TriggerProxy>("TriggerProxy");
    // Registered in its own right although it derives from TriggerProxy, so a template can pick
    // the one with the per-frame action.
    registry.Register<TriggerProxyUpdate>("TriggerProxyUpdate");
    registry.Register<ZetGraphicRaycaster>("ZetGraphicRaycaster")
        .Field("TargetCamera", &ZetGraphicRaycaster::TargetCamera)
        .Field("ignoreReversedGraphics", &ZetGraphicRaycaster::ignoreReversedGraphics);
    registry.Register<UIRootTwoD>("UIRootTwoD");
    // The three enumerations go through ByName to be read as words; the remaining fields bind
    // straight to their members.
    registry.Register<WindowInfo>("WindowInfo")
        .Field("windowType", ByName(&WindowInfo::windowType, "window type"))
        .Field("openAnimType", ByName(&WindowInfo::openAnimType, "animation type"))
        .Field("closeAnimType", ByName(&WindowInfo::closeAnimType, "animation type"))
        .Field("animTime", &WindowInfo::animTime)
        .Field("closeOnEmpty", &WindowInfo::closeOnEmpty)
        .Field("mask", &WindowInfo::mask)
        .Field("defaultPos", &WindowInfo::defaultPos)
        .Field("openPos", &WindowInfo::openPos)
        .Field("group", &WindowInfo::group);
}
