// Fuzzes the bitmap formats the platform reads: the bytes of BMP files (as VpCreateBitmapFromBmp
// reads them, and, without their file header, as LoadBitmapA reads a bitmap resource's packed DIB),
// and the BITMAPINFOHEADER and pixel buffers of CreateBitmap, CreateDIBSection, GetDIBits and
// SetDIBits. Every buffer handed over is
// exactly as large as the call's documented contract asks for the header given, so that the
// sanitizer sees any access beyond it.
//
// What is checked besides the sanitizers:
//   - a bitmap read from a file has the size its header gives, and LoadBitmapA of the same bytes
//     as a resource gives the same bitmap, pixel for pixel, when the file's pixels sit where a
//     packed DIB has them;
//   - GetDIBits and SetDIBits move no more lines than asked for and than the bitmap has;
//   - every input leaves the GDI object count as it found it.
#include <fuzzer/FuzzedDataProvider.h>

#include <windows.h>
#include <vpplatform.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/fuzz_support.h"

namespace {

constexpr char kTarget[] = "bitmap_fuzz";
constexpr WORD kResourceId = 232;
constexpr long long kMaxReadBackPixels = 1 << 20;

HDC Canvas() {
  static HDC dc = [] {
    HDC memory = CreateCompatibleDC(nullptr);
    SelectObject(memory, CreateCompatibleBitmap(nullptr, 48, 32));
    return memory;
  }();
  return dc;
}

// The pixels of a bitmap, top row first; empty when it is too large to read back.
std::vector<uint32_t> Pixels(HBITMAP bitmap, const BITMAP& info) {
  const long long count = static_cast<long long>(info.bmWidth) * info.bmHeight;
  if (count > kMaxReadBackPixels) return {};
  std::vector<uint32_t> pixels(static_cast<size_t>(count));
  BITMAPINFO header{};
  header.bmiHeader.biSize = sizeof header.bmiHeader;
  header.bmiHeader.biWidth = info.bmWidth;
  header.bmiHeader.biHeight = -info.bmHeight;
  header.bmiHeader.biPlanes = 1;
  header.bmiHeader.biBitCount = 32;
  header.bmiHeader.biCompression = BI_RGB;
  const int lines =
      GetDIBits(Canvas(), bitmap, 0, static_cast<UINT>(info.bmHeight), pixels.data(), &header, DIB_RGB_COLORS);
  if (lines != info.bmHeight) fuzz::Fail(kTarget, "GetDIBits did not read every line of a bitmap");
  return pixels;
}

// Shows a bitmap the ways the kit does: selected into a memory DC, copied and stretched.
void Draw(HBITMAP bitmap, const BITMAP& info) {
  HDC source = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(source, bitmap);
  BitBlt(Canvas(), 0, 0, 48, 32, source, 0, 0, SRCCOPY);
  StretchBlt(Canvas(), 0, 0, 22, 16, source, 0, 0, info.bmWidth, info.bmHeight, SRCAND);
  SelectObject(source, old);
  DeleteDC(source);
}

// Where a packed DIB's pixels start: behind its header, the masks of BI_BITFIELDS behind a
// BITMAPINFOHEADER, and its colour table.
uint64_t PackedPixelOffset(const BITMAPINFOHEADER& h) {
  const uint64_t colors = h.biBitCount <= 8 && h.biClrUsed == 0 ? (1u << h.biBitCount) : h.biClrUsed;
  const uint64_t masks = h.biCompression == 3 && h.biSize == sizeof h ? 12 : 0;
  return h.biSize + masks + colors * 4;
}

// The bytes as a BMP file and as the same bitmap resource.
void FuzzBmpFile(const uint8_t* data, size_t size) {
  static std::vector<uint8_t> resource;  // resource data must outlive its registration
  resource.assign(data, data + size);
  HBITMAP direct = VpCreateBitmapFromBmp(resource.data(), static_cast<DWORD>(resource.size()));
  const HINSTANCE self = GetModuleHandleA(nullptr);
  VpAddResource(self, RT_BITMAP, MAKEINTRESOURCEA(kResourceId), resource.data(), static_cast<DWORD>(resource.size()));
  HBITMAP loaded = LoadBitmapA(self, MAKEINTRESOURCEA(kResourceId));
  DWORD pixelOffset = 0;
  BITMAPINFOHEADER header{};
  if (size >= 14 + sizeof header) {
    std::memcpy(&pixelOffset, resource.data() + 10, sizeof pixelOffset);
    std::memcpy(&header, resource.data() + 14, sizeof header);
  }
  const bool packedLayout = size >= 14 + sizeof header && pixelOffset == 14 + PackedPixelOffset(header);
  if (packedLayout && !direct != !loaded) fuzz::Fail(kTarget, "LoadBitmapA and the BMP reader disagree about a bitmap");
  if (loaded && !direct) DeleteObject(loaded);
  if (!direct) return;

  BITMAP info{};
  if (GetObjectA(direct, sizeof info, &info) != sizeof info) fuzz::Fail(kTarget, "GetObjectA refused a bitmap");
  const LONG height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  if (info.bmWidth != header.biWidth || info.bmHeight != height)
    fuzz::Fail(kTarget, "a bitmap's size is not the one in its header");
  if (packedLayout && Pixels(direct, info) != Pixels(loaded, info))
    fuzz::Fail(kTarget, "LoadBitmapA read other pixels");
  Draw(direct, info);
  DeleteObject(direct);
  if (loaded) DeleteObject(loaded);
}

int ConsumeDimension(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange<int>(0, 7)) {
    case 0:
      return in.ConsumeIntegralInRange<int>(-3, 0);
    case 1:
      // Too large to exist, whatever the other side is.
      return in.ConsumeIntegralInRange<int>(1 << 29, 0x7FFFFFFF);
    default:
      return in.ConsumeIntegralInRange<int>(1, 80);
  }
}

