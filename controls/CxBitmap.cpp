#include "controls/CxBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

IMPLEMENT_DYNAMIC(CxBitmap, CBitmap)

namespace {

// A memory DC compatible with the screen that holds one bitmap for the length of one operation.
// The destructor selects the replaced bitmap back; then the CDC deletes the DC.
class BitmapDC {
 public:
  explicit BitmapDC(HGDIOBJ hBitmap) {
    m_dc.Attach(::CreateCompatibleDC(nullptr));
    m_hReplaced = CDC::SelectGdiObject(m_dc.m_hDC, hBitmap);
  }
  ~BitmapDC() {
    if (m_hReplaced) CDC::SelectGdiObject(m_dc.m_hDC, m_hReplaced);
  }
  BitmapDC(const BitmapDC&) = delete;
  BitmapDC& operator=(const BitmapDC&) = delete;

  CDC* Get() { return &m_dc; }
  CDC* operator->() { return &m_dc; }

 private:
  CDC m_dc;
  HGDIOBJ m_hReplaced;
};

// The light of a radial shade: its colour by channel and the radius, as doubles.
struct Light {
  Light(COLORREF clr, int nRadius)
      : red(GetRValue(clr)), green(GetGValue(clr)), blue(GetBValue(clr)), radius(nRadius) {}
  double red;
  double green;
  double blue;
  double radius;
};

// The strength of the light at the square sum s from the centre: d = sqrt(s) in double precision;
// strictly inside the circle (d - r < 0.0) t = 1.0 - d / r, outside no light and the pixel is
// neither read nor written. A negative s, from a sum beyond 32 bits, has no real root and is never
// inside.
inline bool Strength(const Light& light, int32_t s, double& t) {
  const double d = std::sqrt(static_cast<double>(s));
  const bool inside = d - light.radius < 0.0;
  t = inside ? 1.0 - d / light.radius : 0.0;
  return inside;
}

// One channel lit: floor(C * t + p), at most 255. Every term is non-negative, so the truncating
// conversion is the floor.
inline DWORD Lighten(double c, double t, DWORD p) {
  const int v = static_cast<int>(c * t + static_cast<double>(p));
  return static_cast<DWORD>(std::min(v, 255));
}

inline COLORREF LightenColor(const Light& light, double t, COLORREF old) {
  return RGB(Lighten(light.red, t, GetRValue(old)), Lighten(light.green, t, GetGValue(old)),
             Lighten(light.blue, t, GetBValue(old)));
}

// The same for a DIB pixel, 0x00RRGGBB.
inline DWORD LightenDibPixel(const Light& light, double t, DWORD pixel) {
  return Lighten(light.red, t, (pixel >> 16) & 0xFF) << 16 | Lighten(light.green, t, (pixel >> 8) & 0xFF) << 8 |
         Lighten(light.blue, t, pixel & 0xFF);
}

// What the pixels at one square sum receive, as the fast path keeps it: kDark for no light; kExact
// when the fraction of some C * t is so close to 1 that adding a channel value may round the sum
// up (such a pixel is lit channel by channel); otherwise the whole parts of C * t as the bytes of
// a DIB pixel, since floor(C * t + p) is then the whole part plus p.
constexpr uint64_t kDark = uint64_t{1} << 63;
constexpr uint64_t kExact = uint64_t{1} << 62;

inline uint64_t GlowAt(const Light& light, int32_t s) {
  double t = 0.0;
  if (!Strength(light, s, t)) return kDark;
  const double red = light.red * t, green = light.green * t, blue = light.blue * t;
  const int wholeRed = static_cast<int>(red), wholeGreen = static_cast<int>(green),
            wholeBlue = static_cast<int>(blue);
  // 1 - 2^-12 leaves far more room than the rounding of a sum below 512 can take.
  constexpr double kNearlyOne = 1.0 - 1.0 / 4096;
  if (red - wholeRed >= kNearlyOne || green - wholeGreen >= kNearlyOne || blue - wholeBlue >= kNearlyOne) {
    return kExact;
  }
  return uint64_t(wholeBlue) | uint64_t(wholeGreen) << 8 | uint64_t(wholeRed) << 16;
}

// The bytes of a and b added, each sum saturated at 255.
inline uint64_t AddBytesSaturated(uint64_t a, uint64_t b) {
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  const uint64_t sum = ((a & ~kHigh) + (b & ~kHigh)) ^ ((a ^ b) & kHigh);  // each byte modulo 256
  const uint64_t carry = ((a & b) | ((a | b) & ~sum)) & kHigh;             // bytes that passed 255
  return sum | ((carry >> 7) * 0xFF);
}

// Adds the whole parts of a glow to count DIB pixels, two at a time.
void AddGlow(DWORD* pixels, int64_t count, uint64_t glow) {
  const uint64_t twice = glow | glow << 32;
  int64_t i = 0;
  for (; i + 2 <= count; i += 2) {
    uint64_t pair;
    std::memcpy(&pair, pixels + i, sizeof(pair));
    pair = AddBytesSaturated(pair, twice);
    std::memcpy(pixels + i, &pair, sizeof(pair));
  }
  if (i < count) pixels[i] = static_cast<DWORD>(AddBytesSaturated(pixels[i], glow));
}

// Calls fn(aFrom, aTo, glow) for the runs of equal glow over the distances aFirst to aLast of
// one row. Without a wrapping square sum, s grows with the distance and every rounding step of
// the arithmetic keeps order, so each C * t falls as the distance grows: when both ends of a
// stretch have the same whole parts (and need no exact path), so has every distance between
// them, and dark ends make a dark stretch. So the row is sampled every kStride distances, and only
// a stretch whose ends differ is looked at distance by distance.
template <class GlowFn, class RunFn>
void ForEachRun(int64_t aFirst, int64_t aLast, GlowFn glowAt, RunFn fn) {
  constexpr int64_t kStride = 8;
  int64_t runFrom = aFirst;
  uint64_t glow = glowAt(aFirst);  // the glow from runFrom to a
  for (int64_t a = aFirst; a < aLast;) {
    const int64_t end = std::min(a + kStride, aLast);
    const uint64_t glowAtEnd = glowAt(end);
    if (glowAtEnd != glow || glow == kExact) {
      for (int64_t i = a + 1; i <= end; ++i) {
        const uint64_t g = i == end ? glowAtEnd : glowAt(i);
        if (g != glow || glow == kExact) {
          fn(runFrom, i - 1, glow);
          runFrom = i;
          glow = g;
        }
      }
    }
    a = end;
  }
  fn(runFrom, aLast, glow);
}

// Rows with fewer distances than this are lit distance by distance.
constexpr int64_t kShortRow = 64;

// The 32-bit square of a coordinate difference, wrapping as 32-bit arithmetic does.
inline uint32_t Square32(int from, int to) {
  const uint32_t d = static_cast<uint32_t>(from) - static_cast<uint32_t>(to);
  return d * d;
}

// The largest k with k * k <= m, for m >= 0.
int64_t FloorSqrt(int64_t m) {
  int64_t k = static_cast<int64_t>(std::sqrt(static_cast<double>(m)));
  while (k * k > m) --k;
  while ((k + 1) * (k + 1) <= m) ++k;
  return k;
}

// The pixels that a shade can change: those visited, (0, 0) to the clip box's width and height,
// that lie in the clip box (SetPixel cannot change the others) and in the disc. A pixel is inside
// only when s < nRadius * nRadius, since the square root of a square is exact; so the disc's rows
// and their spans bound the work. That holds while no square sum in the area exceeds 32 bits;
// when one does (a centre tens of thousands of pixels away), the whole area is visited.
class ShadeArea {
 public:
  ShadeArea(const RECT& clip, int x, int y, int nRadius) : m_x(x), m_y(y), m_radius2(int64_t{nRadius} * nRadius) {
    const CRect visited(0, 0, clip.right - clip.left, clip.bottom - clip.top);
    if (!m_bounds.IntersectRect(&visited, &clip)) return;
    const int64_t dx = std::max(std::abs(int64_t{x} - m_bounds.left), std::abs(int64_t{x} - (m_bounds.right - 1)));
    const int64_t dy = std::max(std::abs(int64_t{y} - m_bounds.top), std::abs(int64_t{y} - (m_bounds.bottom - 1)));
    m_bWraps = dx * dx + dy * dy > INT32_MAX;
    if (m_bWraps) return;
    const CRect disc(static_cast<int>(std::max<int64_t>(int64_t{x} - nRadius + 1, m_bounds.left)),
                     static_cast<int>(std::max<int64_t>(int64_t{y} - nRadius + 1, m_bounds.top)),
                     static_cast<int>(std::min<int64_t>(int64_t{x} + nRadius, m_bounds.right)),
                     static_cast<int>(std::min<int64_t>(int64_t{y} + nRadius, m_bounds.bottom)));
    m_bounds.IntersectRect(&m_bounds, &disc);
  }

