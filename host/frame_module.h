// "_FrameWindow", the host's frame module and its main window: the operator's workspace (a notes
// box, a status line with the idle time and the timeout, a "Lock now" button) and the veil that
// hides it while the console is locked.
//
// A lock request veils the console and posts the lock command to the frame's own queue; the
// frame's message loop then sends "_Veilpane" to the plug-in, a call that lasts as long as the
// unlock dialog runs. While the console stays veiled without a dialog, a key or a click on the
// veil asks for the dialog again. "_UnVeilpane" lifts the veil and gives the workspace its focus
// back.
#pragma once

#include <functional>
#include <map>
#include <string>

#include <veilpane/host_bus.h>

#include "hostlink/param_list.h"
#include "host/audit_trail.h"
#include "host/onscreen_keyboard.h"

namespace host {

class FrameModule {
 public:
  static constexpr char kName[] = VEILPANE_FRAME_MODULE;
  // The module the lock command goes to, and the command.
  static constexpr char kLockModule[] = VEILPANE_MODULE;
  static constexpr char kLockCommand[] = VEILPANE_LOCK;

  // Control ids of the main window.
  static constexpr int kNotesId = 100;
  static constexpr int kStatusId = 101;
  static constexpr int kLockNowId = 102;
  static constexpr int kNotesLabelId = 103;

  static FrameModule& Instance();
  void Register();
  void Unregister();

  // Makes the main window, full screen, and gives the notes box the focus.
  bool Create(const std::string& operatorName);
  // Closes the keyboard and destroys the windows.
  void Destroy();

  // The idle timeout the plug-in was last started with, for the status line.
  void SetTimeout(DWORD ms);
  // Told true when the veil goes up and false when it comes down (empty: nobody).
  void SetVeilObserver(std::function<void(bool veiled)> observer) { veilObserver_ = std::move(observer); }

  HWND Window() const { return frame_; }
  HWND Veil() const { return veil_; }
  HWND Notes() const { return notes_; }
  bool IsVeiled() const { return veil_ != nullptr; }
  const OnScreenKeyboard& Keyboard() const { return keyboard_; }
  // Makes the on-screen keyboard's orders reproducible.
  void SeedKeyboard(unsigned seed) { keyboard_.SetSeed(seed); }
  // How often a command has arrived.
  int count(const std::string& command) const;
  // The login record was asked for: during a lock, an unlock attempt (see AuditTrail).
  void LoginRecordRequested();

  static int WINAPI DoDataTransfer(const char* pszModule, const char* pszFunction, CParamList* pParamList,
                                   char* pszResult, DWORD dwExtra, char* pszError, int nErrorLen);

 private:
  static constexpr UINT kRunLockCommand = WM_APP + 1;
  static constexpr UINT kJudgeAttempt = WM_APP + 2;
  // The veil's timer: its line tells for how long the console has been locked, by the minute.
  static constexpr UINT_PTR kVeilAgeTimer = 1;

  int Handle(const char* command, const CParamList* params);
  void RequestLock();
  void PostLockCommand();
  void RunLockCommand();
  void LiftVeil();
  void ShowStatus();
  void Layout();
  void PaintVeil(HWND hwnd);
  void ShowLockedLine();

  static LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK VeilProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

  HWND frame_ = nullptr;
  HWND notes_ = nullptr;
  HWND status_ = nullptr;
  HWND lockNow_ = nullptr;
  HWND veil_ = nullptr;
  HWND focusBeforeVeil_ = nullptr;
  OnScreenKeyboard keyboard_;
  AuditTrail audit_;
  std::function<void(bool)> veilObserver_;

  SYSTEMTIME lockedTime_{};  // the local time of the lock
  DWORD lockedAt_ = 0;       // its tick count
  std::string lockedLine_;   // what the veil says of them
  DWORD idle_ = 0;
  DWORD timeout_ = 300000;
  std::string operator_;
  bool lockPosted_ = false;
  bool inLockCommand_ = false;
  std::map<std::string, int> counts_;
};

}  // namespace host
