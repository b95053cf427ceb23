// The per-thread handle maps: attached (permanent) window objects and the temporary wrappers
// that FromHandle and its kind hand out until the thread's next idle time.
#include "wnd_state.h"

namespace vpmfc {

WndThreadState::~WndThreadState() { ReleaseTemporaries(); }

// Pointers from FromHandle, TemporaryDC and TemporaryFont dangle after this, so they must not be
// stored.
void WndThreadState::ReleaseTemporaries() {
  // Swapped out first: a destructor may ask for new temporaries.
  std::unordered_map<HWND, CWnd*> windows;
  std::unordered_map<HDC, CDC*> dcs;
  std::unordered_map<HFONT, CFont*> fonts;
  windows.swap(tempWindows);
  dcs.swap(tempDCs);
  fonts.swap(tempFonts);
  for (auto& [hWnd, pWnd] : windows) {
    // With a null handle the destructor returns at once and leaves the real window alone.
    pWnd->m_hWnd = nullptr;
    delete pWnd;
  }
  for (auto& [hDC, pDC] : dcs) {
    // The handle is taken out before the delete, so the DC outlives its wrapper.
    pDC->Detach();
    delete pDC;
  }
  for (auto& [hFont, pFont] : fonts) {
    pFont->Detach();
    delete pFont;
  }
}

// Each thread has its own maps, so a window attached in one thread is not found from another.
WndThreadState& ThreadState() {
  thread_local WndThreadState state;
  return state;
}

CDC* TemporaryDC(HDC hDC) {
  if (!hDC) return nullptr;
  // The lookup inserts a null slot for a new handle and the reference fills it, so repeated calls
  // return the same wrapper until the release.
  CDC*& pDC = ThreadState().tempDCs[hDC];
  if (!pDC) {
    pDC = new CDC;
    pDC->Attach(hDC);
  }
  return pDC;
}

CFont* TemporaryFont(HFONT hFont) {
  if (!hFont) return nullptr;
  CFont*& pFont = ThreadState().tempFonts[hFont];
  if (!pFont) {
    pFont = new CFont;
    pFont->Attach(hFont);
  }
  return pFont;
}

CurrentMessage::CurrentMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    : m_saved(ThreadState().lastSentMsg) {
  MSG& current = ThreadState().lastSentMsg;
  current.hwnd = hWnd;
  current.message = message;
  current.wParam = wParam;
  current.lParam = lParam;
}

// Handling one message often sends another. Putting the outer one back lets its handler still call
// Default() or reflect correctly afterwards.
CurrentMessage::~CurrentMessage() { ThreadState().lastSentMsg = m_saved; }

}  // namespace vpmfc

using vpmfc::ThreadState;

CWnd* CWnd::FromHandle(HWND hWnd) {
  if (!hWnd) return nullptr;
  // An attached object comes first, so its derived class answers and not a plain wrapper.
  if (CWnd* pWnd = FromHandlePermanent(hWnd)) return pWnd;
  CWnd*& pTemp = ThreadState().tempWindows[hWnd];
  if (!pTemp) pTemp = new CWnd(hWnd);
  return pTemp;
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
  if (!hWnd) return nullptr;
  const auto& permanent = ThreadState().permanent;
  auto it = permanent.find(hWnd);
  return it == permanent.end() ? nullptr : it->second;
}

void CWnd::DeleteTempMap() { ThreadState().ReleaseTemporaries(); }

BOOL CWnd::Attach(HWND hWndNew) {
  if (!hWndNew || m_hWnd) return FALSE;
  auto& permanent = ThreadState().permanent;
  // Fails if the handle already has an object in this thread; m_hWnd is set only afterwards, so
  // the map and the object agree.
  if (!permanent.emplace(hWndNew, this).second) return FALSE;
  m_hWnd = hWndNew;
  return TRUE;
}

HWND CWnd::Detach() {
  const HWND hWnd = m_hWnd;
  if (hWnd) {
    auto& permanent = ThreadState().permanent;
    auto it = permanent.find(hWnd);
    // A wrapper may share its handle with an attached object, whose entry must stay.
    if (it != permanent.end() && it->second == this) permanent.erase(it);
    m_hWnd = nullptr;
  }
  return hWnd;
}
