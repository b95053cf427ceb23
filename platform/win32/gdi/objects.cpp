// The GDI handle table, stock objects, brushes and pens, DeleteObject and GetObjectA.
#include <cstring>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "gdi/gdi_internal.h"
#include "vpplatform.h"

namespace vp::gdi {
namespace {

// Hands out GDI handles from a table of slots and owns the objects behind them. Insert builds a
// handle from a slot's generation and index, and Destroy empties the slot, raises the generation
// and returns the index to the free list for the next Insert. Stock objects and system colour
// brushes are made on first request, kept in the maps here and flagged so that DeleteObject leaves
// them alone. The exported functions take Lock() before they touch the table; the inner functions
// defined here take no lock themselves and rely on their caller holding it.
struct Table {
  std::vector<uint32_t> free;                   // indices of empty slots, the last freed on top
  std::unordered_map<int, HGDIOBJ> stock;       // GetStockObject index -> handle
  HGDIOBJ stockByIndex[32] = {};                // the same for small indices, which every new DC asks for
  std::unordered_map<int, HGDIOBJ> sysBrushes;  // COLOR_ index -> handle
};

Table& State() {
  static Table* table = new Table;  // outlives every module that may still hold handles at exit
  return *table;
}

// The flag is set before the object enters the table. It makes DeleteObject report success without
// destroying anything, and keeps the object out of VpLiveGdiObjectCount.
HGDIOBJ InsertStock(std::unique_ptr<Object> object) {
  object->stock = true;
  return Insert(std::move(object));
}

std::unique_ptr<Object> MakeStock(int index) {
  auto brush = [](UINT style, COLORREF color) {
    auto b = std::make_unique<BrushObject>();
    b->style = style;
    b->color = color;
    return b;
  };
  // The width is not set, so a stock pen keeps the default of PenObject.
  auto pen = [](int style, COLORREF color) {
    auto p = std::make_unique<PenObject>();
    p->style = style;
    p->color = color;
    return p;
  };
  switch (index) {
    case WHITE_BRUSH:
      return brush(BS_SOLID, 0xFFFFFF);
    case LTGRAY_BRUSH:
      return brush(BS_SOLID, 0xC0C0C0);
    case GRAY_BRUSH:
      return brush(BS_SOLID, 0x808080);
    case DKGRAY_BRUSH:
      return brush(BS_SOLID, 0x404040);
    case BLACK_BRUSH:
      return brush(BS_SOLID, 0x000000);
    case NULL_BRUSH:
      return brush(BS_NULL, 0);
    case WHITE_PEN:
      return pen(PS_SOLID, 0xFFFFFF);
    case BLACK_PEN:
      return pen(PS_SOLID, 0x000000);
    case NULL_PEN:
      return pen(PS_NULL, 0);
    // An index that is no brush or pen is tried as a font; null from there means that no such
    // stock object exists.
    default:
      return MakeStockFont(index);
  }
}

// The classic Windows colour scheme.
constexpr COLORREF kSysColors[] = {
    0xC8D0D4,  // COLOR_SCROLLBAR
    0xA56E3A,  // COLOR_BACKGROUND
    0x6A240A,  // COLOR_ACTIVECAPTION
    0x808080,  // COLOR_INACTIVECAPTION
    0xC8D0D4,  // COLOR_MENU
    0xFFFFFF,  // COLOR_WINDOW
    0x000000,  // COLOR_WINDOWFRAME
    0x000000,  // COLOR_MENUTEXT
    0x000000,  // COLOR_WINDOWTEXT
    0xFFFFFF,  // COLOR_CAPTIONTEXT
    0xC8D0D4,  // COLOR_ACTIVEBORDER
    0xC8D0D4,  // COLOR_INACTIVEBORDER
    0x808080,  // COLOR_APPWORKSPACE
    0x6A240A,  // COLOR_HIGHLIGHT
    0xFFFFFF,  // COLOR_HIGHLIGHTTEXT
    0xC8D0D4,  // COLOR_BTNFACE
    0x808080,  // COLOR_BTNSHADOW
    0x808080,  // COLOR_GRAYTEXT
    0x000000,  // COLOR_BTNTEXT
    0xC8D0D4,  // COLOR_INACTIVECAPTIONTEXT
    0xFFFFFF,  // COLOR_BTNHIGHLIGHT
    0x404040,  // COLOR_3DDKSHADOW
    0xC8D0D4,  // COLOR_3DLIGHT
    0x000000,  // COLOR_INFOTEXT
    0xE1FFFF,  // COLOR_INFOBK
    0xB5B5B5,  // (unused)
    0x800000,  // COLOR_HOTLIGHT
    0xF0CAA6,  // COLOR_GRADIENTACTIVECAPTION
    0xC0C0C0,  // COLOR_GRADIENTINACTIVECAPTION
    0x6A240A,  // COLOR_MENUHILIGHT
    0xC8D0D4,  // COLOR_MENUBAR
};
// Besides bounding the index, this count sets which small handle values BrushColor reads as
// colours: with 31 entries, 1 to 31. Handles made by Insert must stay above that range.
constexpr int kSysColorCount = static_cast<int>(sizeof kSysColors / sizeof kSysColors[0]);

LOGFONTA StockLogFont(LONG height, LONG weight, BYTE charset, BYTE pitch, const char* face) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfCharSet = charset;
  lf.lfPitchAndFamily = pitch;
  // At most LF_FACESIZE - 1 bytes are copied into a zeroed structure, so the name stays terminated
  // even when it is cut.
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

}  // namespace

// Takes ownership of the object and puts it in the most recently freed slot, or in a new one at
// the end. Growing the vector may move the slots but not the objects, which live on the heap, so
// an Object pointer survives an Insert while a HandleSlot pointer may not.
HGDIOBJ Insert(std::unique_ptr<Object> object) {
  Table& t = State();
  size_t index;
  std::vector<HandleSlot>& slots = HandleSlots();
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = slots.size();
    slots.emplace_back();
  }
  HandleSlot& slot = slots[index];
  slot.object = std::move(object);
  // The generation fills the upper 32 bits, which needs a 64-bit uintptr_t. Slot 3 in generation 2
  // gives 2 in the upper half and kFirstHandle + 12 in the lower.
  const uintptr_t value = (uintptr_t{slot.generation} << 32) | (kFirstHandle + 4 * index);
  return reinterpret_cast<HGDIOBJ>(value);
}

