#pragma once
// Registers the control kit's components for scene templates: BasePlayerCtrl
// (field "ani", the path of the character's animator) and SnakeBody. Call
// before instantiating templates; calling again is harmless.

void RegisterControlComponents();
