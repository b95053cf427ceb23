// The radial shade's kernel: which pixels a shade can change, the light's threshold tables over
// the square sums (with the error-band reasoning that keeps them exact), rows lit four pixels at
// a time, the glows of small areas kept between shades, and the ways to reach a DC's pixels (a
// 32-bit bitmap's rows, a copy, or pixel by pixel).
#include "controls/RadialShade.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The light of a radial shade: its colour and radius, and both as doubles by channel.
struct Light {
  Light(COLORREF clrLight, int nLightRadius)
      : clr(clrLight),
        nRadius(nLightRadius),
        red(GetRValue(clrLight)),
        green(GetGValue(clrLight)),
        blue(GetBValue(clrLight)),
        radius(nLightRadius) {}
  COLORREF clr;
  int nRadius;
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

// The bytes of a and b added, each sum saturated at 255: one or two DIB pixels at a time.
inline uint64_t AddBytesSaturated(uint64_t a, uint64_t b) {
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  const uint64_t sum = ((a & ~kHigh) + (b & ~kHigh)) ^ ((a ^ b) & kHigh);  // each byte modulo 256
  const uint64_t carry = ((a & b) | ((a | b) & ~sum)) & kHigh;             // bytes that passed 255
  return sum | ((carry << 1) - (carry >> 7));
}

// The fast path keeps, per channel and square sum s, the whole part of C * t: unless the fraction
// of C * t lies in the band within 2^-40 of 1, floor(C * t + p) is that whole part plus p. (C * t
// + p, with p a whole number below 256, is below 512, where doubles lie 2^-44 apart: the sum rounds
// by at most 2^-45.) A pixel at a sum in the band, which a sum rarely hits, is lit through the full
// arithmetic.
//
// Every operation from s to C * t keeps the order of its operands (the square root, the division
// by r, the product by C) or reverses it throughout (1.0 minus), so C * t never rises as s grows:
// the sums at which it lies below a bound are all those from some first one on.
constexpr double kBand = 1.0 / (1LL << 40);
// The computed C * t differs from C * (1 - sqrt(s) / r) by less than this: four roundings of
// relative error 2^-53, on values that are at most C <= 255 and t <= 1.
constexpr double kError = 1.0 / (1LL << 42);

// C * t of one channel at a sum s inside the circle.
inline double LitAt(const Light& light, double colour, int64_t s) {
  double t = 0.0;
  Strength(light, static_cast<int32_t>(s), t);
  return colour * t;
}

// The square sums first to last (inside the circle, at most INT32_MAX) in steps on which each
// channel has one whole part of C * t and lies in a band throughout or nowhere. Each channel has at
// most 255 whole parts below C and as many bands, which bounds the steps.
class LightSteps {
 public:
  // A glow with this bit is lit through the full arithmetic.
  static constexpr uint32_t kExact = 1u << 31;
  struct Step {
    uint32_t end;   // the first sum after the step
    uint32_t glow;  // the whole parts of C * t as a DIB pixel, 0x00RRGGBB, or kExact
  };

  LightSteps(const Light& light, int64_t first, int64_t last) : m_light(light), m_first(first), m_last(last) {
    const double colours[] = {light.red, light.green, light.blue};
    Channel channels[3];
    for (int c = 0; c < 3; ++c) Collect(colours[c], channels[c]);
    Merge(channels);
  }

  // The step that holds s, for s from first to last.
  const Step* Find(int64_t s) const {
    return std::upper_bound(m_steps, m_steps + m_count, s,
                            [](int64_t v, const Step& step) { return v < int64_t{step.end}; });
  }

 private:
  // One channel's state from the sum `at` on: 2 * the whole part, plus 1 in the band.
  struct Change {
    uint32_t at;
    uint32_t state;
  };
  struct Channel {
    uint32_t state = 0;           // at first
    Change changes[2 * 256 + 1];  // room for the end
    int count = 0;
  };
  static constexpr int kMaxSteps = 6 * 256 + 1;

  static uint32_t StateOf(double lit) {
    const int whole = static_cast<int>(lit);
    return static_cast<uint32_t>(whole) * 2 + (lit - whole >= 1.0 - kBand ? 1 : 0);
  }

