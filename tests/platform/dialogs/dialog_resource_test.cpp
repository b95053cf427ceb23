// Dialog templates and bitmaps in a module's resource table, added with our platform's
// VpAddResource: found by id and type, and a template refused when it is cut short or malformed,
// which only a resource's known size can tell (the indirect calls take no size), or when it names a
// menu the module does not have (where the documentation is silent, our choice).
#include <gtest/gtest.h>
#include <vpplatform.h>
#include <vpdialogtemplate.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/dialogs/template_bytes.h"

namespace {

using dialog_test::Bytes;

// Puts dialog templates and a bitmap into the module's resource table, loads them by id and type,
// and checks what the calls return. FromResource adds the given bytes under this one id and tries
// to create a modeless dialog from them, so a null result is the refusal that the tests look for.
// The sound template ends through EndingProc, driven by an injected key. TearDown requires that no
// window is left, which also covers windows made before a template was refused.
constexpr WORD kResourceId = 310;

const VpDialogItem kItems[] = {
    {MAKEINTRESOURCEA(0x80), "OK", IDOK, WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 10, 10, 40, 14},
};
const VpDialogTemplate kTemplate({WS_POPUP | WS_CAPTION, 0, 0, 0, 100, 40, "Test", nullptr, 0, 1, kItems});

INT_PTR CALLBACK EndingProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    // The id of the button becomes the result of DialogBoxParamA, which is how the caller sees
    // IDOK.
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

class DialogResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VpUseVirtualClock(5000);
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    // The class that the truncation test's second item names. Without it even the whole template
    // would fail.
    wc.lpszClassName = "TemplateProbe";
    ASSERT_NE(RegisterClassA(&wc), 0);
  }
  void TearDown() override {
    EXPECT_EQ(VpLiveWindowCount(), 0);
    UnregisterClassA("TemplateProbe", nullptr);
    VpUseRealClock();
  }

  // The bytes as an RT_DIALOG resource of exactly their size, then a modeless dialog from it.
  HWND FromResource(const std::vector<BYTE>& bytes) {
    held_ = std::make_unique<BYTE[]>(bytes.size() + 1);  // never empty, so it has an address
    if (!bytes.empty()) std::memcpy(held_.get(), bytes.data(), bytes.size());
    // The id is the same on each call, so the newest bytes have to take the place of the earlier
    // ones; otherwise the cut templates would load the whole one.
    if (!VpAddResource(nullptr, RT_DIALOG, MAKEINTRESOURCEA(kResourceId), held_.get(),
                       static_cast<DWORD>(bytes.size())))
      return nullptr;
    return CreateDialogParamA(nullptr, MAKEINTRESOURCEA(kResourceId), nullptr, nullptr, 0);
  }

  // Keeps the bytes alive after FromResource returns, because the truncation test loads the same
  // resource again with DialogBoxParamA.
  std::unique_ptr<BYTE[]> held_;
};

TEST_F(DialogResourceTest, TemplatesAndBitmapsComeFromAModulesResources) {
  HMODULE self = GetModuleHandleA(nullptr);
  ASSERT_TRUE(VpAddResource(self, RT_DIALOG, MAKEINTRESOURCEA(147), kTemplate.Get(), kTemplate.Size()));
  // DialogBoxParamA does not return until the dialog ends, so the key has to be waiting
  // beforehand. Return presses the default button, which sends IDOK to EndingProc.
  VpInjectKey(VK_RETURN, 0, TRUE);  // queued for the modal loop to come
  VpInjectKey(VK_RETURN, 0, FALSE);
  EXPECT_EQ(DialogBoxParamA(self, MAKEINTRESOURCEA(147), nullptr, &EndingProc, 0), IDOK);
  EXPECT_EQ(DialogBoxParamA(self, MAKEINTRESOURCEA(148), nullptr, &EndingProc, 0), -1) << "no such template";
  EXPECT_EQ(FindResourceA(self, MAKEINTRESOURCEA(147), RT_BITMAP), nullptr) << "the type matters";

  // A 1 x 1 24-bit BMP, blue.
  static const unsigned char bmp[] = {'B', 'M', 58, 0, 0, 0, 0, 0, 0,  0, 54, 0, 0, 0, 40,   0, 0, 0, 1, 0,
                                      0,   0,   1,  0, 0, 0, 1, 0, 24, 0, 0,  0, 0, 0, 4,    0, 0, 0, 0, 0,
                                      0,   0,   0,  0, 0, 0, 0, 0, 0,  0, 0,  0, 0, 0, 0xFF, 0, 0, 0};
  // 58 bytes: a file header of 14, an info header of 40, and one pixel of 3 bytes padded to a row
  // of 4.
  ASSERT_TRUE(VpAddResource(self, RT_BITMAP, MAKEINTRESOURCEA(232), bmp, sizeof bmp));
  HBITMAP bitmap = LoadBitmapA(self, MAKEINTRESOURCEA(232));
  ASSERT_NE(bitmap, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // A BMP stores blue first, so the pixel bytes FF 00 00 read back as pure blue.
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 255));
  // The bitmap has to leave the DC before it can be deleted.
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  EXPECT_EQ(LoadBitmapA(self, MAKEINTRESOURCEA(233)), nullptr);
  // 21 / 2 is 10.5, which becomes 11; the negative case goes to -11. A divisor of 0 gives -1.
  EXPECT_EQ(MulDiv(7, 3, 2), 11) << "rounded half away from zero";
  EXPECT_EQ(MulDiv(-7, 3, 2), -11);
  EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

