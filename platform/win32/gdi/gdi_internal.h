// The GDI object model shared by the areas of GDI32 (objects and DCs, drawing, blits, text) and by
// the window manager's window and screen DCs. Not part of the API.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "gdi/region.h"
#include "internal.h"

namespace vp::gdi {

// Pixels in memory are 32-bit words 0x00RRGGBB: the byte order of a 32-bpp DIB (blue, green, red,
// unused). COLORREF is 0x00BBGGRR; these convert between the two.
inline uint32_t ToPixel(COLORREF c) { return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu); }
inline COLORREF ToColor(uint32_t p) { return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu); }

constexpr uint32_t kBlack = 0x000000u;
constexpr uint32_t kWhite = 0xFFFFFFu;

// Pixel memory that a DC draws on. Row y starts at bits + y * stride (stride in pixels; negative
// for bottom-up DIB sections). A monochrome surface holds only kBlack and kWhite.
struct Surface {
  uint32_t* bits = nullptr;
  int width = 0;
  int height = 0;
  ptrdiff_t stride = 0;
  bool monochrome = false;

  uint32_t* Row(int y) const { return bits + y * stride; }
  RECT Bounds() const { return RECT{0, 0, width, height}; }
};

// Row loops over pixels, two pixels to a 64-bit word: the compiler keeps a plain loop to one
// pixel a step. CombinePixels sets d[i] = op(d[i], s[i]) for a bitwise op, written once for both
// widths it is called with: four pixels in a 16-byte vector (the compiler's vector extension, SSE2
// on x86) and one pixel in a 64-bit word for the tail. d and s do not overlap.
inline void FillPixels(uint32_t* d, ptrdiff_t n, uint32_t value) {
#if defined(__x86_64__)
  // A span of a kilobyte or more goes to the processor's string store, which memset uses for large
  // blocks too: past its start-up it stores a cache line at a time, four 16-byte stores' worth.
  if (n >= 256) {
    __asm__ volatile("rep stosl" : "+D"(d), "+c"(n) : "a"(value) : "memory");
    return;
  }
#endif
  const uint64_t two = value | uint64_t{value} << 32;
  ptrdiff_t i = 0;
  for (; i + 8 <= n; i += 8) {
    for (int k = 0; k < 8; k += 2) std::memcpy(d + i + k, &two, sizeof two);
  }
  for (; i < n; ++i) d[i] = value;
}

using FourPixels = uint64_t __attribute__((vector_size(16)));

template <class Op>
inline void CombinePixels(uint32_t* d, const uint32_t* s, ptrdiff_t n, Op op) {
  ptrdiff_t i = 0;
  for (; i + 8 <= n; i += 8) {
    FourPixels d0, d1, s0, s1;
    std::memcpy(&d0, d + i, 16);
    std::memcpy(&d1, d + i + 4, 16);
    std::memcpy(&s0, s + i, 16);
    std::memcpy(&s1, s + i + 4, 16);
    d0 = op(d0, s0);
    d1 = op(d1, s1);
    std::memcpy(d + i, &d0, 16);
    std::memcpy(d + i + 4, &d1, 16);
  }
  for (; i < n; ++i) d[i] = static_cast<uint32_t>(op(uint64_t{d[i]}, uint64_t{s[i]}));
}

// The nearest colour that a surface can hold.
inline uint32_t Quantize(const Surface& s, uint32_t pixel) {
  if (!s.monochrome) return pixel & 0xFFFFFFu;
  const unsigned sum = ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF);
  return sum >= 3 * 128 ? kWhite : kBlack;
}

enum class Kind : DWORD {
  Pen = OBJ_PEN,
  Brush = OBJ_BRUSH,
  Dc = OBJ_DC,
  Font = OBJ_FONT,
  Bitmap = OBJ_BITMAP,
  Region = OBJ_REGION,
  MemDc = OBJ_MEMDC,
};

