// Bitmaps: compatible bitmaps, CreateBitmap, 32-bpp DIB sections, GetDIBits and SetDIBits, and
// bitmaps from the bytes of BMP files and from packed DIBs (bitmap resources).
#include <cstring>
#include <optional>

#include "gdi/gdi_internal.h"
#include "vpplatform.h"

namespace vp::gdi {
namespace {

constexpr long long kMaxPixels = 1ll << 28;  // 1 GiB of pixels: refuse anything larger

// The product is taken in long long because two large ints would overflow: 65536 x 65536 is 2^32
// and is refused, while 16384 x 16384 is exactly 2^28 and still passes.
bool SizeOk(int w, int h) { return w > 0 && h > 0 && static_cast<long long>(w) * h <= kMaxPixels; }

// Inserts the new object in the handle table and returns its handle. Zero and negative sizes fail
// here just as oversized ones do, with the same last error, so callers that allow a zero size must
// deal with it first.
HBITMAP NewBitmap(int w, int h, int bitsPixel) {
  if (!SizeOk(w, h)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return static_cast<HBITMAP>(Insert(std::make_unique<BitmapObject>(w, h, bitsPixel)));
}

// Row y of a DIB of the given height sign: top-down when height < 0.
int DibRow(int y, int height, LONG biHeight) { return biHeight < 0 ? y : height - 1 - y; }

// Copies a T out of a buffer that may be unaligned. The offset is compared with the size before
// the subtraction, which would wrap otherwise. With 14 bytes, a DWORD at offset 10 just fits and
// one at 11 fails.
template <class T>
bool Read(const BYTE* data, size_t size, size_t offset, T& out) {
  if (offset > size || size - offset < sizeof(T)) return false;
  std::memcpy(&out, data + offset, sizeof(T));
  return true;
}

constexpr DWORD kFileHeaderBytes = 14;  // BITMAPFILEHEADER

// A bitmap from a DIB in memory: a BITMAPINFOHEADER at data, its colour table behind it, and the
// pixels at pixelOffset when given, else where a packed DIB has them.
HBITMAP BitmapFromDib(const BYTE* data, size_t cbData, std::optional<size_t> packedPixelOffset) {
  BITMAPINFOHEADER h{};
  // Headers longer than BITMAPINFOHEADER are accepted, since only their common first part is read
  // and biSize says where the colour table starts. The height 0x80000000 has no positive
  // counterpart, so negating it below would overflow.
  if (!Read(data, cbData, 0, h) || h.biSize < sizeof h || h.biPlanes != 1 || h.biWidth <= 0 || h.biHeight == 0 ||
      h.biHeight == static_cast<LONG>(0x80000000u))
    return nullptr;
  const int bpp = h.biBitCount;
  const bool bitfields = h.biCompression == 3 && bpp == 32;  // BI_BITFIELDS with the usual masks
  if ((bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) || (h.biCompression != BI_RGB && !bitfields))
    return nullptr;
  const int width = h.biWidth;
  const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  // Malformed or oversized DIBs give null without setting the last error.
  if (!SizeOk(width, height)) return nullptr;
  // DIB rows are padded to 4 bytes: 5 pixels of 24 bpp are 120 bits, (120 + 31) / 32 = 4 units, 16
  // bytes.
  const size_t rowBytes = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
  const size_t paletteOffset = h.biSize;
  // A zero biClrUsed stands for a full table up to 8 bpp, so 256 colours at 8 bpp. At 24 and 32
  // bpp a table is optional and is only stepped over.
  const size_t colors = bpp <= 8 ? (h.biClrUsed ? h.biClrUsed : (1u << bpp)) : h.biClrUsed;
  if (bpp <= 8 && colors > (1u << bpp)) return nullptr;
  // A packed DIB's pixels follow its colour table, and the three masks that a BITMAPINFOHEADER
  // with BI_BITFIELDS has behind it.
  const size_t pixelOffset = packedPixelOffset
                                 ? *packedPixelOffset
                                 : paletteOffset + (bitfields && h.biSize == sizeof h ? 12 : 0) + colors * 4;
  // Dividing avoids the overflow that height * rowBytes could have. Ten rows of 16 bytes need 160
  // bytes: with 159 the quotient is 9 and the DIB is refused, so the last row's padding must be
  // there too.
  if (pixelOffset > cbData || (cbData - pixelOffset) / rowBytes < static_cast<size_t>(height)) return nullptr;

  std::vector<uint32_t> palette;
  if (bpp <= 8) {
    for (size_t i = 0; i < colors; ++i) {
      RGBQUAD q{};
      // Each entry is checked against the size, because a pixel offset given by the caller says
      // nothing about whether the colour table fits.
      if (!Read(data, cbData, paletteOffset + i * 4, q)) return nullptr;
      palette.push_back((static_cast<uint32_t>(q.rgbRed) << 16) | (q.rgbGreen << 8) | q.rgbBlue);
    }
  }
  // Taken only after parsing, which touches nothing shared, and held until the pixels are filled
  // in, so no other thread that takes the lock meets a half-filled bitmap.
  std::lock_guard<std::recursive_mutex> guard(Lock());
  // The result is 32 bpp whatever the depth of the source; palette indices are resolved below.
  HBITMAP handle = NewBitmap(width, height, 32);
  if (!handle) return nullptr;
  auto* b = LookupAs<BitmapObject>(handle, Kind::Bitmap);
  for (int y = 0; y < height; ++y) {
    // Storage is filled from the top row down. For a bottom-up DIB of height 3, y = 0 reads row 2
    // of the data.
    const BYTE* row = data + pixelOffset + static_cast<size_t>(DibRow(y, height, h.biHeight)) * rowBytes;
    uint32_t* out = b->storage.data() + static_cast<size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      uint32_t p = 0;
      if (bpp == 32 || bpp == 24) {
        const BYTE* px = row + static_cast<size_t>(x) * (bpp / 8);
        // The bytes lie in the order blue, green, red. A fourth byte at 32 bpp is dropped, which
        // keeps the top byte of stored pixels zero.
        p = (static_cast<uint32_t>(px[2]) << 16) | (px[1] << 8) | px[0];
      } else {
        const size_t bit = static_cast<size_t>(x) * bpp;
        // The leftmost pixel sits in the highest bits. At 4 bpp, x = 3 starts at bit 12: byte 1,
        // shift 8 - 4 - 4 = 0, the low half. An index beyond a short colour table gives black.
        const unsigned index = (row[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
        p = index < palette.size() ? palette[index] : 0;
      }
      out[x] = p;
    }
  }
  return handle;
}

}  // namespace

// Storage has one 32-bit value for each pixel, even in a monochrome bitmap, and starts as zeros.
BitmapObject::BitmapObject(int w, int h, int bpp)
    : Object(Kind::Bitmap),
      width(w),
      height(h),
      bitsPixel(bpp),
      storage(static_cast<size_t>(w) * static_cast<size_t>(h), 0u) {}

// A view into storage, not a copy, so it must not outlive the bitmap. For a bottom-up bitmap it
// starts at the last stored row and steps backwards: with width 4 and height 3, bits is storage +
// 8 and stride -4. Users of the surface thus see the top row first either way.
Surface BitmapObject::surface() {
  Surface s;
  s.width = width;
  s.height = height;
  s.monochrome = bitsPixel == 1;
  if (bottomUp) {
    s.bits = storage.data() + static_cast<size_t>(height - 1) * static_cast<size_t>(width);
    s.stride = -static_cast<ptrdiff_t>(width);
  } else {
    s.bits = storage.data();
    s.stride = width;
  }
  return s;
}

}  // namespace vp::gdi

namespace vp {

HBITMAP BitmapFromPackedDib(const void* data, size_t size) {
  return data ? gdi::BitmapFromDib(static_cast<const BYTE*>(data), size, std::nullopt) : nullptr;
}

}  // namespace vp

using namespace vp::gdi;

extern "C" {

HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  int bitsPixel = 32;  // the screen
  if (hdc) {
    DcObject* dc = LookupDc(hdc);
    if (!dc) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
    // A memory DC makes bitmaps in the format of the bitmap it holds: monochrome for a new one.
    if (!dc->device)
      if (BitmapObject* b = LookupAs<BitmapObject>(dc->state.bitmap, Kind::Bitmap)) bitsPixel = b->bitsPixel;
  }
  if (cx < 0 || cy < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (cx == 0 || cy == 0) return NewBitmap(1, 1, 1);  // as documented: a 1 x 1 monochrome bitmap
  return NewBitmap(cx, cy, bitsPixel);
}

HBITMAP WINAPI CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits) {
  if (nPlanes != 1 || (nBitCount != 1 && nBitCount != 32) || nWidth < 0 || nHeight < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::lock_guard<std::recursive_mutex> guard(Lock());
  if (nWidth == 0 || nHeight == 0) return NewBitmap(1, 1, 1);
  HBITMAP handle = NewBitmap(nWidth, nHeight, static_cast<int>(nBitCount));
  // Without initial bits the bitmap keeps its zeroed pixels.
  if (!handle || !lpBits) return handle;
  auto* b = LookupAs<BitmapObject>(handle, Kind::Bitmap);
  const auto* src = static_cast<const BYTE*>(lpBits);
  if (nBitCount == 32) {
    for (int y = 0; y < nHeight; ++y)
      for (int x = 0; x < nWidth; ++x) {
        uint32_t p;
        // The caller's bits need not be aligned for uint32_t, hence memcpy.
        std::memcpy(&p, src + (static_cast<size_t>(y) * nWidth + x) * 4, 4);
        b->storage[static_cast<size_t>(y) * nWidth + x] = p & 0xFFFFFF;
      }
  } else {
    // Unlike a DIB's 4-byte rows: a width of 1 takes 2 bytes, a width of 17 takes 4.
    const size_t rowBytes = ((static_cast<size_t>(nWidth) + 15) / 16) * 2;  // rows are word-aligned
    for (int y = 0; y < nHeight; ++y)
      for (int x = 0; x < nWidth; ++x) {
        // The highest bit is the leftmost pixel: x = 10 is byte 1, shift 5.
        const bool set = (src[y * rowBytes + x / 8] >> (7 - x % 8)) & 1;
        b->storage[static_cast<size_t>(y) * nWidth + x] = set ? kWhite : kBlack;
      }
  }
  return handle;
}

HBITMAP WINAPI CreateDIBSection(HDC, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection, DWORD) {
  // Cleared first, so that a failing call leaves no stale pointer behind.
  if (ppvBits) *ppvBits = nullptr;
  if (!pbmi || usage != DIB_RGB_COLORS || hSection || pbmi->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) ||
      pbmi->bmiHeader.biBitCount != 32 || pbmi->bmiHeader.biCompression != BI_RGB || pbmi->bmiHeader.biPlanes != 1 ||
      pbmi->bmiHeader.biHeight == 0 || pbmi->bmiHeader.biHeight == static_cast<LONG>(0x80000000u)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::lock_guard<std::recursive_mutex> guard(Lock());
  const LONG h = pbmi->bmiHeader.biHeight;
  // The width has not been checked yet; NewBitmap refuses zero or less.
  HBITMAP handle = NewBitmap(pbmi->bmiHeader.biWidth, h < 0 ? -h : h, 32);
  if (!handle) return nullptr;
  auto* b = LookupAs<BitmapObject>(handle, Kind::Bitmap);
  // The caller writes to storage directly, so its rows stay in the DIB's own order and surface()
  // does the turning.
  b->bottomUp = h > 0;
  // Points into the bitmap's own storage: the bitmap owns it, and it is valid only while the
  // bitmap exists.
  if (ppvBits) *ppvBits = b->storage.data();
  return handle;
}

int WINAPI GetDIBits(HDC, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, LPBITMAPINFO lpbmi, UINT usage) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  BitmapObject* b = LookupAs<BitmapObject>(hbm, Kind::Bitmap);
  if (!b || !lpbmi || lpbmi->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) || usage != DIB_RGB_COLORS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  BITMAPINFOHEADER& h = lpbmi->bmiHeader;
  // Without a buffer the call only describes the bitmap. The positive height announces bottom-up
  // rows, and biSizeImage counts padded rows: 33 monochrome pixels take 8 bytes.
  if (!lpvBits) {
    h.biWidth = b->width;
    h.biHeight = b->height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(b->bitsPixel);
    h.biCompression = BI_RGB;
    h.biSizeImage =
        static_cast<DWORD>(b->bitsPixel == 1 ? ((b->width + 31) / 32) * 4 * b->height : b->width * 4 * b->height);
    return 1;
  }
  if (h.biBitCount != 32 || h.biCompression != BI_RGB || h.biWidth != b->width) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const Surface s = b->surface();
  auto* out = static_cast<uint32_t*>(lpvBits);
  UINT copied = 0;
  for (UINT line = start; line < start + cLines && line < static_cast<UINT>(b->height); ++line, ++copied) {
    const int y = DibRow(static_cast<int>(line), b->height, h.biHeight);
    std::memcpy(out + static_cast<size_t>(copied) * b->width, s.Row(y), static_cast<size_t>(b->width) * 4);
  }
  return static_cast<int>(copied);
}

int WINAPI SetDIBits(HDC, HBITMAP hbm, UINT start, UINT cLines, const void* lpBits, const BITMAPINFO* lpbmi,
                     UINT ColorUse) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  BitmapObject* b = LookupAs<BitmapObject>(hbm, Kind::Bitmap);
  if (!b || !lpBits || !lpbmi || lpbmi->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) || ColorUse != DIB_RGB_COLORS ||
      lpbmi->bmiHeader.biBitCount != 32 || lpbmi->bmiHeader.biCompression != BI_RGB ||
      lpbmi->bmiHeader.biWidth != b->width) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const Surface s = b->surface();
  const auto* in = static_cast<const uint32_t*>(lpBits);
  UINT copied = 0;
  for (UINT line = start; line < start + cLines && line < static_cast<UINT>(b->height); ++line, ++copied) {
    // Only the sign of the header's biHeight matters; the row is counted from the bitmap's own
    // height.
    uint32_t* row = s.Row(DibRow(static_cast<int>(line), b->height, lpbmi->bmiHeader.biHeight));
    const uint32_t* src = in + static_cast<size_t>(copied) * b->width;
    if (s.monochrome) {
      // A monochrome bitmap must hold nothing but its two colours, so each pixel is quantized on
      // the way in.
      for (int x = 0; x < b->width; ++x) row[x] = Quantize(s, src[x]);
    } else {
      // The old pixel is ignored and the top byte of the new one cleared; the mask is wide enough
      // for two pixels at a time.
      CombinePixels(row, src, b->width, [](auto, auto p) { return p & 0x00FFFFFF00FFFFFFull; });
    }
  }
  return static_cast<int>(copied);
}

HBITMAP WINAPI VpCreateBitmapFromBmp(const void* pData, DWORD cbData) {
  const auto* data = static_cast<const BYTE*>(pData);
  WORD magic = 0;
  DWORD pixelOffset = 0;
  // The magic is "BM" read as a little-endian word. A successful read at offset 10 proves at least
  // 14 bytes, so the subtraction from cbData below cannot wrap.
  if (!data || !Read(data, cbData, 0, magic) || magic != 0x4D42 || !Read(data, cbData, 10, pixelOffset) ||
      pixelOffset < kFileHeaderBytes)
    return nullptr;
  // The file counts its pixel offset from its own start, BitmapFromDib from the info header: 54
  // becomes 40.
  return BitmapFromDib(data + kFileHeaderBytes, cbData - kFileHeaderBytes, pixelOffset - kFileHeaderBytes);
}

}  // extern "C"
