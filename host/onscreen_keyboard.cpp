/*
 * Shows a window of shuffled character keys and sends what is pressed to one edit control. Open
 * finds the edit by its address, shuffles the keys, starts the watch and places the window; KeyWnd
 * turns mouse messages into calls of Press, which looks the edit up again before touching it. Open
 * keyboards form a linked list served by one hook, which closes a keyboard when its edit is about
 * to be destroyed. The list has no lock, and hook and search cover only the calling thread, so
 * keyboards belong on the thread that owns the edits.
 */
#include "host/onscreen_keyboard.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace host {
namespace {

constexpr char kClassName[] = "VpOnScreenKeyboard";

// The layout: a layer's character keys in a grid, the command keys in two rows below them.
constexpr int kColumns = 9;
constexpr int kCharRows = 4;
constexpr int kCommandRows = 2;
constexpr int kKeySize = 32;
constexpr int kGap = 4;
// Nine keys and ten gaps give 9 * 32 + 10 * 4 = 328 pixels; the six rows below give 220 in the
// same way.
constexpr int kClientWidth = kColumns * kKeySize + (kColumns + 1) * kGap;
constexpr int kClientHeight = (kCharRows + kCommandRows) * kKeySize + (kCharRows + kCommandRows + 1) * kGap;
constexpr int kMargin = 8;  // between the keyboard and the edit's top-level window

// The kit's flat look.
constexpr COLORREF kBackground = 0x00F5F3F0;
// A COLORREF holds blue, green and red from high to low, so this face has red 0xD4, green 0xD0 and
// blue 0xC8.
constexpr COLORREF kFace = 0x00C8D0D4;
constexpr COLORREF kDownFace = 0x00B4BCC0;
constexpr COLORREF kText = 0x00000000;
constexpr COLORREF kLight = 0x00FFFFFF;
constexpr COLORREF kShadow = 0x00808080;
constexpr COLORREF kDark = 0x00404040;

// The two layers: together with Shift and Space every printable ASCII character.
constexpr char kLetters[] = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr char kSymbols[] = "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
// The 36 letters and digits fill the nine by four grid exactly; the 32 symbols leave four cells
// empty. A longer layer would run into the command rows.
static_assert(sizeof kLetters - 1 <= kColumns * kCharRows && sizeof kSymbols - 1 <= kColumns * kCharRows);
// The digit row with Shift down, as on a US keyboard: ")" over 0, "!" over 1 ...
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

// A digit is its own index into the table, so '7' gives '&'. Symbols have no shifted form and come
// back unchanged.
char ShiftedOf(char c) {
  if (c >= '0' && c <= '9') return kShiftedDigits[c - '0'];
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  return c;
}

bool EqualNoCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b))) return false;
  // The loop stops at the shorter text, so this comparison keeps "Edi" from matching "Edit".
  return *a == *b;
}

// Decimal text as _ltoa writes it: an optional minus sign and digits, nothing else, within long.
bool ParseAddress(const char* text, std::uintptr_t* pAddress) {
  if (!text) return false;
  const bool negative = *text == '-';
  if (negative) ++text;
  if (!*text) return false;
  unsigned long magnitude = 0;
  // The negative range reaches one further, to the magnitude of LONG_MIN.
  const unsigned long limit = negative ? static_cast<unsigned long>(LONG_MAX) + 1 : LONG_MAX;
  for (; *text; ++text) {
    if (*text < '0' || *text > '9') return false;
    const unsigned digit = static_cast<unsigned>(*text - '0');
    // Tested before the multiplication, so the sum cannot pass the limit. With a 32-bit long,
    // 214748364 may be followed by 7 but not by 8.
    if (magnitude > (limit - digit) / 10) return false;
    magnitude = magnitude * 10 + digit;
  }
  // A negative value is an address above LONG_MAX on a system whose long is as wide as a pointer.
  *pAddress = static_cast<std::uintptr_t>(negative ? 0 - magnitude : magnitude);
  return *pAddress != 0;
}

// Carries the wanted address into the window enumeration and the match out of it; both results
// stay null when nothing matches.
struct EditSearch {
  std::uintptr_t address;
  CWnd* pFound;
  HWND hFound;
};

