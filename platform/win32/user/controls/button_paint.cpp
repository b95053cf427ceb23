/*
 * Paints a button as one of three pictures: a push face, a small box beside a caption, or an
 * etched frame with a caption in its top edge. PaintButton is the way in. It selects the font,
 * obtains the background brush, fills the client area and then hands the DC to the painter that
 * the style calls for. The painters measure text with whatever font is in the DC, so the font must
 * be selected first. Clipping, font and colour changes last until the closing RestoreDC.
 */
#include "user/controls/button_paint.h"

#include "user/controls/classic_drawing.h"
#include "user/controls/control_support.h"

namespace vp::wm::controls {
namespace {

constexpr int kBoxSize = 13;  // the classic check box and radio button
constexpr int kBoxGap = 4;    // between the box and its caption
constexpr int kGroupIndent = 8;

// The kind is a number in the low style bits, not a set of flags, so it is masked out and compared
// for equality.
DWORD Type(DWORD style) { return style & BS_TYPEMASK; }
bool IsRadio(DWORD style) { return Type(style) == BS_RADIOBUTTON || Type(style) == BS_AUTORADIOBUTTON; }
bool IsPushType(DWORD style) {
  const DWORD t = Type(style);
  return t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || t == BS_PUSHBOX || t == BS_USERBUTTON;
}

// The DT_ alignment of the caption from BS_LEFT/BS_RIGHT/BS_CENTER, BS_TOP/BS_BOTTOM/BS_VCENTER
// and BS_MULTILINE, with the kind's own default where the style names none.
UINT CaptionFormat(DWORD style, UINT horizontal) {
  // BS_CENTER is BS_LEFT and BS_RIGHT together, so the mask gives four cases; with neither bit set
  // the caller's default stands.
  switch (style & BS_CENTER) {
    case BS_LEFT:
      horizontal = DT_LEFT;
      break;
    case BS_RIGHT:
      horizontal = DT_RIGHT;
      break;
    case BS_CENTER:
      horizontal = DT_CENTER;
      break;
    default:
      break;
  }
  UINT vertical = DT_VCENTER;
  // BS_VCENTER is likewise BS_TOP and BS_BOTTOM together: both bits or neither leave DT_VCENTER.
  if ((style & BS_VCENTER) == BS_TOP) vertical = DT_TOP;
  if ((style & BS_VCENTER) == BS_BOTTOM) vertical = DT_BOTTOM;
  return horizontal | vertical | ((style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE);
}

void PaintPushFace(HWND hwnd, HDC dc, const ButtonLook& look, RECT r, bool down) {
  const bool isDefault = Type(look.style) == BS_DEFPUSHBUTTON;
  if (isDefault) {
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&r, -1, -1);
  }
  if (down && isDefault) {  // the pressed default button is flat inside its black frame
    FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
    RECT face = r;
    InflateRect(&face, -1, -1);
    FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
  } else {
    DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (down ? DFCS_PUSHED : 0u));
  }
  // r has already lost the default button's frame. For a 75 by 23 default button it is
  // (1,1,74,22), the caption gets (5,3,70,20), and pressing moves that to (6,4,71,21).
  RECT text = r;
  InflateRect(&text, -4, -2);
  if (down) OffsetRect(&text, 1, 1);
  // The caption of a push button is always COLOR_BTNTEXT, whatever the parent put in the DC.
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColor = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  DrawCaption(dc, WindowText(hwnd), text, CaptionFormat(look.style, DT_CENTER), look.enabled);
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
  if (look.focused) {
    // The dots invert what is on the DC, so they come after the face and the caption.
    InflateRect(&r, -3, -3);
    DrawFocusDots(dc, r);
  }
}

void PaintBox(HWND hwnd, HDC dc, const ButtonLook& look, const RECT& client) {
  const bool leftText = (look.style & BS_LEFTTEXT) != 0;
  RECT box{leftText ? client.right - kBoxSize : client.left, 0, 0, 0};
  switch (look.style & BS_VCENTER) {
    case BS_TOP:
      box.top = client.top;
      break;
    case BS_BOTTOM:
      box.top = client.bottom - kBoxSize;
      break;
    default:
      // In a client area 20 high the box starts at (20 - 13) / 2 = 3 and ends at 16.
      box.top = client.top + (client.bottom - client.top - kBoxSize) / 2;
  }
  box.right = box.left + kBoxSize;
  box.bottom = box.top + kBoxSize;
  UINT state = IsRadio(look.style)                                                    ? DFCS_BUTTONRADIO
               : (Type(look.style) == BS_3STATE || Type(look.style) == BS_AUTO3STATE) ? DFCS_BUTTON3STATE
                                                                                      : DFCS_BUTTONCHECK;
  if (look.check == BST_CHECKED) state |= DFCS_CHECKED;
  // The third state is the check mark in its inactive look.
  if (look.check == BST_INDETERMINATE) state |= DFCS_CHECKED | DFCS_INACTIVE;
  if (look.pushed) state |= DFCS_PUSHED;
  if (!look.enabled) state |= DFCS_INACTIVE;
  DrawFrameControl(dc, &box, DFC_BUTTON, state);

  // The caption keeps the full client height, so its own vertical alignment follows the same style
  // bits as the box. With a client 100 wide it spans 17 to 100, or 0 to 83 when the text is on the
  // left.
  const RECT text = leftText ? RECT{client.left, client.top, box.left - kBoxGap, client.bottom}
                             : RECT{box.right + kBoxGap, client.top, client.right, client.bottom};
  const std::string caption = WindowText(hwnd);
  RECT drawn = DrawCaption(dc, caption, text, CaptionFormat(look.style, DT_LEFT), look.enabled);
  if (look.focused && !caption.empty()) {
    InflateRect(&drawn, 1, 1);
    // The dots sit one pixel outside the text but must not leave the client area.
    IntersectRect(&drawn, &drawn, &client);
    DrawFocusDots(dc, drawn);
  }
}

// A group box leaves the controls inside it alone: its siblings are kept out of its painting.
void ExcludeSiblings(HWND hwnd, HDC dc) {
  HWND parent = GetParent(hwnd);
  for (HWND s = parent ? GetWindow(parent, GW_CHILD) : nullptr; s; s = GetWindow(s, GW_HWNDNEXT)) {
    if (s == hwnd || !IsWindowVisible(s)) continue;
    RECT r;
    GetWindowRect(s, &r);
    // GetWindowRect answers in screen coordinates, while clipping on this DC needs those of the
    // group box's client area.
    MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&r), 2);
    ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
  }
}

