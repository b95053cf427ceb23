// The MFC-shaped window layer: command targets with message maps, CWnd over an HWND with its
// handle maps, creation, subclassing, message dispatch and reflection, the window DCs, and the
// thread and application objects with their message loop.
#pragma once

#include <bit>

#include "afxwin.h"
#include "afxstr.h"

class CCmdTarget;
class CWnd;
class CScrollBar;
struct CCreateContext;

#define afx_msg

// The 16-bit colour message under which every WM_CTLCOLORxxx reaches a message map, and the
// offset at which a parent reflects a child's notification back to the child's own map.
#define WM_CTLCOLOR 0x0019
#define WM_REFLECT_BASE 0xBC00

// Command codes in OnCmdMsg: a menu or accelerator command, and a command-state query.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI (-1)

typedef void (CCmdTarget::*AFX_PMSG)();
typedef void (CWnd::*AFX_PMSGW)();

// How a map entry's handler is called: its return type and arguments.
enum AfxSig : UINT_PTR {
  AfxSig_end = 0,
  AfxSig_lwl,         // LRESULT (WPARAM, LPARAM): ON_MESSAGE
  AfxSig_is,          // int (LPCREATESTRUCT)
  AfxSig_vv,          // void ()
  AfxSig_bD,          // BOOL (CDC*)
  AfxSig_vwii,        // void (UINT, int, int): OnSize
  AfxSig_vii,         // void (int, int): OnMove
  AfxSig_vW,          // void (CWnd*) from wParam: OnSetFocus, OnKillFocus
  AfxSig_vW2,         // void (CWnd*) from lParam: OnCaptureChanged
  AfxSig_vb,          // void (BOOL): OnEnable
  AfxSig_vbw,         // void (BOOL, UINT): OnShowWindow
  AfxSig_vt,          // void (UINT_PTR): OnTimer
  AfxSig_vwww,        // void (UINT, UINT, UINT): key messages
  AfxSig_vwp,         // void (UINT, CPoint): mouse messages
  AfxSig_bWww,        // BOOL (CWnd*, UINT, UINT): OnSetCursor
  AfxSig_iWww,        // int (CWnd*, UINT, UINT): OnMouseActivate
  AfxSig_wp,          // UINT (CPoint): OnNcHitTest
  AfxSig_wv,          // UINT (): OnGetDlgCode
  AfxSig_hDWw,        // HBRUSH (CDC*, CWnd*, UINT): OnCtlColor
  AfxSig_hDw,         // HBRUSH (CDC*, UINT): reflected CtlColor
  AfxSig_vDRAWITEM,   // void (int, LPDRAWITEMSTRUCT): OnDrawItem
  AfxSig_vMEASURE,    // void (int, LPMEASUREITEMSTRUCT): OnMeasureItem
  AfxSig_vDRAWITEMr,  // void (LPDRAWITEMSTRUCT): reflected DrawItem
  AfxSig_vMEASUREr,   // void (LPMEASUREITEMSTRUCT): reflected MeasureItem
  AfxSig_vwwS,        // void (UINT, UINT, CScrollBar*): OnHScroll, OnVScroll
  AfxSig_vww,         // void (UINT, UINT): reflected HScroll, VScroll
  AfxSig_vwWb,        // void (UINT, CWnd*, BOOL): OnActivate
  AfxSigCmd_v,        // void (): commands and control notifications
  AfxSigNotify_v,     // void (NMHDR*, LRESULT*): WM_NOTIFY
};

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;  // window message
  UINT nCode;     // control or notification code (commands and notifications)
  UINT nID;       // first control ID
  UINT nLastID;   // last control ID
  UINT_PTR nSig;  // an AfxSig
  AFX_PMSG pfn;   // the handler
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// The handler that OnCmdMsg would call, when asked only to find it.
struct AFX_CMDHANDLERINFO {
  CCmdTarget* pTarget;
  AFX_PMSG pmf;
};

// A WM_NOTIFY on its way through OnCmdMsg.
struct AFX_NOTIFY {
  LRESULT* pResult;
  NMHDR* pNMHDR;
};

// A WM_CTLCOLORxxx message on its way to a reflected CtlColor handler.
struct AFX_CTLCOLOR {
  HWND hWnd;
  HDC hDC;
  UINT nCtlType;
};

