// Compiled resource files (.res) registered with VpAddResourcesFromRes: every resource is found
// as in a Windows module, and a truncated or malformed file is refused whole.
#include <gtest/gtest.h>
#include <vpplatform.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// A TYPE or NAME field: an ordinal, or a UTF-16 string when name is set.
struct ResId {
  WORD ordinal = 0;
  std::u16string name;
  ResId(int n) : ordinal(static_cast<WORD>(n)) {}  // NOLINT: ids read as numbers in the tables below
  ResId(const char16_t* s) : name(s) {}
};

// Writes a .res file record by record, the leading empty record first, and notes where a file
// may end: after each record, with or without its data's padding.
class ResFile {
 public:
  ResFile() { Add(0, 0, {}); }

  ResFile& Add(const ResId& type, const ResId& name, const std::vector<BYTE>& data, WORD language = 0x0409) {
    const size_t start = bytes.size();
    PutDword(static_cast<DWORD>(data.size()));
    PutDword(0);  // HeaderSize, below
    PutId(type);
    PutId(name);
    Pad();
    PutDword(0);        // DataVersion
    PutWord(0x1030);    // MemoryFlags
    PutWord(language);  // LanguageId
    PutDword(0);        // Version
    PutDword(0);        // Characteristics
    const DWORD headerSize = static_cast<DWORD>(bytes.size() - start);
    std::memcpy(bytes.data() + start + 4, &headerSize, 4);
    bytes.insert(bytes.end(), data.begin(), data.end());
    ends.insert(bytes.size());
    Pad();
    ends.insert(bytes.size());
    return *this;
  }

  DWORD Size() const { return static_cast<DWORD>(bytes.size()); }

  std::vector<BYTE> bytes;
  std::set<size_t> ends;

 private:
  void PutWord(WORD v) {
    bytes.push_back(static_cast<BYTE>(v));
    bytes.push_back(static_cast<BYTE>(v >> 8));
  }
  void PutDword(DWORD v) {
    PutWord(LOWORD(v));
    PutWord(HIWORD(v));
  }
  void PutId(const ResId& id) {
    if (id.name.empty()) {
      PutWord(0xFFFF);
      PutWord(id.ordinal);
      return;
    }
    for (char16_t c : id.name) PutWord(c);
    PutWord(0);
  }
  void Pad() {
    while (bytes.size() % 4) bytes.push_back(0);
  }
};

std::vector<BYTE> Bytes(const char* s) { return std::vector<BYTE>(s, s + std::strlen(s)); }

// A string table block: sixteen counted UTF-16 strings.
std::vector<BYTE> StringBlock(const std::vector<std::u16string>& strings) {
  std::vector<BYTE> out;
  for (size_t i = 0; i < 16; ++i) {
    const std::u16string s = i < strings.size() ? strings[i] : u"";
    out.push_back(static_cast<BYTE>(s.size()));
    out.push_back(static_cast<BYTE>(s.size() >> 8));
    for (char16_t c : s) {
      out.push_back(static_cast<BYTE>(c));
      out.push_back(static_cast<BYTE>(c >> 8));
    }
  }
  return out;
}

class ResFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(module_, nullptr); }
  void TearDown() override {
    FreeLibrary(module_);
    EXPECT_EQ(VpLiveGdiObjectCount(0), 0);
  }

  // The data of a resource, empty when there is none.
  std::string Data(LPCSTR name, LPCSTR type) {
    HRSRC found = FindResourceA(module_, name, type);
    if (!found) return {};
    const auto* p = static_cast<const char*>(LockResource(LoadResource(module_, found)));
    return p ? std::string(p, SizeofResource(module_, found)) : std::string();
  }

  HMODULE module_ = LoadLibraryA(VP_COUNTING_MODULE);
};

