// Binary dialog templates as a resource compiler writes them, through CreateDialogIndirectParamA:
// every form of the menu, class, title, font and creation-data fields, and DLGTEMPLATEEX.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/dialogs/template_bytes.h"
#include "support/test_platform.h"

namespace {

using dialog_test::Bytes;

constexpr char kProbeClass[] = "TemplateProbe";

struct Created {
  std::vector<BYTE> createParams;  // the WORD size and the bytes WM_CREATE's lpCreateParams points to
  bool sawCreateParams = false;
};
Created g_created;

LRESULT CALLBACK ProbeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CREATE) {
    const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    if (cs->lpCreateParams) {
      g_created.sawCreateParams = true;
      WORD size = 0;
      std::memcpy(&size, cs->lpCreateParams, sizeof size);
      const auto* p = static_cast<const BYTE*>(cs->lpCreateParams);
      g_created.createParams.assign(p, p + sizeof size + size);
    }
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class DialogTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA wc{};
    wc.lpfnWndProc = ProbeProc;
    wc.lpszClassName = kProbeClass;
    ASSERT_NE(RegisterClassA(&wc), 0);
    g_created = Created{};
  }
  void TearDown() override {
    EXPECT_EQ(test_platform::LiveWindows(), 0);
    UnregisterClassA(kProbeClass, nullptr);
  }

  // A modeless dialog from the template (kept, DWORD-aligned, for the dialog's life).
  HWND FromTemplate(const Bytes& t) {
    held_ = t.words;
    if (held_.size() % 2) held_.push_back(0);
    return CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(held_.data()), nullptr, nullptr, 0);
  }

  static std::string Text(HWND hwnd) {
    char text[64] = {};
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
  }
  static std::string ClassOf(HWND hwnd) {
    char name[32] = {};
    GetClassNameA(hwnd, name, sizeof name);
    return name;
  }

  std::vector<WORD> held_;
};

TEST_F(DialogTemplateTest, TitleAndFontAreUtf16InTheTemplateAndGbkInTheWindow) {
  Bytes t;
  // "锁定" (U+9501 U+5B9A) is GBK "\xCB\xF8\xB6\xA8"; "宋体" is GBK "\xCB\xCE\xCC\xE5".
  t.Header(WS_POPUP | WS_CAPTION | DS_SETFONT, 0).W(0).W(0).S(u"\u9501\u5B9A").W(9).S(u"\u5B8B\u4F53");
  HWND dialog = FromTemplate(t);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Text(dialog), "\xCB\xF8\xB6\xA8");
  LOGFONTA lf{};
  ASSERT_NE(GetObjectA(reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)), sizeof lf, &lf), 0);
  EXPECT_STREQ(lf.lfFaceName, "\xCB\xCE\xCC\xE5");
  EXPECT_EQ(lf.lfHeight, -12) << "9 points at 96 dots per inch";
  EXPECT_EQ(ClassOf(dialog), "#32770") << "no class field: the dialog class";
  DestroyWindow(dialog);
}

TEST_F(DialogTemplateTest, ItemClassesByOrdinalOrNameAndTitlesByStringOrOrdinal) {
  struct Case {
    WORD classOrdinal;  // 0: the class by name
    const char* expectedClass;
    bool showsTitle;  // a combo box shows its selection, not its window text
  };
  const Case cases[] = {{0x80, "Button", true},
                        {0x81, "Edit", true},
                        {0x82, "Static", true},
                        {0x85, "ComboBox", false},
                        {0, kProbeClass, true}};
  for (const Case& c : cases) {
    Bytes t;
    t.Header(WS_POPUP, 2).W(0).W(0).W(0);
    t.Item(0, 7);
    if (c.classOrdinal)
      t.Ordinal(c.classOrdinal);
    else
      t.S(u"TemplateProbe");
    t.S(u"odd").W(0);                            // an odd-length title: the next item needs its DWORD padding
    t.Item(0, 8).Ordinal(0x82).Ordinal(5).W(0);  // a title by ordinal (an image id)
    HWND dialog = FromTemplate(t);
    ASSERT_NE(dialog, nullptr) << c.expectedClass;
    EXPECT_STRCASEEQ(ClassOf(GetDlgItem(dialog, 7)).c_str(), c.expectedClass);
    if (c.showsTitle) {
      EXPECT_EQ(Text(GetDlgItem(dialog, 7)), "odd") << c.expectedClass;
    }
    ASSERT_NE(GetDlgItem(dialog, 8), nullptr) << "the second item, after the padding";
    if (test_platform::OnOurPlatform()) {  // what an ordinal title reads as a text is undocumented
      EXPECT_EQ(Text(GetDlgItem(dialog, 8)), "");
    }
    DestroyWindow(dialog);
  }
}

TEST_F(DialogTemplateTest, CreationDataReachWmCreateAfterTheirSize) {
  Bytes t;
  t.Header(WS_POPUP, 2).W(0).W(0).W(0);
  t.Item(0, 7).S(u"TemplateProbe").W(0).W(4).W(0x2211).W(0x4433);  // four bytes of creation data
  t.Item(0, 8).Ordinal(0x82).S(u"after").W(0);
  HWND dialog = FromTemplate(t);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(g_created.sawCreateParams);
  EXPECT_EQ(g_created.createParams, (std::vector<BYTE>{4, 0, 0x11, 0x22, 0x33, 0x44}));
  EXPECT_EQ(Text(GetDlgItem(dialog, 8)), "after") << "the next item follows the creation data";
  DestroyWindow(dialog);
}

TEST_F(DialogTemplateTest, ADialogClassOfItsOwnIsUsed) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefDlgProcA;
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.lpszClassName = "OwnDialogClass";
  ASSERT_NE(RegisterClassA(&wc), 0);
  Bytes t;
  t.Header(WS_POPUP, 0).W(0).S(u"OwnDialogClass").S(u"own");
  HWND dialog = FromTemplate(t);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(ClassOf(dialog), "OwnDialogClass");
  EXPECT_EQ(Text(dialog), "own");
  DestroyWindow(dialog);
  UnregisterClassA("OwnDialogClass", nullptr);
}

TEST_F(DialogTemplateTest, ExtendedTemplatesCarryDwordIdsAndTheFontWeight) {
  Bytes t;
  // DLGTEMPLATEEX: version 1, signature 0xFFFF, help id, extended style, style, count, x, y, cx, cy.
  t.W(1).W(0xFFFF).D(0).D(0).D(WS_POPUP | DS_SETFONT).W(1).W(0).W(0).W(100).W(50);
  t.W(0).W(0).S(u"ex").W(9).W(FW_BOLD).W(0x0100 /* italic 0, charset 1 */).S(u"DejaVu Sans");
  // DLGITEMTEMPLATEEX: help id, extended style, style, x, y, cx, cy, DWORD id.
  t.Align().D(0).D(0).D(WS_CHILD | WS_VISIBLE).W(2).W(2).W(40).W(12).D(1234).Ordinal(0x80).S(u"go").W(0);
  HWND dialog = FromTemplate(t);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Text(dialog), "ex");
  EXPECT_EQ(Text(GetDlgItem(dialog, 1234)), "go");
  LOGFONTA lf{};
  GetObjectA(reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)), sizeof lf, &lf);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  DestroyWindow(dialog);
}

}  // namespace
