// The host's resources that the plug-in borrows: the unlock dialog's template and the keyboard
// button's bitmap, as a module's resources.
#include <gtest/gtest.h>
#include <vpplatform.h>

#include <string>

#include "host/resources.h"

namespace {

class HostResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VpUseVirtualClock(1000);
    RegisterHostResources(module_);
  }
  void TearDown() override {
    EXPECT_EQ(VpLiveWindowCount(), 0);
    VpUseRealClock();
  }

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
  } controls[] = {
      {host::kUnlockPasswordId, "Edit", WS_TABSTOP | ES_PASSWORD | ES_AUTOHSCROLL, 0},
      {host::kUnlockOkId, "Button", WS_TABSTOP | BS_PUSHBUTTON, 0x0F},
      {host::kUnlockKeyboardId, "Button", BS_PUSHBUTTON, 0x0F},
      {host::kUnlockPromptId, "Static", 0, 0},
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
  EXPECT_GT(GetWindowTextLengthA(dialog), 0) << "a caption";
  DestroyWindow(dialog);
}

TEST_F(HostResourcesTest, TemplateFontDrawsChinese) {
  HWND dialog = CreateDialogParamA(module_, MAKEINTRESOURCEA(host::kUnlockDialogId), nullptr, nullptr, 0);
  ASSERT_NE(dialog, nullptr);
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
  ASSERT_NE(font, nullptr);
  HDC dc = GetDC(dialog);
  HGDIOBJ old = SelectObject(dc, font);
  char face[128] = {};
  // "密": a character only a CJK face has.
  EXPECT_TRUE(VpGetGlyphFaceName(dc, "\xC3\xDC", 2, face, sizeof face));
  EXPECT_STRNE(face, "DejaVu Sans");
  SelectObject(dc, old);
  ReleaseDC(dialog, dc);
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
  DeleteObject(bitmap);
  EXPECT_EQ(VpLiveGdiObjectCount(0), 0);
}

}  // namespace
