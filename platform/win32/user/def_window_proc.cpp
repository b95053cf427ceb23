// DefWindowProcA: the default handling of every message a window does not handle itself.
#include "user/window_internal.h"
#include "vpplatform.h"

using namespace vp::wm;

namespace {

RECT ScreenWindowRect(Window* w) {
  const POINT o = WindowOriginOnScreen(w);
  return RECT{o.x, o.y, o.x + w->Width(), o.y + w->Height()};
}

// Works in screen coordinates and tests from the inside out: client area, then caption, then
// border for whatever remains of the window.
LRESULT HitTest(HWND hwnd, LPARAM lParam) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  Window* w = Find(hwnd);
  if (!w) return HTNOWHERE;
  const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  const RECT whole = ScreenWindowRect(w);
  if (!PtInRect(&whole, pt)) return HTNOWHERE;
  const POINT c = ClientOriginOnScreen(w);
  const RECT client = w->ClientRect();
  const POINT inClient{pt.x - c.x, pt.y - c.y};
  if (PtInRect(&client, inClient)) return HTCLIENT;
  // WS_CAPTION consists of two style bits, one of them WS_BORDER, so both must be set. The caption
  // is the strip directly above the client area: with the client at y = 123 and a caption height
  // of 23, it covers y = 100 to 122.
  if ((w->style & WS_CAPTION) == WS_CAPTION && pt.y < c.y && pt.y >= c.y - GetSystemMetrics(SM_CYCAPTION))
    return HTCAPTION;
  return HTBORDER;
}

// Sets the text and background colours on the DC as well as choosing the brush, so that text drawn
// by the control matches its background. The brushes belong to the system and must not be deleted
// by the caller.
HBRUSH ControlBrush(HDC dc, UINT msg) {
  if (msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX) {
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    return GetSysColorBrush(COLOR_WINDOW);
  }
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  return GetSysColorBrush(COLOR_BTNFACE);
}

}  // namespace

extern "C" LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  switch (Msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      // The name may be an integer resource id instead of a pointer, and such a value must not be
      // read as a string.
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
        DefaultText(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(cs->lpszName));
      // FALSE here would make window creation fail.
      return TRUE;
    }
    case WM_NCCALCSIZE: {
      // lParam points to a RECT or to an NCCALCSIZE_PARAMS, whose first member is the window's new
      // rectangle, so one cast serves both forms.
      auto* r = reinterpret_cast<RECT*>(lParam);
      std::lock_guard<std::recursive_mutex> guard(Lock());
      Window* w = Find(hWnd);
      if (r && w) {
        const RECT in = FrameInsets(w->style, w->exStyle);
        r->left += in.left;
        r->top += in.top;
        r->right -= in.right;
        r->bottom -= in.bottom;
        // A window smaller than its frame gets an empty client area, not one of negative size.
        if (r->right < r->left) r->right = r->left;
        if (r->bottom < r->top) r->bottom = r->top;
      }
      return 0;
    }
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      return DefaultText(hWnd, Msg, wParam, lParam);
    case WM_NCPAINT:
      PaintFrame(hWnd);
      return 0;
    case WM_NCACTIVATE:
      // The frame shows the active state, so it has to be redrawn; RDW_FRAME has effect only
      // together with RDW_INVALIDATE.
      RedrawWindow(hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
      return TRUE;
    case WM_NCHITTEST:
      return HitTest(hWnd, lParam);
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // The begin and end pair draws nothing but validates the update region; without it WM_PAINT
      // would keep coming.
      BeginPaint(hWnd, &ps);
      EndPaint(hWnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH brush = nullptr;
      RECT client{};
      {
        // The lock covers only the lookup and the copies; the fill runs after it is released.
        std::lock_guard<std::recursive_mutex> guard(Lock());
        Window* w = Find(hWnd);
        if (!w) return 0;
        brush = w->cls->background;
        client = w->ClientRect();
      }
      // Zero tells the caller that the background was not erased, which leaves the job to the
      // window's own painting.
      if (!brush) return 0;
      FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
      return 1;
    }
    case WM_WINDOWPOSCHANGED: {
      auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
      RECT client{}, rect{}, insets{};
      {
        // The geometry is copied under the lock and the messages are sent after it is released, so
        // window procedures do not run inside this locked block.
        std::lock_guard<std::recursive_mutex> guard(Lock());
        Window* w = Find(hWnd);
        if (!w) return 0;
        client = w->ClientRect();
        rect = w->rect;
        insets = w->insets;
      }
      // WM_SIZE and WM_MOVE are derived from this message: a window that handles
      // WM_WINDOWPOSCHANGED without passing it on gets neither from here.
      if (wp && !(wp->flags & SWP_NOSIZE)) Send(hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
      if (wp && !(wp->flags & SWP_NOMOVE))
        Send(hWnd, WM_MOVE, 0, MAKELPARAM(rect.left + insets.left, rect.top + insets.top));
      return 0;
    }
    case WM_CLOSE:
      DestroyWindow(hWnd);
      return 0;
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_CANCELMODE:
      // Only this window's own capture is released; another window's stays.
      if (GetCapture() == hWnd) ReleaseCapture();
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits of the command are reserved for the system and are masked off before the
      // comparison.
      if ((wParam & 0xFFF0) == SC_CLOSE) Send(hWnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_SYSKEYDOWN:
      // Bit 29 is set while Alt is down. The key goes to the focused window, often a child, so the
      // close command is sent to its top-level ancestor.
      if (wParam == VK_F4 && (lParam & (1 << 29))) Send(GetAncestor(hWnd, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_ACTIVATE:
      // An activated window without a focused descendant takes the focus itself.
      if (LOWORD(wParam) != WA_INACTIVE) {
        HWND focus = GetFocus();
        // A focus already inside this window is kept, so activation does not take it from a child.
        if (!focus || (focus != hWnd && !IsChild(hWnd, focus))) SetFocus(hWnd);
      }
      return 0;
    case WM_MOUSEACTIVATE: {
      HWND parent = GetParent(hWnd);
      // The style is checked because GetParent also returns the owner of a popup, which is not to
      // be asked.
      if (parent && (GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD)) {
        const LRESULT r = Send(parent, WM_MOUSEACTIVATE, wParam, lParam);
        if (r) return r;
      }
      return MA_ACTIVATE;
    }
    case WM_SETCURSOR: {
      HWND parent = (GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) ? GetParent(hWnd) : nullptr;
      // The parent gets the first say; TRUE means it has set the cursor and the child must leave
      // it alone.
      if (parent && Send(parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
      HCURSOR cursor = nullptr;
      {
        std::lock_guard<std::recursive_mutex> guard(Lock());
        Window* w = Find(hWnd);
        if (w) cursor = w->cls->cursor;
      }
      if (LOWORD(lParam) == HTCLIENT && cursor) {
        SetCursor(cursor);
        return TRUE;
      }
      if (LOWORD(lParam) != HTCLIENT) SetCursor(LoadCursorA(nullptr, IDC_ARROW));
      // Over a client area without a class cursor, the current cursor stays as it is.
      return FALSE;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return reinterpret_cast<LRESULT>(ControlBrush(reinterpret_cast<HDC>(wParam), Msg));
    case WM_SHOWWINDOW:
    case WM_GETFONT:
    case WM_GETDLGCODE:
      return 0;
    case WM_PRINTCLIENT:
      return 0;
    default:
      return 0;
  }
}