TEST_F(DialogResourceTest, EveryTruncationOfATemplateIsRefused) {
  Bytes t;
  t.Header(WS_POPUP | WS_CAPTION | DS_SETFONT, 2).W(0).W(0).S(u"cut").W(9).S(u"DejaVu Sans");
  // This item has its class as an ordinal and its title as a string, with 2 bytes of creation
  // data. The next has them the other way round and no data, so the cuts fall inside both forms.
  t.Item(0, 7).Ordinal(0x80).S(u"one").W(2).W(0xABCD);
  t.Item(0, 8).S(u"TemplateProbe").Ordinal(3).W(0);
  const std::vector<BYTE> whole = t.Data();
  HWND dialog = FromResource(whole);
  // Without this check the loop below would also pass for a template that was refused for another
  // reason.
  ASSERT_NE(dialog, nullptr) << "the whole template is sound";
  DestroyWindow(dialog);
  // Stops one byte short of the whole, so even the loss of the last byte must be noticed.
  for (size_t n = 0; n < whole.size(); ++n) {
    const std::vector<BYTE> cut(whole.begin(), whole.begin() + static_cast<long>(n));
    EXPECT_EQ(FromResource(cut), nullptr) << "cut to " << n << " bytes";
    // The same cut bytes through the modal call, which reports failure as -1 instead of null.
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kResourceId), nullptr, nullptr, 0), -1) << n;
  }
}

TEST_F(DialogResourceTest, MalformedTemplatesAreRefused) {
  struct Case {
    const char* what;
    // Each entry breaks one thing. The third, for example, announces 40 bytes of creation data and
    // then ends.
    Bytes bytes;
  };
  Case cases[] = {
      {"a title without its NUL", Bytes().Header(WS_POPUP, 0).W(0).W(0).W('a').W('b')},
      {"more items announced than present",
       Bytes().Header(WS_POPUP, 3).W(0).W(0).W(0).Item(0, 7).Ordinal(0x80).W(0).W(0)},
      {"creation data past the end", Bytes().Header(WS_POPUP, 1).W(0).W(0).W(0).Item(0, 7).Ordinal(0x80).W(0).W(40)},
      {"a class ordinal cut off", Bytes().Header(WS_POPUP, 1).W(0).W(0).W(0).Item(0, 7).W(0xFFFF)},
  };
  for (const Case& c : cases) EXPECT_EQ(FromResource(c.bytes.Data()), nullptr) << c.what;
  // A null template is refused by the indirect calls as well, each with its own failure value.
  EXPECT_EQ(CreateDialogIndirectParamA(nullptr, nullptr, nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, nullptr, nullptr, nullptr, 0), -1);
}

TEST_F(DialogResourceTest, AMenuTheModuleDoesNotHaveFailsTheDialog) {
  Bytes byOrdinal, byName;
  // The menu comes first after the header, here as an ordinal and in the next template as a name.
  // The rest of both is sound, so the menu is what makes them fail.
  byOrdinal.Header(WS_POPUP, 0).Ordinal(77).W(0).W(0);
  byName.Header(WS_POPUP, 0).S(u"NOSUCHMENU").W(0).W(0);
  EXPECT_EQ(FromResource(byOrdinal.Data()), nullptr);
  EXPECT_EQ(FromResource(byName.Data()), nullptr);
}

}  // namespace