DcObject* LookupDc(HDC hdc) {
  Object* o = Lookup(hdc);
  return (o && (o->kind == Kind::Dc || o->kind == Kind::MemDc)) ? static_cast<DcObject*>(o) : nullptr;
}

// A handle without a live object is ignored. Selections and the stock flag are not looked at here;
// DeleteObject checks them before it calls.
void Destroy(HGDIOBJ handle) {
  Table& t = State();
  HandleSlot* slot = FindSlot(handle);
  if (!slot || !slot->object) return;
  // The object goes after the slot is free: its destructor may call back into the table.
  std::unique_ptr<Object> object = std::move(slot->object);
  // Raised on freeing, so that the next object in this slot gets a handle value different from the
  // one that has just died.
  ++slot->generation;
  // The index is the slot's distance from the start of the vector. The slot pointer is not used
  // after this, because a destructor that inserts an object could move the vector.
  t.free.push_back(static_cast<uint32_t>(slot - HandleSlots().data()));
}

std::unique_ptr<FontObject> MakeStockFont(int index) {
  // Stock fonts of a Chinese (code page 936) system. "\xCB\xCE\xCC\xE5" is the GBK name of the
  // usual Chinese system face.
  auto font = std::make_unique<FontObject>();
  switch (index) {
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
      font->logfont = StockLogFont(16, FW_BOLD, GB2312_CHARSET, VARIABLE_PITCH | FF_SWISS, "System");
      break;
    case DEFAULT_GUI_FONT:
      font->logfont = StockLogFont(-12, FW_NORMAL, GB2312_CHARSET, VARIABLE_PITCH | FF_SWISS, "\xCB\xCE\xCC\xE5");
      break;
    case ANSI_VAR_FONT:
      font->logfont = StockLogFont(-12, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
      break;
    case ANSI_FIXED_FONT:
    case OEM_FIXED_FONT:
      font->logfont = StockLogFont(-12, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Courier New");
      break;
    case SYSTEM_FIXED_FONT:
      font->logfont = StockLogFont(16, FW_NORMAL, GB2312_CHARSET, FIXED_PITCH | FF_MODERN, "Fixedsys");
      break;
    default:
      return nullptr;
  }
  return font;
}

// Looks in the small array, then in the map, and only then creates the object, so repeated calls
// with one index return the same handle. Indices outside 0 to 31 live in the map alone.
HGDIOBJ StockObject(int index) {
  Table& t = State();
  const bool small = index >= 0 && index < static_cast<int>(std::size(t.stockByIndex));
  if (small && t.stockByIndex[index]) return t.stockByIndex[index];
  auto it = t.stock.find(index);
  if (it != t.stock.end()) return it->second;
  std::unique_ptr<Object> object = MakeStock(index);
  // A failure is not cached; an unknown index runs through MakeStock again on each call.
  if (!object) return nullptr;
  HGDIOBJ handle = InsertStock(std::move(object));
  t.stock.emplace(index, handle);
  if (small) t.stockByIndex[index] = handle;
  return handle;
}

// Falls back to the system font when the DC's font handle does not resolve to a font. The fallback
// is a stock object, so DeleteObject cannot remove it.
FontObject* CurrentFont(DcObject& dc) {
  if (FontObject* f = LookupAs<FontObject>(dc.state.font, Kind::Font)) return f;
  return LookupAs<FontObject>(StockObject(SYSTEM_FONT), Kind::Font);
}

// A brush handle as FillRect takes it: a brush, or a system colour index plus one.
bool BrushColor(HBRUSH brush, COLORREF& color) {
  const uintptr_t value = reinterpret_cast<uintptr_t>(brush);
  // COLOR_WINDOW is 5 and arrives as 6, which picks kSysColors[5], white. This test has to precede
  // the lookup, since such a value is not a handle from the table.
  if (value >= 1 && value <= static_cast<uintptr_t>(kSysColorCount)) {
    color = kSysColors[value - 1];
    return true;
  }
  BrushObject* b = LookupAs<BrushObject>(brush, Kind::Brush);
  // A null brush is reported like an invalid handle: false, with the colour left untouched.
  // Callers take it as nothing to paint with.
  if (!b || b->style == BS_NULL) return false;
  color = b->color;
  return true;
}

}  // namespace vp::gdi

using namespace vp::gdi;

extern "C" {

HGDIOBJ WINAPI GetStockObject(int i) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  return StockObject(i);
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  auto brush = std::make_unique<BrushObject>();
  // Only the three colour bytes are kept; flags in the top byte of a COLORREF are dropped.
  brush->color = color & 0xFFFFFF;
  return static_cast<HBRUSH>(Insert(std::move(brush)));
}

HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* plbrush) {
  // Solid and null brushes are the styles accepted here; hatches and patterns are refused before
  // anything is allocated.
  if (!plbrush || (plbrush->lbStyle != BS_SOLID && plbrush->lbStyle != BS_NULL)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::lock_guard<std::recursive_mutex> guard(Lock());
  auto brush = std::make_unique<BrushObject>();
  brush->style = plbrush->lbStyle;
  brush->color = plbrush->lbColor & 0xFFFFFF;
  return static_cast<HBRUSH>(Insert(std::move(brush)));
}

HPEN WINAPI CreatePen(int iStyle, int cWidth, COLORREF color) {
  if (iStyle != PS_SOLID && iStyle != PS_DASH && iStyle != PS_DOT && iStyle != PS_NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::lock_guard<std::recursive_mutex> guard(Lock());
  auto pen = std::make_unique<PenObject>();
  pen->style = iStyle;
  // Zero and negative widths become 1, and GetObjectA reports that 1 rather than the width passed
  // in.
  pen->width = cWidth < 1 ? 1 : cWidth;
  pen->color = color & 0xFFFFFF;
  return static_cast<HPEN>(Insert(std::move(pen)));
}

// The order of the checks matters: stock objects are answered before selections are counted, so
// deleting a selected stock pen succeeds and never marks it as pending.
BOOL WINAPI DeleteObject(HGDIOBJ ho) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  Object* o = Lookup(ho);
  if (!o || o->kind == Kind::Dc || o->kind == Kind::MemDc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (o->stock) return TRUE;
  if (o->selections > 0) {
    if (o->kind == Kind::Bitmap) return FALSE;  // a bitmap in a DC cannot be deleted
    o->deletePending = true;                    // pens, brushes and fonts go when deselected
    return TRUE;
  }
  Destroy(ho);
  return TRUE;
}

DWORD WINAPI GetObjectType(HGDIOBJ h) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  Object* o = Lookup(h);
  if (!o) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // The Kind value is returned unchanged, so its enumerators must equal the type numbers callers
  // compare with. VpLiveGdiObjectCount relies on the same match.
  return static_cast<DWORD>(o->kind);
}

int WINAPI GetObjectA(HANDLE h, int c, LPVOID pv) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  Object* o = Lookup(h);
  if (!o) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // A null buffer asks for the size needed. A buffer that is too short gets nothing and the result
  // is 0, so a structure is never delivered in part.
  auto deliver = [&](const void* data, int size) {
    if (!pv) return size;
    if (c < size) return 0;
    std::memcpy(pv, data, static_cast<size_t>(size));
    return size;
  };
  switch (o->kind) {
    case Kind::Bitmap: {
      auto* b = static_cast<BitmapObject*>(o);
      BITMAP bm{};
      bm.bmWidth = b->width;
      bm.bmHeight = b->height;
      // Monochrome rows are rounded up to 16-bit words: a width of 17 gives (32 / 16) * 2 = 4
      // bytes. Other depths report four bytes per pixel, so 17 pixels give 68.
      bm.bmWidthBytes = b->bitsPixel == 1 ? ((b->width + 15) / 16) * 2 : b->width * 4;
      bm.bmPlanes = 1;
      bm.bmBitsPixel = static_cast<WORD>(b->bitsPixel);
      return deliver(&bm, sizeof bm);
    }
    case Kind::Brush: {
      auto* b = static_cast<BrushObject*>(o);
      LOGBRUSH lb{b->style, b->color, 0};
      return deliver(&lb, sizeof lb);
    }
    case Kind::Pen: {
      auto* p = static_cast<PenObject*>(o);
      LOGPEN lp{static_cast<UINT>(p->style), POINT{p->width, 0}, p->color};
      return deliver(&lp, sizeof lp);
    }
    case Kind::Font:
      return deliver(&static_cast<FontObject*>(o)->logfont, sizeof(LOGFONTA));
    default:
      SetLastError(ERROR_INVALID_HANDLE);
      return 0;
  }
}

