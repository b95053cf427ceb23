// Fuzzes text: GBK byte strings through the code page converters and through the text calls of
// GDI (DrawTextA with any format and rectangle, TextOutA, ExtTextOutA, GetTextExtentPoint32A),
// in fonts of fuzzed faces, sizes and styles, on a 32-bit DIB section.
//
// What is checked besides the sanitizers:
//   - DrawTextA without DT_NOCLIP, and ExtTextOutA with ETO_CLIPPED, change no pixel outside
//     their rectangle; DT_CALCRECT changes no pixel and keeps the rectangle's top-left corner, and
//     the height it returns for unwrapped text is the height DrawTextA then returns for it;
//   - a converter's size query is the size it then fills, a buffer one unit short fails with
//     ERROR_INSUFFICIENT_BUFFER, and text that converts strictly comes back byte for byte;
//   - every input leaves the GDI object count as it found it.
#include <fuzzer/FuzzedDataProvider.h>

#include <windows.h>
#include <vpplatform.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"

namespace {

constexpr char kTarget[] = "text_fuzz";
constexpr int kWidth = 96;
constexpr int kHeight = 64;
constexpr uint32_t kSentinel = 0x00123456u;

struct Canvas {
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  uint32_t* bits = nullptr;
};

const Canvas& TheCanvas() {
  static const Canvas* canvas = [] {
    auto* c = new Canvas;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = -kHeight;  // top-down: row 0 first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    c->bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    c->dc = CreateCompatibleDC(nullptr);
    if (!c->bitmap || !c->dc || !bits) fuzz::Fail(kTarget, "cannot make the canvas");
    c->bits = static_cast<uint32_t*>(bits);
    SelectObject(c->dc, c->bitmap);
    return c;
  }();
  return *canvas;
}

void Clear(const Canvas& c) {
  for (int i = 0; i < kWidth * kHeight; ++i) c.bits[i] = kSentinel;
}

// True when no pixel outside [left, right) x [top, bottom) (device coordinates) has changed.
bool UnchangedOutside(const Canvas& c, long long left, long long top, long long right, long long bottom) {
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const bool inside = x >= left && x < right && y >= top && y < bottom;
      if (!inside && (c.bits[y * kWidth + x] & 0x00FFFFFFu) != kSentinel) return false;
    }
  return true;
}

// Face names: installed families, the usual GBK system faces (SimSun, SimHei, Microsoft YaHei),
// a family that is not installed, and arbitrary bytes.
std::string ConsumeFace(FuzzedDataProvider& in) {
  static const char* const kFaces[] = {
      "",
      "DejaVu Sans",
      "WenQuanYi Micro Hei",
      "\xCB\xCE\xCC\xE5",
      "\xBA\xDA\xCC\xE5",
      "\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA",
      "Arial",
      "No Such Face",
  };
  if (in.ConsumeIntegralInRange<int>(0, 7) == 0) return in.ConsumeRandomLengthString(40);
  return kFaces[in.ConsumeIntegralInRange<size_t>(0, sizeof kFaces / sizeof kFaces[0] - 1)];
}

HFONT ConsumeFont(FuzzedDataProvider& in) {
  const int height =
      in.ConsumeBool() ? in.ConsumeIntegralInRange<int>(-40, 40) : in.ConsumeIntegralInRange<int>(-300, 300);
  const int width = in.ConsumeIntegralInRange<int>(0, 3) == 0 ? in.ConsumeIntegralInRange<int>(-50, 200) : 0;
  const int weight = in.ConsumeIntegralInRange<int>(0, 1000);
  const DWORD italic = in.ConsumeBool(), underline = in.ConsumeBool(), strike = in.ConsumeBool();
  const DWORD charset = in.ConsumeIntegral<uint8_t>();
  const std::string face = ConsumeFace(in);
  return CreateFontA(height, width, 0, 0, weight, italic, underline, strike, charset, 0, 0, 0, 0, face.c_str());
}

// GBK-looking text: ASCII with &, tabs and line breaks, lead and trail bytes, cut characters.
std::string ConsumeText(FuzzedDataProvider& in) {
  std::string s = in.ConsumeRandomLengthString(in.ConsumeBool() ? 24 : 400);
  return s;
}

int ConsumeCoordinate(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange<int>(0, 5)) {
    case 0:
      return in.ConsumeIntegral<int>();
    case 1:
      return in.ConsumeBool() ? INT_MAX : INT_MIN;
    default:
      return in.ConsumeIntegralInRange<int>(-40, kWidth + 40);
  }
}

RECT ConsumeRect(FuzzedDataProvider& in) {
  RECT r;
  r.left = ConsumeCoordinate(in);
  r.top = ConsumeCoordinate(in);
  r.right = ConsumeCoordinate(in);
  r.bottom = ConsumeCoordinate(in);
  return r;
}

