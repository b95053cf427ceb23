// The window manager's compositor: the screen is composed from the top-level windows' backing
// surfaces where something changed, and the backend shows those parts. Not part of the API.
#pragma once

#include "windows.h"

namespace vp::wm {

// Something may have moved on the screen (a window's place, z-order or visibility, the cursor):
// the next composition looks. Callable from any thread.
void MarkScreenDirty();
// These pixels of the screen may have changed (screen coordinates). Callable from any thread.
void AddScreenDamage(const RECT& rect);
// Every pixel, composed from scratch: a new screen size, or a check of the damage tracking.
void DamageWholeScreen();
// Counts the compositions: a window DC reports what it may draw on once between two.
unsigned CompositionCount();
// Composes what changed, if anything, and has the backend show it.
void ComposeIfDirty();

}  // namespace vp::wm
