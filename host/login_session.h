// The operator who is logged in: a name and a password, kept in memory only, in locked pages
// (out of the swap and core dumps where the system allows it), and wiped with SecureZeroMemory
// when the operator logs out or the host ends.
#pragma once

#include <cstddef>
#include <string>

#include <windows.h>

#include "hostlink/secret_block.h"

namespace host {

class LoginSession {
 public:
  // Bytes of GBK text, without the terminator: the name fits before the password's offset in the
  // login record, the password in the rest of the record with its terminator.
  static constexpr size_t kMaxName = 15;
  static constexpr size_t kMaxPassword = 2826;

  static LoginSession& Instance();
  ~LoginSession() { LogOut(); }

  // Logs the operator in with GBK texts; false with the reason (and the session unchanged) for an
  // empty or too long name or an empty or too long password: an empty password protects nothing.
  bool LogIn(const char* name, const char* password, std::string& error);
  // The same for a UTF-8 password (a line from a terminal), converted to GBK.
  bool LogInUtf8(const char* name, const char* utf8Password, std::string& error);
  void LogOut();

  bool LoggedIn() const { return loggedIn_; }
  const char* Name() const { return loggedIn_ ? record().name : ""; }
  // The password as a NUL-terminated GBK string; empty while nobody is logged in.
  const char* Password() const { return loggedIn_ ? record().password : ""; }

 private:
  struct Record {
    char name[kMaxName + 1];
    char password[kMaxPassword + 1];
  };

  LoginSession() : secrets_(sizeof(Record)) {}
  Record& record() const { return *reinterpret_cast<Record*>(secrets_.data()); }

  bool loggedIn_ = false;
  SecretBlock secrets_;  // the Record; null data when there was no memory for it
};

}  // namespace host
