// The pictures of the BUTTON class in the classic look, for every kind but owner-drawn buttons.
// Not part of the API.
#pragma once

#include "user/window_internal.h"

namespace vp::wm::controls {

// What a button's picture depends on.
struct ButtonLook {
  DWORD style = 0;
  UINT check = 0;  // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE
  bool pushed = false;
  bool focused = false;
  bool enabled = true;
  HFONT font = nullptr;
};

// Paints the whole button on dc, after asking the parent for its colours: WM_CTLCOLORBTN for
// push buttons, WM_CTLCOLORSTATIC for check boxes, radio buttons and group boxes.
void PaintButton(HWND hwnd, HDC dc, const ButtonLook& look);

}  // namespace vp::wm::controls
