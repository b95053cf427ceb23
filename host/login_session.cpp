/*
 * Keeps the login of one operator in a single session object. LogIn checks both texts before it
 * changes anything; LogInUtf8 converts its password by way of UTF-16 to GBK and leaves the checks
 * to LogIn. LogOut wipes the whole record, and LogIn relies on that for its terminators.
 */
#include "host/login_session.h"

#include <cstring>

namespace host {
namespace {

// strlen bounded by limit + 1: more than limit means too long.
size_t BoundedLength(const char* s, size_t limit) {
  size_t n = 0;
  while (n <= limit && s[n]) ++n;
  // With a limit of 15 the loop reads at most 16 bytes, and the result 16 stands for every longer
  // text.
  return n;
}

}  // namespace

LoginSession& LoginSession::Instance() {
  static LoginSession session;
  return session;
}

bool LoginSession::LogIn(const char* name, const char* password, std::string& error) {
  if (!name || !password) {
    error = "no operator name or password";
    return false;
  }
  const size_t nameLength = BoundedLength(name, kMaxName);
  const size_t passwordLength = BoundedLength(password, kMaxPassword);
  if (nameLength == 0) {
    error = "the operator needs a name";
    return false;
  }
  if (nameLength > kMaxName) {
    error = "the operator's name is longer than " + std::to_string(kMaxName) + " bytes";
    return false;
  }
  if (passwordLength == 0) {
    error = "the password is empty: an empty password protects nothing";
    return false;
  }
  if (passwordLength > kMaxPassword) {
    error = "the password is longer than " + std::to_string(kMaxPassword) + " bytes";
    return false;
  }
  if (!secrets_.data()) {
    error = "no memory to hold the password";
    return false;
  }
  // Zeroing the record first supplies both terminators and leaves no tail of a longer former name.
  // The arguments must therefore not point into the record itself.
  LogOut();
  std::memcpy(record().name, name, nameLength);
  std::memcpy(record().password, password, passwordLength);
  loggedIn_ = true;
  return true;
}

bool LoginSession::LogInUtf8(const char* name, const char* utf8Password, std::string& error) {
  if (!utf8Password) return LogIn(name, utf8Password, error);
  // Room for one character more than allowed, so that a too long password is told as such; in
  // locked pages, wiped when they go.
  constexpr int kUnits = kMaxPassword + 2;
  // A UTF-16 unit becomes at most two bytes of GBK, so the output fits.
  constexpr int kBytes = 2 * kUnits;
  SecretBlock scratch(kUnits * sizeof(WCHAR) + kBytes);
  if (!scratch.data()) {
    error = "no memory to hold the password";
    return false;
  }
  auto* wide = reinterpret_cast<WCHAR*>(scratch.data());
  char* gbk = scratch.data() + kUnits * sizeof(WCHAR);
  bool ok = false;
  const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8Password, -1, wide, kUnits);
  if (units <= 0) {
    error = GetLastError() == ERROR_INSUFFICIENT_BUFFER
                ? "the password is longer than " + std::to_string(kMaxPassword) + " bytes"
                : std::string("the password is not UTF-8");
  } else {
    BOOL lossy = FALSE;
    const int bytes = WideCharToMultiByte(936, 0, wide, -1, gbk, kBytes, nullptr, &lossy);
    if (bytes <= 0 || lossy) {
      error = "the password has a character that GBK lacks";
    } else {
      // The bound counts GBK bytes: 2000 Chinese characters fit the scratch buffer but make 4000
      // bytes, which LogIn refuses.
      ok = LogIn(name, gbk, error);
    }
  }
  return ok;
}

void LoginSession::LogOut() {
  if (secrets_.data()) SecureZeroMemory(secrets_.data(), secrets_.size());
  loggedIn_ = false;
}

}  // namespace host