  // The first sum from first to last at which C * t lies below bound, or last + 1: searched in
  // widening steps from guess, where it is expected, then by halving.
  int64_t FirstBelow(double colour, double bound, int64_t guess) const {
    int64_t lo = m_first - 1, hi = m_last + 1;  // C * t >= bound up to lo, below it from hi
    auto probe = [&](int64_t s) { (LitAt(m_light, colour, s) < bound ? hi : lo) = s; };
    guess = std::clamp(guess, m_first, m_last);
    probe(guess);
    const bool down = hi == guess;  // the change lies at or before guess
    for (int64_t stride = 1;; stride *= 2) {
      const int64_t next = down ? guess - stride : guess + stride;
      if (next <= lo || next >= hi) break;
      probe(next);
      if ((hi == next) != down) break;  // the change lies between next and the last probe
    }
    while (hi - lo > 1) probe(lo + (hi - lo) / 2);
    return hi;
  }

  // The changes of one channel: for each whole number k that C * t passes, the first sum below k
  // and the first below k - kBand. In exact arithmetic C * (1 - sqrt(s) / r) >= k exactly while
  // s * C^2 <= q^2, q = r * (C - k): up to S = floor(q^2 / C^2), with D = q^2 - S * C^2. There the
  // exact value exceeds k by at least D / (2 q r), and at S + 1 it lies below k by at least
  // 1 / (r * (2 q + C)); when both margins beat the error (and the band), the computed values fall
  // on the same sides and S + 1 is the change, with no sum in the band. Otherwise the candidate is
  // checked at the sums on both sides, and searched for when that fails.
  void Collect(double colour, Channel& channel) const {
    const double litFirst = LitAt(m_light, colour, m_first);
    channel.state = StateOf(litFirst);
    if (colour <= 0.0) return;
    const int top = static_cast<int>(litFirst), bottom = static_cast<int>(LitAt(m_light, colour, m_last)) + 1;
    if (channel.state & 1) Add(channel, FirstBelow(colour, top + 1 - kBand, m_first), 2 * top);
    const int64_t c = static_cast<int64_t>(colour), r = static_cast<int64_t>(m_light.radius);
    for (int k = top; k >= bottom; --k) {
      const int64_t q = r * (c - k);
      const bool sure = static_cast<double>(r) * (2.0 * static_cast<double>(q) + colour) * (kError + kBand) < 0.5;
      int64_t below = 0;
      bool outOfBand = false;
      if (sure) {
        // q * q is below 2^53 here, so the quotient in doubles is off by one at most.
        const int64_t q2 = q * q, c2 = c * c;
        int64_t square = static_cast<int64_t>(static_cast<double>(q2) / static_cast<double>(c2));
        if (square * c2 > q2) --square;
        if ((square + 1) * c2 <= q2) ++square;
        below = square + 1;
        outOfBand = q2 != square * c2;
      } else {
        const double d = m_light.radius * (1.0 - k / colour);
        below = static_cast<int64_t>(d * d) + 1;
      }
      below = std::clamp(below, m_first + 1, m_last + 1);
      if (!outOfBand) {
        const double after = below <= m_last ? LitAt(m_light, colour, below) : -HUGE_VAL;
        if (LitAt(m_light, colour, below - 1) >= k && after < k) {
          outOfBand = after < k - kBand;
        } else {
          below = FirstBelow(colour, k, below);
          outOfBand = below > m_last || LitAt(m_light, colour, below) < k - kBand;
        }
      }
      Add(channel, below, 2 * k - 1);
      Add(channel, outOfBand ? below : FirstBelow(colour, k - kBand, below), 2 * k - 2);
    }
  }

  // A later change at the same sum replaces the earlier one.
  static void Add(Channel& channel, int64_t at, uint32_t state) {
    if (channel.count > 0 && channel.changes[channel.count - 1].at == at) --channel.count;
    channel.changes[channel.count++] = Change{static_cast<uint32_t>(at), state};
  }