  const CRect& Bounds() const { return m_bounds; }
  // Whether some square sum in the area exceeds 32 bits.
  bool Wraps() const { return m_bWraps; }

  // The columns [first, last) of row py that may lie inside the circle.
  void RowSpan(int py, int& first, int& last) const {
    first = m_bounds.left;
    last = m_bounds.right;
    if (m_bWraps) return;
    const int64_t dy = int64_t{m_y} - py;
    const int64_t rest = m_radius2 - dy * dy;
    if (rest <= 0) {
      last = first;
      return;
    }
    const int64_t half = FloorSqrt(rest - 1);
    first = static_cast<int>(std::max<int64_t>(m_x - half, first));
    last = static_cast<int>(std::min<int64_t>(m_x + half + 1, last));
  }

 private:
  int m_x;
  int m_y;
  int64_t m_radius2;
  bool m_bWraps = false;
  CRect m_bounds;
};

// Whether the DC holds a 32-bit bitmap, whose pixels a SRCCOPY transfer copies exactly.
bool HoldsTrueColourBitmap(CDC* pDC) {
  if (::GetObjectType(pDC->m_hDC) != OBJ_MEMDC) return false;
  BITMAP bm{};
  return ::GetObjectA(::GetCurrentObject(pDC->m_hDC, OBJ_BITMAP), sizeof(bm), &bm) != 0 && bm.bmBitsPixel == 32;
}

// Shades through a copy of the area in a 32-bit DIB section: copied out of the DC, lit in memory
// and copied back, through the DC's clipping as SetPixel writes. FALSE when the copy cannot be
// made, before anything is drawn.
bool ShadeInMemory(CDC* pDC, const ShadeArea& area, int x, int y, const Light& light) {
  const CRect& bounds = area.Bounds();
  const int width = bounds.Width();
  const int height = bounds.Height();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* pBits = nullptr;
  CBitmap section;
  if (!section.Attach(::CreateDIBSection(pDC->m_hDC, &info, DIB_RGB_COLORS, &pBits, nullptr, 0)) || !pBits) {
    return false;
  }
  CDC copyDC;
  if (!copyDC.CreateCompatibleDC(pDC)) return false;
  CBitmap* pReplaced = copyDC.SelectObject(&section);
  if (!pReplaced || !copyDC.BitBlt(0, 0, width, height, pDC, bounds.left, bounds.top, SRCCOPY)) {
    copyDC.SelectObject(pReplaced);
    return false;
  }
  // DIB pixels are 0x00RRGGBB words. In each row the pixels at the same distance a left and right
  // of the centre column receive the same light, so the row is lit by runs of distances.
  DWORD* const pixels = static_cast<DWORD*>(pBits);
  for (int py = bounds.top; py < bounds.bottom; ++py) {
    int first = 0;
    int last = 0;
    area.RowSpan(py, first, last);
    if (first >= last) continue;
    const uint32_t rowSquare = Square32(y, py);
    DWORD* const row = pixels + static_cast<size_t>(py - bounds.top) * width;
    const int64_t left = int64_t{x} - first;      // a of the first column, negative right of the centre
    const int64_t right = int64_t{last} - 1 - x;  // a of the last column, negative left of the centre
    // a and x - px agree modulo 2^32, and so do their 32-bit squares.
    auto squareSum = [rowSquare](int64_t a) {
      const uint32_t a32 = static_cast<uint32_t>(a);
      return static_cast<int32_t>(a32 * a32 + rowSquare);
    };
    auto lightPixel = [&](int64_t px, double t) {
      DWORD& pixel = row[px - bounds.left];
      pixel = LightenDibPixel(light, t, pixel);
    };
    auto lightColumns = [&](int64_t pxFrom, int64_t pxTo, uint64_t glow) {
      if (glow == kExact) {
        for (int64_t px = pxFrom; px <= pxTo; ++px) {
          double t = 0.0;
          Strength(light, squareSum(int64_t{x} - px), t);
          lightPixel(px, t);
        }
      } else if (glow != kDark && pxFrom <= pxTo) {
        AddGlow(row + (pxFrom - bounds.left), pxTo - pxFrom + 1, glow);
      }
    };
    auto lightRun = [&](int64_t aFrom, int64_t aTo, uint64_t glow) {
      if (aFrom <= std::min(aTo, left)) lightColumns(x - std::min(aTo, left), x - aFrom, glow);
      const int64_t aRight = std::max<int64_t>(aFrom, 1);
      if (aRight <= std::min(aTo, right)) lightColumns(x + aRight, x + std::min(aTo, right), glow);
    };
    auto glowAt = [&](int64_t a) { return GlowAt(light, squareSum(a)); };
    const int64_t aFirst = std::max({int64_t{0}, -left, -right});
    const int64_t aLast = std::max(left, right);
    if (area.Wraps() || aLast - aFirst < kShortRow) {
      // A short row (a button's) changes its light at almost every distance: no runs to find.
      for (int64_t a = aFirst; a <= aLast; ++a) {
        double t = 0.0;
        if (!Strength(light, squareSum(a), t)) continue;
        if (a <= left && a >= -right) lightPixel(x - a, t);
        if (a >= 1 && a <= right && a >= -left) lightPixel(x + a, t);
      }
    } else {
      ForEachRun(aFirst, aLast, glowAt, lightRun);
    }
  }
  pDC->BitBlt(bounds.left, bounds.top, width, height, &copyDC, 0, 0, SRCCOPY);
  copyDC.SelectObject(pReplaced);
  return true;
}

// Shades pixel by pixel through GetPixel and SetPixel, for any DC.
void ShadeThroughDC(CDC* pDC, const ShadeArea& area, int x, int y, const Light& light) {
  const CRect& bounds = area.Bounds();
  for (int py = bounds.top; py < bounds.bottom; ++py) {
    int first = 0;
    int last = 0;
    area.RowSpan(py, first, last);
    const uint32_t rowSquare = Square32(y, py);
    for (int px = first; px < last; ++px) {
      double t = 0.0;
      if (!Strength(light, static_cast<int32_t>(Square32(x, px) + rowSquare), t)) continue;
      pDC->SetPixel(px, py, LightenColor(light, t, pDC->GetPixel(px, py)));
    }
  }
}

}  // namespace

