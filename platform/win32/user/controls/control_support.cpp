/*
 * Collects the makers of the standard window classes, registers those classes once, and carries a
 * control's messages to its parent. AddSystemClass only stores a maker; RegisterSystemClasses
 * later calls each one, and a maker added after that run is not registered. The parent helpers use
 * SendMessageA, so the parent's handler has finished, and may have destroyed the control, when
 * they return.
 */
#include "user/controls/control_support.h"

#include <vector>

#include "user/dialogs/dialog_internal.h"

namespace vp::wm::controls {
namespace {

// Created on first use, so it exists whichever source's static initialiser runs first; it is not
// destroyed at exit.
std::vector<ClassMaker>& Makers() {
  static auto* makers = new std::vector<ClassMaker>;
  return *makers;
}

}  // namespace

bool AddSystemClass(ClassMaker make) {
  Makers().push_back(make);
  return true;
}

void RegisterSystemClasses() {
  static bool done = false;
  if (done) return;
  // Set before the loop, so a nested call returns at once.
  done = true;
  for (ClassMaker make : Makers()) {
    WNDCLASSA wc = make();
    wc.style |= CS_GLOBALCLASS;
    RegisterClassA(&wc);
  }
}

void NotifyParent(HWND control, WORD code) {
  HWND parent = GetParent(control);
  if (parent)
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code), reinterpret_cast<LPARAM>(control));
}

void FocusOnClick(HWND target) {
  if (GetFocus() != target) SetFocus(target);
  dialogs::ShowDefaultAfterClick(target);
}

LRESULT NotifyParentHeader(HWND control, NMHDR* header, UINT code) {
  HWND parent = GetParent(control);
  if (!parent || !header) return 0;
  header->hwndFrom = control;
  header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
  header->code = code;
  return SendMessageA(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

HBRUSH ParentColors(HWND control, HDC dc, UINT msg) {
  HWND parent = GetParent(control);
  // The parent may set text and background colours in dc as it answers.
  HBRUSH brush = parent ? reinterpret_cast<HBRUSH>(SendMessageA(parent, msg, reinterpret_cast<WPARAM>(dc),
                                                                reinterpret_cast<LPARAM>(control)))
                        : nullptr;
  if (!brush)
    brush = reinterpret_cast<HBRUSH>(
        DefWindowProcA(control, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
  return brush;
}

HFONT FontOr(HFONT font) { return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)); }

int FontHeight(HWND control, HFONT font) {
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, FontOr(font));
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return tm.tmHeight;
}

}  // namespace vp::wm::controls
