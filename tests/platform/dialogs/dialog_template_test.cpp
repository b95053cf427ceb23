// Binary dialog templates as a resource compiler writes them: every form of the menu, class,
// title, font and creation-data fields, DLGTEMPLATEEX, and malformed or truncated templates,
// which are refused without reading past their end.
#include <gtest/gtest.h>
#include <vpplatform.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr char kProbeClass[] = "TemplateProbe";
constexpr WORD kResourceId = 310;

// A template written word by word, in the documented layout, independent of the product's builder.
struct Bytes {
  std::vector<WORD> words;
  Bytes& W(WORD w) {
    words.push_back(w);
    return *this;
  }
  Bytes& D(DWORD d) { return W(LOWORD(d)).W(HIWORD(d)); }
  Bytes& S(const std::u16string& s) {
    for (char16_t c : s) W(c);
    return W(0);
  }
  Bytes& Ordinal(WORD o) { return W(0xFFFF).W(o); }
  Bytes& Align() { return words.size() % 2 ? W(0) : *this; }
  // DLGTEMPLATE: style, extended style, item count, x, y, cx, cy.
  Bytes& Header(DWORD style, WORD count) { return D(style).D(0).W(count).W(0).W(0).W(100).W(50); }
  // DLGITEMTEMPLATE, DWORD-aligned: style, extended style, x, y, cx, cy, id.
  Bytes& Item(DWORD style, WORD id) {
    return Align().D(style | WS_CHILD | WS_VISIBLE).D(0).W(2).W(2).W(40).W(12).W(id);
  }
  std::vector<BYTE> Data() const {
    const auto* p = reinterpret_cast<const BYTE*>(words.data());
    return std::vector<BYTE>(p, p + words.size() * sizeof(WORD));
  }
};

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
    EXPECT_EQ(VpLiveWindowCount(), 0);
    UnregisterClassA(kProbeClass, nullptr);
  }

  // The bytes as an RT_DIALOG resource of exactly their size, then a modeless dialog from it.
  HWND FromResource(const std::vector<BYTE>& bytes) {
    held_ = std::make_unique<BYTE[]>(bytes.size() + 1);  // never empty, so it has an address
    if (!bytes.empty()) std::memcpy(held_.get(), bytes.data(), bytes.size());
    if (!VpAddResource(nullptr, RT_DIALOG, MAKEINTRESOURCEA(kResourceId), held_.get(),
                       static_cast<DWORD>(bytes.size())))
      return nullptr;
    return CreateDialogParamA(nullptr, MAKEINTRESOURCEA(kResourceId), nullptr, nullptr, 0);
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

  std::unique_ptr<BYTE[]> held_;
};

TEST_F(DialogTemplateTest, TitleAndFontAreUtf16InTheTemplateAndGbkInTheWindow) {
  Bytes t;
  // "锁定" (U+9501 U+5B9A) is GBK "\xCB\xF8\xB6\xA8"; "宋体" is GBK "\xCB\xCE\xCC\xE5".
  t.Header(WS_POPUP | WS_CAPTION | DS_SETFONT, 0).W(0).W(0).S(u"\u9501\u5B9A").W(9).S(u"\u5B8B\u4F53");
  HWND dialog = FromResource(t.Data());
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
    HWND dialog = FromResource(t.Data());
    ASSERT_NE(dialog, nullptr) << c.expectedClass;
    EXPECT_STRCASEEQ(ClassOf(GetDlgItem(dialog, 7)).c_str(), c.expectedClass);
    if (c.showsTitle) {
      EXPECT_EQ(Text(GetDlgItem(dialog, 7)), "odd") << c.expectedClass;
    }
    ASSERT_NE(GetDlgItem(dialog, 8), nullptr) << "the second item, after the padding";
    EXPECT_EQ(Text(GetDlgItem(dialog, 8)), "");
    DestroyWindow(dialog);
  }
}

TEST_F(DialogTemplateTest, CreationDataReachWmCreateAfterTheirSize) {
  Bytes t;
  t.Header(WS_POPUP, 2).W(0).W(0).W(0);
  t.Item(0, 7).S(u"TemplateProbe").W(0).W(4).W(0x2211).W(0x4433);  // four bytes of creation data
  t.Item(0, 8).Ordinal(0x82).S(u"after").W(0);
  HWND dialog = FromResource(t.Data());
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
  HWND dialog = FromResource(t.Data());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(ClassOf(dialog), "OwnDialogClass");
  EXPECT_EQ(Text(dialog), "own");
  DestroyWindow(dialog);
  UnregisterClassA("OwnDialogClass", nullptr);
}

TEST_F(DialogTemplateTest, AMenuTheModuleDoesNotHaveFailsTheDialog) {
  Bytes byOrdinal, byName;
  byOrdinal.Header(WS_POPUP, 0).Ordinal(77).W(0).W(0);
  byName.Header(WS_POPUP, 0).S(u"NOSUCHMENU").W(0).W(0);
  EXPECT_EQ(FromResource(byOrdinal.Data()), nullptr);
  EXPECT_EQ(FromResource(byName.Data()), nullptr);
}

TEST_F(DialogTemplateTest, ExtendedTemplatesCarryDwordIdsAndTheFontWeight) {
  Bytes t;
  // DLGTEMPLATEEX: version 1, signature 0xFFFF, help id, extended style, style, count, x, y, cx, cy.
  t.W(1).W(0xFFFF).D(0).D(0).D(WS_POPUP | DS_SETFONT).W(1).W(0).W(0).W(100).W(50);
  t.W(0).W(0).S(u"ex").W(9).W(FW_BOLD).W(0x0100 /* italic 0, charset 1 */).S(u"DejaVu Sans");
  // DLGITEMTEMPLATEEX: help id, extended style, style, x, y, cx, cy, DWORD id.
  t.Align().D(0).D(0).D(WS_CHILD | WS_VISIBLE).W(2).W(2).W(40).W(12).D(1234).Ordinal(0x80).S(u"go").W(0);
  HWND dialog = FromResource(t.Data());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Text(dialog), "ex");
  EXPECT_EQ(Text(GetDlgItem(dialog, 1234)), "go");
  LOGFONTA lf{};
  GetObjectA(reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0)), sizeof lf, &lf);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  DestroyWindow(dialog);
}

TEST_F(DialogTemplateTest, EveryTruncationOfATemplateIsRefused) {
  Bytes t;
  t.Header(WS_POPUP | WS_CAPTION | DS_SETFONT, 2).W(0).W(0).S(u"cut").W(9).S(u"DejaVu Sans");
  t.Item(0, 7).Ordinal(0x80).S(u"one").W(2).W(0xABCD);
  t.Item(0, 8).S(u"TemplateProbe").Ordinal(3).W(0);
  const std::vector<BYTE> whole = t.Data();
  HWND dialog = FromResource(whole);
  ASSERT_NE(dialog, nullptr) << "the whole template is sound";
  DestroyWindow(dialog);
  for (size_t n = 0; n < whole.size(); ++n) {
    const std::vector<BYTE> cut(whole.begin(), whole.begin() + static_cast<long>(n));
    EXPECT_EQ(FromResource(cut), nullptr) << "cut to " << n << " bytes";
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kResourceId), nullptr, nullptr, 0), -1) << n;
  }
}

TEST_F(DialogTemplateTest, MalformedTemplatesAreRefused) {
  struct Case {
    const char* what;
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
  EXPECT_EQ(CreateDialogIndirectParamA(nullptr, nullptr, nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(DialogBoxIndirectParamA(nullptr, nullptr, nullptr, nullptr, 0), -1);
}

}  // namespace