void RadialShade(CDC* pDC, COLORREF clr, int x, int y, int nRadius) {
  // With no positive radius no pixel is inside: d - r < 0.0 fails for every d >= 0.
  if (nRadius <= 0) return;
  CRect clip;
  if (pDC->GetClipBox(&clip) == ERROR || clip.Width() <= 0 || clip.Height() <= 0) return;
  const ShadeArea area(clip, x, y, nRadius);
  if (area.Bounds().IsRectEmpty()) return;
  const Light light(clr, nRadius);
  if (HoldsTrueColourBitmap(pDC) && ShadeInMemory(pDC, area, x, y, light)) return;
  ShadeThroughDC(pDC, area, x, y, light);
}

int CxBitmap::GetWidth() const {
  BITMAP bm{};
  GetObject(sizeof(bm), &bm);
  return bm.bmWidth;
}

int CxBitmap::GetHeight() const {
  BITMAP bm{};
  GetObject(sizeof(bm), &bm);
  return bm.bmHeight;
}

void CxBitmap::Fill(COLORREF clr) {
  if (!m_hObject) return;
  BitmapDC dc(m_hObject);
  dc->FillSolidRect(0, 0, GetWidth(), GetHeight(), clr);
}

void CxBitmap::DrawRadialShade(COLORREF clr, int x, int y, int nRadius) {
  if (!m_hObject) return;
  BitmapDC dc(m_hObject);
  RadialShade(dc.Get(), clr, x, y, nRadius);
}

