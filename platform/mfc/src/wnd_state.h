// The window layer's per-thread state: the handle maps, the temporary wrappers, the current
// message and the window that the creation hook is to attach.
#pragma once

#include <unordered_map>

#include "afxwin_wnd.h"

namespace vpmfc {

struct WndThreadState {
  ~WndThreadState();

  std::unordered_map<HWND, CWnd*> permanent;
  // Wrappers made for handles that no object owns; they never destroy or delete their handle.
  std::unordered_map<HWND, CWnd*> tempWindows;
  std::unordered_map<HDC, CDC*> tempDCs;
  std::unordered_map<HFONT, CFont*> tempFonts;

  MSG lastSentMsg{};         // the message that AfxCallWndProc is delivering
  CWnd* pWndInit = nullptr;  // attached by the creation hook to the next window made
  HHOOK hCbtHook = nullptr;

  void ReleaseTemporaries();
};

WndThreadState& ThreadState();

// The first entry of the map chain, most derived map first, for the message, code and ID.
const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage, UINT nCode, UINT nID);

CDC* TemporaryDC(HDC hDC);
CFont* TemporaryFont(HFONT hFont);

// A CDC over a DC that belongs to someone else, for the length of one handler call.
class BorrowedDC : public CDC {
 public:
  explicit BorrowedDC(HDC hDC) { Attach(hDC); }
  ~BorrowedDC() override { Detach(); }
};

// Makes msg the thread's current message until the end of the scope.
class CurrentMessage {
 public:
  CurrentMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
  ~CurrentMessage();

 private:
  MSG m_saved;
};

}  // namespace vpmfc
