/*
 * Answers one bus command by copying the logged-in operator's name and password into a record
 * whose address the caller passes as decimal text. DoDataTransfer matches the command, and
 * GetLoginInfo checks the session, the address and the password's length before it writes the
 * first byte, so a refused call leaves the record untouched. Refusals go through Refuse, which
 * reports the reason and yields the answer 0.
 */
#include "host/global_data_module.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "host/bus.h"
#include "host/frame_module.h"
#include "host/login_session.h"
#include "hostlink/catch_all.h"

namespace host {
namespace {

// GetLoginInfo copies the name without a length check and relies on this. With the name at byte 1
// and the password at byte 17, 15 characters and the NUL fit.
static_assert(GlobalDataModule::kLoginNameOffset + LoginSession::kMaxName + 1 <= VEILPANE_LOGIN_PASSWORD_OFFSET,
              "the name ends before the password");

// The record's address from its decimal entry; null for a missing, malformed or zero address.
char* RecordAt(const CParamList* params) {
  const char* entry = params ? params->GetAt(0) : nullptr;
  if (!entry || !*entry) return nullptr;
  // strtoll sets errno on overflow but does not clear it on success.
  errno = 0;
  char* end = nullptr;
  const long long address = std::strtoll(entry, &end, 10);
  // Text left after the number refuses entries such as "4096x".
  if (errno != 0 || *end != '\0' || address == 0) return nullptr;
  return reinterpret_cast<char*>(static_cast<intptr_t>(address));
}

int Refuse(char* error, int size, const char* why) {
  ReportBusError(error, size, std::string("veilpane-host: ") + why);
  return 0;
}

int GetLoginInfo(const CParamList* params, char* error, int size) {
  // Comes before the checks, so the frame also hears of requests that are then refused.
  FrameModule::Instance().LoginRecordRequested();
  const LoginSession& session = LoginSession::Instance();
  if (!session.LoggedIn()) return Refuse(error, size, "no operator is logged in");
  char* record = RecordAt(params);
  if (!record) return Refuse(error, size, "_GetLoginInfo needs the address of a login record");
  const size_t nameLength = std::strlen(session.Name());
  const size_t passwordLength = std::strlen(session.Password());
  // The extra 1 is for the terminating NUL.
  if (VEILPANE_LOGIN_PASSWORD_OFFSET + passwordLength + 1 > static_cast<size_t>(VEILPANE_LOGIN_RECORD_SIZE))
    return Refuse(error, size, "the password does not fit the login record");
  record[0] = static_cast<char>(GlobalDataModule::kLoginRecordVersion);
  // Bytes after each NUL are not written; they stay zero only because the caller cleared the
  // record.
  std::memcpy(record + GlobalDataModule::kLoginNameOffset, session.Name(), nameLength + 1);
  std::memcpy(record + VEILPANE_LOGIN_PASSWORD_OFFSET, session.Password(), passwordLength + 1);
  return 1;
}

}  // namespace

void GlobalDataModule::Register() { Bus::Instance().Register(kName, &DoDataTransfer, &DoDataTransfer, true); }

void GlobalDataModule::Unregister() { Bus::Instance().Unregister(kName); }

int WINAPI GlobalDataModule::DoDataTransfer(const char*, const char* pszFunction, CParamList* pParamList, char*, DWORD,
                                            char* pszError, int nErrorLen) {
  return CatchAll(0, [&] {
    // A null command name skips strcmp and is refused like an unknown one.
    if (pszFunction && std::strcmp(pszFunction, VEILPANE_GLOBAL_GET_LOGIN_INFO) == 0)
      return GetLoginInfo(pParamList, pszError, nErrorLen);
    return Refuse(pszError, nErrorLen, "_GlobalData has no such command");
  });
}

}  // namespace host
