#pragma once
// Registers the framework's input relays and hit test for scene templates:
// ButtonProxy, AbleProxy, AniProxy, TriggerButtonProxy, TriggerProxy,
// TriggerProxyUpdate (no fields: their actions are set by code) and
// ZetGraphicRaycaster ("TargetCamera", a node path to a Camera, and
// "ignoreReversedGraphics"), the window settings WindowInfo (windowType,
// openAnimType and closeAnimType by member name, animTime, closeOnEmpty,
// mask, defaultPos, openPos, group) and the UI root UIRootTwoD. Calling again
// is harmless.

void RegisterUiBaseComponents();