void PaintGroupBox(HWND hwnd, HDC dc, const ButtonLook& look, const RECT& client) {
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  const std::string caption = WindowText(hwnd);
  const RECT band{client.left + kGroupIndent, client.top, client.right - kGroupIndent, client.top + tm.tmHeight};
  // The caption stays on one line at the top whatever vertical alignment or wrapping the style
  // asks for.
  const UINT format = (CaptionFormat(look.style, DT_LEFT) & ~(DT_VCENTER | DT_BOTTOM | DT_WORDBREAK)) | DT_SINGLELINE;
  RECT gap = CaptionBounds(dc, caption, band, format);
  InflateRect(&gap, 2, 0);
  // The gap is clipped out only while the frame is drawn; without the restore the caption would be
  // clipped away too.
  const int saved = SaveDC(dc);
  if (!caption.empty()) ExcludeClipRect(dc, gap.left, gap.top, gap.right, gap.bottom);
  // The top edge runs through the middle of the caption: with text 16 high it lies 8 pixels down.
  const RECT frame{client.left, client.top + tm.tmHeight / 2, client.right, client.bottom};
  DrawEtchedEdges(dc, frame, kEdgeAll);
  RestoreDC(dc, saved);
  DrawCaption(dc, caption, band, format, look.enabled);
}

}  // namespace

void PaintButton(HWND hwnd, HDC dc, const ButtonLook& look) {
  RECT client;
  GetClientRect(hwnd, &client);
  const int saved = SaveDC(dc);
  SelectObject(dc, FontOr(look.font));
  const bool pushLike = IsPushType(look.style) || (look.style & BS_PUSHLIKE);
  // This must precede the fill, which would otherwise paint over the siblings.
  if (Type(look.style) == BS_GROUPBOX) ExcludeSiblings(hwnd, dc);
  HBRUSH brush = ParentColors(hwnd, dc, IsPushType(look.style) ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC);
  FillRect(dc, &client, brush);
  if (Type(look.style) == BS_GROUPBOX) {
    PaintGroupBox(hwnd, dc, look, client);
  } else if (pushLike) {
    // A check box or radio button with BS_PUSHLIKE stays down while checked or indeterminate, not
    // just while pressed.
    PaintPushFace(hwnd, dc, look, client, look.pushed || (!IsPushType(look.style) && look.check != BST_UNCHECKED));
  } else {
    PaintBox(hwnd, dc, look, client);
  }
  RestoreDC(dc, saved);
}

}  // namespace vp::wm::controls