BOOL CALLBACK MatchEdit(HWND hWnd, LPARAM lParam) {
  auto* search = reinterpret_cast<EditSearch*>(lParam);
  // Longer class names are cut to seven characters, which still cannot equal "Edit".
  char className[8];
  if (::GetClassNameA(hWnd, className, sizeof className) > 0 && EqualNoCase(className, "Edit")) {
    // Only a window that already has a permanent CWnd object can match. The address from the text
    // is compared and never dereferenced, so a stale or made-up number finds nothing.
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd && reinterpret_cast<std::uintptr_t>(pWnd) == search->address) {
      search->pFound = pWnd;
      search->hFound = hWnd;
      return FALSE;
    }
  }
  return TRUE;
}

BOOL CALLBACK SearchTopLevel(HWND hWnd, LPARAM lParam) {
  auto* search = reinterpret_cast<EditSearch*>(lParam);
  // MatchEdit returns TRUE when the window itself is no match; EnumChildWindows then visits nested
  // children too.
  if (MatchEdit(hWnd, lParam)) ::EnumChildWindows(hWnd, &MatchEdit, lParam);
  return search->pFound ? FALSE : TRUE;
}

bool RegisterKeyboardClass() {
  WNDCLASSA existing;
  // Asking first lets later keyboards share the class, since registering the same name again would
  // fail.
  if (::GetClassInfoA(nullptr, kClassName, &existing)) return true;
  WNDCLASSA wc{};
  wc.lpfnWndProc = ::DefWindowProcA;  // CWnd::CreateEx puts the library's procedure in its place
  wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = kClassName;  // no CS_DBLCLKS: quick clicks on one key type it each time
  return ::RegisterClassA(&wc) != 0;
}

// The keyboards that the destruction hook serves, and the hook itself.
OnScreenKeyboard* g_pWatched = nullptr;
// Set when the first keyboard joins the list and removed when the last one leaves it.
HHOOK g_hCbtHook = nullptr;

}  // namespace

// The keyboard's window: it paints the keys and presses them on its own mouse messages, and is
// never activated, so the focus stays where it is.
class OnScreenKeyboard::KeyWnd : public CWnd {
 public:
  explicit KeyWnd(OnScreenKeyboard& owner) : m_owner(owner), m_nPressed(-1), m_bInside(false) {}

  // The key held down while the mouse is over it, or -1.
  int ShownPressed() const { return m_bInside ? m_nPressed : -1; }

 protected:
  afx_msg void OnPaint() {
    CPaintDC dc(this);
    m_owner.Paint(dc, ShownPressed());
  }

  // The click is still delivered as a mouse message, but the window is not activated and the edit
  // keeps the focus.
  afx_msg int OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }

  afx_msg void OnLButtonDown(UINT, CPoint point) {
    m_nPressed = m_owner.KeyAt(point);
    m_bInside = m_nPressed >= 0;
    if (m_nPressed < 0) return;
    // With the capture, moves and the release arrive even when the mouse has left the window.
    SetCapture();
    Invalidate(FALSE);
  }

  afx_msg void OnMouseMove(UINT, CPoint point) {
    if (m_nPressed < 0) return;
    const bool inside = ::PtInRect(&m_owner.keys_[static_cast<size_t>(m_nPressed)].rect, point) != FALSE;
    // Repaints only when the mouse crosses the key's edge. The key stays remembered, so coming
    // back presses it down again.
    if (inside == m_bInside) return;
    m_bInside = inside;
    Invalidate(FALSE);
  }

  afx_msg void OnLButtonUp(UINT, CPoint point) {
    if (m_nPressed < 0) return;
    // A copy, because Press may rebuild or clear keys_ while the key is in use.
    const Key key = m_owner.keys_[static_cast<size_t>(m_nPressed)];
    m_nPressed = -1;
    m_bInside = false;
    // ReleaseCapture sends WM_CAPTURECHANGED at once; the state is reset before it, so that
    // handler finds nothing to do.
    if (CWnd::GetCapture() == this) ::ReleaseCapture();
    Invalidate(FALSE);
    if (::PtInRect(&key.rect, point)) m_owner.Press(key);
  }

  // When another window takes the capture, the press is dropped and nothing is typed.
  afx_msg void OnCaptureChanged(CWnd*) {
    if (m_nPressed < 0) return;
    m_nPressed = -1;
    m_bInside = false;
    Invalidate(FALSE);
  }

  afx_msg void OnDestroy() {
    m_nPressed = -1;
    m_bInside = false;
    // Covers a window destroyed by other means than Close, so the list never keeps a keyboard
    // whose window is gone.
    m_owner.Forget();
    Default();
  }

  DECLARE_MESSAGE_MAP()

 private:
  OnScreenKeyboard& m_owner;
  int m_nPressed;
  bool m_bInside;
};