TEST_F(ResFileTest, FindsResourcesByOrdinalAndByNameAsAWindowsModuleDoes) {
  ResFile res;
  res.Add(10, 7, Bytes("abc"))  // RT_RCDATA, padded to the next record
      .Add(u"MYTYPE", u"PROMPT", Bytes("named"))
      .Add(10, u"AB", Bytes("odd"))  // an even-length name: the fixed fields need no padding
      .Add(u"X", 300, Bytes("x"));
  ASSERT_TRUE(VpAddResourcesFromRes(module_, res.bytes.data(), res.Size()));
  const struct {
    LPCSTR name;
    LPCSTR type;
    const char* data;
  } cases[] = {
      {MAKEINTRESOURCEA(7), RT_RCDATA, "abc"},
      {"#7", "#10", "abc"},
      {"PROMPT", "MYTYPE", "named"},
      {"prompt", "MyType", "named"},  // names are compared without case
      {"ab", RT_RCDATA, "odd"},
      {MAKEINTRESOURCEA(300), "x", "x"},
      {MAKEINTRESOURCEA(8), RT_RCDATA, ""},
      {"PROMPT", RT_RCDATA, ""},  // the type matters
      {MAKEINTRESOURCEA(7), "MYTYPE", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(IS_INTRESOURCE(c.name) ? std::to_string(reinterpret_cast<uintptr_t>(c.name)) : c.name);
    EXPECT_EQ(Data(c.name, c.type), c.data);
  }
  EXPECT_EQ(FindResourceA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(7), RT_RCDATA), nullptr) << "another module";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  // The file's bytes were copied: its buffer may go.
  const std::string before = Data(MAKEINTRESOURCEA(7), RT_RCDATA);
  std::fill(res.bytes.begin(), res.bytes.end(), 0);
  EXPECT_EQ(Data(MAKEINTRESOURCEA(7), RT_RCDATA), before);
}

TEST_F(ResFileTest, DataIsDwordAlignedAndTheFirstLanguageIsFound) {
  ResFile res;
  res.Add(10, u"A", Bytes("1"), 0x0804).Add(10, u"A", Bytes("2"), 0x0409).Add(10, u"ABC", Bytes("3"));
  ASSERT_TRUE(VpAddResourcesFromRes(module_, res.bytes.data(), res.Size()));
  EXPECT_EQ(Data("A", RT_RCDATA), "1");
  for (LPCSTR name : {"A", "ABC"}) {
    HRSRC found = FindResourceA(module_, name, RT_RCDATA);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(LockResource(LoadResource(module_, found))) % 4, 0u) << name;
  }
}

TEST_F(ResFileTest, AFileMayEndAfterAnyRecordAndIsRefusedWhenCutAnywhereElse) {
  ResFile res;
  res.Add(10, 1, Bytes("five!")).Add(u"T", u"NAME", Bytes("xy")).Add(10, 2, Bytes("12345678"));
  for (size_t size = 0; size <= res.bytes.size(); ++size) {
    SCOPED_TRACE(size);
    const bool whole = res.ends.count(size) > 0;
    SetLastError(0);
    EXPECT_EQ(VpAddResourcesFromRes(module_, res.bytes.data(), static_cast<DWORD>(size)), whole ? TRUE : FALSE);
    if (!whole) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    }
  }
}

// A file with one valid record, then the bytes of a case.
std::vector<BYTE> WithValidRecordFirst(const std::vector<BYTE>& tail) {
  ResFile res;
  res.Add(10, 1, Bytes("good"));
  res.bytes.insert(res.bytes.end(), tail.begin(), tail.end());
  return res.bytes;
}

// One record's bytes (no leading record), with a field changed.
std::vector<BYTE> Record(const ResId& type, const ResId& name, const char* data, size_t at = 0, BYTE value = 0,
                         size_t count = 0) {
  ResFile one;
  one.Add(type, name, Bytes(data));
  std::vector<BYTE> bytes(one.bytes.begin() + 32, one.bytes.end());
  for (size_t i = 0; i < count; ++i) bytes[at + i] = value;
  return bytes;
}

