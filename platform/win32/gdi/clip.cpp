// Clipping (application clip regions are kept in device coordinates) and the region API.
#include <algorithm>

#include "gdi/gdi_internal.h"
#include "vpplatform.h"

using namespace vp::gdi;

namespace {

// Orders the edges, so corners may be given in either order: (10, 5, 2, 8) becomes (2, 5, 10, 8).
RECT Normalized(int l, int t, int r, int b) {
  return RECT{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

RECT LogicalToDevice(const DcObject& dc, int l, int t, int r, int b) {
  const RECT rect = Normalized(l, t, r, b);
  // The mapping is a plain shift, so the device position of the logical origin is the offset for
  // all four edges.
  const POINT o = ToDevice(dc, 0, 0);
  return RECT{rect.left + o.x, rect.top + o.y, rect.right + o.x, rect.bottom + o.y};
}

// A region given in the DC's device coordinates, on its surface.
Region OnSurface(const DcObject& dc, Region region) {
  // The region came by value, so shifting it leaves the caller's region object as it was.
  // GetClipRgn takes the same offset off again.
  region.Offset(dc.origin.x, dc.origin.y);
  return region;
}

// Null when the handle is not a region; the callers turn that into their own failure value.
RegionObject* RegionOf(HRGN h) { return LookupAs<RegionObject>(h, Kind::Region); }

HRGN NewRegion(const Region& region) {
  auto object = std::make_unique<RegionObject>();
  object->region = region;
  return static_cast<HRGN>(Insert(std::move(object)));
}

}  // namespace

extern "C" {

int WINAPI GetClipBox(HDC hdc, LPRECT lprect) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  DcObject* dc = LookupDc(hdc);
  if (!dc || !lprect) return ERROR;
  const Region& clip = DeviceClip(*dc);
  RECT box = clip.Box();
  const POINT o = ToDevice(*dc, 0, 0);
  // The clip is kept in device coordinates but reported in logical ones, hence the shift back. An
  // empty clip's box is passed on unshifted.
  if (!clip.Empty()) OffsetRect(&box, -o.x, -o.y);
  *lprect = box;
  return clip.Complexity();
}

int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  DcObject* dc = LookupDc(hdc);
  if (!dc) return ERROR;
  const Region rect(LogicalToDevice(*dc, left, top, right, bottom));
  // No clip means no restriction, so the rectangle itself becomes the clip; otherwise the clip can
  // only shrink.
  return SetClip(*dc, dc->state.clip ? Region::Combine(*dc->state.clip, rect, RGN_AND) : rect);
}

int WINAPI ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  DcObject* dc = LookupDc(hdc);
  if (!dc) return ERROR;
  // Excluding needs something to subtract from: without a clip that is the whole surface. On a 100
  // x 100 surface with no offset, excluding (0, 0, 100, 40) leaves (0, 40, 100, 100).
  const Region current = dc->state.clip ? *dc->state.clip : Region(TargetOf(*dc).Bounds());
  const Region rect(LogicalToDevice(*dc, left, top, right, bottom));
  return SetClip(*dc, Region::Combine(current, rect, RGN_DIFF));
}

int WINAPI SelectClipRgn(HDC hdc, HRGN hrgn) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  DcObject* dc = LookupDc(hdc);
  if (!dc) return ERROR;
  // A null region removes the clip, which is different from selecting an empty region, where
  // nothing is visible.
  if (!hrgn) return SetClip(*dc, std::nullopt);
  RegionObject* r = RegionOf(hrgn);
  if (!r) return ERROR;
  // Regions are taken in device coordinates, so only the DC's origin is added here, not the
  // logical mapping used for rectangles. The clip is made from a copy: changing the region object
  // later does not move it.
  return SetClip(*dc, OnSurface(*dc, r->region));
}

int WINAPI GetClipRgn(HDC hdc, HRGN hrgn) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  DcObject* dc = LookupDc(hdc);
  RegionObject* r = RegionOf(hrgn);
  // Three results: -1 for a bad handle, 0 for no clip, with the region left untouched, and 1 when
  // the clip was copied into it.
  if (!dc || !r) return -1;
  if (!dc->state.clip) return 0;
  r->region = *dc->state.clip;
  r->region.Offset(-dc->origin.x, -dc->origin.y);
  return 1;
}

HRGN WINAPI CreateRectRgn(int x1, int y1, int x2, int y2) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  return NewRegion(Region(Normalized(x1, y1, x2, y2)));
}

HRGN WINAPI CreateRectRgnIndirect(const RECT* lprect) {
  if (!lprect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The lock is taken in CreateRectRgn.
  return CreateRectRgn(lprect->left, lprect->top, lprect->right, lprect->bottom);
}

int WINAPI CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  RegionObject* dst = RegionOf(hrgnDst);
  RegionObject* a = RegionOf(hrgnSrc1);
  // The destination must be an existing region, as its contents are replaced and no handle is
  // created. The range check relies on the modes being consecutive from RGN_AND to RGN_COPY.
  if (!dst || !a || iMode < RGN_AND || iMode > RGN_COPY) return ERROR;
  // A copy ignores the second source, so that handle may be null.
  if (iMode == RGN_COPY) {
    dst->region = a->region;
  } else {
    RegionObject* b = RegionOf(hrgnSrc2);
    if (!b) return ERROR;
    // The combination is complete before it is assigned, so the destination may also be one of the
    // sources.
    dst->region = Region::Combine(a->region, b->region, iMode);
  }
  return dst->region.Complexity();
}

BOOL WINAPI SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  RegionObject* r = RegionOf(hrgn);
  if (!r) return FALSE;
  r->region = Region(Normalized(left, top, right, bottom));
  return TRUE;
}

int WINAPI GetRgnBox(HRGN hrgn, LPRECT lprc) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  RegionObject* r = RegionOf(hrgn);
  if (!r || !lprc) return ERROR;
  *lprc = r->region.Box();
  return r->region.Complexity();
}

int WINAPI OffsetRgn(HRGN hrgn, int x, int y) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  RegionObject* r = RegionOf(hrgn);
  if (!r) return ERROR;
  r->region.Offset(x, y);
  return r->region.Complexity();
}

BOOL WINAPI PtInRegion(HRGN hrgn, int x, int y) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  RegionObject* r = RegionOf(hrgn);
  // A bad handle gives the same answer as a point outside.
  return (r && r->region.Contains(x, y)) ? TRUE : FALSE;
}

BOOL WINAPI RectInRegion(HRGN hrgn, const RECT* lprect) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  RegionObject* r = RegionOf(hrgn);
  if (!r || !lprect) return FALSE;
  // The rectangle's corners may come in either order here too.
  return r->region.Intersects(Normalized(lprect->left, lprect->top, lprect->right, lprect->bottom)) ? TRUE : FALSE;
}

BOOL WINAPI EqualRgn(HRGN hrgn1, HRGN hrgn2) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  RegionObject* a = RegionOf(hrgn1);
  RegionObject* b = RegionOf(hrgn2);
  // ERROR is 0, so a bad handle reads as not equal.
  if (!a || !b) return ERROR;
  return a->region == b->region ? TRUE : FALSE;
}

}  // extern "C"
