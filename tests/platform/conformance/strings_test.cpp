// The ANSI code page and its string functions, GetTextFaceA, InitCommonControlsEx and the small
// declarations that ordinary Win32 code expects, through the documented API only.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>

namespace {

// "a" + the GBK character U+4E2D + "b"
const char kMixed[] =
    "a\xD6\xD0"
    "b";

// The byte strings in this file are GBK, so the other tests that use double-byte characters rest
// on this setting of the system.
TEST(CodePageTest, TheAnsiAndOemCodePagesAreGbk) {
  EXPECT_EQ(GetACP(), 936u);
  EXPECT_EQ(GetOEMCP(), 936u);
}

TEST(CodePageTest, LeadBytesAreThoseOfGbk) {
  struct Case {
    UINT codePage;
    BYTE byte;
    BOOL lead;
  };
  // Lead bytes of GBK run from 0x81 to 0xFE, and 0x80 and 0xFF test both sides of that range. 0x40
  // can be a second byte but not a first. 0xC3 begins a sequence in UTF-8, yet the answer is FALSE
  // because UTF-8 is no double-byte code page.
  const Case cases[] = {
      {CP_ACP, 0x80, FALSE}, {CP_ACP, 0x81, TRUE},   {CP_ACP, 0xD6, TRUE}, {CP_ACP, 0xFE, TRUE},
      {CP_ACP, 0xFF, FALSE}, {CP_ACP, 'a', FALSE},   {936, 0xB0, TRUE},    {CP_OEMCP, 0xB0, TRUE},
      {1252, 0xB0, FALSE},   {CP_UTF8, 0xC3, FALSE}, {936, 0x40, FALSE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsDBCSLeadByteEx(c.codePage, c.byte), c.lead) << c.codePage << " " << int(c.byte);
    // IsDBCSLeadByte takes no code page and uses the ANSI one, so only these rows apply to it.
    if (c.codePage == CP_ACP) {
      EXPECT_EQ(IsDBCSLeadByte(c.byte), c.lead) << int(c.byte);
    }
  }
}

TEST(CodePageTest, CharNextAndCharPrevStepOverWholeCharacters) {
  // The offsets are 0 for "a", 1 and 2 for the double-byte character, 3 for "b" and 4 for the
  // terminator.
  LPCSTR s = kMixed;
  EXPECT_EQ(CharNextA(s), s + 1);
  EXPECT_EQ(CharNextA(s + 1), s + 3);  // the double-byte character
  EXPECT_EQ(CharNextA(s + 3), s + 4);
  EXPECT_EQ(CharNextA(s + 4), s + 4);  // the end stays the end
  EXPECT_EQ(CharPrevA(s, s + 4), s + 3);
  EXPECT_EQ(CharPrevA(s, s + 3), s + 1);
  EXPECT_EQ(CharPrevA(s, s + 1), s);
  EXPECT_EQ(CharPrevA(s, s), s);
  // A lead byte just before the terminator is a character of its own.
  const char cut[] = "\xD6";
  // Stepping two bytes here would jump over the terminator and out of the string.
  EXPECT_EQ(CharNextA(cut), cut + 1);
}

TEST(StringTest, CopiesConcatenationsAndLengths) {
  char buffer[16];
  EXPECT_EQ(lstrcpyA(buffer, "abc"), buffer);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(lstrcatA(buffer, kMixed), buffer);
  EXPECT_STREQ(buffer,
               "abca\xD6\xD0"
               "b");
  // Lengths are in bytes: 3 for "abc", then 1 + 2 + 1 for the mixed text.
  EXPECT_EQ(lstrlenA(buffer), 7);
  EXPECT_EQ(lstrlenA(nullptr), 0);

  struct Case {
    int max;
    const char* expected;
  };
  // The maximum includes the terminator: 3 leaves room for "he", 6 fits "hello" exactly, and 1
  // leaves only the empty string.
  for (const Case& c : {Case{1, ""}, Case{3, "he"}, Case{6, "hello"}, Case{10, "hello"}}) {
    std::string out(12, 'x');
    EXPECT_EQ(lstrcpynA(out.data(), "hello", c.max), out.data());
    EXPECT_STREQ(out.c_str(), c.expected) << c.max;
  }
}

TEST(StringTest, ComparisonsFollowTheLocaleNotTheBytes) {
  struct Case {
    const char* a;
    const char* b;
    int sign;   // of lstrcmpA
    int signI;  // of lstrcmpiA
  };
  // By bytes "a" (0x61) would come after "B" (0x42), but the locale puts it first. Case decides
  // only between otherwise equal strings, with the small letter first, so "a" and "A" differ for
  // lstrcmpA and are equal for lstrcmpiA.
  const Case cases[] = {
      {"abc", "abc", 0, 0}, {"abc", "abd", -1, -1}, {"a", "B", -1, -1},  // letters before case
      {"a", "A", -1, 0},    {"ABC", "abc", 1, 0},   {"ab", "abc", -1, -1}, {"", "a", -1, -1},
  };
  // Reduces a result to -1, 0 or 1, so that the test depends on the sign alone and not on the size
  // of the number.
  auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (const Case& c : cases) {
    EXPECT_EQ(sign(lstrcmpA(c.a, c.b)), c.sign) << c.a << " " << c.b;
    EXPECT_EQ(sign(lstrcmpA(c.b, c.a)), -c.sign) << c.b << " " << c.a;
    EXPECT_EQ(sign(lstrcmpiA(c.a, c.b)), c.signI) << c.a << " " << c.b;
  }
}

TEST(GdiTextTest, GetTextFaceNamesTheSelectedFont) {
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Tahoma");
  HGDIOBJ old = SelectObject(dc, font);
  char face[LF_FACESIZE] = {};
  // The two counts differ: without a buffer the result is the size needed, terminator included,
  // while with one it leaves the terminator out.
  EXPECT_EQ(GetTextFaceA(dc, 0, nullptr), 7);         // "Tahoma" and its NUL
  EXPECT_EQ(GetTextFaceA(dc, sizeof face, face), 6);  // the bytes copied
  EXPECT_STREQ(face, "Tahoma");
  char small[5] = {};
  EXPECT_EQ(GetTextFaceA(dc, sizeof small, small), 4);
  EXPECT_STREQ(small, "Taho");  // cut to the buffer, always terminated
  // A font must not be deleted while a device context has it selected, so the old one goes back
  // first.
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
}

TEST(CommonControlsTest, InitCommonControlsExChecksItsArgument) {
  InitCommonControls();
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TAB_CLASSES | ICC_UPDOWN_CLASS};
  EXPECT_TRUE(InitCommonControlsEx(&icc));
  icc.dwICC = ICC_WIN95_CLASSES;
  EXPECT_TRUE(InitCommonControlsEx(&icc));
  // The size field tells the call which structure it was given, so a wrong value must be refused
  // even though the class flags are still valid.
  icc.dwSize = 0;
  EXPECT_FALSE(InitCommonControlsEx(&icc));
  EXPECT_FALSE(InitCommonControlsEx(nullptr));
  EXPECT_TRUE(GdiFlush());
}

TEST(DeclarationsTest, TheDocumentedValues) {
  // PALETTERGB puts 0x02 in the top byte above an ordinary RGB value, whose red is the lowest
  // byte: 1, 2, 3 gives 0x030201.
  EXPECT_EQ(PALETTERGB(1, 2, 3), 0x02030201u);
  EXPECT_EQ(EM_LINELENGTH, 0x00C1);
  EXPECT_EQ(EN_HSCROLL, 0x0601);
  EXPECT_EQ(EN_VSCROLL, 0x0602);
}

}  // namespace
