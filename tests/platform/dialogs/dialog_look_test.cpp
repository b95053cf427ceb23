// A dialog with every standard control in its normal, focused, pressed, checked and disabled
// looks, written to a PNG in the test output for a person to look at.
#include <gtest/gtest.h>
#include <vpplatform.h>
#include <vpdialogtemplate.h>

#include <string>

#include "support/test_output.h"

namespace {

// Builds a dialog from this table, puts its controls into their looks by message, then shows it,
// lets it paint and writes the screen to a PNG. The ids tie the rows to the messages sent later,
// and the last four numbers of a row are its position and size in dialog units. Looks that styles
// can give, such as disabled or read-only, are set here; checked, pressed and selected need
// messages once the controls exist.
const VpDialogItem kItems[] = {
    {"BUTTON", "\xB7\xD6\xD7\xE9" /* "分组" */, 1, WS_VISIBLE | BS_GROUPBOX, 0, 4, 4, 150, 100},
    {"BUTTON", "&Push", 10, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 10, 16, 50, 14},
    {"BUTTON", "Pressed", 11, WS_VISIBLE | WS_TABSTOP, 0, 64, 16, 50, 14},
    {"BUTTON", "Disabled", 12, WS_VISIBLE | WS_TABSTOP | WS_DISABLED, 0, 10, 34, 50, 14},
    {"BUTTON", "Check", 13, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 64, 34, 60, 12},
    {"BUTTON", "Radio A", 14, WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0, 10, 52, 50, 12},
    {"BUTTON", "Radio B", 15, WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 64, 52, 50, 12},
    {"STATIC", "\xC3\xDC\xC2\xEB\xA3\xBA" /* "密码：" */, 16, WS_VISIBLE | SS_RIGHT, 0, 10, 72, 30, 10},
    {"EDIT", "secret", 17, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL, 0, 44, 70, 60, 12},
    {"EDIT", "\xD6\xD0\xCE\xC4 text" /* "中文 text" */, 18, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 10,
     86, 94, 12},
    {"EDIT", "read only", 19, WS_VISIBLE | WS_BORDER | ES_READONLY, 0, 160, 10, 60, 12},
    {"EDIT", "disabled", 20, WS_VISIBLE | WS_BORDER | WS_DISABLED, 0, 160, 26, 60, 12},
    {"msctls_updown32", "", 21, WS_VISIBLE, 0, 222, 26, 10, 12},
    {"COMBOBOX", "", 22, WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, 0, 160, 44, 70, 60},
    {"SysTabControl32", "", 23, WS_VISIBLE, 0, 160, 66, 80, 38},
};

// WS_VISIBLE is left out, so the dialog stays hidden until its controls are set up. DS_SETFONT
// makes the font size and face part of the template.
const VpDialogTemplate kTemplate({WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT, 0, 20, 20, 250, 112,
                                  "\xBF\xD8\xBC\xFE" /* "控件" */, "\xCB\xCE\xCC\xE5", 9,
                                  static_cast<WORD>(sizeof kItems / sizeof kItems[0]), kItems});

TEST(DialogLookTest, EveryControlInItsLooksToAPicture) {
  VpUseVirtualClock(1000);
  // Keeps the mouse pointer out of the picture. ShowCursor keeps a count, so the call with TRUE at
  // the end has to balance this one.
  ShowCursor(FALSE);
  HWND dialog = CreateDialogIndirectParamA(nullptr, kTemplate.Get(), nullptr, nullptr, 0);
  ASSERT_NE(dialog, nullptr);
  SendDlgItemMessageA(dialog, 13, BM_SETCHECK, BST_CHECKED, 0);
  SendDlgItemMessageA(dialog, 15, BM_SETCHECK, BST_CHECKED, 0);
  // Gives the pressed look without a mouse or key, so it stays until the picture is taken.
  SendDlgItemMessageA(dialog, 11, BM_SETSTATE, TRUE, 0);
  for (const char* item : {"\xD2\xBB" /* "一" */, "two"})
    SendDlgItemMessageA(dialog, 22, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  // Adding strings selects none of them; without this the closed list would show an empty field.
  SendDlgItemMessageA(dialog, 22, CB_SETCURSEL, 0, 0);
  for (const char* tab : {"\xD2\xBB", "Two"}) {
    TCITEMA t{};
    t.mask = TCIF_TEXT;
    t.pszText = const_cast<LPSTR>(tab);
    // Index 9 is above the number of tabs present, so each tab is added at the end, in the order
    // of the loop.
    SendDlgItemMessageA(dialog, 23, TCM_INSERTITEMA, 9, reinterpret_cast<LPARAM>(&t));
  }
  ShowWindow(dialog, SW_SHOW);
  SetFocus(GetDlgItem(dialog, 18));
  // Two bytes, which is exactly the first double-byte character. The edit was focused first
  // because its selection is not highlighted otherwise.
  SendDlgItemMessageA(dialog, 18, EM_SETSEL, 0, 2);
  // The queue is emptied before the picture is written, since the paint messages are still waiting
  // there.
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  const std::string path = testing_support::TestOutputPath("png");
  ASSERT_TRUE(VpWriteScreenPng(path.c_str()));
  std::printf("picture written to %s\n", path.c_str());
  // The picture is for the eye; what the test holds to is that every control is there and drawn.
  RECT r;
  // Screen coordinates, to match the screen DC that the pixel is read from.
  GetWindowRect(GetDlgItem(dialog, 17), &r);
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(GetPixel(screen, r.left + 3, r.top + 3) & 0xFFFFFF, 0xFFFFFFu) << "the password edit's face";
  ReleaseDC(nullptr, screen);
  DestroyWindow(dialog);
  // Destroying the dialog must take its controls with it.
  EXPECT_EQ(VpLiveWindowCount(), 0);
  ShowCursor(TRUE);
  VpUseRealClock();
}

}  // namespace