  // The steps from the three channels' changes, in order of the sums. Each channel's changes get
  // a closing mark at one past the last sum, where the steps end.
  void Merge(Channel (&channels)[3]) {
    const uint32_t stop = static_cast<uint32_t>(m_last + 1);
    for (Channel& channel : channels) channel.changes[channel.count] = Change{stop, 0};
    uint32_t state[3] = {channels[0].state, channels[1].state, channels[2].state};
    const Change* next[3] = {channels[0].changes, channels[1].changes, channels[2].changes};
    for (uint32_t end = 0; end != stop;) {
      end = std::min({next[0]->at, next[1]->at, next[2]->at});
      Push(end, state);
      for (int c = 0; c < 3; ++c) {
        for (; next[c]->at == end && end != stop; ++next[c]) state[c] = next[c]->state;
      }
    }
  }

  void Push(int64_t end, const uint32_t (&state)[3]) {
    Step& step = m_steps[m_count++];
    step.end = static_cast<uint32_t>(end);
    step.glow = 0;
    for (int c = 0; c < 3; ++c) {
      if (state[c] & 1) {
        step.glow = kExact;
        return;
      }
      step.glow |= (state[c] >> 1) << ((2 - c) * 8);
    }
  }

  const Light& m_light;
  const int64_t m_first;
  const int64_t m_last;
  Step m_steps[kMaxSteps];
  int m_count = 0;
};

// The light of the columns first to last - 1 of a row whose squared distance from the centre row is
// rowSquare, x the centre column: glows[px - first] for column px (at least last - first entries).
// The pixels at distance a left and right of the centre column take the same light, so the light
// is looked up once per distance.
void RowGlows(int64_t x, int64_t first, int64_t last, int64_t rowSquare, const LightSteps& steps, uint32_t* glows) {
  const int64_t aFirst = x < first ? first - x : x >= last ? x - (last - 1) : 0;
  const int64_t aLast = std::max(std::abs(x - first), std::abs(x - (last - 1)));
  int64_t s = rowSquare + aFirst * aFirst;
  const LightSteps::Step* step = steps.Find(s);
  for (int64_t a = aFirst; a <= aLast; ++a) {
    while (s >= int64_t{step->end}) ++step;
    if (x - a >= first && x - a < last) glows[x - a - first] = step->glow;
    if (x + a >= first && x + a < last) glows[x + a - first] = step->glow;
    s += 2 * a + 1;
  }
}

// Lights the pixels first to last - 1 of a DIB row, row[px] the pixel at column px, with their
// glows from RowGlows.
void AddGlows(DWORD* row, int64_t x, int64_t first, int64_t last, int64_t rowSquare, const Light& light,
              const uint32_t* glows) {
  auto lightOne = [&](int64_t px) {
    const uint32_t glow = glows[px - first];
    if (glow != LightSteps::kExact) {
      row[px] = static_cast<DWORD>(AddBytesSaturated(row[px], glow));
      return;
    }
    double t = 0.0;
    Strength(light, static_cast<int32_t>(rowSquare + (px - x) * (px - x)), t);
    row[px] = LightenDibPixel(light, t, row[px]);
  };
  int64_t px = first;
#if defined(__SSE2__)
  // Four pixels at a time, through the processor's saturating byte addition; kExact is the sign bit.
  for (; px + 4 <= last; px += 4) {
    const __m128i glow = _mm_loadu_si128(reinterpret_cast<const __m128i*>(glows + (px - first)));
    if (_mm_movemask_ps(_mm_castsi128_ps(glow))) {
      for (int i = 0; i < 4; ++i) lightOne(px + i);
      continue;
    }
    __m128i* const pixels = reinterpret_cast<__m128i*>(row + px);
    _mm_storeu_si128(pixels, _mm_adds_epu8(_mm_loadu_si128(pixels), glow));
  }
#endif
  for (; px < last; ++px) lightOne(px);
}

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
    const int64_t nearX = Nearest(x, m_bounds.left, m_bounds.right), nearY = Nearest(y, m_bounds.top, m_bounds.bottom);
    const int64_t farX = std::max(std::abs(int64_t{x} - m_bounds.left), std::abs(int64_t{x} - (m_bounds.right - 1)));
    const int64_t farY = std::max(std::abs(int64_t{y} - m_bounds.top), std::abs(int64_t{y} - (m_bounds.bottom - 1)));
    m_least = nearX * nearX + nearY * nearY;
    m_greatest = std::min(farX * farX + farY * farY, m_radius2 - 1);
    if (m_least > m_greatest) m_bounds.SetRectEmpty();
  }

  const CRect& Bounds() const { return m_bounds; }
  // Without wrapping, the least and the greatest square sum of a pixel in the area and the disc.
  int64_t LeastSum() const { return m_least; }
  int64_t GreatestSum() const { return m_greatest; }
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
  // The distance from v to the nearest of the whole numbers from begin to end - 1.
  static int64_t Nearest(int v, int begin, int end) {
    return v < begin ? int64_t{begin} - v : v >= end ? int64_t{v} - (end - 1) : 0;
  }

  int m_x;
  int m_y;
  int64_t m_radius2;
  int64_t m_least = 0;
  int64_t m_greatest = 0;
  bool m_bWraps = false;
  CRect m_bounds;
};

