// The host's resources that the plug-in borrows, the unlock dialog's template and the keyboard
// button's bitmap, and the host's login dialog: veilpane-host.rc as windres compiles it, registered
// from the .res file on our platform and linked into the executable on Windows.
#include <gtest/gtest.h>

#include <string>

#include "host/host_platform.h"
#include "host/login_dialog.h"
#include "host/resources.h"

namespace {

// The unlock dialog's GBK texts, as the plug-in shows them.
// "屏幕锁定": screen locked (the caption).
constexpr char kLockCaption[] = "\xC6\xC1\xC4\xBB\xCB\xF8\xB6\xA8";
// "解锁": unlock (the OK button).
constexpr char kUnlockButton[] = "\xBD\xE2\xCB\xF8";
// "键盘": keyboard (the keyboard button, shown when it has no bitmap).
constexpr char kKeyboardButton[] = "\xBC\xFC\xC5\xCC";
// "宋体": the usual Chinese system face, of both dialogs.
constexpr char kDialogFace[] = "\xCB\xCE\xCC\xE5";

std::string TextOf(HWND window) {
  char text[128] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

std::string FaceOf(HWND dialog) {
  LOGFONTA font{};
  GetObjectA(reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font.lfFaceName;
}

class HostResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(host::ProvideHostResources(module_)); }

  HMODULE module_ = GetModuleHandleA(nullptr);
};

TEST_F(HostResourcesTest, UnlockTemplateHoldsTheFourControls) {
  HWND dialog = CreateDialogParamA(module_, MAKEINTRESOURCEA(host::kUnlockDialogId), nullptr, nullptr, 0);
  ASSERT_NE(dialog, nullptr);
  const struct {
    WORD id;
    const char* cls;
    DWORD style;  // bits that must be set
    DWORD typeMask;
    const char* text;
  } controls[] = {
      {host::kUnlockPasswordId, "Edit", WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL, 0, ""},
      {host::kUnlockOkId, "Button", WS_TABSTOP | BS_PUSHBUTTON, 0x0F, kUnlockButton},
      {host::kUnlockKeyboardId, "Button", BS_PUSHBUTTON, 0x0F, kKeyboardButton},
      {host::kUnlockPromptId, "Static", 0, 0, ""},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(c.id);
    HWND control = GetDlgItem(dialog, c.id);
    ASSERT_NE(control, nullptr);
    char cls[16] = {};
    GetClassNameA(control, cls, sizeof cls);
    EXPECT_STRCASEEQ(cls, c.cls);
    const DWORD style = static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE));
    EXPECT_EQ(style & c.style, c.style);
    if (c.typeMask) {
      EXPECT_EQ(style & c.typeMask, c.style & c.typeMask);
    }
    EXPECT_TRUE(style & WS_VISIBLE);
    EXPECT_EQ(TextOf(control), c.text);
  }
  EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, FALSE), GetDlgItem(dialog, host::kUnlockPasswordId))
      << "the password box is the first tab stop";
  // The keyboard button sits beside the password box, smaller than the OK button.
  RECT edit, keyboard, ok;
  GetWindowRect(GetDlgItem(dialog, host::kUnlockPasswordId), &edit);
  GetWindowRect(GetDlgItem(dialog, host::kUnlockKeyboardId), &keyboard);
  GetWindowRect(GetDlgItem(dialog, host::kUnlockOkId), &ok);
  EXPECT_GT(keyboard.left, edit.right - 1);
  EXPECT_EQ(keyboard.top, edit.top);
  EXPECT_LT(keyboard.right - keyboard.left, ok.right - ok.left);
  EXPECT_GE(keyboard.right - keyboard.left, host::kKeyboardBitmapWidth);
  EXPECT_GE(keyboard.bottom - keyboard.top, host::kKeyboardBitmapHeight);
  const DWORD style = static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE));
  EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU), static_cast<DWORD>(WS_CAPTION | WS_SYSMENU));
  EXPECT_EQ(TextOf(dialog), kLockCaption);
  EXPECT_EQ(FaceOf(dialog), kDialogFace);
  DestroyWindow(dialog);
}

TEST_F(HostResourcesTest, KeyboardBitmapIsA22By16Pictogram) {
  HBITMAP bitmap = LoadBitmapA(module_, MAKEINTRESOURCEA(host::kKeyboardBitmapId));
  ASSERT_NE(bitmap, nullptr);
  BITMAP info{};
  ASSERT_NE(GetObjectA(bitmap, sizeof info, &info), 0);
  EXPECT_EQ(info.bmWidth, host::kKeyboardBitmapWidth);
  EXPECT_EQ(info.bmHeight, host::kKeyboardBitmapHeight);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // White around it, so that SRCAND leaves the button's frame alone; a dark outline.
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 21, 15), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 2, 2), RGB(48, 48, 48)) << "top-left of the outline (a bottom-up BMP read right)";
  EXPECT_EQ(GetPixel(dc, 19, 13), RGB(48, 48, 48));
  EXPECT_EQ(GetPixel(dc, 3, 3), RGB(255, 255, 255)) << "inside the outline";
  SelectObject(dc, old);
  DeleteDC(dc);
  EXPECT_TRUE(DeleteObject(bitmap));
}

TEST_F(HostResourcesTest, LoginTemplateHoldsTheNameAndPasswordBoxes) {
  HWND dialog = CreateDialogParamA(module_, MAKEINTRESOURCEA(host::kLoginDialogId), nullptr, nullptr, 0);
  ASSERT_NE(dialog, nullptr);
  const struct {
    int id;
    const char* cls;
    DWORD style;
  } controls[] = {
      {host::kLoginNameId, "Edit", WS_TABSTOP},        {host::kLoginPasswordId, "Edit", WS_TABSTOP | ES_PASSWORD},
      {host::kLoginNameLabelId, "Static", 0},          {host::kLoginPasswordLabelId, "Static", 0},
      {IDOK, "Button", WS_TABSTOP | BS_DEFPUSHBUTTON}, {IDCANCEL, "Button", WS_TABSTOP},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(c.id);
    HWND control = GetDlgItem(dialog, c.id);
    ASSERT_NE(control, nullptr);
    char cls[16] = {};
    GetClassNameA(control, cls, sizeof cls);
    EXPECT_STRCASEEQ(cls, c.cls);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE)) & c.style, c.style);
  }
  EXPECT_EQ(GetNextDlgTabItem(dialog, nullptr, FALSE), GetDlgItem(dialog, host::kLoginNameId));
  EXPECT_EQ(TextOf(dialog), host::kLoginCaption);
  EXPECT_EQ(FaceOf(dialog), kDialogFace);
  EXPECT_TRUE(DestroyWindow(dialog));
}

}  // namespace