UINT ConsumeFormat(FuzzedDataProvider& in) {
  if (in.ConsumeIntegralInRange<int>(0, 3) == 0) return in.ConsumeIntegral<UINT>();
  constexpr UINT kFlags[] = {DT_CENTER,     DT_RIGHT,  DT_VCENTER,  DT_BOTTOM,   DT_WORDBREAK,    DT_SINGLELINE,
                             DT_EXPANDTABS, DT_NOCLIP, DT_CALCRECT, DT_NOPREFIX, DT_END_ELLIPSIS, DT_HIDEPREFIX};
  UINT format = 0;
  const uint32_t pick = in.ConsumeIntegral<uint32_t>();
  for (size_t i = 0; i < sizeof kFlags / sizeof kFlags[0]; ++i)
    if (pick & (1u << i)) format |= kFlags[i];
  return format;
}

// The length argument: the whole text, -1 (to the terminator), 0, or a cut.
int ConsumeLength(FuzzedDataProvider& in, const std::string& text) {
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
      return -1;
    case 1:
      return 0;
    case 2:
      return in.ConsumeIntegralInRange<int>(0, static_cast<int>(text.size()));
    default:
      return static_cast<int>(text.size());
  }
}

void FuzzDrawText(FuzzedDataProvider& in, const Canvas& c, POINT origin) {
  const std::string text = ConsumeText(in);
  const int length = ConsumeLength(in, text);
  const UINT format = ConsumeFormat(in);
  RECT r = ConsumeRect(in);
  const RECT given = r;
  Clear(c);
  const int result = DrawTextA(c.dc, text.c_str(), length, &r, format);
  if (format & DT_CALCRECT) {
    if (r.left != given.left || r.top != given.top) fuzz::Fail(kTarget, "DT_CALCRECT moved the rectangle's corner");
    if (!UnchangedOutside(c, 0, 0, 0, 0)) fuzz::Fail(kTarget, "DT_CALCRECT drew");
    // Drawn at the top of the rectangle it computed, the text is as high as it said. (A wrapped
    // text may wrap otherwise in the wider rectangle that a long word asks for.)
    const UINT plain = format & ~(DT_CALCRECT | DT_VCENTER | DT_BOTTOM);
    RECT again = r;
    if (result > 0 && !(format & DT_WORDBREAK) && DrawTextA(c.dc, text.c_str(), length, &again, plain) != result)
      fuzz::Fail(kTarget, "DrawTextA's height differs from what DT_CALCRECT said");
    return;
  }
  if (!(format & DT_NOCLIP) &&
      !UnchangedOutside(c, static_cast<long long>(given.left) + origin.x, static_cast<long long>(given.top) + origin.y,
                        static_cast<long long>(given.right) + origin.x,
                        static_cast<long long>(given.bottom) + origin.y))
    fuzz::Fail(kTarget, "DrawTextA drew outside its rectangle");
}

void FuzzTextOut(FuzzedDataProvider& in, const Canvas& c, POINT origin) {
  const std::string text = ConsumeText(in);
  const int x = ConsumeCoordinate(in), y = ConsumeCoordinate(in);
  const int count = std::min(ConsumeLength(in, text), static_cast<int>(text.size()));
  Clear(c);
  if (in.ConsumeBool()) {
    TextOutA(c.dc, x, y, text.c_str(), count < 0 ? static_cast<int>(text.size()) : count);
    return;
  }
  const UINT options = in.ConsumeIntegral<UINT>() & (ETO_OPAQUE | ETO_CLIPPED);
  const RECT r = ConsumeRect(in);
  const bool withRect = in.ConsumeBool();
  ExtTextOutA(c.dc, x, y, options, withRect ? &r : nullptr, text.c_str(), static_cast<UINT>(count < 0 ? 0 : count),
              nullptr);
  // ExtTextOutA takes the rectangle's corners in either order.
  const long long left = std::min(r.left, r.right), right = std::max(r.left, r.right);
  const long long top = std::min(r.top, r.bottom), bottom = std::max(r.top, r.bottom);
  if (withRect && (options & ETO_CLIPPED) &&
      !UnchangedOutside(c, left + origin.x, top + origin.y, right + origin.x, bottom + origin.y))
    fuzz::Fail(kTarget, "ExtTextOutA with ETO_CLIPPED drew outside its rectangle");
}

void FuzzExtent(FuzzedDataProvider& in, const Canvas& c) {
  const std::string text = ConsumeText(in);
  const int count = in.ConsumeIntegralInRange<int>(-2, static_cast<int>(text.size()));
  SIZE size{-1, -1};
  const BOOL ok = GetTextExtentPoint32A(c.dc, text.c_str(), count, &size);
  if (ok && (size.cx < 0 || size.cy <= 0)) fuzz::Fail(kTarget, "a text extent is negative or has no height");
  if (ok && count == 0 && size.cx != 0) fuzz::Fail(kTarget, "an empty text has a width");
}

