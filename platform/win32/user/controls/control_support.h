// What the standard controls share: registration of their window classes, notifications to the
// parent, and the colours the parent chooses for them. Not part of the API.
#pragma once

#include "user/window_internal.h"

namespace vp::wm::controls {

// A standard control's class, registered (CS_GLOBALCLASS) before the first class lookup. Each
// control's source registers itself with a static `const bool registered = AddSystemClass(...)`.
using ClassMaker = WNDCLASSA (*)();
bool AddSystemClass(ClassMaker make);
void RegisterSystemClasses();

// WM_COMMAND with (id, code) and the control's handle, to the control's parent.
void NotifyParent(HWND control, WORD code);
// WM_NOTIFY with the header filled in (code, the control and its id), to the parent.
LRESULT NotifyParentHeader(HWND control, NMHDR* header, UINT code);

// The focus for a click on a control: to `target` (usually the control itself, a combo box's edit
// for a combo box), and the dialog around it moves the default push button's look as the focus
// moved.
void FocusOnClick(HWND target);

// Asks the parent for the control's colours with a WM_CTLCOLORxxx message (msg) as Windows
// does; a parent that answers with no brush gets the default colours of DefWindowProc.
HBRUSH ParentColors(HWND control, HDC dc, UINT msg);

// The font a control draws with: the one it was given with WM_SETFONT, or the system font.
HFONT FontOr(HFONT font);
// The cell height (tmHeight) of that font on the control.
int FontHeight(HWND control, HFONT font);

// A control's own state object, kept in its first window bytes from WM_NCCREATE (MakeState) to
// WM_NCDESTROY (FreeState).
template <class State>
State* StateIn(HWND control) {
  return reinterpret_cast<State*>(GetWindowLongPtrA(control, 0));
}
template <class State>
void MakeState(HWND control) {
  SetWindowLongPtrA(control, 0, reinterpret_cast<LONG_PTR>(new State));
}
template <class State>
void FreeState(HWND control) {
  delete StateIn<State>(control);
  SetWindowLongPtrA(control, 0, 0);
}

}  // namespace vp::wm::controls