TEST_F(ResFileTest, MalformedFilesAreRefusedWithNothingAdded) {
  const ResFile valid;
  const std::vector<BYTE> leading(valid.bytes.begin(), valid.bytes.end());
  std::vector<BYTE> leadingWithData = leading;
  leadingWithData[0] = 4;
  leadingWithData.insert(leadingWithData.end(), 4, 0);
  std::vector<BYTE> unterminatedName = Record(10, u"NAME", "d");
  // The name's NUL and what follows, up to the end of the header, become letters.
  for (size_t i = 16; i < 24 + 16 && i < unterminatedName.size(); i += 2) unterminatedName[i] = 'N';
  const std::vector<BYTE> cases[] = {
      {},
      std::vector<BYTE>(leading.begin(), leading.begin() + 31),
      Record(10, 1, "no leading record"),
      leadingWithData,
      WithValidRecordFirst(Record(10, 2, "data", 5, 0x10, 1)),  // HeaderSize past the end
      WithValidRecordFirst(Record(10, 2, "data", 0, 0x40, 1)),  // DataSize past the end
      WithValidRecordFirst(Record(10, 2, "data", 4, 24, 1)),    // HeaderSize too small for its fields
      WithValidRecordFirst(Record(10, 2, "data", 4, 34, 1)),    // HeaderSize not a multiple of four
      WithValidRecordFirst(unterminatedName),
      WithValidRecordFirst(Record(10, 0, "name 0")),
      WithValidRecordFirst(Record(0, 2, "type 0")),
      WithValidRecordFirst(Record(10, 1, "the same type, name and language again")),
      WithValidRecordFirst({0, 0, 0, 0}),  // less than a record's sizes after the last record
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    SCOPED_TRACE(i);
    SetLastError(0);
    const BYTE* bytes = cases[i].empty() ? leading.data() : cases[i].data();  // no file, but a buffer
    EXPECT_FALSE(VpAddResourcesFromRes(module_, bytes, static_cast<DWORD>(cases[i].size())));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    EXPECT_EQ(FindResourceA(module_, MAKEINTRESOURCEA(1), RT_RCDATA), nullptr) << "nothing half-registered";
  }
  EXPECT_FALSE(VpAddResourcesFromRes(module_, nullptr, 32));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_TRUE(VpAddResourcesFromRes(module_, leading.data(), static_cast<DWORD>(leading.size()))) << "no resources";
}

TEST_F(ResFileTest, ResourcesGoWithTheirModule) {
  HMODULE other = LoadLibraryA(VP_EXTENSION_MODULE);
  ASSERT_NE(other, nullptr);
  ResFile res;
  res.Add(10, 1, Bytes("kept"));
  ASSERT_TRUE(VpAddResourcesFromRes(other, res.bytes.data(), res.Size()));
  EXPECT_NE(FindResourceA(other, MAKEINTRESOURCEA(1), RT_RCDATA), nullptr);
  FreeLibrary(other);
  other = LoadLibraryA(VP_EXTENSION_MODULE);
  EXPECT_EQ(FindResourceA(other, MAKEINTRESOURCEA(1), RT_RCDATA), nullptr);
  FreeLibrary(other);
}

// A packed DIB: a BITMAPINFOHEADER, `colors` RGBQUADs (or three masks), then rows bottom-up.
std::vector<BYTE> PackedDib(int width, int height, WORD bpp, DWORD compression, const std::vector<DWORD>& table,
                            DWORD clrUsed, const std::vector<BYTE>& rows) {
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = bpp;
  h.biCompression = compression;
  h.biClrUsed = clrUsed;
  std::vector<BYTE> out(sizeof h);
  std::memcpy(out.data(), &h, sizeof h);
  for (DWORD entry : table)
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(entry >> (8 * i)));
  out.insert(out.end(), rows.begin(), rows.end());
  return out;
}

// The pixels of a bitmap as 0x00RRGGBB, top row first.
std::vector<DWORD> Pixels(HBITMAP bitmap, int width, int height) {
  std::vector<DWORD> pixels(static_cast<size_t>(width) * height);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS), height);
  DeleteDC(dc);
  return pixels;
}

