// The default push button: the dialog keeps its look (BS_DEFPUSHBUTTON) on the push button that has
// the focus, and on the button of its default id while the focus is on any other control. Push
// buttons are the controls whose WM_GETDLGCODE says DLGC_DEFPUSHBUTTON or DLGC_UNDEFPUSHBUTTON;
// owner-drawn buttons are not among them, so their style is never touched.
#include "user/dialogs/dialog_internal.h"

namespace vp::wm::dialogs {
namespace {

UINT CodeOf(HWND control) { return static_cast<UINT>(SendMessageA(control, WM_GETDLGCODE, 0, 0)); }

bool IsPushButton(HWND control) { return control && (CodeOf(control) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)); }

// Gives a push button the default look or takes it away with BM_SETSTYLE, its other style bits
// kept; anything else is left as it is.
void ShowAsDefault(HWND control, bool isDefault) {
  if (!(CodeOf(control) & (isDefault ? DLGC_UNDEFPUSHBUTTON : DLGC_DEFPUSHBUTTON))) return;
  const DWORD others = static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE)) & 0xFFFF & ~BS_TYPEMASK;
  SendMessageA(control, BM_SETSTYLE, others | (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), TRUE);
}

// `button` (none for null) is the only control of the dialog with the default look.
void MoveDefaultLook(HWND dialog, HWND button) {
  std::vector<HWND> controls;
  ListControls(dialog, controls);
  for (HWND c : controls)
    if (c != button) ShowAsDefault(c, false);
  if (button) ShowAsDefault(button, true);
}

HWND ControlWithId(HWND dialog, int id) {
  if (!id) return nullptr;
  std::vector<HWND> controls;
  ListControls(dialog, controls);
  for (HWND c : controls)
    if (GetDlgCtrlID(c) == id) return c;
  return nullptr;
}

// The dialog that a control belongs to: the nearest ancestor that is a dialog.
HWND DialogOf(HWND control) {
  for (HWND w = control; w && (GetWindowLongA(w, GWL_STYLE) & WS_CHILD);) {
    w = GetParent(w);
    if (w && StateOf(w)) return w;
  }
  return nullptr;
}

}  // namespace

void FocusControl(HWND dialog, HWND control) {
  if (!control) return;
  if (CodeOf(control) & DLGC_HASSETSEL) SendMessageA(control, EM_SETSEL, 0, -1);
  SetFocus(control);
  if (DialogState* s = StateOf(dialog)) s->lastFocus = control;
  ShowDefaultFor(dialog, control);
}

void ShowDefaultFor(HWND dialog, HWND focus) {
  if (!StateOf(dialog)) return;
  MoveDefaultLook(dialog, IsPushButton(focus) ? focus : ControlWithId(dialog, DefaultId(dialog)));
}

void ShowDefaultAfterClick(HWND control) {
  if (GetFocus() != control) return;  // the click's handler moved the focus on
  if (HWND dialog = DialogOf(control)) ShowDefaultFor(dialog, control);
}

int DefaultId(HWND dialog) {
  const DialogState* s = StateOf(dialog);
  return s ? s->defaultId : 0;
}

void SetDefaultId(HWND dialog, int id) {
  DialogState* s = StateOf(dialog);
  if (!s) return;
  s->defaultId = id;
  MoveDefaultLook(dialog, ControlWithId(dialog, id));
}

}  // namespace vp::wm::dialogs
