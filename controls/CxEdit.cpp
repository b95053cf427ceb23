/*
 * Holds a number as text and changes it along two paths. Typed digits pass OnKeyDown, which
 * records selection and text, and then OnChar, which compares lengths with the maximum. Steps
 * arrive from the companion as WM_NOTIFY; OnNotify parses the text, applies step and bounds, and
 * writes it back. The number lives in the window text alone, so it is parsed anew at each step.
 * Colours and brushes are merely handed to the parent on request.
 */
#include "controls/CxEdit.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "controls/CxSpinButtonCtrl.h"
#include "windows.h"

namespace {

constexpr int kTextMax = 1024;  // every read of the text takes at most 1023 bytes
constexpr int kSpinWidth = 14;
constexpr LPARAM kRightKeyData = 0x004D0001;  // repeat count 1, scan code 0x4D

// The longest "%.02lf" of a finite double: a sign, 309 digits, the point and two decimals.
char g_szNumber[320];

// A double as a 32-bit integer, truncated toward zero and held to the range.
int TruncateToInt(double d) {
  // The bounds are tested before the cast, since converting a double outside the int range is
  // undefined.
  if (d >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (d <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(d);
}

// atol with a 32-bit long: leading space skipped, the longest numeric prefix, saturating.
int ParseLong(const char* text) {
  // "12abc" gives 12, "abc" gives 0 and "3000000000" gives 2147483647.
  const long long n = std::strtoll(text, nullptr, 10);
  if (n > INT_MAX) return INT_MAX;
  if (n < INT_MIN) return INT_MIN;
  return static_cast<int>(n);
}

}  // namespace

IMPLEMENT_DYNAMIC(CxEdit, CEdit)

BEGIN_MESSAGE_MAP(CxEdit, CWnd)
  ON_WM_SETFOCUS()
  ON_WM_KILLFOCUS()
  ON_WM_SIZE()
  ON_WM_MOVE()
  ON_WM_CHAR()
  ON_WM_KEYDOWN()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CxEdit::CxEdit()
    : m_bChanged(false),
      m_crText(0x00000000),
      m_crBk(0x00FFFFFF),
      m_crFocusText(0x000A640A),
      m_crFocusBk(0x00FFFFFF),
      m_crDisabledText(0x00000000),
      m_crDisabledBk(0x00E0E0E0),
      m_pSpin(nullptr),
      m_dMax(0.0),
      m_dMin(0.0),
      m_dStep(1.0),
      m_bFloat(FALSE),
      m_nSelStart(0),
      m_nSelEnd(0),
      m_szSaved() {}

CxEdit::~CxEdit() {
  if (m_pSpin) {
    // The companion is a child of the edit's parent, not of the edit, so destroying the edit's
    // window does not remove it. Deleting the object does.
    delete m_pSpin;
    m_pSpin = nullptr;
  }
  SecureZeroMemory(m_szSaved, sizeof m_szSaved);
}

COLORREF CxEdit::GetTextColor() { return IsWindowEnabled() ? m_crText : m_crDisabledText; }
COLORREF CxEdit::GetBkColor() { return IsWindowEnabled() ? m_crBk : m_crDisabledBk; }
COLORREF CxEdit::GetFocusTextColor() { return m_crFocusText; }
COLORREF CxEdit::GetFocusBkColor() { return m_crFocusBk; }
HBRUSH CxEdit::GetBkBrush() { return ReplaceBrush(GetBkColor()); }
HBRUSH CxEdit::GetFocusBkBrush() { return ReplaceBrush(m_crFocusBk); }

HBRUSH CxEdit::ReplaceBrush(COLORREF clr) {
  // Any handle returned earlier dies here. m_brBk owns the new brush, so callers must not delete
  // it.
  m_brBk.DeleteObject();
  HBRUSH hBrush = ::CreateSolidBrush(clr);
  if (hBrush) m_brBk.Attach(hBrush);
  return hBrush;
}

BOOL CxEdit::SetRange(double dMin, double dMax) {
  // OnChar relies on a finite maximum: its text then ends in a point and two decimals, which are
  // cut off by length.
  if (!std::isfinite(dMin) || !std::isfinite(dMax)) return FALSE;
  m_dMin = dMin;
  m_dMax = dMax;
  return TRUE;
}

void CxEdit::GetRange(double& dMin, double& dMax) const {
  dMin = m_dMin;
  dMax = m_dMax;
}

BOOL CxEdit::SetStep(double dStep) {
  if (!std::isfinite(dStep)) return FALSE;
  m_dStep = dStep;
  return TRUE;
}

double CxEdit::GetStep() const { return m_dStep; }
void CxEdit::SetFloat(BOOL bFloat) { m_bFloat = bFloat; }
BOOL CxEdit::GetFloat() const { return m_bFloat; }

CxSpinButtonCtrl* CxEdit::CreateSpin(UINT nID, DWORD dwStyle) {
  if (m_pSpin) return m_pSpin;
  if (!::IsWindow(m_hWnd)) return nullptr;
  CWnd* pParent = GetParent();
  if (!pParent) return nullptr;
  auto* pSpin = new CxSpinButtonCtrl;
  if (!pSpin->Create(dwStyle | WS_CHILD, CRect(0, 0, kSpinWidth, 0), pParent, nID)) {
    delete pSpin;
    return nullptr;
  }
  // Needed because the control's parent is the edit's parent; without this its steps would go
  // nowhere.
  pSpin->SetNotifyWindow(m_hWnd);
  // Stored before PositionSpin, which does nothing while m_pSpin is null.
  m_pSpin = pSpin;
  PositionSpin();
  return m_pSpin;
}

CxSpinButtonCtrl* CxEdit::GetSpin() const { return m_pSpin; }

void CxEdit::SetChanged(bool bChanged) { m_bChanged = bChanged; }
bool CxEdit::GetChanged() const { return m_bChanged; }

void CxEdit::PreSubclassWindow() {
  CWnd::PreSubclassWindow();
  ReplaceBrush(m_crBk);
}

void CxEdit::MoveCaretToEnd() {
  char text[kTextMax] = {};
  GetWindowText(text, kTextMax);
  const size_t n = std::strlen(text);
  // Sent straight to the window procedure, each key also passes through OnKeyDown and refreshes
  // the recorded selection. "7.50" takes four keys.
  for (size_t i = 0; i < n; ++i) SendMessage(WM_KEYDOWN, VK_RIGHT, kRightKeyData);
}

void CxEdit::PositionSpin() {
  if (!m_pSpin || !::IsWindow(m_pSpin->m_hWnd)) return;
  HWND hParent = ::GetParent(m_hWnd);
  if (!hParent) return;
  CRect rc;
  GetWindowRect(&rc);
  // MoveWindow places a child in its parent's client coordinates.
  CWnd::FromHandle(hParent)->ScreenToClient(&rc);
  // An edit at (10, 20)-(60, 40) gets its companion at x 60, y 19, 21 pixels high, so both end at
  // the same bottom.
  m_pSpin->MoveWindow(rc.right, rc.top - 1, kSpinWidth, rc.bottom - rc.top + 1, TRUE);
}

const char* CxEdit::FormatDouble(double d) {
  _snprintf(g_szNumber, sizeof g_szNumber, "%.02lf", d);
  return g_szNumber;
}

BOOL CxEdit::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* pHdr = reinterpret_cast<const NMHDR*>(lParam);
  if (!pHdr) return FALSE;
  if (!m_pSpin || !m_pSpin->m_hWnd || pHdr->hwndFrom != m_pSpin->m_hWnd) return CWnd::OnNotify(wParam, lParam, pResult);

  char text[kTextMax] = {};
  GetWindowText(text, kTextMax);
  // The direction travels in an unsigned field; the cast turns 0xFFFFFFFF back into -1.
  const bool bUp = static_cast<int>(pHdr->code) > 0;
  char next[kTextMax] = {};
  if (m_bFloat) {
    double v = std::atof(text);
    const double t = bUp ? v + m_dStep : v - m_dStep;
    // A step past the bound is refused, not shortened: with step 0.25 and maximum 1.00, "0.90"
    // stays "0.90". Only the bound in the direction of the step is tested. With the initial bounds
    // of 0 an upward step from 0 is refused.
    if (bUp ? t <= m_dMax : t >= m_dMin) v = t;
    std::strncpy(next, FormatDouble(v), kTextMax - 1);
  } else {
    int n = ParseLong(text);
    // The bound is tested with the full step, but the value moves by its whole part. With step
    // 1.5, 4 goes to 5 if the maximum is 6 and stays at 4 if it is 5, since 5.5 exceeds it.
    const double s = std::trunc(m_dStep);
    const double t = bUp ? n + m_dStep : n - m_dStep;
    const double r = bUp ? n + s : n - s;
    // A step that would leave the 32-bit range is blocked like one that passes a bound.
    if ((bUp ? t <= m_dMax : t >= m_dMin) && r >= INT_MIN && r <= INT_MAX) n = static_cast<int>(r);
    _ltoa(n, next, 10);
  }
  SetWindowText(next);
  MoveCaretToEnd();
  // Reported for a refused step as well, since the text was rewritten.
  SetChanged(true);
  return TRUE;
}

// The parent picks colours by focus when the edit paints, so a focus change needs a full repaint.
void CxEdit::OnSetFocus(CWnd*) {
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
  Default();
}

void CxEdit::OnKillFocus(CWnd*) {
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
  Default();
}

// The companion is a sibling window and does not follow the edit by itself; OnMove does the same.
void CxEdit::OnSize(UINT, int, int) {
  Default();
  PositionSpin();
}

void CxEdit::OnMove(int, int) {
  Default();
  PositionSpin();
}

void CxEdit::OnChar(UINT nChar, UINT, UINT) {
  const UINT ch = nChar & 0xFF;
  // Without a positive maximum nothing is filtered. Backspace, the point and the minus sign pass
  // in any case.
  if (!(m_dMax > 0.0) || ch < '0' || ch > '9') {
    Default();
    return;
  }
  char text[kTextMax] = {};
  GetWindowText(text, kTextMax);
  const size_t len = std::strlen(text);
  if (len == 0) {
    Default();
    return;
  }
  char max[kTextMax] = {};
  if (!m_bFloat) {
    _snprintf(max, kTextMax - 1, "%d", TruncateToInt(m_dMax));
    // Length is compared, not value: with a maximum of 100 a third digit is accepted, even for
    // 999, and a fourth is dropped.
    if (len < std::strlen(max)) Default();
    return;
  }
  DWORD dwStart = 0, dwEnd = 0;
  SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
  _snprintf(max, kTextMax - 1, "%0.2f", m_dMax);
  // "100.00" has six characters, less three for the point and decimals: three places before the
  // point.
  const size_t nBeforePoint = std::strlen(max) - 3;
  if (const char* pPoint = std::strchr(text, '.')) {
    const size_t d = static_cast<size_t>(pPoint - text);
    // d counts the characters before the point. With three places allowed, "123.4" takes a digit
    // behind the point but none before it, while "12.5" takes one on either side.
    if (dwEnd > d || d < nBeforePoint) Default();
    return;
  }
  if (len < nBeforePoint) {
    Default();
    return;
  }
  // The digit is dropped here. If text was selected at the last key-down, the text and selection
  // recorded then are put back.
  if (m_nSelEnd - m_nSelStart > 0) {
    SetWindowText(m_szSaved);
    SendMessage(EM_SETSEL, static_cast<WPARAM>(m_nSelStart), static_cast<LPARAM>(m_nSelEnd));
    SendMessage(EM_SCROLLCARET);
  }
}

void CxEdit::OnKeyDown(UINT, UINT, UINT) {
  // With null pointers the message returns both ends packed, start in the low word and end in the
  // high word. It is read before Default, which may let the key change the selection.
  const DWORD dwSel = static_cast<DWORD>(SendMessage(EM_GETSEL, 0, 0));
  m_nSelStart = LOWORD(dwSel);
  m_nSelEnd = HIWORD(dwSel);
  // m_szSaved is refreshed just for a non-empty selection, the same condition under which OnChar
  // uses it.
  if (m_nSelEnd - m_nSelStart > 0) {
    std::memset(m_szSaved, 0, sizeof m_szSaved);
    GetWindowText(m_szSaved, sizeof m_szSaved);
  }
  Default();
}

void CxEdit::OnDestroy() {
  // The saved text may be a copy of a password.
  SecureZeroMemory(m_szSaved, sizeof m_szSaved);
  Default();
}
