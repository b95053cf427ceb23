// The unlock dialog's font draws Chinese: the face of a glyph is our platform's own question.
#include <gtest/gtest.h>
#include <vpplatform.h>

#include "host/resources.h"

namespace {

class HostResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterHostResources(module_); }
  void TearDown() override {
    EXPECT_EQ(VpLiveWindowCount(), 0);
    EXPECT_EQ(VpLiveGdiObjectCount(0), 0);
  }

  HMODULE module_ = GetModuleHandleA(nullptr);
};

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

}  // namespace
