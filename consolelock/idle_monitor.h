// The idle monitor: thread hooks on keyboard and mouse input and a one-second window-less timer.
// Every second it reports the idle time to the frame module, on input before the timeout it
// reports activity, and once the idle time passes the timeout it asks the frame to lock.
#pragma once

#include <afxmt.h>
#include <windows.h>

class CUnlockDlg;

// Module-wide state of the console lock. Idle time is GetTickCount() - g_dwLastActivity in
// unsigned 32-bit arithmetic, so the tick counter's wrap gives correct small differences.
extern DWORD g_dwLockTimeout;   // milliseconds; 300000 until "_Initialize" says otherwise
extern DWORD g_dwLastActivity;  // tick of the last counted activity
extern HHOOK g_hKeyboardHook;
extern HHOOK g_hMouseHook;
extern WORD g_nTimerId;           // low 16 bits of the timer's identifier, 0 when none
extern CMutex g_mutex;            // serialises start and stop
extern CUnlockDlg* g_pUnlockDlg;  // the open unlock dialog, written only by the lock command

// Restarts the idle clock and installs the hooks and the timer that are not installed yet.
void StartLockMonitor();
// Removes the timer and the hooks.
void StopLockMonitor();

void CALLBACK LockTimerProc(HWND hwnd, UINT uMsg, UINT_PTR idEvent, DWORD dwTime);
LRESULT CALLBACK KeyboardHookProc(int nCode, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK MouseHookProc(int nCode, WPARAM wParam, LPARAM lParam);
