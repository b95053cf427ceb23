// Platform services that have no Win32 counterpart: the virtual clock, fault injection, raw input
// injection for display backends and tests, and the idle driver of scripted runs. Product code
// above the platform uses none of this except the host's run control.
#pragma once

#include "windows.h"

extern "C" {

// The system log: each message that ReportEventA hands to it, as it goes (priority as syslog's,
// facility | level; the source's name; the UTF-8 text), for tests. Null stops.
typedef void(CALLBACK* VPSYSLOGOBSERVER)(int nPriority, LPCSTR lpszSource, LPCSTR lpszText, void* pContext);
void WINAPI VpSetSystemLogObserver(VPSYSLOGOBSERVER pfnObserver, void* pContext);

// The tick clock. Real by default: monotonic milliseconds, wrapping at 2^32. In virtual mode it
// starts at dwStart and moves only when advanced, explicitly or by an idle GetMessageA that
// jumps to the calling thread's next timer. The local time (GetLocalTime) is virtual with it:
// Monday 3 June 2024, 09:00:00.000 when the virtual clock starts, plus the virtual time since.
void WINAPI VpUseVirtualClock(DWORD dwStart);
void WINAPI VpUseRealClock(void);
BOOL WINAPI VpIsClockVirtual(void);
void WINAPI VpAdvanceClock(DWORD dwMilliseconds);

// The due time of the calling thread's next timer; FALSE when it has none.
BOOL WINAPI VpGetNextTimerDue(DWORD* pdwDue);

// Called by GetMessageA on this thread when, in virtual time, it has nothing to deliver. The
// driver may post, inject input or advance the clock and returns TRUE to have the queue looked at
// again; FALSE lets GetMessageA advance the clock to the next timer that it can receive (none
// when one is due already). Null removes the driver.
typedef BOOL(CALLBACK* VPIDLEDRIVER)(void* pContext);
void WINAPI VpSetIdleDriver(VPIDLEDRIVER pfnDriver, void* pContext);

// A test seam, used by no product code: called on this thread whenever a wait of the platform
// (GetMessageA and WaitMessage, and so the modal loops and message boxes) has found nothing to
// deliver and is about to work out how long to sleep, the moment at which composing the screen
// takes its time. A probe may let time pass there (advance the virtual clock, or wait for the
// real one), post or inject input; a timer that falls due meanwhile must still end the wait.
// Null removes the probe.
typedef void(CALLBACK* VPWAITPROBE)(void* pContext);
void WINAPI VpSetWaitProbe(VPWAITPROBE pfnProbe, void* pContext);

// Where OutputDebugStringA's text goes: to pfnOutput (with pContext) instead of standard error.
// Null puts standard error back.
typedef void(CALLBACK* VPDEBUGOUTPUT)(LPCSTR lpszText, void* pContext);
void WINAPI VpSetDebugOutput(VPDEBUGOUTPUT pfnOutput, void* pContext);

// GlobalAlloc fault injection: after nSkip more successful allocations, the next nFail fail with
// ERROR_NOT_ENOUGH_MEMORY. VpFailGlobalAlloc(0, 0) switches it off.
void WINAPI VpFailGlobalAlloc(int nSkip, int nFail);
// Number of GlobalAlloc blocks not yet freed, for leak checks.
LONG WINAPI VpGlobalAllocLiveCount(void);

// Raw input, delivered to the input thread as Windows delivers hardware input. The input thread
// is the process's main thread unless set otherwise.
void WINAPI VpSetInputThread(DWORD dwThreadId);
void WINAPI VpInjectKey(BYTE bVirtualKey, WORD wScanCode, BOOL bDown);
void WINAPI VpInjectMouseMove(LONG x, LONG y);
// nButton: VK_LBUTTON, VK_RBUTTON or VK_MBUTTON; at the current cursor position.
void WINAPI VpInjectMouseButton(int nButton, BOOL bDown);

// Number of VirtualAlloc regions not yet released, for leak checks.
LONG WINAPI VpVirtualAllocLiveCount(void);

// Whether the process may be dumped (a core file) or attached to by a debugger of the same user;
// a process that holds secrets says FALSE. FALSE when the system refuses.
BOOL WINAPI VpSetProcessDumpable(BOOL bDumpable);

// Live-object counts for leak checks.
LONG WINAPI VpLiveTimerCount(void);
LONG WINAPI VpLiveHookCount(void);
LONG WINAPI VpLiveKernelObjectCount(void);

// The loader's own text for the last failed LoadLibraryA on this thread (empty when none).
LPCSTR WINAPI VpGetLoaderErrorText(void);
}

