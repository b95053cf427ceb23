// The dialog manager's state per dialog window. Not part of the API.
#pragma once

#include "user/window_internal.h"

namespace vp::wm::dialogs {

struct DialogState {
  HFONT font = nullptr;
  bool ownsFont = false;
  INT_PTR result = 0;
  bool ended = false;
  HWND lastFocus = nullptr;  // the control that had the focus when the dialog was left
  int defaultId = 0;         // DM_SETDEFID's id, 0 while none was set
};

// Null for a window that is not a dialog.
DialogState* StateOf(HWND dialog);
// Moves the focus to a control as the dialog keyboard does: edits get their whole text selected.
void FocusControl(HWND dialog, HWND control);
// The id of the default push button: DM_SETDEFID's, else the first BS_DEFPUSHBUTTON child's.
int DefaultId(HWND dialog);

}  // namespace vp::wm::dialogs