// The light of every pixel of an area that does not wrap, for one light and centre: each row's
// span (RowSpan) and the glows of its columns, glows[(py - top) * width + px - left].
struct AreaGlows {
  COLORREF clr = 0;
  int x = 0;
  int y = 0;
  int radius = 0;
  CRect bounds;
  std::vector<int> first;
  std::vector<int> last;
  std::vector<uint32_t> glows;
};

// Small areas keep their glows for the next shade of the same light, centre and area: a button
// draws the same shades on every paint, and the light's steps cost as much to find for its few
// pixels as for a large area's many.
constexpr int kKeptAreaPixels = 160 * 100;
constexpr size_t kKeptAreas = 8;

bool IsKept(int width, int height) { return int64_t{width} * height <= kKeptAreaPixels; }

const AreaGlows& GlowsOf(const ShadeArea& area, const Light& light, int x, int y) {
  thread_local std::array<AreaGlows, kKeptAreas> t_kept;
  thread_local size_t t_next = 0;
  const CRect& bounds = area.Bounds();
  for (const AreaGlows& kept : t_kept) {
    if (kept.clr == light.clr && kept.x == x && kept.y == y && kept.radius == light.nRadius &&
        ::EqualRect(&kept.bounds, &bounds))
      return kept;
  }
  AreaGlows& g = t_kept[t_next++ % kKeptAreas];
  const size_t width = static_cast<size_t>(bounds.Width()), height = static_cast<size_t>(bounds.Height());
  g.first.assign(height, 0);
  g.last.assign(height, 0);
  g.glows.assign(width * height, 0);
  const LightSteps steps(light, area.LeastSum(), area.GreatestSum());
  for (size_t row = 0; row < height; ++row) {
    const int py = bounds.top + static_cast<int>(row);
    area.RowSpan(py, g.first[row], g.last[row]);
    if (g.first[row] >= g.last[row]) continue;
    uint32_t* const glows = g.glows.data() + row * width + (g.first[row] - bounds.left);
    RowGlows(x, g.first[row], g.last[row], (int64_t{y} - py) * (int64_t{y} - py), steps, glows);
  }
  g.clr = light.clr;
  g.x = x;
  g.y = y;
  g.radius = light.nRadius;
  g.bounds = bounds;
  return g;
}

// Lights the area in 32-bit DIB pixels, 0x00RRGGBB: pixels + (py - top) * stride + px - left is
// the pixel (px, py), for (left, top) the first pixel held.
void ShadePixels(DWORD* pixels, ptrdiff_t stride, int left, int top, const ShadeArea& area, int x, int y,
                 const Light& light) {
  const CRect& bounds = area.Bounds();
  auto rowAt = [&](int py) { return pixels + (py - top) * stride - left; };
  auto rowSquare = [&](int py) { return (int64_t{y} - py) * (int64_t{y} - py); };
  if (area.Wraps()) {
    for (int py = bounds.top; py < bounds.bottom; ++py) {
      DWORD* const row = rowAt(py);
      const uint32_t square = Square32(y, py);
      for (int px = bounds.left; px < bounds.right; ++px) {
        double t = 0.0;
        if (Strength(light, static_cast<int32_t>(Square32(x, px) + square), t)) {
          row[px] = LightenDibPixel(light, t, row[px]);
        }
      }
    }
    return;
  }
  if (IsKept(bounds.Width(), bounds.Height())) {
    const AreaGlows& g = GlowsOf(area, light, x, y);
    const size_t width = static_cast<size_t>(bounds.Width());
    for (int py = bounds.top; py < bounds.bottom; ++py) {
      const size_t row = static_cast<size_t>(py - bounds.top);
      const int first = g.first[row], last = g.last[row];
      if (first >= last) continue;
      const uint32_t* const glows = g.glows.data() + row * width + (first - bounds.left);
      AddGlows(rowAt(py), x, first, last, rowSquare(py), light, glows);
    }
    return;
  }
  const LightSteps steps(light, area.LeastSum(), area.GreatestSum());
  std::vector<uint32_t> glows(static_cast<size_t>(bounds.Width()));
  for (int py = bounds.top; py < bounds.bottom; ++py) {
    int first = 0;
    int last = 0;
    area.RowSpan(py, first, last);
    if (first >= last) continue;
    RowGlows(x, first, last, rowSquare(py), steps, glows.data());
    AddGlows(rowAt(py), x, first, last, rowSquare(py), light, glows.data());
  }
}

