// A module's resources as an application's resource script gives them: string tables through
// LoadStringA, bitmaps through LoadBitmapA, dialogs and raw data by number and by name, through the
// documented API only.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "test_resources.h"

namespace {

// Gives the tests the resources of the program's own module. SetUp runs before each test, so
// ProvideTestResources is called repeatedly when several tests run in one process and has to
// succeed each time.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ProvideTestResources()); }

  // A null name stands for the executable of the process, the module the test resources belong to.
  HMODULE module_ = GetModuleHandleA(nullptr);
};

TEST_F(ResourcesTest, LoadStringCopiesTheStringOfAnIdTruncatedToTheBuffer) {
  // The buffer size includes the terminator: 4 holds "one" whole, 3 cuts it to "on". The result
  // counts bytes without the terminator, so the text of id 3 gives 4. The rows with an empty text
  // expect 0 and an empty string.
  const struct {
    UINT id;
    int buffer;
    const char* text;
  } cases[] = {
      {1, 64, "one"},        {1, 4, "one"}, {1, 3, "on"}, {3, 64, "\xC6\xC1\xC4\xBB"},
      {17, 64, "seventeen"}, {2, 64, ""},   {0, 64, ""},  {200, 64, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    char buffer[64];
    // With no zero byte beforehand, the empty results below can only come from a terminator that
    // LoadStringA wrote.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(LoadStringA(module_, c.id, buffer, c.buffer), static_cast<int>(std::strlen(c.text)));
    EXPECT_STREQ(buffer, c.text);
  }
}

TEST_F(ResourcesTest, LoadBitmapReadsTheBitmapByNumberAndByName) {
  // All four must lead to the same 3 by 2 picture: a number, a name in two spellings of case, and
  // the number written as "#5".
  const LPCSTR names[] = {MAKEINTRESOURCEA(5), "Colours", "COLOURS", "#5"};
  for (LPCSTR name : names) {
    // A number made by MAKEINTRESOURCEA is no pointer to text, and printing it as a string would
    // read from address 5.
    SCOPED_TRACE(IS_INTRESOURCE(name) ? "5" : name);
    HBITMAP bitmap = LoadBitmapA(module_, name);
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    ASSERT_EQ(GetObjectA(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 3);
    EXPECT_EQ(info.bmHeight, 2);
    // One DWORD for each pixel, 3 times 2. At 32 bits a row is 12 bytes and needs no padding, so
    // the pixel at x, y has index y * 3 + x.
    std::vector<DWORD> pixels(6);
    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof header.bmiHeader;
    header.bmiHeader.biWidth = 3;
    // A negative height asks for the rows from the top down; a positive one would give the bottom
    // row first.
    header.bmiHeader.biHeight = -2;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = 32;
    header.bmiHeader.biCompression = BI_RGB;
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetDIBits(dc, bitmap, 0, 2, pixels.data(), &header, DIB_RGB_COLORS), 2);
    DeleteDC(dc);
    // GetDIBits gives 0x00RRGGBB, top row first.
    EXPECT_EQ(pixels, (std::vector<DWORD>{0xFF0000, 0x00FF00, 0x0000FF, 0x0000FF, 0xFFFFFF, 0x00FF00}));
    // LoadBitmapA hands the bitmap to the caller, so each pass of the loop deletes its own.
    EXPECT_TRUE(DeleteObject(bitmap));
  }
  EXPECT_EQ(LoadBitmapA(module_, MAKEINTRESOURCEA(6)), nullptr);
}

TEST_F(ResourcesTest, FindResourceFindsDataByNumberOrByNameOfAnyCase) {
  const struct {
    LPCSTR name;
    LPCSTR type;
    std::string data;
  } cases[] = {
      {MAKEINTRESOURCEA(7), RT_RCDATA, std::string("abc\x01\x02", 5)},
      {"#7", RT_RCDATA, std::string("abc\x01\x02", 5)},
      {"Prompt", "Notes", "named"},
      {"PROMPT", "notes", "named"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    HRSRC found = FindResourceA(module_, c.name, c.type);
    ASSERT_NE(found, nullptr);
    // The pointer leads into the module's resource data and is not freed. The data has no
    // terminator to rely on, so its length comes from SizeofResource.
    const void* data = LockResource(LoadResource(module_, found));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(data), SizeofResource(module_, found)), c.data);
  }
  // The name exists under the type "Notes" only, so a search that ignored the type would find it.
  EXPECT_EQ(FindResourceA(module_, "Prompt", RT_RCDATA), nullptr) << "the type matters";
  EXPECT_EQ(FindResourceA(module_, MAKEINTRESOURCEA(8), RT_RCDATA), nullptr);
}

TEST_F(ResourcesTest, ADialogNamedByAStringOpensFromItsTemplate) {
  // Neither an owner nor a dialog procedure is given, so what is checked below comes from the
  // template alone.
  HWND dialog = CreateDialogParamA(module_, "login", nullptr, nullptr, 0);
  ASSERT_NE(dialog, nullptr);
  char caption[32] = {};
  GetWindowTextA(dialog, caption, sizeof caption);
  EXPECT_STREQ(caption, "Log in");
  HWND edit = GetDlgItem(dialog, 101);
  ASSERT_NE(edit, nullptr);
  char cls[16] = {};
  GetClassNameA(edit, cls, sizeof cls);
  // Window class names do not depend on case, so the comparison does not either.
  EXPECT_STRCASEEQ(cls, "Edit");
  EXPECT_TRUE(GetWindowLongA(edit, GWL_STYLE) & WS_TABSTOP) << "EDITTEXT is a tab stop";
  EXPECT_TRUE(GetWindowLongA(GetDlgItem(dialog, IDOK), GWL_STYLE) & BS_DEFPUSHBUTTON);
  EXPECT_TRUE(DestroyWindow(dialog));
}

}  // namespace