void FuzzMultiByte(FuzzedDataProvider& in) {
  const UINT codePage = in.ConsumeBool() ? 936 : CP_UTF8;
  const DWORD flags = in.ConsumeBool() ? MB_ERR_INVALID_CHARS : 0;
  const std::string text = ConsumeText(in);
  if (text.empty()) return;
  const int length = static_cast<int>(text.size());
  const int needed = MultiByteToWideChar(codePage, flags, text.data(), length, nullptr, 0);
  if (needed <= 0) return;
  std::vector<WCHAR> wide(static_cast<size_t>(needed));
  if (MultiByteToWideChar(codePage, flags, text.data(), length, wide.data(), needed) != needed)
    fuzz::Fail(kTarget, "MultiByteToWideChar filled other than it asked for");
  if (needed > 1) {
    SetLastError(0);
    if (MultiByteToWideChar(codePage, flags, text.data(), length, wide.data(), needed - 1) != 0 ||
        GetLastError() != ERROR_INSUFFICIENT_BUFFER)
      fuzz::Fail(kTarget, "MultiByteToWideChar took a buffer too small");
  }
  const int back = WideCharToMultiByte(codePage, 0, wide.data(), needed, nullptr, 0, nullptr, nullptr);
  if (back <= 0) fuzz::Fail(kTarget, "converted text does not convert back");
  std::string bytes(static_cast<size_t>(back), '\0');
  if (WideCharToMultiByte(codePage, 0, wide.data(), needed, bytes.data(), back, nullptr, nullptr) != back)
    fuzz::Fail(kTarget, "WideCharToMultiByte filled other than it asked for");
  if (flags && bytes != text) fuzz::Fail(kTarget, "strictly converted text does not come back byte for byte");
}

void FuzzWideChar(FuzzedDataProvider& in) {
  const UINT codePage = in.ConsumeBool() ? 936 : CP_UTF8;
  std::vector<WCHAR> wide;
  const size_t count = in.ConsumeIntegralInRange<size_t>(1, 64);
  for (size_t i = 0; i < count && in.remaining_bytes() > 0; ++i) wide.push_back(in.ConsumeIntegral<uint16_t>());
  if (wide.empty()) return;
  BOOL usedDefault = FALSE;
  BOOL* used = codePage == 936 ? &usedDefault : nullptr;
  const int n = static_cast<int>(wide.size());
  const int needed = WideCharToMultiByte(codePage, 0, wide.data(), n, nullptr, 0, nullptr, used);
  if (needed <= 0) return;
  std::string bytes(static_cast<size_t>(needed), '\0');
  if (WideCharToMultiByte(codePage, 0, wide.data(), n, bytes.data(), needed, nullptr, used) != needed)
    fuzz::Fail(kTarget, "WideCharToMultiByte filled other than it asked for");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Canvas& c = TheCanvas();
  const LONG objects = VpLiveGdiObjectCount(0);
  FuzzedDataProvider in(data, size);
  HFONT font = in.ConsumeBool() ? ConsumeFont(in) : nullptr;
  HGDIOBJ old = font ? SelectObject(c.dc, font) : nullptr;
  const POINT origin{in.ConsumeIntegralInRange<int>(-20, 20), in.ConsumeIntegralInRange<int>(-20, 20)};
  SetViewportOrgEx(c.dc, origin.x, origin.y, nullptr);
  SetBkMode(c.dc, in.ConsumeBool() ? TRANSPARENT : OPAQUE);
  SetTextColor(c.dc, in.ConsumeIntegral<uint32_t>() & 0x00FFFFFFu);
  SetBkColor(c.dc, in.ConsumeIntegral<uint32_t>() & 0x00FFFFFFu);
  for (int op = 0; op < 6 && in.remaining_bytes() > 0; ++op) {
    switch (in.ConsumeIntegralInRange<int>(0, 4)) {
      case 0:
        FuzzDrawText(in, c, origin);
        break;
      case 1:
        FuzzTextOut(in, c, origin);
        break;
      case 2:
        FuzzExtent(in, c);
        break;
      case 3:
        FuzzMultiByte(in);
        break;
      default:
        FuzzWideChar(in);
        break;
    }
  }
  SetViewportOrgEx(c.dc, 0, 0, nullptr);
  if (font) {
    SelectObject(c.dc, old);
    DeleteObject(font);
  }
  if (VpLiveGdiObjectCount(0) != objects) fuzz::Fail(kTarget, "a GDI object outlived the input");
  return 0;
}
