// Device contexts: memory DCs, object selection with its bookkeeping, saved states, colours and
// modes, the viewport origin, and where a DC draws.
#include "gdi/gdi_internal.h"
#include "vpplatform.h"

namespace vp::gdi {
namespace {

// The 1 x 1 monochrome bitmap that every new memory DC holds.
HGDIOBJ DefaultBitmap() {
  // The initialiser runs on the first call alone, so all memory DCs start out sharing one handle.
  static HGDIOBJ handle = [] {
    auto bitmap = std::make_unique<BitmapObject>(1, 1, 1);
    // The stock flag exempts this bitmap from SelectObject's rule of one DC per bitmap; without it
    // a second memory DC could not select it back.
    bitmap->stock = true;
    return Insert(std::move(bitmap));
  }();
  return handle;
}

// A handle that names no object is skipped, which lets a device DC keep its bitmap slot null and
// still pass through AddReferences.
void AddReference(HGDIOBJ h) {
  if (Object* o = Lookup(h)) ++o->selections;
}

// Undoes one AddReference. An object whose deletion was put off while it was selected is destroyed
// here, when its last selection goes, so the handle may be dead on return.
void Release(HGDIOBJ h) {
  Object* o = Lookup(h);
  if (!o || o->selections == 0) return;
  if (--o->selections == 0 && o->deletePending) Destroy(h);
}

void AddReferences(const DcState& s) {
  for (HGDIOBJ h : {s.bitmap, s.brush, s.pen, s.font}) AddReference(h);
}

void ReleaseReferences(const DcState& s) {
  for (HGDIOBJ h : {s.bitmap, s.brush, s.pen, s.font}) Release(h);
}

// Puts h in a slot of the current state and moves one selection count from the old handle to the
// new. The previous handle is returned as the API's result, but if its deletion was pending and
// this was its last selection, it no longer names an object.
HGDIOBJ Swap(HGDIOBJ& slot, HGDIOBJ h) {
  HGDIOBJ previous = slot;
  // Reselecting the same object must leave its count alone, since the slot still holds just one
  // reference.
  if (previous == h) return previous;
  AddReference(h);
  slot = h;
  Release(previous);
  return previous;
}

int ClipComplexity(DcObject& dc) { return DeviceClip(dc).Complexity(); }

}  // namespace

// A device takes precedence over the bitmap slot. With neither, the result is an empty surface
// with null bits and 0 x 0 bounds.
Surface TargetOf(DcObject& dc) {
  if (dc.device) return dc.device->surface();
  BitmapObject* b = LookupAs<BitmapObject>(dc.state.bitmap, Kind::Bitmap);
  return b ? b->surface() : Surface{};
}

// Intersects the surface bounds, the device's visible region and the application's clip, and
// caches the result in the DC. The returned reference points into that cache, so a later call can
// overwrite it.
const Region& DeviceClip(DcObject& dc) {
  const RECT bounds = TargetOf(dc).Bounds();
  // The device is asked on each call and its answer compared with the cached one, so a change in
  // what is visible is noticed without any notice to the DC. A memory DC gets an empty region
  // here, which serves only for the comparison and must not be intersected.
  Region visible = dc.device ? dc.device->visible() : Region();
  auto& cache = dc.clipCache;
  // The clip region itself is not compared; clipVersion stands in for it. Code that replaces
  // state.clip therefore has to raise the version.
  if (cache.valid && cache.version == dc.clipVersion && EqualRect(&cache.bounds, &bounds) && cache.visible == visible) {
    return cache.clip;
  }
  Region clip(bounds);
  if (dc.device) clip = Region::Combine(clip, visible, RGN_AND);
  if (dc.state.clip) clip = Region::Combine(clip, *dc.state.clip, RGN_AND);
  cache.valid = true;
  cache.version = dc.clipVersion;
  cache.bounds = bounds;
  // Moved only now, because the intersection above still needed the region.
  cache.visible = std::move(visible);
  cache.clip = std::move(clip);
  return cache.clip;
}

// Selects a clip region (device coordinates) or removes it; returns the region type.
int SetClip(DcObject& dc, std::optional<Region> clip) {
  dc.state.clip = std::move(clip);
  ++dc.clipVersion;
  // The type describes the whole intersection, so a large clip region on a partly covered window
  // reports what is left of it, not its own shape.
  return ClipComplexity(dc);
}

// The bitmap slot stays null, as drawing goes to the device. The DC shares ownership of the
// target, and the recursive lock lets a caller that already holds it come in here.
HDC NewDeviceDc(std::shared_ptr<DeviceTarget> device, POINT origin) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  auto dc = std::make_unique<DcObject>(Kind::Dc);
  dc->device = std::move(device);
  dc->origin = origin;
  dc->state.brush = StockObject(WHITE_BRUSH);
  dc->state.pen = StockObject(BLACK_PEN);
  dc->state.font = StockObject(SYSTEM_FONT);
  AddReferences(dc->state);
  return static_cast<HDC>(Insert(std::move(dc)));
}

}  // namespace vp::gdi

