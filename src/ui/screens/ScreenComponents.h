#pragma once
// Registers the game's window classes for their templates ("ui/Win_" + the
// class name carries the component of that name on its root node), with the
// fields a template may set: BlackWindow.WaitTime, ZetMsgTipWindow.closeTime.
// Calling again is harmless.

void RegisterScreenComponents();
