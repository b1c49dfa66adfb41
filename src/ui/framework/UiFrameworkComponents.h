#pragma once
// Registers the framework's input relays and hit test for scene templates:
// ButtonProxy, AbleProxy, AniProxy, TriggerButtonProxy, TriggerProxy,
// TriggerProxyUpdate (no fields: their actions are set by code) and
// ZetGraphicRaycaster ("TargetCamera", a node path to a Camera, and
// "ignoreReversedGraphics"). Calling again is harmless.

void RegisterUiFrameworkComponents();
