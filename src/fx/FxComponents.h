#pragma once
// Registers the effect components for scene templates: FxCtrl (field
// "particleSystems", node paths), FxCtrl_TextPro and FxCtrl_TextProUI
// (also "text", the path of their RichText label). Call before instantiating
// templates; calling again is harmless.

void RegisterFxComponents();
