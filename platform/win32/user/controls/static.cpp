// The STATIC class: text labels (left, centred, right, wrapped or on one line), bitmaps, filled
// and framed rectangles, etched lines and owner-drawn statics. A static is transparent to the
// mouse unless it has SS_NOTIFY, which makes clicks reach it and the parent hear STN_CLICKED.
#include "user/controls/classic_drawing.h"
#include "user/controls/control_support.h"

namespace vp::wm::controls {
namespace {

// Paints a small window whose look comes from its style bits, and answers the messages that change
// its font, text or picture. StaticProc gets the Static record with StateOf at the start of each
// message; the record is made at WM_NCCREATE and freed at WM_NCDESTROY, and it borrows its font
// and bitmap handles. WM_PAINT and WM_PRINTCLIENT both end in Paint, which reads style, text and
// enabled state afresh, so a change only has to be followed by Invalidate. Paint then draws the
// shape itself or has DrawBitmap, DrawCaption or the parent do it.
struct Static {
  HFONT font = nullptr;
  HBITMAP image = nullptr;  // SS_BITMAP's picture; it stays the caller's
};

Static* StateOf(HWND hwnd) { return StateIn<Static>(hwnd); }
DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }
// The type is a number within the masked bits, not a set of flags, so compare it with ==. SS_ICON
// is 3, for instance, and a bit test would take it for SS_CENTER (1) or SS_RIGHT (2).
DWORD TypeOf(HWND hwnd) { return StyleOf(hwnd) & SS_TYPEMASK; }
bool Notifies(HWND hwnd) { return (StyleOf(hwnd) & SS_NOTIFY) != 0; }

// Turns the style into DrawText flags: the type picks alignment and wrapping, then the modifier
// bits are added on top. Paint calls it for IsText types only, so the default case stands for
// SS_LEFT there.
UINT TextFormat(DWORD style) {
  UINT format = 0;
  switch (style & SS_TYPEMASK) {
    case SS_CENTER:
      format = DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS;
      break;
    case SS_RIGHT:
      format = DT_RIGHT | DT_WORDBREAK | DT_EXPANDTABS;
      break;
    case SS_SIMPLE:
      format = DT_LEFT | DT_SINGLELINE;
      break;
    case SS_LEFTNOWORDWRAP:
      format = DT_LEFT | DT_EXPANDTABS;
      break;
    default:
      format = DT_LEFT | DT_WORDBREAK | DT_EXPANDTABS;
      break;
  }
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  if (style & SS_CENTERIMAGE) format |= DT_VCENTER;
  if (style & SS_ENDELLIPSIS) format |= DT_END_ELLIPSIS;
  return format;
}

// Keeps Paint from drawing a caption for types it has no case for; those show just the parent's
// background.
bool IsText(DWORD type) {
  return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP;
}

SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP info{};
  // A null handle, or one that is not a bitmap, gives 0 by 0, which DrawBitmap and SetImage both
  // test for.
  if (!bitmap || !GetObjectA(bitmap, sizeof info, &info)) return SIZE{0, 0};
  return SIZE{info.bmWidth, info.bmHeight};
}

// At the top left; with SS_CENTERIMAGE centred, on the colour of the bitmap's top-left pixel.
void DrawBitmap(HWND hwnd, HDC dc, HBITMAP bitmap, const RECT& client) {
  const SIZE size = BitmapSize(bitmap);
  if (size.cx <= 0 || size.cy <= 0) return;
  HDC memory = CreateCompatibleDC(dc);
  if (!memory) return;
  HGDIOBJ old = SelectObject(memory, bitmap);
  POINT at{0, 0};
  if (StyleOf(hwnd) & SS_CENTERIMAGE) {
    if (HBRUSH corner = CreateSolidBrush(GetPixel(memory, 0, 0))) {
      FillRect(dc, &client, corner);
      DeleteObject(corner);
    }
    // With a client width of 100, a bitmap 40 wide starts at x = 30. One 140 wide starts at -20,
    // so 20 pixels are lost on either side.
    at = POINT{(client.right - size.cx) / 2, (client.bottom - size.cy) / 2};
  }
  BitBlt(dc, at.x, at.y, size.cx, size.cy, memory, 0, 0, SRCCOPY);
  // The memory DC gets its own bitmap back before it is deleted, so the caller's bitmap does not
  // stay selected.
  SelectObject(memory, old);
  DeleteDC(memory);
}