BEGIN_MESSAGE_MAP(OnScreenKeyboard::KeyWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_MOUSEACTIVATE()
  ON_WM_LBUTTONDOWN()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONUP()
  ON_WM_CAPTURECHANGED()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

OnScreenKeyboard::OnScreenKeyboard()
    : wnd_(new KeyWnd(*this)),
      edit_(0),
      editWindow_(nullptr),
      shift_(false),
      symbols_(false),
      rng_(std::random_device{}()),
      watched_(false),
      nextWatched_(nullptr) {}

// Closing here destroys the window while the members that OnDestroy uses still exist.
OnScreenKeyboard::~OnScreenKeyboard() { Close(); }

// Takes effect at the next Open; keys already laid out stay where they are.
void OnScreenKeyboard::SetSeed(unsigned seed) { rng_.seed(seed); }

bool OnScreenKeyboard::IsOpen() const { return wnd_->m_hWnd != nullptr; }

HWND OnScreenKeyboard::Window() const { return wnd_->m_hWnd; }

CWnd* OnScreenKeyboard::FindEdit(std::uintptr_t address, HWND* phWnd) {
  EditSearch search{address, nullptr, nullptr};
  ::EnumThreadWindows(::GetCurrentThreadId(), &SearchTopLevel, reinterpret_cast<LPARAM>(&search));
  if (phWnd) *phWnd = search.hFound;
  return search.pFound;
}

bool OnScreenKeyboard::Open(const char* editAddressText) {
  std::uintptr_t address = 0;
  HWND hEdit = nullptr;
  // What can fail comes before any change of state, so a refused call leaves an open keyboard
  // serving its former edit.
  if (!ParseAddress(editAddressText, &address) || !FindEdit(address, &hEdit)) return false;
  if (!IsOpen() && !Create()) return false;
  edit_ = address;
  editWindow_ = hEdit;
  shift_ = false;
  symbols_ = false;
  Shuffle();
  Watch();
  Place(hEdit);
  wnd_->Invalidate(FALSE);
  // The button that asked for the keyboard has the focus now; what the operator types on the
  // physical keyboard belongs in the edit as well.
  ::SetFocus(hEdit);
  return true;
}

bool OnScreenKeyboard::Create() {
  if (!RegisterKeyboardClass()) return false;
  const DWORD style = WS_POPUP | WS_BORDER;
  const DWORD exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
  // The window starts hidden at the origin, and Place shows it. With a border one pixel wide the
  // outer size is 330 by 222.
  RECT frame{0, 0, kClientWidth, kClientHeight};
  ::InflateRect(&frame, ::GetSystemMetrics(SM_CXBORDER), ::GetSystemMetrics(SM_CYBORDER));
  return wnd_->CreateEx(exStyle, kClassName, "", style, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                        nullptr, nullptr) != FALSE;
}

void OnScreenKeyboard::Close() {
  if (wnd_->m_hWnd) wnd_->DestroyWindow();  // OnDestroy forgets the edit
  // Does nothing more if OnDestroy has already run, because Unwatch and the resets can be
  // repeated.
  Forget();
}

void OnScreenKeyboard::Forget() {
  Unwatch();
  edit_ = 0;
  editWindow_ = nullptr;
  keys_.clear();
}

void OnScreenKeyboard::Shuffle() {
  // Fisher-Yates with an unbiased draw from the generator's own output, so that a seed gives the
  // same order with every standard library.
  auto shuffled = [this](const char* characters) {
    std::string order = characters;
    // The order must not be empty, or size() - 1 would wrap around; both layers are constants with
    // characters in them.
    for (size_t i = order.size() - 1; i > 0; --i) {
      const std::uint32_t bound = static_cast<std::uint32_t>(i + 1);
      // For 36 characters 2^32 % 36 is 4, so draws 0 to 3 are thrown away and the rest divides
      // evenly among the positions.
      const std::uint32_t reject = static_cast<std::uint32_t>(0x100000000ull % bound);
      std::uint32_t draw;
      do draw = static_cast<std::uint32_t>(rng_());
      while (draw < reject);
      std::swap(order[i], order[draw % bound]);
    }
    return order;
  };
  // Both layers draw from one generator in this order; swapping the lines would change the layouts
  // that a seed gives.
  letterOrder_ = shuffled(kLetters);
  symbolOrder_ = shuffled(kSymbols);
  Layout();
}

void OnScreenKeyboard::Layout() {
  // Rebuilding makes earlier indexes into keys_ meaningless.
  keys_.clear();
  const std::string& order = symbols_ ? symbolOrder_ : letterOrder_;
  for (size_t i = 0; i < order.size(); ++i) {
    const int column = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
    const int x = kGap + column * (kKeySize + kGap), y = kGap + row * (kKeySize + kGap);
    // Index 10 lands in column 1 of row 1, with its corner at 4 + 36 = 40 both ways.
    keys_.push_back(Key{Action::kChar, order[i], ShiftedOf(order[i]), RECT{x, y, x + kKeySize, y + kKeySize}});
  }
  // The columns of each command row must add up to kColumns: 2 + 3 + 4 and 3 + 3 + 3.
  static constexpr struct {
    Action action;
    int row;
    int columns;
  } kCommands[] = {{Action::kShift, 0, 2},     {Action::kSymbols, 0, 3}, {Action::kSpace, 0, 4},
                   {Action::kBackspace, 1, 3}, {Action::kClear, 1, 3},   {Action::kClose, 1, 3}};
  int column = 0, row = 0;
  for (const auto& command : kCommands) {
    if (command.row != row) row = command.row, column = 0;
    const int x = kGap + column * (kKeySize + kGap);
    const int y = kGap + (kCharRows + row) * (kKeySize + kGap);
    // A wide key also covers the gaps between its columns: three columns make 3 * 32 + 2 * 4 = 104
    // pixels.
    const int width = command.columns * kKeySize + (command.columns - 1) * kGap;
    keys_.push_back(Key{command.action, 0, 0, RECT{x, y, x + width, y + kKeySize}});
    column += command.columns;
  }
}

void OnScreenKeyboard::Place(HWND hEdit) {
  RECT owner{}, own{};
  ::GetWindowRect(::GetAncestor(hEdit, GA_ROOT), &owner);
  ::GetWindowRect(wnd_->m_hWnd, &own);
  const int cx = own.right - own.left, cy = own.bottom - own.top;
  const int screenCx = ::GetSystemMetrics(SM_CXSCREEN), screenCy = ::GetSystemMetrics(SM_CYSCREEN);
  // Right of the window, else left of it, else below, else above, each as far as it fits; the
  // result is kept on the screen.
  int x = owner.right + kMargin, y = owner.top;
  if (x + cx > screenCx) {
    x = owner.left - kMargin - cx;
    if (x < 0) {
      x = owner.left;
      y = owner.bottom + kMargin;
      if (y + cy > screenCy) y = owner.top - kMargin - cy;
    }
  }
  // The outer max wins when the keyboard is larger than the screen, which keeps its top left
  // corner visible.
  x = std::max(0, std::min(x, screenCx - cx));
  y = std::max(0, std::min(y, screenCy - cy));
  wnd_->SetWindowPos(&CWnd::wndTopMost, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

int OnScreenKeyboard::KeyAt(POINT client) const {
  for (size_t i = 0; i < keys_.size(); ++i)
    if (::PtInRect(&keys_[i].rect, client)) return static_cast<int>(i);
  // A click in a gap between keys hits nothing.
  return -1;
}

std::string OnScreenKeyboard::Label(const Key& key) const {
  switch (key.action) {
    case Action::kChar:
      // Press sends this same character, so a key types what it shows.
      return std::string(1, shift_ ? key.shifted : key.ch);
    case Action::kShift:
      return "Shift";
    case Action::kSymbols:
      return "Symbols";
    case Action::kSpace:
      return "Space";
    case Action::kBackspace:
      return "Backspace";
    case Action::kClear:
      return "Clear";
    case Action::kClose:
      return "Close";
  }
  return std::string();
}

bool OnScreenKeyboard::KeyRect(const char* label, RECT* pRect) const {
  if (!label || !pRect || !IsOpen()) return false;
  for (const Key& key : keys_) {
    // Case is ignored, so "q" finds its key with or without Shift; the key of 1, however, is
    // called "!" while Shift is down. Only the layer on show is searched.
    if (!EqualNoCase(Label(key).c_str(), label)) continue;
    *pRect = key.rect;
    POINT origin{0, 0};
    ::ClientToScreen(wnd_->m_hWnd, &origin);
    ::OffsetRect(pRect, origin.x, origin.y);
    return true;
  }
  return false;
}

void OnScreenKeyboard::Press(Key key) {
  if (key.action == Action::kClose) {
    Close();
    return;
  }
  CWnd* pEdit = FindEdit(edit_, nullptr);
  if (!pEdit) {  // the edit went away without its window being destroyed: touch nothing
    Close();
    return;
  }
  switch (key.action) {
    case Action::kChar: {
      const char ch = Label(key)[0];
      // Sent straight to the edit, so it arrives whichever window has the focus. Handlers that run
      // during the call may close the keyboard, so nothing of it is used afterwards.
      pEdit->SendMessage(WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(ch)), 1);
      break;
    }
    case Action::kShift:
      // Shift stays down until it is pressed again, not just for one character.
      shift_ = !shift_;
      wnd_->Invalidate(FALSE);
      break;
    case Action::kSymbols:
      symbols_ = !symbols_;
      // Lays out the stored order without shuffling, so each layer keeps its arrangement until the
      // next Open.
      Layout();
      wnd_->Invalidate(FALSE);
      break;
    case Action::kSpace:
      pEdit->SendMessage(WM_CHAR, ' ', 1);
      break;
    case Action::kBackspace:
      pEdit->SendMessage(WM_CHAR, VK_BACK, 1);
      break;
    case Action::kClear:
      pEdit->SetWindowText("");
      break;
    case Action::kClose:
      break;
  }
}

void OnScreenKeyboard::Paint(CDC& dc, int pressed) const {
  CRect client;
  wnd_->GetClientRect(&client);
  dc.FillSolidRect(&client, kBackground);
  CGdiObject* pOldFont = dc.SelectStockObject(DEFAULT_GUI_FONT);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(kText);
  for (size_t i = 0; i < keys_.size(); ++i) {
    const Key& key = keys_[i];
    const bool latched = (key.action == Action::kShift && shift_) || (key.action == Action::kSymbols && symbols_);
    const bool down = static_cast<int>(i) == pressed || latched;
    CRect rc(key.rect);
    dc.FillSolidRect(&rc, down ? kDownFace : kFace);
    // Swapping the light and dark edges makes the key look sunken; the label below moves by one
    // pixel to match.
    dc.Draw3dRect(&rc, down ? kDark : kLight, down ? kLight : kDark);
    rc.DeflateRect(1, 1);
    dc.Draw3dRect(&rc, down ? kShadow : kFace, down ? kFace : kShadow);
    if (down) rc.OffsetRect(1, 1);
    const std::string label = Label(key);
    // Without DT_NOPREFIX the label "&" would be read as a mnemonic mark and not be drawn.
    dc.DrawText(label.c_str(), &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  if (pOldFont) dc.SelectObject(pOldFont);
}

void OnScreenKeyboard::Watch() {
  if (watched_) return;
  if (!g_hCbtHook) {
    g_hCbtHook = ::SetWindowsHookExA(WH_CBT, &CbtHook, nullptr, ::GetCurrentThreadId());
    if (!g_hCbtHook) return;  // keys still check the edit before they touch it
  }
  nextWatched_ = g_pWatched;
  g_pWatched = this;
  watched_ = true;
}

void OnScreenKeyboard::Unwatch() {
  if (!watched_) return;
  // Walking the links themselves lets the first keyboard be removed like any other.
  for (OnScreenKeyboard** pp = &g_pWatched; *pp; pp = &(*pp)->nextWatched_) {
    if (*pp != this) continue;
    *pp = nextWatched_;
    break;
  }
  nextWatched_ = nullptr;
  watched_ = false;
  if (!g_pWatched && g_hCbtHook) {
    ::UnhookWindowsHookEx(g_hCbtHook);
    g_hCbtHook = nullptr;
  }
}

LRESULT CALLBACK OnScreenKeyboard::CbtHook(int nCode, WPARAM wParam, LPARAM lParam) {
  // Kept in a local because Close may remove the last keyboard and set the global to null before
  // the call below.
  const HHOOK hook = g_hCbtHook;
  if (nCode == HCBT_DESTROYWND) {
    const HWND hDying = reinterpret_cast<HWND>(wParam);
    for (OnScreenKeyboard* p = g_pWatched; p;) {
      // Read before Close, which resets nextWatched_ by way of Unwatch.
      OnScreenKeyboard* pNext = p->nextWatched_;
      // The hook runs before the window is destroyed, so IsChild still sees the edit inside a
      // dying dialog.
      if (p->editWindow_ && (hDying == p->editWindow_ || ::IsChild(hDying, p->editWindow_))) p->Close();
      p = pNext;
    }
  }
  return ::CallNextHookEx(hook, nCode, wParam, lParam);
}

}  // namespace host