BITMAPINFOHEADER ConsumeHeader(FuzzedDataProvider& in, int likelyWidth) {
  BITMAPINFOHEADER h{};
  h.biSize = in.ConsumeIntegralInRange<int>(0, 7) == 0 ? in.ConsumeIntegral<uint32_t>() % 200 : sizeof h;
  const long long nearWidth = static_cast<long long>(likelyWidth) + in.ConsumeIntegralInRange<int>(-1, 1);
  h.biWidth =
      in.ConsumeBool() ? static_cast<LONG>(std::clamp<long long>(nearWidth, INT_MIN, INT_MAX)) : ConsumeDimension(in);
  h.biHeight = ConsumeDimension(in) * (in.ConsumeBool() ? -1 : 1);
  h.biPlanes = in.ConsumeIntegralInRange<int>(0, 7) == 0 ? in.ConsumeIntegral<uint16_t>() : 1;
  constexpr WORD kDepths[] = {32, 24, 8, 4, 1, 0, 16};
  h.biBitCount = kDepths[in.ConsumeIntegralInRange<size_t>(0, sizeof kDepths / sizeof kDepths[0] - 1)];
  h.biCompression = in.ConsumeIntegralInRange<int>(0, 7) == 0 ? in.ConsumeIntegralInRange<DWORD>(0, 5) : BI_RGB;
  return h;
}

// The bytes a buffer of `lines` DIB rows of this header takes; 0 when it is absurd.
size_t DibBytes(const BITMAPINFOHEADER& h, UINT lines) {
  if (h.biWidth <= 0 || h.biWidth > (1 << 16) || lines > (1u << 12)) return 0;
  const size_t stride = ((static_cast<size_t>(h.biWidth) * h.biBitCount + 31) / 32) * 4;
  return stride * lines;
}

// A DIB buffer and a BITMAPINFO with room for a full palette behind the header.
struct Dib {
  std::vector<uint8_t> header;
  std::vector<uint8_t> bits;
  BITMAPINFO* info() { return reinterpret_cast<BITMAPINFO*>(header.data()); }
};

