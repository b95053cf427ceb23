// The console lock's audit trail: the lock, the unlock and each failed unlock attempt, with the
// operator's name and never a password, as audit events in the system's event log (on Linux the
// system log's authpriv facility, which stamps each message with its time) and as lines of the
// bus trace: "audit lock NAME", "audit unlock NAME", "audit failed-unlock NAME".
//
// How a failed attempt is told. The unlock dialog asks "_GlobalData" for the login record each
// time the operator confirms a password. A match ends the dialog at once, and the lock command
// sends "_UnVeilpane" before the thread's loop takes another posted message; a mismatch shows the
// wrong-password message box, whose loop takes posted messages while it waits. So the frame posts
// itself a judgement with each request during a lock: the attempt failed unless "_UnVeilpane"
// came first. An attempt still open when the trail closes counts as failed.
#pragma once

#include <string>

#include <windows.h>

namespace host {

class AuditTrail {
 public:
  AuditTrail() = default;
  ~AuditTrail() {
    if (source_) DeregisterEventSource(source_);
  }
  AuditTrail(const AuditTrail&) = delete;
  AuditTrail& operator=(const AuditTrail&) = delete;

  // Opens the event source for the operator's session; Close judges an open attempt first.
  void Open(const std::string& operatorName);
  void Close();

  void Locked();
  void Unlocked();
  // The login record was asked for during a lock: an attempt, judged later.
  void AttemptMade();
  // The attempt still open, if any, failed.
  void JudgeAttempt();

 private:
  void Report(WORD type, DWORD eventId, const char* what, const std::string& message);

  HANDLE source_ = nullptr;
  std::string operator_;
  bool locked_ = false;
  bool attemptOpen_ = false;
};

}  // namespace host