// Reads a constant table and needs no lock. An index out of range gives 0, which is also the value
// of black.
DWORD WINAPI GetSysColor(int nIndex) { return (nIndex >= 0 && nIndex < kSysColorCount) ? kSysColors[nIndex] : 0; }

HBRUSH WINAPI GetSysColorBrush(int nIndex) {
  if (nIndex < 0 || nIndex >= kSysColorCount) return nullptr;
  std::lock_guard<std::recursive_mutex> guard(Lock());
  Table& t = State();
  auto it = t.sysBrushes.find(nIndex);
  if (it != t.sysBrushes.end()) return static_cast<HBRUSH>(it->second);
  auto brush = std::make_unique<BrushObject>();
  brush->color = kSysColors[nIndex];
  // Inserted as stock, so a caller that passes the brush to DeleteObject does not invalidate the
  // cached handle.
  HGDIOBJ handle = InsertStock(std::move(brush));
  t.sysBrushes.emplace(nIndex, handle);
  return static_cast<HBRUSH>(handle);
}

// A dwType of 0 counts every kind. Stock objects are left out, while an object waiting for
// deselection still counts because it has not left its slot.
LONG WINAPI VpLiveGdiObjectCount(DWORD dwType) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  LONG n = 0;
  for (const auto& slot : HandleSlots()) {
    const Object* o = slot.object.get();
    if (o && !o->stock && (dwType == 0 || static_cast<DWORD>(o->kind) == dwType)) ++n;
  }
  return n;
}

}  // extern "C"
