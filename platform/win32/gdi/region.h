// Regions as sets of disjoint rectangles, with the combine operations of CombineRgn.
#pragma once

#include <vector>

#include "windows.h"

namespace vp::gdi {

class Region {
 public:
  Region() = default;
  explicit Region(const RECT& r);

  static Region Combine(const Region& a, const Region& b, int mode);  // RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF

  void Offset(int dx, int dy);
  RECT Box() const;  // empty: {0, 0, 0, 0}
  bool Contains(int x, int y) const;
  bool Intersects(const RECT& r) const;
  bool Empty() const { return rects_.empty(); }
  int Complexity() const;  // NULLREGION, SIMPLEREGION or COMPLEXREGION
  const std::vector<RECT>& Rects() const { return rects_; }
  // The rectangles of this region that lie in r.
  std::vector<RECT> Clip(const RECT& r) const;
  bool operator==(const Region& other) const;

 private:
  std::vector<RECT> rects_;  // disjoint, non-empty; sorted by top, then left
};

// Rectangle helpers: right and bottom edges are exclusive.
inline bool RectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }
RECT Intersect(const RECT& a, const RECT& b);

}  // namespace vp::gdi
