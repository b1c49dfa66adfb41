/*
 * Fills the component registry with the windows and smaller widgets of the screens, each under a
 * string equal to its class name. Those strings, and the field names beside them, are what the
 * templates refer to, so renaming a class or member in C++ must leave its string alone unless the
 * templates change too.
 */
#include "ui/screens/ScreenComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "ui/screens/BlackWindow.h"
#include "ui/screens/LoadingWindow.h"
#include "ui/screens/KeysWindow.h"
#include "ui/screens/MainWindow.h"
#include "ui/screens/MapWindow.h"
#include "ui/screens/MusicSwitch.h"
#include "ui/screens/NotYetNudge.h"
#include "ui/screens/OfflineWindow.h"
#include "ui/screens/OptionsWindow.h"
#include "ui/screens/PlainWindows.h"
#include "ui/screens/RateWindow.h"
#include "ui/screens/RewardWindows.h"
#include "ui/screens/SpeedBoostMark.h"
#include "ui/screens/ZetMsgTipWindow.h"

void RegisterScreenComponents() {
    ComponentRegistry& registry = ComponentRegistry::Get();
    registry.Register<MainWindow>("MainWindow");
    registry.Register<SpeedBoostMark>("SpeedBoostMark");
    registry.Register<MusicSwitch>("MusicSwitch");
    // The template gives the track as text and the member is an enum, so this field needs a
    // converter where the others pass a member pointer. A value that is not a JSON string makes
    // get throw.
    registry.Register<NotYetNudge>("NotYetNudge").Field("track", [](NotYetNudge& nudge, const nlohmann::json& value) {
        nudge.track = EnumFromTemplateName<BottomCdt>(value.get<std::string>(), "upgrade track");
    });
    registry.Register<MapWindow>("MapWindow");
    registry.Register<LoadingWindow>("LoadingWindow");
    registry.Register<SpeedWindow>("SpeedWindow");
    registry.Register<BoostWindow>("BoostWindow");
    registry.Register<IncomeWindow>("IncomeWindow");
    registry.Register<OfflineWindow>("OfflineWindow");
    registry.Register<BlackWindow>("BlackWindow").Field("WaitTime", &BlackWindow::WaitTime);
    registry.Register<ZetMsgTipWindow>("ZetMsgTipWindow").Field("closeTime", &ZetMsgTipWindow::closeTime);
    registry.Register<RateWindow>("RateWindow");
    registry.Register<BattleWindow>("BattleWindow");
    registry.Register<GameOverWindow>("GameOverWindow");
    registry.Register<PauseWindow>("PauseWindow");
    registry.Register<SettingWindow>("SettingWindow");
    registry.Register<ShopWindow>("ShopWindow");
    registry.Register<SignWindow>("SignWindow");
    registry.Register<KeysWindow>("KeysWindow");
    registry.Register<OptionsWindow>("OptionsWindow");
    // The template supplies `window`, so one button class can serve buttons that differ only in
    // that value.
    registry.Register<OpenWindowButton>("OpenWindowButton").Field("window", &OpenWindowButton::window);
}