Dib MakeDib(FuzzedDataProvider& in, const BITMAPINFOHEADER& h, UINT lines) {
  Dib dib;
  dib.header.resize(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  std::memcpy(dib.header.data(), &h, sizeof h);
  const std::vector<uint8_t> palette = in.ConsumeBytes<uint8_t>(256 * sizeof(RGBQUAD));
  if (!palette.empty()) std::memcpy(dib.header.data() + sizeof h, palette.data(), palette.size());
  dib.bits.resize(DibBytes(h, lines));
  const std::vector<uint8_t> bytes = in.ConsumeBytes<uint8_t>(dib.bits.size());
  if (!bytes.empty()) std::memcpy(dib.bits.data(), bytes.data(), bytes.size());
  return dib;
}

HBITMAP ConsumeBitmap(FuzzedDataProvider& in) {
  const int w = ConsumeDimension(in), h = ConsumeDimension(in);
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
      return CreateCompatibleBitmap(in.ConsumeBool() ? Canvas() : nullptr, w, h);
    case 1: {
      const UINT bits = in.ConsumeBool() ? 32 : 1;
      const UINT planes = in.ConsumeIntegralInRange<int>(0, 7) == 0 ? 2 : 1;
      if (w <= 0 || h <= 0 || w > 80 || h > 80 || !in.ConsumeBool()) return CreateBitmap(w, h, planes, bits, nullptr);
      // 32-bit rows are whole pixels; monochrome rows are padded to 16 bits.
      const size_t stride = bits == 32 ? static_cast<size_t>(w) * 4 : (static_cast<size_t>(w) + 15) / 16 * 2;
      std::vector<uint8_t> pixels(stride * static_cast<size_t>(h));
      const std::vector<uint8_t> bytes = in.ConsumeBytes<uint8_t>(pixels.size());
      if (!bytes.empty()) std::memcpy(pixels.data(), bytes.data(), bytes.size());
      return CreateBitmap(w, h, planes, bits, pixels.data());
    }
    default: {
      BITMAPINFOHEADER header = ConsumeHeader(in, w);
      Dib dib = MakeDib(in, header, 0);
      void* bits = reinterpret_cast<void*>(1);
      HBITMAP made = CreateDIBSection(nullptr, dib.info(), in.ConsumeBool() ? DIB_RGB_COLORS : 1, &bits, nullptr, 0);
      if (!made && bits) fuzz::Fail(kTarget, "a failed CreateDIBSection left a bits pointer");
      if (made && !bits) fuzz::Fail(kTarget, "CreateDIBSection made a section without bits");
      return made;
    }
  }
}

void FuzzDibCalls(FuzzedDataProvider& in) {
  HBITMAP bitmap = ConsumeBitmap(in);
  if (!bitmap) return;
  BITMAP info{};
  GetObjectA(bitmap, sizeof info, &info);
  for (int op = 0; op < 4 && in.remaining_bytes() > 0; ++op) {
    const BITMAPINFOHEADER header = ConsumeHeader(in, info.bmWidth);
    const UINT start = in.ConsumeBool() ? in.ConsumeIntegralInRange<UINT>(0, 90) : in.ConsumeIntegral<UINT>();
    const UINT lines = in.ConsumeIntegralInRange<UINT>(0, 90);
    Dib dib = MakeDib(in, header, lines);
    const bool get = in.ConsumeBool();
    const UINT usage = in.ConsumeIntegralInRange<int>(0, 7) == 0 ? 1 : DIB_RGB_COLORS;
    void* bits = dib.bits.empty() ? nullptr : dib.bits.data();
    if (get && in.ConsumeBool()) {
      // Only the header: the call fills in the bitmap's format.
      GetDIBits(Canvas(), bitmap, 0, 0, nullptr, dib.info(), usage);
      continue;
    }
    if (!bits) continue;  // no buffer that the header describes
    const int moved = get ? GetDIBits(Canvas(), bitmap, start, lines, bits, dib.info(), usage)
                          : SetDIBits(Canvas(), bitmap, start, lines, bits, dib.info(), usage);
    const long long available =
        start < static_cast<UINT>(info.bmHeight) ? info.bmHeight - static_cast<long long>(start) : 0;
    if (moved < 0 || moved > static_cast<long long>(lines) || moved > available)
      fuzz::Fail(kTarget, "a DIB call moved more lines than asked for or than the bitmap has");
  }
  Draw(bitmap, info);
  DeleteObject(bitmap);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const HDC canvas = Canvas();
  (void)canvas;
  const LONG objects = VpLiveGdiObjectCount(0);
  if (size > 0 && data[0] < 0x80) {
    FuzzBmpFile(data + 1, size - 1);
  } else if (size > 0) {
    FuzzedDataProvider in(data + 1, size - 1);
    FuzzDibCalls(in);
  }
  if (VpLiveGdiObjectCount(0) != objects) fuzz::Fail(kTarget, "a GDI object outlived the input");
  return 0;
}