// In the class body. Leaves the access protected, as MFC does.
#define DECLARE_MESSAGE_MAP()                   \
 protected:                                     \
  static const AFX_MSGMAP* GetThisMessageMap(); \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
    using ThisClass [[maybe_unused]] = theClass;                                    \
    using TheBaseClass = baseClass;                                                 \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {
#define END_MESSAGE_MAP()                                                                       \
  { 0, 0, 0, 0, AfxSig_end, nullptr }                                                           \
  }                                                                                             \
  ;                                                                                             \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
  return &messageMap;                                                                           \
  }

#define AFX_WND_ENTRY(msg, sig, type, fn) {msg, 0, 0, 0, sig, AfxWndHandler(static_cast<type>(&ThisClass::fn))},

// Window messages, each to its handler under the MFC name and signature.
#define ON_WM_CREATE() AFX_WND_ENTRY(WM_CREATE, AfxSig_is, int (CWnd::*)(LPCREATESTRUCT), OnCreate)
#define ON_WM_DESTROY() AFX_WND_ENTRY(WM_DESTROY, AfxSig_vv, void (CWnd::*)(), OnDestroy)
#define ON_WM_NCDESTROY() AFX_WND_ENTRY(WM_NCDESTROY, AfxSig_vv, void (CWnd::*)(), OnNcDestroy)
#define ON_WM_PAINT() AFX_WND_ENTRY(WM_PAINT, AfxSig_vv, void (CWnd::*)(), OnPaint)
#define ON_WM_NCPAINT() AFX_WND_ENTRY(WM_NCPAINT, AfxSig_vv, void (CWnd::*)(), OnNcPaint)
#define ON_WM_CLOSE() AFX_WND_ENTRY(WM_CLOSE, AfxSig_vv, void (CWnd::*)(), OnClose)
#define ON_WM_ERASEBKGND() AFX_WND_ENTRY(WM_ERASEBKGND, AfxSig_bD, BOOL (CWnd::*)(CDC*), OnEraseBkgnd)
#define ON_WM_SIZE() AFX_WND_ENTRY(WM_SIZE, AfxSig_vwii, void (CWnd::*)(UINT, int, int), OnSize)
#define ON_WM_MOVE() AFX_WND_ENTRY(WM_MOVE, AfxSig_vii, void (CWnd::*)(int, int), OnMove)
#define ON_WM_SETFOCUS() AFX_WND_ENTRY(WM_SETFOCUS, AfxSig_vW, void (CWnd::*)(CWnd*), OnSetFocus)
#define ON_WM_KILLFOCUS() AFX_WND_ENTRY(WM_KILLFOCUS, AfxSig_vW, void (CWnd::*)(CWnd*), OnKillFocus)
#define ON_WM_CAPTURECHANGED() AFX_WND_ENTRY(WM_CAPTURECHANGED, AfxSig_vW2, void (CWnd::*)(CWnd*), OnCaptureChanged)
#define ON_WM_ENABLE() AFX_WND_ENTRY(WM_ENABLE, AfxSig_vb, void (CWnd::*)(BOOL), OnEnable)
#define ON_WM_SHOWWINDOW() AFX_WND_ENTRY(WM_SHOWWINDOW, AfxSig_vbw, void (CWnd::*)(BOOL, UINT), OnShowWindow)
#define ON_WM_TIMER() AFX_WND_ENTRY(WM_TIMER, AfxSig_vt, void (CWnd::*)(UINT_PTR), OnTimer)
#define ON_WM_CHAR() AFX_WND_ENTRY(WM_CHAR, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnChar)
#define ON_WM_KEYDOWN() AFX_WND_ENTRY(WM_KEYDOWN, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnKeyDown)
#define ON_WM_KEYUP() AFX_WND_ENTRY(WM_KEYUP, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnKeyUp)
#define ON_WM_SYSKEYDOWN() AFX_WND_ENTRY(WM_SYSKEYDOWN, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnSysKeyDown)
#define ON_WM_LBUTTONDOWN() AFX_WND_ENTRY(WM_LBUTTONDOWN, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_WND_ENTRY(WM_LBUTTONUP, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_WND_ENTRY(WM_LBUTTONDBLCLK, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_WND_ENTRY(WM_RBUTTONDOWN, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_WND_ENTRY(WM_RBUTTONUP, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnRButtonUp)
#define ON_WM_MOUSEMOVE() AFX_WND_ENTRY(WM_MOUSEMOVE, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnMouseMove)
#define ON_WM_SETCURSOR() AFX_WND_ENTRY(WM_SETCURSOR, AfxSig_bWww, BOOL (CWnd::*)(CWnd*, UINT, UINT), OnSetCursor)
#define ON_WM_MOUSEACTIVATE() \
  AFX_WND_ENTRY(WM_MOUSEACTIVATE, AfxSig_iWww, int (CWnd::*)(CWnd*, UINT, UINT), OnMouseActivate)
