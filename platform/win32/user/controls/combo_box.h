// The combo box (COMBOBOX): its state and the pieces its window procedure is made of. The list
// is a ComboLBox window (a child for CBS_SIMPLE, a topmost popup otherwise) that holds the items;
// CBS_SIMPLE and CBS_DROPDOWN also have an EDIT child. Not part of the API.
#pragma once

#include "user/controls/control_support.h"

namespace vp::wm::controls::combo {

constexpr int kEdge = 2;  // the sunken edge round the face
constexpr int kListId = 1000;
constexpr int kEditId = 1001;

struct Combo {
  HWND list = nullptr;
  HWND edit = nullptr;
  WNDPROC editProc = nullptr;  // the edit's own procedure, under the combo box's subclass
  HFONT font = nullptr;
  int selHeight = 0;      // the selection field's item height (CB_GETITEMHEIGHT with -1)
  int droppedHeight = 0;  // the whole height with the list dropped down, as created
  bool focused = false;   // the combo box or its edit has the focus
  bool dropped = false;
  bool buttonHeld = false;     // the press that dropped the list is still down
  bool pressedInList = false;  // a press inside the dropped list is still down
  bool settingText = false;    // the combo box itself is writing the edit's text
  int selAtDrop = -1;          // the selection when the list dropped, for a cancel
};

Combo* StateOf(HWND hwnd);
DWORD StyleOf(HWND hwnd);
// CBS_SIMPLE, CBS_DROPDOWN or CBS_DROPDOWNLIST; a style without a type has no edit, as the last.
inline DWORD TypeOf(HWND hwnd) { return (StyleOf(hwnd) & 3) ? (StyleOf(hwnd) & 3) : CBS_DROPDOWNLIST; }
bool HasStrings(HWND hwnd);

// Geometry in the combo box's client coordinates.
int FaceHeight(const Combo& s);
RECT FieldRect(HWND hwnd, const Combo& s);   // where the selection or the edit is
RECT ButtonRect(HWND hwnd, const Combo& s);  // empty for CBS_SIMPLE

LRESULT ToList(const Combo& s, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
int Selection(const Combo& s);
void Redraw(HWND hwnd);
// The edit shows the selected item's text (the combo box's own change: no CBN_EDITCHANGE).
void ShowSelectionInEdit(HWND hwnd, Combo& s);

// Dropping the list down and closing it.
enum class CloseHow { kCommit, kCancel, kQuiet };
void Open(HWND hwnd, Combo& s, bool byMouse);
void Close(HWND hwnd, CloseHow how);

// Input: mouse messages and keys of the combo box (and, through the subclass, of its edit).
bool OnMouse(HWND hwnd, Combo& s, UINT msg, LPARAM lParam);
bool OnKey(HWND hwnd, UINT msg, WPARAM key);
void OnChar(HWND hwnd, Combo& s, WPARAM ch);
void OnWheel(HWND hwnd, Combo& s, WPARAM wParam);
void FocusIn(HWND hwnd);
void FocusOut(HWND hwnd, HWND newFocus);
// Puts the combo box's subclass over its edit.
void SubclassEdit(HWND edit);

void Paint(HWND hwnd, Combo& s);

}  // namespace vp::wm::controls::combo