struct Object {
  explicit Object(Kind k) : kind(k) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const Kind kind;
  bool stock = false;          // never deleted
  int selections = 0;          // DCs that have it selected
  bool deletePending = false;  // DeleteObject while selected: deleted once no DC selects it
};

struct BitmapObject : Object {
  BitmapObject(int w, int h, int bitsPixel);
  Surface surface();

  int width;
  int height;
  int bitsPixel;                  // 1 or 32
  std::vector<uint32_t> storage;  // top-down rows of width pixels
  bool bottomUp = false;          // a DIB section with a positive height: memory rows bottom-up
};

struct BrushObject : Object {
  BrushObject() : Object(Kind::Brush) {}
  UINT style = BS_SOLID;
  COLORREF color = 0;
};

struct PenObject : Object {
  PenObject() : Object(Kind::Pen) {}
  int style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
};

struct RegionObject : Object {
  RegionObject() : Object(Kind::Region) {}
  Region region;
};

// A realised font: glyphs and metrics. Defined by the text area.
struct FontInstance;

struct FontObject : Object {
  FontObject() : Object(Kind::Font) {}
  LOGFONTA logfont{};
  std::shared_ptr<FontInstance> instance;  // realised on first use
};

// What a window or the screen gives a DC to draw on, instead of a selected bitmap.
struct DeviceTarget {
  virtual ~DeviceTarget() = default;
  virtual Surface surface() = 0;
  // The part of the surface that the DC may touch, in device coordinates.
  virtual Region visible() = 0;
};

struct DcState {
  HGDIOBJ bitmap = nullptr;
  HGDIOBJ brush = nullptr;
  HGDIOBJ pen = nullptr;
  HGDIOBJ font = nullptr;
  COLORREF textColor = 0x000000;
  COLORREF bkColor = 0xFFFFFF;
  int bkMode = OPAQUE;
  int stretchMode = BLACKONWHITE;
  POINT viewportOrg{0, 0};
  POINT penPos{0, 0};
  std::optional<Region> clip;  // the application's clip region, device coordinates
};

struct DcObject : Object {
  explicit DcObject(Kind k) : Object(k) {}
  DcState state;
  std::vector<DcState> saved;
  std::shared_ptr<DeviceTarget> device;  // null for memory DCs
  // Where the DC's device point (0, 0) lies on its surface: a window DC's client or window origin
  // on the surface of its top-level window. Inside GDI32, "device coordinates" are surface ones.
  POINT origin{0, 0};
  // DeviceClip's last answer and what it was made from: the surface's bounds, the device's
  // visible region and the version of state.clip, which counts its changes.
  unsigned clipVersion = 0;
  struct {
    bool valid = false;
    unsigned version = 0;
    RECT bounds{};
    Region visible;
    Region clip;
  } clipCache;
};

// Every GDI entry point holds this lock: the platform lock, shared with the window manager
// (internal.h gives the order of the platform's locks).
inline std::recursive_mutex& Lock() { return PlatformLock(); }

// The handle table. Insert takes ownership and returns the new handle; Lookup yields null for a
// bad or deleted handle, or one of another kind.
//
// A handle names a slot and the slot's generation: the low 32 bits are kFirstHandle + 4 * slot,
// the high bits the generation, which goes up each time the slot is freed, so a deleted object's
// handle never names the slot's next object.
constexpr uintptr_t kFirstHandle = 0x1000;
struct HandleSlot {
  std::unique_ptr<Object> object;
  uint32_t generation = 0;
};
inline std::vector<HandleSlot>& HandleSlots() {
  static auto* slots = new std::vector<HandleSlot>;  // outlives every module that may still hold handles
  return *slots;
}
// The slot that a handle names, or null for one that names no slot.
inline HandleSlot* FindSlot(HGDIOBJ handle) {
  const uintptr_t value = reinterpret_cast<uintptr_t>(handle);
  const uintptr_t low = value & 0xFFFFFFFFu;
  if (low < kFirstHandle || (low & 3) != 0) return nullptr;
  std::vector<HandleSlot>& slots = HandleSlots();
  const size_t index = (low - kFirstHandle) / 4;
  if (index >= slots.size()) return nullptr;
  HandleSlot& slot = slots[index];
  return slot.generation == static_cast<uint32_t>(value >> 32) ? &slot : nullptr;
}
HGDIOBJ Insert(std::unique_ptr<Object> object);
inline Object* Lookup(HGDIOBJ handle) {
  HandleSlot* slot = FindSlot(handle);
  return slot ? slot->object.get() : nullptr;
}
template <class T>
T* LookupAs(HGDIOBJ handle, Kind kind) {
  Object* o = Lookup(handle);
  return (o && o->kind == kind) ? static_cast<T*>(o) : nullptr;
}
DcObject* LookupDc(HDC hdc);  // memory or window DC
void Destroy(HGDIOBJ handle);