// SendMessage returns after the parent has drawn, which is why the item can live on the stack.
// Without a parent nothing is drawn.
void DrawOwnerDrawn(HWND hwnd, HDC dc, const RECT& client) {
  DRAWITEMSTRUCT item{};
  item.CtlType = ODT_STATIC;
  item.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
  item.itemAction = ODA_DRAWENTIRE;
  item.itemState = IsWindowEnabled(hwnd) ? 0u : ODS_DISABLED;
  item.hwndItem = hwnd;
  item.hDC = dc;
  item.rcItem = client;
  if (HWND parent = GetParent(hwnd)) SendMessageA(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

void Paint(HWND hwnd, HDC dc) {
  const Static* s = StateOf(hwnd);
  if (!s) return;
  RECT client;
  GetClientRect(hwnd, &client);
  const DWORD type = TypeOf(hwnd);
  // The parent's handlers may change the DC's colours, font or modes. Both ways out of Paint
  // restore this state, which matters for WM_PRINTCLIENT, where the DC belongs to the caller.
  const int saved = SaveDC(dc);
  // Selected before the parent is asked for anything, so its WM_DRAWITEM handler starts with this
  // font in the DC.
  SelectObject(dc, FontOr(s->font));
  if (type == SS_OWNERDRAW) {
    // This comes before the background fill, so an owner-drawing parent has to paint the whole of
    // rcItem, background included.
    DrawOwnerDrawn(hwnd, dc, client);
    RestoreDC(dc, saved);
    return;
  }
  // Done for all the remaining types, so the inside of a frame and the area around a bitmap show
  // the parent's brush.
  FillRect(dc, &client, ParentColors(hwnd, dc, WM_CTLCOLORSTATIC));
  switch (type) {
    case SS_BLACKRECT:
      FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
      break;
    case SS_GRAYRECT:
      FillRect(dc, &client, GetSysColorBrush(COLOR_BACKGROUND));
      break;
    case SS_WHITERECT:
      FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
      break;
    case SS_BLACKFRAME:
      FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
      break;
    case SS_GRAYFRAME:
      FrameRect(dc, &client, GetSysColorBrush(COLOR_BACKGROUND));
      break;
    case SS_WHITEFRAME:
      FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
      break;
    case SS_ETCHEDHORZ:
      DrawEtchedEdges(dc, client, kEdgeTop | kEdgeBottom);
      break;
    case SS_ETCHEDVERT:
      DrawEtchedEdges(dc, client, kEdgeLeft | kEdgeRight);
      break;
    case SS_ETCHEDFRAME:
      DrawEtchedEdges(dc, client, kEdgeAll);
      break;
    case SS_BITMAP:
      DrawBitmap(hwnd, dc, s->image, client);
      break;
    default:
      if (IsText(type))
        DrawCaption(dc, WindowText(hwnd), client, TextFormat(StyleOf(hwnd)), IsWindowEnabled(hwnd) != FALSE,
                    Disabled::kGrayText);
  }
  RestoreDC(dc, saved);
}

void Invalidate(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

// STM_SETIMAGE with a bitmap: the previous one comes back to the caller. Without SS_CENTERIMAGE
// an SS_BITMAP control takes the bitmap's size.
LRESULT SetImage(HWND hwnd, Static& s, WPARAM type, HBITMAP bitmap) {
  // Other image types leave the stored bitmap as it is and return 0.
  if (type != IMAGE_BITMAP) return 0;
  const HBITMAP old = s.image;
  s.image = bitmap;
  const SIZE size = BitmapSize(bitmap);
  // The width test keeps the control at its present size when the picture is cleared with a null
  // bitmap.
  if (TypeOf(hwnd) == SS_BITMAP && !(StyleOf(hwnd) & SS_CENTERIMAGE) && size.cx > 0)
    SetWindowPos(hwnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Invalidate(hwnd);
  return reinterpret_cast<LRESULT>(old);
}

LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Static* s = StateOf(hwnd);
  switch (msg) {
    case WM_NCCREATE:
      MakeState<Static>(hwnd);
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_NCDESTROY:
      FreeState<Static>(hwnd);
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_ERASEBKGND:
      return 1;  // the paint covers everything
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) Paint(hwnd, dc);
      // BeginPaint has marked the area as valid, and EndPaint must close it whether or not a DC
      // came back.
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(hwnd, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_NCHITTEST:
      return Notifies(hwnd) ? DefWindowProcA(hwnd, msg, wParam, lParam) : HTTRANSPARENT;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_SETTEXT: {
      // DefWindowProc stores the new text first; the repaint afterwards reads it back from the
      // window.
      const LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
      Invalidate(hwnd);
      return r;
    }
    case WM_SETFONT:
      if (!s) return 0;
      s->font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) Invalidate(hwnd);
      return 0;
    case WM_GETFONT:
      return s ? reinterpret_cast<LRESULT>(s->font) : 0;
    case WM_ENABLE:
      // The enabled state shows in grey text and in ODS_DISABLED, so the control is redrawn even
      // when the parent gets no notice.
      Invalidate(hwnd);
      if (Notifies(hwnd)) NotifyParent(hwnd, wParam ? STN_ENABLE : STN_DISABLE);
      return 0;
    case WM_LBUTTONDOWN: {
      RECT client;
      GetClientRect(hwnd, &client);
      const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // The click is reported on the press, not the release. PtInRect leaves out the right and
      // bottom edges: in a client 100 wide, x = 99 counts and x = 100 does not.
      if (Notifies(hwnd) && PtInRect(&client, pt)) NotifyParent(hwnd, STN_CLICKED);
      return 0;
    }
    // CS_DBLCLKS turns the second quick press into this message, so a double click reaches the
    // parent as STN_CLICKED and then STN_DBLCLK.
    case WM_LBUTTONDBLCLK:
      if (Notifies(hwnd)) NotifyParent(hwnd, STN_DBLCLK);
      return 0;
    case STM_SETIMAGE:
      return s ? SetImage(hwnd, *s, wParam, reinterpret_cast<HBITMAP>(lParam)) : 0;
    case STM_GETIMAGE:
      return s && wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(s->image) : 0;
    default:
      return DefWindowProcA(hwnd, msg, wParam, lParam);
  }
}

WNDCLASSA MakeStaticClass() {
  WNDCLASSA wc{};
  // A change of size repaints the whole client area; centred text and bitmaps would otherwise
  // leave pieces at their old place.
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = StaticProc;
  wc.cbWndExtra = sizeof(Static*);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = "Static";
  return wc;
}

// The initialiser runs at start-up and hands the class maker to AddSystemClass; the value itself
// is not read here.
const bool registered = AddSystemClass(MakeStaticClass);

}  // namespace
}  // namespace vp::wm::controls
