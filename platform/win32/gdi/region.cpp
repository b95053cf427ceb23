// Regions are kept in bands: horizontal strips in which every rectangle has the same top and
// bottom, the rectangles of a band sorted by left and not touching. Every operation works band by
// band on x intervals, then merges bands that are equal and adjacent.
#include "gdi/region.h"

#include <algorithm>
#include <cstdint>

namespace vp::gdi {
namespace {

struct Interval {
  LONG left;
  LONG right;
};

bool Apply(int mode, bool a, bool b) {
  switch (mode) {
    case RGN_AND:
      return a && b;
    case RGN_OR:
      return a || b;
    case RGN_XOR:
      return a != b;
    case RGN_DIFF:
      return a && !b;
    default:
      return a;
  }
}

// The band of rectangles that starts at begin: those with its top.
size_t BandEnd(const std::vector<RECT>& rects, size_t begin) {
  size_t end = begin;
  while (end < rects.size() && rects[end].top == rects[begin].top) ++end;
  return end;
}

// The x intervals of two bands (each sorted by left) combined, touching intervals joined: one
// sweep over the edges of both.
void CombineBands(const RECT* a, size_t na, const RECT* b, size_t nb, int mode, std::vector<Interval>& out) {
  out.clear();
  size_t i = 0, j = 0;
  bool inA = false, inB = false;
  constexpr int64_t kNone = INT64_MAX;
  int64_t x = 0;
  for (;;) {
    const int64_t nextA = i < na ? (inA ? a[i].right : a[i].left) : kNone;
    const int64_t nextB = j < nb ? (inB ? b[j].right : b[j].left) : kNone;
    const int64_t next = std::min(nextA, nextB);
    if (next == kNone) return;
    if (next > x && Apply(mode, inA, inB)) {
      if (!out.empty() && out.back().right == x) {
        out.back().right = static_cast<LONG>(next);
      } else {
        out.push_back(Interval{static_cast<LONG>(x), static_cast<LONG>(next)});
      }
    }
    x = next;
    if (nextA == next) {
      if (inA) ++i;
      inA = !inA;
    }
    if (nextB == next) {
      if (inB) ++j;
      inB = !inB;
    }
  }
}

}  // namespace

RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (RectEmpty(r)) r = RECT{0, 0, 0, 0};
  return r;
}

Region::Region(const RECT& r) {
  if (!RectEmpty(r)) rects_.push_back(r);
}

Region Region::Combine(const Region& a, const Region& b, int mode) {
  // The common cases need no bands: regions that do not meet, and two rectangles that intersect.
  if (mode == RGN_AND || mode == RGN_DIFF) {
    if (a.Empty() || !b.Intersects(a.Box())) return mode == RGN_AND ? Region() : a;
    if (mode == RGN_AND && a.rects_.size() == 1 && b.rects_.size() == 1) {
      return Region(Intersect(a.rects_[0], b.rects_[0]));
    }
  }
  // Strips from one band edge of either region to the next, top to bottom.
  Region out;
  const std::vector<RECT>& ra = a.rects_;
  const std::vector<RECT>& rb = b.rects_;
  std::vector<Interval> band, previous;
  size_t previousStart = 0;  // index in out.rects_ of the last band's first rectangle
  int64_t previousBottom = 0;
  size_t ia = 0, ib = 0;  // the first rectangle of each region's current band
  constexpr int64_t kNone = INT64_MAX;
  int64_t y = INT64_MIN;
  while (ia < ra.size() || ib < rb.size()) {
    const int64_t topA = ia < ra.size() ? ra[ia].top : kNone, topB = ib < rb.size() ? rb[ib].top : kNone;
    y = std::max(y, std::min(topA, topB));
    const bool inA = topA <= y, inB = topB <= y;
    const int64_t bottom = std::min<int64_t>(inA ? ra[ia].bottom : topA, inB ? rb[ib].bottom : topB);
    const size_t endA = inA ? BandEnd(ra, ia) : ia, endB = inB ? BandEnd(rb, ib) : ib;
    CombineBands(ra.data() + ia, endA - ia, rb.data() + ib, endB - ib, mode, band);
    if (band.empty()) {
      previous.clear();
    } else {
      auto equal = [](const Interval& p, const Interval& q) { return p.left == q.left && p.right == q.right; };
      const bool same = !previous.empty() && previousBottom == y && band.size() == previous.size() &&
                        std::equal(band.begin(), band.end(), previous.begin(), equal);
      if (same) {
        for (size_t i = previousStart; i < out.rects_.size(); ++i) out.rects_[i].bottom = static_cast<LONG>(bottom);
      } else {
        previousStart = out.rects_.size();
        for (const Interval& i : band)
          out.rects_.push_back(RECT{i.left, static_cast<LONG>(y), i.right, static_cast<LONG>(bottom)});
        previous.swap(band);
      }
      previousBottom = bottom;
    }
    y = bottom;
    if (inA && ra[ia].bottom == y) ia = endA;
    if (inB && rb[ib].bottom == y) ib = endB;
  }
  return out;
}

void Region::Offset(int dx, int dy) {
  for (RECT& r : rects_) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
  }
}

RECT Region::Box() const {
  if (rects_.empty()) return RECT{0, 0, 0, 0};
  RECT box = rects_.front();
  for (const RECT& r : rects_) {
    box.left = std::min(box.left, r.left);
    box.top = std::min(box.top, r.top);
    box.right = std::max(box.right, r.right);
    box.bottom = std::max(box.bottom, r.bottom);
  }
  return box;
}

bool Region::Contains(int x, int y) const {
  for (const RECT& r : rects_)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

bool Region::Intersects(const RECT& rect) const {
  for (const RECT& r : rects_)
    if (!RectEmpty(Intersect(r, rect))) return true;
  return false;
}

int Region::Complexity() const {
  if (rects_.empty()) return NULLREGION;
  return rects_.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

std::vector<RECT> Region::Clip(const RECT& rect) const {
  std::vector<RECT> out;
  for (const RECT& r : rects_) {
    const RECT i = Intersect(r, rect);
    if (!RectEmpty(i)) out.push_back(i);
  }
  return out;
}

bool Region::operator==(const Region& other) const {
  if (rects_.size() != other.rects_.size()) return false;
  for (size_t i = 0; i < rects_.size(); ++i) {
    const RECT& a = rects_[i];
    const RECT& b = other.rects_[i];
    if (a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom) return false;
  }
  return true;
}

}  // namespace vp::gdi
