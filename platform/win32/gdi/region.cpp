// Regions are kept in bands: horizontal strips in which every rectangle has the same top and
// bottom, the rectangles of a band sorted by left and not touching. Every operation works band by
// band on x intervals, then merges bands that are equal and adjacent.
#include "gdi/region.h"

#include <algorithm>

namespace vp::gdi {
namespace {

struct Interval {
  LONG left;
  LONG right;
};

// The x intervals of the region's rectangles that span the strip [top, bottom).
std::vector<Interval> IntervalsIn(const std::vector<RECT>& rects, LONG top, LONG bottom) {
  std::vector<Interval> out;
  for (const RECT& r : rects)
    if (r.top <= top && r.bottom >= bottom) out.push_back(Interval{r.left, r.right});
  std::sort(out.begin(), out.end(), [](const Interval& a, const Interval& b) { return a.left < b.left; });
  return out;
}

bool Inside(const std::vector<Interval>& intervals, LONG x) {
  for (const Interval& i : intervals)
    if (x >= i.left && x < i.right) return true;
  return false;
}

bool Apply(int mode, bool a, bool b) {
  switch (mode) {
    case RGN_AND: return a && b;
    case RGN_OR: return a || b;
    case RGN_XOR: return a != b;
    case RGN_DIFF: return a && !b;
    default: return a;
  }
}

std::vector<Interval> CombineIntervals(const std::vector<Interval>& a, const std::vector<Interval>& b, int mode) {
  std::vector<LONG> xs;
  for (const Interval& i : a) xs.insert(xs.end(), {i.left, i.right});
  for (const Interval& i : b) xs.insert(xs.end(), {i.left, i.right});
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  std::vector<Interval> out;
  for (size_t k = 0; k + 1 < xs.size(); ++k) {
    if (!Apply(mode, Inside(a, xs[k]), Inside(b, xs[k]))) continue;
    if (!out.empty() && out.back().right == xs[k]) {
      out.back().right = xs[k + 1];
    } else {
      out.push_back(Interval{xs[k], xs[k + 1]});
    }
  }
  return out;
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
  std::vector<LONG> ys;
  for (const RECT& r : a.rects_) ys.insert(ys.end(), {r.top, r.bottom});
  for (const RECT& r : b.rects_) ys.insert(ys.end(), {r.top, r.bottom});
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

  Region out;
  std::vector<Interval> previous;
  size_t previousStart = 0;  // index in out.rects_ of the last band's first rectangle
  LONG previousBottom = 0;
  for (size_t k = 0; k + 1 < ys.size(); ++k) {
    const LONG top = ys[k], bottom = ys[k + 1];
    std::vector<Interval> band =
        CombineIntervals(IntervalsIn(a.rects_, top, bottom), IntervalsIn(b.rects_, top, bottom), mode);
    if (band.empty()) {
      previous.clear();
      continue;
    }
    const bool same = !previous.empty() && previousBottom == top && band.size() == previous.size() &&
                      std::equal(band.begin(), band.end(), previous.begin(), [](const Interval& x, const Interval& y) {
                        return x.left == y.left && x.right == y.right;
                      });
    if (same) {
      for (size_t i = previousStart; i < out.rects_.size(); ++i) out.rects_[i].bottom = bottom;
    } else {
      previousStart = out.rects_.size();
      for (const Interval& i : band) out.rects_.push_back(RECT{i.left, top, i.right, bottom});
      previous = std::move(band);
    }
    previousBottom = bottom;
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
