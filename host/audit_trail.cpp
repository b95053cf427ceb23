/*
 * Records console locks, unlocks and failed unlocks as bus trace lines and as event log entries.
 * An attempt made while locked stays open until Unlocked clears it or JudgeAttempt reports it as
 * failed. JudgeAttempt must therefore run only once the attempt has had its chance to unlock.
 */
#include "host/audit_trail.h"

#include "host/bus.h"
#include "host/display_text.h"

namespace host {
namespace {

constexpr char kSourceName[] = "veilpane-host";

// Event identifiers of the trail's messages.
constexpr DWORD kLockEvent = 1;
constexpr DWORD kUnlockEvent = 2;
constexpr DWORD kFailedUnlockEvent = 3;

}  // namespace

void AuditTrail::Open(const std::string& operatorName) {
  // Must precede the new name, so that an open attempt is reported under the previous operator.
  Close();
  operator_ = operatorName;
  source_ = RegisterEventSourceA(nullptr, kSourceName);
}

void AuditTrail::Close() {
  // Needs source_ still registered for the failure to reach the event log.
  JudgeAttempt();
  if (source_) DeregisterEventSource(source_);
  source_ = nullptr;
  locked_ = false;
}

void AuditTrail::Locked() {
  locked_ = true;
  Report(EVENTLOG_AUDIT_SUCCESS, kLockEvent, "lock", "console locked by operator " + operator_);
}

void AuditTrail::Unlocked() {
  attemptOpen_ = false;
  if (!locked_) return;
  locked_ = false;
  Report(EVENTLOG_AUDIT_SUCCESS, kUnlockEvent, "unlock", "console unlocked by operator " + operator_);
}

void AuditTrail::AttemptMade() {
  if (locked_) attemptOpen_ = true;
}

void AuditTrail::JudgeAttempt() {
  if (!attemptOpen_) return;
  attemptOpen_ = false;
  Report(EVENTLOG_AUDIT_FAILURE, kFailedUnlockEvent, "failed-unlock",
         "unlock attempt failed for operator " + operator_);
}

void AuditTrail::Report(WORD type, DWORD eventId, const char* what, const std::string& message) {
  Bus::Instance().TraceLine(std::string("audit ") + what + " " + DisplayText(operator_.c_str()));
  // Without a source, the trace line is the only record.
  if (!source_) return;
  LPCSTR strings[] = {message.c_str()};
  ReportEventA(source_, type, 0, eventId, nullptr, 1, 0, strings, nullptr);
}

}  // namespace host