// The DC's font object: the selected one, or the stock system font.
FontObject* CurrentFont(DcObject& dc);
// Where the DC draws, and the rectangles of it that it may touch (device coordinates); the region
// stays valid until the next GDI call on the DC.
Surface TargetOf(DcObject& dc);
const Region& DeviceClip(DcObject& dc);
// Calls fn with each part of rect (device coordinates) that the DC may touch. A memory DC without
// a clip region is clipped by its surface alone.
template <class Fn>
void ForEachVisiblePart(DcObject& dc, const RECT& rect, Fn&& fn) {
  if (!dc.device && !dc.state.clip) {
    const RECT r = Intersect(rect, TargetOf(dc).Bounds());
    if (!RectEmpty(r)) fn(r);
    return;
  }
  for (const RECT& part : DeviceClip(dc).Rects()) {
    const RECT r = Intersect(part, rect);
    if (!RectEmpty(r)) fn(r);
  }
}
// Device coordinates stop at +/-(2^30 - 1), far beyond any surface, so that the sum or the
// difference of two of them always fits an int.
inline constexpr long long kMaxDeviceCoordinate = (1ll << 30) - 1;
inline int ClampCoordinate(long long v) {
  return static_cast<int>(v < -kMaxDeviceCoordinate  ? -kMaxDeviceCoordinate
                          : v > kMaxDeviceCoordinate ? kMaxDeviceCoordinate
                                                     : v);
}
inline POINT ToDevice(const DcObject& dc, int x, int y) {
  return POINT{ClampCoordinate(static_cast<long long>(x) + dc.state.viewportOrg.x + dc.origin.x),
               ClampCoordinate(static_cast<long long>(y) + dc.state.viewportOrg.y + dc.origin.y)};
}

// Drawing helpers for the areas of GDI32, in device coordinates, clipped by DeviceClip.
void FillDeviceRect(DcObject& dc, const RECT& rect, uint32_t pixel);
// Blends a coverage map (0: untouched ... 255: full colour) in the given colour onto the target
// with its top-left at (x, y). On a monochrome target coverage of 128 and more sets the pixel.
void BlendCoverage(DcObject& dc, int x, int y, const BYTE* coverage, int width, int height, int pitch, COLORREF color);

// The stock fonts, made by the text area: SYSTEM_FONT, DEFAULT_GUI_FONT and the others.
std::unique_ptr<FontObject> MakeStockFont(int index);

// A stock object by GetStockObject index (made on first use).
HGDIOBJ StockObject(int index);
// The colour of a brush handle as FillRect takes it (a brush, or COLOR_ index + 1); false for a
// bad or null brush.
bool BrushColor(HBRUSH brush, COLORREF& color);

// Selects a clip region (device coordinates) into the DC, or removes it; returns the region type
// of what the DC may now touch.
int SetClip(DcObject& dc, std::optional<Region> clip);

// A DC that draws on a device target (a window or the screen), its device point (0, 0) at origin
// on the target's surface. DeleteDC releases it.
HDC NewDeviceDc(std::shared_ptr<DeviceTarget> device, POINT origin);
}  // namespace vp::gdi