using namespace vp::gdi;

extern "C" {

HDC WINAPI CreateCompatibleDC(HDC hdc) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  // A null hdc is accepted. Any other is only checked for validity: none of its settings are
  // carried over to the new DC.
  if (hdc && !LookupDc(hdc)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  auto dc = std::make_unique<DcObject>(Kind::MemDc);
  dc->state.bitmap = DefaultBitmap();
  dc->state.brush = StockObject(WHITE_BRUSH);
  dc->state.pen = StockObject(BLACK_PEN);
  dc->state.font = StockObject(SYSTEM_FONT);
  AddReferences(dc->state);
  return static_cast<HDC>(Insert(std::move(dc)));
}

BOOL WINAPI DeleteDC(HDC hdc) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  DcObject* dc = LookupDc(hdc);
  if (!dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Each saved state holds its own references, so all of them are given back along with the
  // current state's. This must come before Destroy, which frees the DC that stores these states.
  for (const DcState& s : dc->saved) ReleaseReferences(s);
  ReleaseReferences(dc->state);
  Destroy(hdc);
  return TRUE;
}

BOOL WINAPI GdiFlush(void) { return TRUE; }

int WINAPI SaveDC(HDC hdc) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  DcObject* dc = LookupDc(hdc);
  if (!dc) return 0;
  // The copy pushed next holds the same handles, so they are counted a second time; an object then
  // survives being deselected from the current state while a saved one still names it.
  AddReferences(dc->state);
  dc->saved.push_back(dc->state);
  // The new depth doubles as the level number that RestoreDC takes to return to this state.
  return static_cast<int>(dc->saved.size());
}

BOOL WINAPI RestoreDC(HDC hdc, int nSavedDC) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  DcObject* dc = LookupDc(hdc);
  if (!dc || nSavedDC == 0) return FALSE;
  const int levels = static_cast<int>(dc->saved.size());
  // A positive number is an absolute level and a negative one counts back from the newest. With 3
  // saved states, -1 gives 3 + 1 - 1 = 3, the newest, and -3 gives 1; -4 gives 0 and is refused
  // below.
  const int level = nSavedDC < 0 ? levels + 1 + nSavedDC : nSavedDC;
  if (level < 1 || level > levels) return FALSE;
  // States above the requested level are dropped, so restoring level 1 of 3 discards 3 and 2 and
  // their references.
  while (static_cast<int>(dc->saved.size()) > level) {
    ReleaseReferences(dc->saved.back());
    dc->saved.pop_back();
  }
  // The current state's references go first, while its handles are still there to read. Objects
  // that the saved state shares keep that state's own count and are not destroyed.
  ReleaseReferences(dc->state);
  dc->state = std::move(dc->saved.back());  // its references move with it
  dc->saved.pop_back();
  // The restored state brings its own clip region, so DeviceClip's cached answer must not match
  // any more.
  ++dc->clipVersion;
  return TRUE;
}

// The object's kind decides which slot is replaced. For the four slot kinds the result is the
// previous handle; for a region it is a region type cast to a handle.
HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  DcObject* dc = LookupDc(hdc);
  Object* o = Lookup(h);
  if (!dc || !o) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  switch (o->kind) {
    case Kind::Bitmap:
      // Only memory DCs hold bitmaps, and a bitmap is in at most one DC at a time.
      if (dc->device || (o->selections > 0 && dc->state.bitmap != h && !o->stock)) return nullptr;
      return Swap(dc->state.bitmap, h);
    case Kind::Brush:
      return Swap(dc->state.brush, h);
    case Kind::Pen:
      return Swap(dc->state.pen, h);
    case Kind::Font:
      return Swap(dc->state.font, h);
    case Kind::Region: {
      // The DC works on a copy, so the region object gets no selection count and the caller may
      // change or delete it afterwards.
      Region clip = static_cast<RegionObject*>(o)->region;
      // Shifts the region from the DC's own device point (0, 0) to surface coordinates. The
      // viewport origin plays no part: with origin (10, 20), a region starting at (0, 0) clips
      // from (10, 20).
      clip.Offset(dc->origin.x, dc->origin.y);
      const int type = SetClip(*dc, std::move(clip));
      return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(type));
    }
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

