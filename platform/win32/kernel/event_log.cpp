// ADVAPI32's event log over the system log (syslog). Each report becomes one message of the
// system log under its source's name: the insertion strings joined by blanks ("event N" when
// there are none), from the ANSI code page to UTF-8, control characters shown as '?' so that no
// string starts a message of its own. Audit events go to the authpriv facility, the one for
// security messages that only privileged users read; the others to the user facility.
#include <syslog.h>

#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "vpplatform.h"

namespace {

struct EventSource {
  std::string name;
};

struct EventLog {
  std::mutex lock;
  std::set<const EventSource*> sources;
  const EventSource* ident = nullptr;  // whose name openlog holds
  VPSYSLOGOBSERVER observer = nullptr;
  void* observerContext = nullptr;
};

EventLog& Log() {
  static EventLog* log = new EventLog;
  return *log;
}

// The syslog priority of an event type; -1 for an unknown type.
int PriorityOf(WORD type) {
  switch (type) {
    case EVENTLOG_SUCCESS:
    case EVENTLOG_INFORMATION_TYPE:
      return LOG_USER | LOG_INFO;
    case EVENTLOG_ERROR_TYPE:
      return LOG_USER | LOG_ERR;
    case EVENTLOG_WARNING_TYPE:
      return LOG_USER | LOG_WARNING;
    case EVENTLOG_AUDIT_SUCCESS:
      return LOG_AUTHPRIV | LOG_NOTICE;
    case EVENTLOG_AUDIT_FAILURE:
      return LOG_AUTHPRIV | LOG_WARNING;
    default:
      return -1;
  }
}

std::string Utf8Of(const std::string& ansi) {
  if (ansi.empty()) return ansi;
  const int n = static_cast<int>(ansi.size());
  const int wide = MultiByteToWideChar(CP_ACP, 0, ansi.data(), n, nullptr, 0);
  if (wide <= 0) return std::string();
  std::vector<WCHAR> text(static_cast<size_t>(wide));
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), n, text.data(), wide);
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return std::string();
  std::string out(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, out.data(), bytes, nullptr, nullptr);
  return out;
}

std::string MessageOf(DWORD eventId, WORD count, LPCSTR* strings) {
  std::string ansi;
  for (WORD i = 0; i < count; ++i) {
    if (i) ansi += ' ';
    ansi += strings[i];
  }
  if (count == 0) ansi = "event " + std::to_string(eventId);
  std::string text = Utf8Of(ansi);
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return text;
}

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

}  // namespace

extern "C" {

HANDLE WINAPI RegisterEventSourceA(LPCSTR lpUNCServerName, LPCSTR lpSourceName) {
  if (lpUNCServerName && *lpUNCServerName) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  if (!lpSourceName || !*lpSourceName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* source = new EventSource{lpSourceName};
  EventLog& log = Log();
  std::lock_guard<std::mutex> guard(log.lock);
  log.sources.insert(source);
  return source;
}

BOOL WINAPI DeregisterEventSource(HANDLE hEventLog) {
  EventLog& log = Log();
  std::lock_guard<std::mutex> guard(log.lock);
  auto* source = static_cast<const EventSource*>(hEventLog);
  if (!log.sources.erase(source)) return Fail(ERROR_INVALID_HANDLE);
  if (log.ident == source) {
    closelog();
    log.ident = nullptr;
  }
  delete source;
  return TRUE;
}

BOOL WINAPI ReportEventA(HANDLE hEventLog, WORD wType, WORD, DWORD dwEventID, PSID, WORD wNumStrings, DWORD dwDataSize,
                         LPCSTR* lpStrings, LPVOID lpRawData) {
  const int priority = PriorityOf(wType);
  if (priority < 0 || (wNumStrings && !lpStrings) || (dwDataSize && !lpRawData)) return Fail(ERROR_INVALID_PARAMETER);
  for (WORD i = 0; i < wNumStrings; ++i)
    if (!lpStrings[i]) return Fail(ERROR_INVALID_PARAMETER);
  EventLog& log = Log();
  std::lock_guard<std::mutex> guard(log.lock);
  auto* source = static_cast<const EventSource*>(hEventLog);
  if (!log.sources.count(source)) return Fail(ERROR_INVALID_HANDLE);
  const std::string text = MessageOf(dwEventID, wNumStrings, lpStrings);
  if (log.observer) log.observer(priority, source->name.c_str(), text.c_str(), log.observerContext);
  if (log.ident != source) {
    openlog(source->name.c_str(), LOG_PID, LOG_USER);
    log.ident = source;
  }
  syslog(priority, "%s", text.c_str());
  return TRUE;
}

void WINAPI VpSetSystemLogObserver(VPSYSLOGOBSERVER pfnObserver, void* pContext) {
  EventLog& log = Log();
  std::lock_guard<std::mutex> guard(log.lock);
  log.observer = pfnObserver;
  log.observerContext = pContext;
}

}  // extern "C"
