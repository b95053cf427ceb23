// The window manager's compositor: the screen is composed from the top-level windows when
// something on it changed. Not part of the API.
#pragma once

namespace vp::wm {

// Something on the screen changed: the next ComposeIfDirty composes it.
void MarkScreenDirty();
// Composes the screen if anything changed, and has the backend show it.
void ComposeIfDirty();

}  // namespace vp::wm