#define ON_WM_NCHITTEST() AFX_WND_ENTRY(WM_NCHITTEST, AfxSig_wp, UINT (CWnd::*)(CPoint), OnNcHitTest)
#define ON_WM_GETDLGCODE() AFX_WND_ENTRY(WM_GETDLGCODE, AfxSig_wv, UINT (CWnd::*)(), OnGetDlgCode)
// Every WM_CTLCOLORxxx, with nCtlColor the CTLCOLOR_xxx index of the message.
#define ON_WM_CTLCOLOR() AFX_WND_ENTRY(WM_CTLCOLOR, AfxSig_hDWw, HBRUSH (CWnd::*)(CDC*, CWnd*, UINT), OnCtlColor)
#define ON_WM_DRAWITEM() AFX_WND_ENTRY(WM_DRAWITEM, AfxSig_vDRAWITEM, void (CWnd::*)(int, LPDRAWITEMSTRUCT), OnDrawItem)
#define ON_WM_MEASUREITEM() \
  AFX_WND_ENTRY(WM_MEASUREITEM, AfxSig_vMEASURE, void (CWnd::*)(int, LPMEASUREITEMSTRUCT), OnMeasureItem)
#define ON_WM_HSCROLL() AFX_WND_ENTRY(WM_HSCROLL, AfxSig_vwwS, void (CWnd::*)(UINT, UINT, CScrollBar*), OnHScroll)
#define ON_WM_VSCROLL() AFX_WND_ENTRY(WM_VSCROLL, AfxSig_vwwS, void (CWnd::*)(UINT, UINT, CScrollBar*), OnVScroll)
#define ON_WM_ACTIVATE() AFX_WND_ENTRY(WM_ACTIVATE, AfxSig_vwWb, void (CWnd::*)(UINT, CWnd*, BOOL), OnActivate)

// Any message to LRESULT memberFxn(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn) AFX_WND_ENTRY(message, AfxSig_lwl, LRESULT (CWnd::*)(WPARAM, LPARAM), memberFxn)

// Commands and control notifications sent to the parent, to void memberFxn().
#define ON_COMMAND(id, memberFxn) \
  {WM_COMMAND,                    \
   CN_COMMAND,                    \
   static_cast<WORD>(id),         \
   static_cast<WORD>(id),         \
   AfxSigCmd_v,                   \
   static_cast<AFX_PMSG>(&ThisClass::memberFxn)},
#define ON_CONTROL(wNotifyCode, id, memberFxn) \
  {WM_COMMAND,                                 \
   static_cast<WORD>(wNotifyCode),             \
   static_cast<WORD>(id),                      \
   static_cast<WORD>(id),                      \
   AfxSigCmd_v,                                \
   static_cast<AFX_PMSG>(&ThisClass::memberFxn)},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
// WM_NOTIFY from a child to void memberFxn(NMHDR*, LRESULT*).
#define ON_NOTIFY(wNotifyCode, id, memberFxn) \
  {WM_NOTIFY,                                 \
   static_cast<WORD>(wNotifyCode),            \
   static_cast<WORD>(id),                     \
   static_cast<WORD>(id),                     \
   AfxSigNotify_v,                            \
   AfxCmdHandler(static_cast<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(&ThisClass::memberFxn))},

// Reflected messages: what the control's parent offers back to the control's own map first.
#define ON_WM_CTLCOLOR_REFLECT() \
  AFX_WND_ENTRY(WM_REFLECT_BASE + WM_CTLCOLOR, AfxSig_hDw, HBRUSH(CWnd::*)(CDC*, UINT), CtlColor)