extern "C" {

// GDI: the number of live objects of a type (OBJ_BITMAP, OBJ_BRUSH, OBJ_DC, OBJ_MEMDC, OBJ_FONT,
// OBJ_PEN, OBJ_REGION; 0 for all), stock objects not counted.
LONG WINAPI VpLiveGdiObjectCount(DWORD dwType);

// Writes a bitmap, or what a DC draws on, to a PNG file.
BOOL WINAPI VpWriteBitmapPng(HBITMAP hBitmap, LPCSTR lpszPath);
BOOL WINAPI VpWriteDcPng(HDC hdc, LPCSTR lpszPath);

// Text: the family name (UTF-8) of the installed face that draws the first character of a GBK
// string in the DC's current font. FALSE for a bad DC, an empty string or a buffer too small.
BOOL WINAPI VpGetGlyphFaceName(HDC hdc, LPCSTR lpString, int c, LPSTR lpszFace, int cchFace);

// A bitmap from the bytes of a BMP file (BITMAPFILEHEADER first): 1, 4, 8, 24 and 32 bits per
// pixel, uncompressed. NULL for anything else.
HBITMAP WINAPI VpCreateBitmapFromBmp(const void* pData, DWORD cbData);
}

extern "C" {

// USER32: windows that exist, for leak checks.
LONG WINAPI VpLiveWindowCount(void);

// Text input (an input method's result): each byte of the GBK string reaches the focus window as
// a WM_CHAR, a double-byte character as two, lead byte first.
void WINAPI VpInjectText(LPCSTR lpszText);

// The screen: its size (set before the first window appears), composing now what changed on it,
// composing all of it anew (what the first does, to check it against), and a PNG of it.
BOOL WINAPI VpSetScreenSize(int cx, int cy);
BOOL WINAPI VpComposeScreen(void);
BOOL WINAPI VpRecomposeScreen(void);
BOOL WINAPI VpWriteScreenPng(LPCSTR lpszPath);

// Shows the screen 1:1 in a desktop window titled lpszTitle (SDL2) and takes the keyboard, text
// and mouse input of that window as raw input. Call it on the UI thread, before the first window
// appears. FALSE, and the screen stays in memory, when no display is available.
//
// Closing the desktop window ends the session, as a logoff does (ENDSESSION_LOGOFF): the UI
// thread's top-level windows are sent WM_QUERYENDSESSION in z-order until one returns FALSE, then
// each window asked gets WM_ENDSESSION with whether the session ends; when it ends, WM_QUIT is
// posted to the UI thread. A lost connection to the X server (the client killed, the server
// gone) ends the process with one line on stderr and exit code 1.
BOOL WINAPI VpUseSdlDisplay(LPCSTR lpszTitle);
// The same with flags: VP_DISPLAY_FULLSCREEN makes the window cover the whole desktop, and the
// screen takes the desktop's size. FALSE also for an unknown flag.
#define VP_DISPLAY_FULLSCREEN 0x00000001u
BOOL WINAPI VpUseSdlDisplayEx(LPCSTR lpszTitle, DWORD dwFlags);
// The desktop window takes the desktop's keyboard and mouse (TRUE), as a screen locker does, so
// that the desktop's own shortcuts reach the screen instead, or gives them back (FALSE). FALSE
// when the screen is not shown in a desktop window.
BOOL WINAPI VpGrabDisplayInput(BOOL bGrab);
}

extern "C" {

// Resources: a module's table of resources by type and numeric id (or name), which FindResourceA
// and the calls over it (LoadResource, LoadBitmapA, LoadStringA, the dialog calls) read as a
// Windows module's own. NULL adds to the executable's table; a resource added again replaces the
// one before.
//
// VpAddResource adds one resource, whose data is borrowed and must outlive the module: a packed DIB
// for RT_BITMAP (the bytes of a BMP file are taken as a resource compiler takes them, without their
// BITMAPFILEHEADER), a binary dialog template (DLGTEMPLATE or DLGTEMPLATEEX, see
// vpdialogtemplate.h) for RT_DIALOG, blocks of sixteen counted UTF-16 strings for RT_STRING.
BOOL WINAPI VpAddResource(HMODULE hModule, LPCSTR lpType, LPCSTR lpName, const void* pData, DWORD cbData);
// VpAddResourcesFromRes adds every resource of a compiled resource file (the 32-bit .res format,
// as `windres -O res` or `rc` write it) from its bytes, which are copied. Where the file holds one
// resource in several languages, the first is the one found. FALSE, with ERROR_INVALID_DATA and
// nothing added, for a file that is truncated or malformed anywhere.
BOOL WINAPI VpAddResourcesFromRes(HMODULE hModule, const void* pData, DWORD cbData);
}
