// The kit's tests on real windows: the platform tests' virtual clock, hidden cursor, pump and leak
// counts (platform/screen_fixture.h), with what the kit's tests add: a dialog's message loop, a
// host dialog at the screen's origin, the mouse, and virtual time held in slices.
#pragma once

#include <gtest/gtest.h>
#include <vpplatform.h>
#include <vpdialogtemplate.h>

#include <afxwin.h>

#include "platform/mfcwnd/mfcwnd_fixture.h"

namespace kit_test {

class KitTest : public mfcwnd_test::MfcTest {
 protected:
  using MfcTest::MfcTest;

  // The message loop of a modeless dialog: each message is offered to the windows it is for,
  // then translated and dispatched.
  static void PumpDialog() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (!CWnd::WalkPreTranslateTree(nullptr, &msg)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
    }
    VpComposeScreen();
  }

  // A modeless dialog from the template, moved to the screen's origin.
  static bool OpenAtOrigin(CDialog& dialog, const VpDialogTemplate& dialogTemplate) {
    if (!dialog.CreateIndirect(dialogTemplate.Get(), nullptr)) return false;
    dialog.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    return true;
  }

  // Moves the cursor to a point in the window's client coordinates.
  static void MoveCursor(CWnd& wnd, int x, int y) {
    POINT p{x, y};
    wnd.ClientToScreen(&p);
    VpInjectMouseMove(p.x, p.y);
    Pump();
  }

  static void LeftButton(bool down) {
    VpInjectMouseButton(VK_LBUTTON, down ? TRUE : FALSE);
    Pump();
  }

  // Lets ms of virtual time pass in 10 ms slices, delivering what falls due.
  static void Hold(DWORD ms) {
    for (DWORD t = 0; t < ms; t += 10) {
      VpAdvanceClock(10);
      Pump();
    }
  }
};

}  // namespace kit_test