#define ON_WM_DRAWITEM_REFLECT() \
  AFX_WND_ENTRY(WM_REFLECT_BASE + WM_DRAWITEM, AfxSig_vDRAWITEMr, void(CWnd::*)(LPDRAWITEMSTRUCT), DrawItem)
#define ON_WM_MEASUREITEM_REFLECT() \
  AFX_WND_ENTRY(WM_REFLECT_BASE + WM_MEASUREITEM, AfxSig_vMEASUREr, void(CWnd::*)(LPMEASUREITEMSTRUCT), MeasureItem)
#define ON_WM_HSCROLL_REFLECT() \
  AFX_WND_ENTRY(WM_REFLECT_BASE + WM_HSCROLL, AfxSig_vww, void(CWnd::*)(UINT, UINT), HScroll)
#define ON_WM_VSCROLL_REFLECT() \
  AFX_WND_ENTRY(WM_REFLECT_BASE + WM_VSCROLL, AfxSig_vww, void(CWnd::*)(UINT, UINT), VScroll)
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn) \
  {WM_REFLECT_BASE + WM_COMMAND,                   \
   static_cast<WORD>(wNotifyCode),                 \
   0,                                              \
   0,                                              \
   AfxSigCmd_v,                                    \
   static_cast<AFX_PMSG>(&ThisClass::memberFxn)},
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn) \
  {WM_REFLECT_BASE + WM_NOTIFY,                   \
   static_cast<WORD>(wNotifyCode),                \
   0,                                             \
   0,                                             \
   AfxSigNotify_v,                                \
   AfxCmdHandler(static_cast<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(&ThisClass::memberFxn))},

// An object that receives commands through its message map.
class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)

 public:
  // Calls the map's handler for command nID with nCode (the low word: the notification code;
  // the high word: the message, 0 for WM_COMMAND). With pHandlerInfo, only finds it.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;
};

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
WNDPROC AfxGetAfxWndProc();
// Sends a message to pWnd's WindowProc as the current message of the thread; nothing thrown by
// a handler leaves it.
LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
// The thread's WH_CBT hook while CWnd::CreateEx runs: attaches the new window to its object.
LRESULT CALLBACK AfxCbtFilterHook(int nCode, WPARAM wParam, LPARAM lParam);
// Around a creation call (CreateWindowExA, or a dialog's): the next window that this thread
// creates is attached to pWnd and subclassed before its first message. The hook call is FALSE
// when the hook cannot be set; the unhook call is FALSE when no window was attached.
BOOL AfxHookWindowCreate(CWnd* pWnd);
BOOL AfxUnhookWindowCreate();

// CWnd::m_nFlags
#define WF_MODALLOOP 0x0008
#define WF_CONTINUEMODAL 0x0010
// RunModalLoop flags
#define MLF_NOIDLEMSG 0x0001
#define MLF_NOKICKIDLE 0x0002
#define MLF_SHOWONIDLE 0x0004
// Sent to a window running a modal loop while its queue is idle; lParam counts the idle calls.
#define WM_KICKIDLE 0x036A

class CWnd : public CCmdTarget {
  DECLARE_DYNAMIC(CWnd)

 public:
  CWnd();
  // A wrapper of hWnd that is in no handle map (used for wndTop and its kind).
  explicit CWnd(HWND hWnd);
  // Destroys a window still attached (as CWnd, so derived handlers no longer run).
  ~CWnd() override;

  HWND m_hWnd;

  // SetWindowPos insertion places.
  static const CWnd wndTop;
  static const CWnd wndBottom;
  static const CWnd wndTopMost;
  static const CWnd wndNoTopMost;

  operator HWND() const { return m_hWnd; }
  HWND GetSafeHwnd() const;
  BOOL operator==(const CWnd& wnd) const { return m_hWnd == wnd.m_hWnd; }
  BOOL operator!=(const CWnd& wnd) const { return m_hWnd != wnd.m_hWnd; }

  // The object attached to hWnd on this thread, or a temporary one (released at idle time).
  static CWnd* FromHandle(HWND hWnd);
  // The attached object only, or null.
  static CWnd* FromHandlePermanent(HWND hWnd);
  // Releases this thread's temporary window, DC and font objects.
  static void DeleteTempMap();
  // FALSE for a null handle, a handle attached to another object, or when this object has one.
  BOOL Attach(HWND hWndNew);
  HWND Detach();

  virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                      UINT nID, CCreateContext* pContext = nullptr);
  virtual BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                        int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr);
  virtual BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
  virtual BOOL DestroyWindow();
  // A null class gets the library's own window class.
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  // Called once the object is attached, before its window procedure is replaced: on creation and
  // on subclassing.
  virtual void PreSubclassWindow();
  BOOL SubclassWindow(HWND hWnd);
  BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
  // Puts the original window procedure back and detaches.
  HWND UnsubclassWindow();

  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // Offers pMsg to PreTranslateMessage of each attached window from its target up through the
  // parents, stopping after hWndStop; TRUE when one of them took it.
  static BOOL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);

  // Passes the thread's current message to the child's OnChildNotify.
  BOOL SendChildNotifyLastMsg(LRESULT* pResult = nullptr);

  // Window text, state and geometry.
  void SetWindowText(LPCSTR lpszString);
  int GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const;
  void GetWindowText(CString& rString) const;
  int GetWindowTextLength() const;
  CWnd* GetDlgItem(int nID) const;
  int GetDlgCtrlID() const;
  CWnd* GetParent() const;
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  // FALSE when the style already was the result; nFlags, when not 0, go to SetWindowPos.
  BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  void Invalidate(BOOL bErase = TRUE);
  void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE);
  void UpdateWindow();
  void GetClientRect(LPRECT lpRect) const;
  void GetWindowRect(LPRECT lpRect) const;
  void ClientToScreen(LPPOINT lpPoint) const;
  void ClientToScreen(LPRECT lpRect) const;
  void ScreenToClient(LPPOINT lpPoint) const;
  void ScreenToClient(LPRECT lpRect) const;
  BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
  void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE);
  void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
  BOOL ShowWindow(int nCmdShow);
  BOOL IsWindowVisible() const;
  BOOL IsWindowEnabled() const;
  BOOL EnableWindow(BOOL bEnable = TRUE);

  // Focus and capture; each CWnd* result comes from FromHandle.
  CWnd* SetFocus();
  static CWnd* GetFocus();
  CWnd* SetCapture();
  static CWnd* GetCapture();

  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, void(CALLBACK* lpfnTimer)(HWND, UINT, UINT_PTR, DWORD));
  BOOL KillTimer(UINT_PTR nIDEvent);

  // Temporary DC objects: give each back with ReleaseDC.
  CDC* GetDC();
  CDC* GetWindowDC();
  int ReleaseDC(CDC* pDC);
  void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
  // A temporary object for the window's font; null when it has none.
  CFont* GetFont() const;

  // Modal loops: RunModalLoop pumps messages (MLF_ flags) until EndModalLoop, checking
  // ContinueModal after each message, and returns the result given to EndModalLoop.
  int RunModalLoop(DWORD dwFlags = 0);
  virtual BOOL ContinueModal();
  virtual void EndModalLoop(int nResult);
  // Makes the window modal to its thread: while it runs, the window itself takes no input.
  virtual void BeginModalState();
  virtual void EndModalState();
  // ::IsDialogMessageA for this window.
  BOOL IsDialogMessage(LPMSG lpMsg);
  // A message box owned by this window.
  int MessageBox(LPCSTR lpszText, LPCSTR lpszCaption = nullptr, UINT nType = MB_OK);

  int m_nModalResult;
  DWORD m_nFlags;  // WF_ flags

 protected:
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Looks the message up in the map chain and calls its handler; FALSE when none takes it.
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // The original window procedure, or DefWindowProcA.
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The thread's current message to DefWindowProc.
  LRESULT Default();
  // Called after WM_NCDESTROY, once the object is detached. The object may delete itself here.
  virtual void PostNcDestroy();

  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // A message that the parent offers to this child first; TRUE keeps it from the parent.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  static BOOL ReflectLastMsg(HWND hWndChild, LRESULT* pResult = nullptr);

  // Handlers: each passes its message to Default() unless it says otherwise.
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  // Releases the main window, calls Default, detaches, then PostNcDestroy.
  afx_msg void OnNcDestroy();
  afx_msg void OnPaint();
  afx_msg void OnNcPaint();
  afx_msg void OnClose();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnMove(int x, int y);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg void OnEnable(BOOL bEnable);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  afx_msg UINT OnNcHitTest(CPoint point);
  afx_msg UINT OnGetDlgCode();
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  // The parent side of the owner-draw, colour and scroll messages: the control is offered the
  // message first (reflection), then Default().
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

  WNDPROC m_pfnSuper;  // the window procedure that AfxWndProc replaced

  friend LRESULT AfxCallWndProc(CWnd*, HWND, UINT, WPARAM, LPARAM);
  friend LRESULT CALLBACK AfxCbtFilterHook(int, WPARAM, LPARAM);

  DECLARE_MESSAGE_MAP()

 private:
  // Puts AfxWndProc in the place of the attached window's procedure.
  void HookWindowProc();
  // The handler call of one map entry.
  LRESULT DispatchWndMsg(const AFX_MSGMAP_ENTRY& entry, UINT message, WPARAM wParam, LPARAM lParam);
};