HGDIOBJ WINAPI GetCurrentObject(HDC hdc, UINT type) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  DcObject* dc = LookupDc(hdc);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_BITMAP:
      return dc->state.bitmap;
    case OBJ_BRUSH:
      return dc->state.brush;
    case OBJ_PEN:
      return dc->state.pen;
    case OBJ_FONT:
      return dc->state.font;
    default:
      return nullptr;
  }
}

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  DcObject* dc = LookupDc(hdc);
  if (!dc) return CLR_INVALID;
  const COLORREF previous = dc->state.textColor;
  // Dropping the top byte keeps a stored colour from ever equalling CLR_INVALID, so that result
  // means only a bad DC.
  dc->state.textColor = color & 0xFFFFFF;
  return previous;
}

COLORREF WINAPI GetTextColor(HDC hdc) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  DcObject* dc = LookupDc(hdc);
  return dc ? dc->state.textColor : CLR_INVALID;
}

COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  DcObject* dc = LookupDc(hdc);
  if (!dc) return CLR_INVALID;
  const COLORREF previous = dc->state.bkColor;
  dc->state.bkColor = color & 0xFFFFFF;
  return previous;
}

COLORREF WINAPI GetBkColor(HDC hdc) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  DcObject* dc = LookupDc(hdc);
  return dc ? dc->state.bkColor : CLR_INVALID;
}

int WINAPI SetBkMode(HDC hdc, int mode) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  DcObject* dc = LookupDc(hdc);
  // Neither valid mode is 0, which leaves 0 free to report failure.
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  const int previous = dc->state.bkMode;
  dc->state.bkMode = mode;
  return previous;
}

int WINAPI GetBkMode(HDC hdc) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  DcObject* dc = LookupDc(hdc);
  return dc ? dc->state.bkMode : 0;
}

int WINAPI SetStretchBltMode(HDC hdc, int mode) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  DcObject* dc = LookupDc(hdc);
  if (!dc || mode < BLACKONWHITE || mode > HALFTONE) return 0;
  const int previous = dc->state.stretchMode;
  dc->state.stretchMode = mode;
  return previous;
}

int WINAPI GetStretchBltMode(HDC hdc) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  DcObject* dc = LookupDc(hdc);
  return dc ? dc->state.stretchMode : 0;
}

BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  DcObject* dc = LookupDc(hdc);
  if (!dc) return FALSE;
  if (lppt) *lppt = dc->state.viewportOrg;
  // Takes effect through ToDevice on later calls. The clip region is held in device coordinates
  // and does not move, so clipVersion stays as it is.
  dc->state.viewportOrg = POINT{x, y};
  return TRUE;
}

BOOL WINAPI OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  DcObject* dc = LookupDc(hdc);
  if (!dc) return FALSE;
  if (lppt) *lppt = dc->state.viewportOrg;
  dc->state.viewportOrg.x += x;
  dc->state.viewportOrg.y += y;
  return TRUE;
}

BOOL WINAPI GetViewportOrgEx(HDC hdc, LPPOINT lppoint) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  DcObject* dc = LookupDc(hdc);
  if (!dc || !lppoint) return FALSE;
  *lppoint = dc->state.viewportOrg;
  return TRUE;
}

// The DC is only checked for validity; the answers are constants, the same for a memory DC as for
// a window DC. An unlisted index gives 0, just as a bad DC does.
int WINAPI GetDeviceCaps(HDC hdc, int index) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  if (!LookupDc(hdc)) return 0;
  switch (index) {
    case BITSPIXEL:
      return 32;
    case PLANES:
      return 1;
    case LOGPIXELSX:
    case LOGPIXELSY:
      return 96;
    case HORZRES:
      return 1024;
    case VERTRES:
      return 768;
    default:
      return 0;
  }
}

}  // extern "C"