// The DC's 32-bit bitmap, when the DC is a memory DC that may touch every pixel of it with logical
// and device coordinates the same: then SetPixel writes exactly the bitmap's own pixels.
HBITMAP WholeTrueColourBitmap(CDC* pDC, const RECT& clip) {
  if (::GetObjectType(pDC->m_hDC) != OBJ_MEMDC) return nullptr;
  HBITMAP hBitmap = static_cast<HBITMAP>(::GetCurrentObject(pDC->m_hDC, OBJ_BITMAP));
  BITMAP bm{};
  POINT origin{};
  if (!::GetObjectA(hBitmap, sizeof(bm), &bm) || bm.bmBitsPixel != 32 || !::GetViewportOrgEx(pDC->m_hDC, &origin) ||
      origin.x != 0 || origin.y != 0) {
    return nullptr;
  }
  CRect box;
  const CRect whole(0, 0, bm.bmWidth, bm.bmHeight);
  if (::GetClipBox(pDC->m_hDC, &box) != SIMPLEREGION || !::EqualRect(&box, &whole) || !::EqualRect(&clip, &whole))
    return nullptr;
  return hBitmap;
}

// Shades the rows of the area straight in a copy of the bitmap's pixels: GetDIBits out and SetDIBits
// back. FALSE when the copy cannot be made, before anything is drawn.
bool ShadeBitmapRows(CDC* pDC, HBITMAP hBitmap, const ShadeArea& area, int x, int y, const Light& light) {
  BITMAP bm{};
  ::GetObjectA(hBitmap, sizeof(bm), &bm);
  const CRect& bounds = area.Bounds();
  const int rows = bounds.Height();
  const size_t count = static_cast<size_t>(bm.bmWidth) * static_cast<size_t>(rows);
  // A small button's rows fit on the stack; larger areas take the heap.
  constexpr size_t kOnStack = 4096;
  DWORD local[kOnStack];
  std::vector<DWORD> heap;
  DWORD* pixels = local;
  if (count > kOnStack) {
    heap.resize(count);
    pixels = heap.data();
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = bm.bmWidth;
  info.bmiHeader.biHeight = -bm.bmHeight;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  const UINT start = static_cast<UINT>(bounds.top);
  if (::GetDIBits(pDC->m_hDC, hBitmap, start, static_cast<UINT>(rows), pixels, &info, DIB_RGB_COLORS) != rows) {
    return false;
  }
  ShadePixels(pixels, bm.bmWidth, 0, bounds.top, area, x, y, light);
  ::SetDIBits(pDC->m_hDC, hBitmap, start, static_cast<UINT>(rows), pixels, &info, DIB_RGB_COLORS);
  return true;
}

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
  ShadePixels(static_cast<DWORD*>(pBits), width, bounds.left, bounds.top, area, x, y, light);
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
  if (HBITMAP hBitmap = WholeTrueColourBitmap(pDC, clip)) {
    if (ShadeBitmapRows(pDC, hBitmap, area, x, y, light)) return;
  } else if (HoldsTrueColourBitmap(pDC) && ShadeInMemory(pDC, area, x, y, light)) {
    return;
  }
  ShadeThroughDC(pDC, area, x, y, light);
}