// A handler of the given CWnd (or CCmdTarget) member type as a map entry's generic pointer. The
// dispatcher turns it back into the type that the entry's signature names.
template <class Member>
inline AFX_PMSG AfxWndHandler(Member pfn) {
  return static_cast<AFX_PMSG>(std::bit_cast<AFX_PMSGW>(pfn));
}
template <class Member>
inline AFX_PMSG AfxCmdHandler(Member pfn) {
  return std::bit_cast<AFX_PMSG>(pfn);
}

// The DC of a window's client area (GetDC), released by the destructor.
class CClientDC : public CDC {
  DECLARE_DYNAMIC(CClientDC)

 public:
  // Throws a CResourceException when there is no DC. A null window: the screen.
  explicit CClientDC(CWnd* pWnd);
  ~CClientDC() override;

 protected:
  HWND m_hWnd;
};

// The DC of a whole window, frame included (GetWindowDC), released by the destructor.
class CWindowDC : public CDC {
  DECLARE_DYNAMIC(CWindowDC)

 public:
  explicit CWindowDC(CWnd* pWnd);
  ~CWindowDC() override;

 protected:
  HWND m_hWnd;
};

// BeginPaint in the constructor, EndPaint in the destructor: for WM_PAINT handlers.
class CPaintDC : public CDC {
  DECLARE_DYNAMIC(CPaintDC)

 public:
  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC() override;

  PAINTSTRUCT m_ps;

 protected:
  HWND m_hWnd;
};

// A thread's message loop with idle processing.
class CWinThread : public CCmdTarget {
  DECLARE_DYNAMIC(CWinThread)

 public:
  CWinThread();

  CWnd* m_pMainWnd;  // destroying it ends the loop
  MSG m_msgCur;      // the message being pumped

  // FALSE: do not run the loop.
  virtual BOOL InitInstance();
  // Pumps messages, calling OnIdle with a rising count while the queue is empty until it
  // returns FALSE, until WM_QUIT; returns ExitInstance().
  virtual int Run();
  // Gets one message and, unless PreTranslateMessage takes it, translates and dispatches it;
  // FALSE on WM_QUIT.
  virtual BOOL PumpMessage();
  // lCount 0 asks for one more call; 1 and more release the thread's temporary objects. TRUE
  // while there is more idle work to do.
  virtual BOOL OnIdle(LONG lCount);
  // Walks the message's window tree up to the main window; TRUE keeps it from dispatch.
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // FALSE for messages that should not restart idle processing (a repeated mouse move, WM_PAINT).
  virtual BOOL IsIdleMessage(MSG* pMsg);
  // The exit code: the wParam of the WM_QUIT that ended the loop.
  virtual int ExitInstance();
  virtual CWnd* GetMainWnd() { return m_pMainWnd; }

 protected:
  POINT m_ptCursorLast;
  UINT m_nMsgLast;
};

// The application object: at most one per process, made by the host.
class CWinApp : public CWinThread {
  DECLARE_DYNAMIC(CWinApp)

 public:
  explicit CWinApp(LPCSTR lpszAppName = nullptr);
  ~CWinApp() override;

  HINSTANCE m_hInstance;
  LPCSTR m_pszAppName;

  BOOL InitInstance() override;
};

// The application object of the process; null in a process that has none.
CWinApp* AfxGetApp();
// The thread object of the calling thread (the application on the thread that made it).
CWinThread* AfxGetThread();
CWnd* AfxGetMainWnd();

// Dialogs and the standard control wrappers build on the window classes.
#include "afxwin_dlg.h"