void CxBitmap::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  if (!m_hObject) return;
  BitmapDC dc(m_hObject);
  dc->Draw3dRect(lpRect, clrTopLeft, clrBottomRight);
}

// The text reaches the bitmap only through two whole-bitmap transfers: an AND with the text black
// on white, then, for a colour other than black, an OR with the text in its colour on black.
void CxBitmap::DrawMaskedText(LPCSTR lpszText, RECT rect, LOGFONT lf, COLORREF clrText, UINT nFormat) {
  if (!m_hObject) return;
  const int width = GetWidth();
  const int height = GetHeight();
  const int length = static_cast<int>(std::strlen(lpszText));
  // Declared before the DCs, so they are deleted after them: the region, the mask, the font.
  CFont font;
  CBitmap mask;
  CRgn whole;
  BitmapDC picture(m_hObject);
  CDC maskDC;
  maskDC.CreateCompatibleDC(nullptr);
  mask.CreateCompatibleBitmap(picture.Get(), width, height);
  CBitmap* pReplacedBitmap = maskDC.SelectObject(&mask);
  font.CreateFontIndirect(&lf);
  CFont* pReplacedFont = maskDC.SelectObject(&font);
  maskDC.SetBkColor(RGB(255, 255, 255));
  maskDC.SetTextColor(RGB(0, 0, 0));
  // A new DC paints with the stock white brush.
  whole.CreateRectRgn(0, 0, width, height);
  maskDC.PaintRgn(&whole);
  maskDC.DrawText(lpszText, length, &rect, nFormat);
  picture->BitBlt(0, 0, width, height, &maskDC, 0, 0, SRCAND);
  if (clrText != RGB(0, 0, 0)) {
    CBrush black;
    black.CreateSolidBrush(RGB(0, 0, 0));
    const CRect all(0, 0, width, height);
    maskDC.FillRect(&all, &black);
    maskDC.SetBkColor(RGB(0, 0, 0));
    maskDC.SetTextColor(clrText);
    maskDC.DrawText(lpszText, length, &rect, nFormat);
    picture->BitBlt(0, 0, width, height, &maskDC, 0, 0, SRCPAINT);
  }
  maskDC.SelectObject(pReplacedFont);
  maskDC.SelectObject(pReplacedBitmap);
}