TEST_F(ResFileTest, BitmapsArePackedDibsForLoadBitmap) {
  const DWORD red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF, white = 0xFFFFFF;
  const struct {
    const char* what;
    std::vector<BYTE> dib;
  } cases[] = {
      // 3 x 2, 4 bits: rows of 2 bytes padded to 4, bottom row first.
      {"4 bits, a 16-colour table",
       PackedDib(3, 2, 4, BI_RGB, {red, green, blue, white, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0,
                 {0x23, 0x10, 0, 0, 0x01, 0x20, 0, 0})},
      {"4 bits, biClrUsed 4",
       PackedDib(3, 2, 4, BI_RGB, {red, green, blue, white}, 4, {0x23, 0x10, 0, 0, 0x01, 0x20, 0, 0})},
      // 24 bits with an optional colour table of two entries ahead of the pixels.
      {"24 bits, a colour table",
       PackedDib(3, 2, 24, BI_RGB, {0x123456, 0x654321}, 2,
                 {0xFF, 0, 0,    0xFF, 0xFF, 0xFF, 0,    0xFF, 0, 0, 0, 0,     // blue white green
                  0,    0, 0xFF, 0,    0xFF, 0,    0xFF, 0,    0, 0, 0, 0})},  // red green blue
      // 32 bits, BI_BITFIELDS: the three masks behind the header.
      {"32 bits, masks", PackedDib(3, 2, 32, 3, {0xFF0000, 0x00FF00, 0x0000FF}, 0,
                                   {0xFF, 0, 0,    0, 0xFF, 0xFF, 0xFF, 0, 0,    0xFF, 0, 0,     // blue white green
                                    0,    0, 0xFF, 0, 0,    0xFF, 0,    0, 0xFF, 0,    0, 0})},  // red green blue
  };
  const std::vector<DWORD> expected = {red, green, blue, blue, white, green};
  WORD id = 1;
  ResFile res;
  for (const auto& c : cases) res.Add(2, id++, c.dib);  // RT_BITMAP
  ASSERT_TRUE(VpAddResourcesFromRes(module_, res.bytes.data(), res.Size()));
  id = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HBITMAP bitmap = LoadBitmapA(module_, MAKEINTRESOURCEA(id++));
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    ASSERT_EQ(GetObjectA(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 3);
    EXPECT_EQ(info.bmHeight, 2);
    EXPECT_EQ(Pixels(bitmap, 3, 2), expected);
    EXPECT_TRUE(DeleteObject(bitmap));
  }
  // One byte short of its pixels, or a BMP file's header in front: no bitmap.
  ResFile broken;
  std::vector<BYTE> shortDib = cases[0].dib;
  shortDib.pop_back();
  std::vector<BYTE> file = Bytes("BM");
  file.resize(14);
  file.insert(file.end(), cases[0].dib.begin(), cases[0].dib.end());
  broken.Add(2, 10, shortDib).Add(2, 11, file);
  ASSERT_TRUE(VpAddResourcesFromRes(module_, broken.bytes.data(), broken.Size()));
  EXPECT_EQ(LoadBitmapA(module_, MAKEINTRESOURCEA(10)), nullptr);
  EXPECT_EQ(LoadBitmapA(module_, MAKEINTRESOURCEA(11)), nullptr);
}

TEST_F(ResFileTest, StringTablesHoldSixteenCountedStringsABlock) {
  ResFile res;
  // Block 1 holds ids 0 to 15, block 2 ids 16 to 31. "屏幕" in UTF-16.
  res.Add(6, 1, StringBlock({u"", u"one", u"", u"\u5C4F\u5E55"})).Add(6, 2, StringBlock({u"", u"seventeen"}));
  // A block whose second count runs past its end.
  std::vector<BYTE> cut = StringBlock({u"ok", u"cut"});
  cut.resize(2 + 4 + 2 + 2);
  res.Add(6, 3, cut);
  ASSERT_TRUE(VpAddResourcesFromRes(module_, res.bytes.data(), res.Size()));
  const struct {
    UINT id;
    int buffer;
    const char* text;
  } cases[] = {
      {1, 64, "one"},     {1, 3, "on"},          {1, 1, ""},  {3, 64, "\xC6\xC1\xC4\xBB"},
      {3, 4, "\xC6\xC1"},                                      // never half a character
      {3, 2, ""},         {17, 64, "seventeen"}, {0, 64, ""},  // empty
      {2, 64, ""},                                             // empty
      {40, 64, ""},                                            // no such block
      {32, 64, "ok"},     {33, 64, ""},                        // past the block's end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    char buffer[64];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(LoadStringA(module_, c.id, buffer, c.buffer), static_cast<int>(std::strlen(c.text)));
    EXPECT_STREQ(buffer, c.text);
  }
  char buffer[4] = "xx";
  EXPECT_EQ(LoadStringA(module_, 1, buffer, 0), 0);
  EXPECT_EQ(LoadStringA(module_, 1, nullptr, 4), 0);
}

}  // namespace
