// The dialog manager's state per dialog window. Not part of the API.
#pragma once

#include <vector>

#include "user/window_internal.h"

namespace vp::wm::dialogs {

struct DialogState {
  HFONT font = nullptr;
  bool ownsFont = false;
  INT_PTR result = 0;
  bool ended = false;
  HWND lastFocus = nullptr;  // the control that had the focus when the dialog was left
  int defaultId = 0;         // the default push button's id: the template's or DM_SETDEFID's, 0 for none
};

// Null for a window that is not a dialog.
DialogState* StateOf(HWND dialog);
// The dialog's controls in tab order, the children of WS_EX_CONTROLPARENT controls in their place.
void ListControls(HWND dialog, std::vector<HWND>& out);
// Moves the focus to a control as the dialog keyboard does: an edit gets its whole text selected,
// and the default push button's look follows the focus.
void FocusControl(HWND dialog, HWND control);
// The default look after the focus moved to `focus` by other means than the dialog keyboard: a
// push button with the focus shows it, otherwise the button of the dialog's default id does.
void ShowDefaultFor(HWND dialog, HWND focus);
// The same for a click that gave a control of a dialog (or a window inside one) the focus.
void ShowDefaultAfterClick(HWND control);
// DM_GETDEFID's id: 0 while the dialog has no default push button.
int DefaultId(HWND dialog);
// DM_SETDEFID: the new id, and its button takes the default look from the one that had it.
void SetDefaultId(HWND dialog, int id);

}  // namespace vp::wm::dialogs
