// The global data module's login record, and the login session behind it: what a logged-in
// operator's record holds byte by byte, and the refusals while nobody is logged in or the record's
// address is no address.
#include "host/global_data_module.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/bus.h"
#include "host/login_session.h"

namespace {

using host::GlobalDataModule;
using host::LoginSession;

// The login record that the plug-in hands over: 2844 bytes, the password at byte 17.
constexpr int kLoginRecordSize = 2844;
// The longest password, 2826 bytes, ends at byte 2842 and leaves the record's last byte, 2843, for
// its terminator.
constexpr int kLoginPasswordOffset = 17;

class GlobalDataTest : public ::testing::Test {
 protected:
  void SetUp() override { GlobalDataModule::Register(); }
  // Session and bus outlive each test, so the operator and the module are both removed, even after
  // a failed assertion.
  void TearDown() override {
    LoginSession::Instance().LogOut();
    GlobalDataModule::Unregister();
  }

  // "_GetLoginInfo" with the entry given, through the bus as the plug-in calls it.
  static int GetLoginInfo(const char* entry, std::string* error = nullptr) {
    CParamList params(10);
    // A null entry stands for a call without any list: the empty params object is then not passed
    // on at all.
    if (entry) params.Add(entry);
    // Zeroed, so a call that writes no error text yields an empty string.
    char text[256] = {};
    const int result = host::Bus::DoDataTransfer("_GlobalData", "_GetLoginInfo", entry ? &params : nullptr, nullptr, 0,
                                                 text, sizeof text);
    if (error) *error = text;
    return result;
  }

  // The address travels as decimal text, which works because a long is as wide as a pointer here.
  // The digits are copied into the returned string before the local buffer goes away.
  static std::string AddressOf(const void* p) {
    char digits[32];
    return _ltoa(reinterpret_cast<long>(p), digits, 10);
  }

  static void LogIn(const char* name, const char* password) {
    std::string error;
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(LoginSession::Instance().LogIn(name, password, error)) << error;
  }
};

TEST_F(GlobalDataTest, RecordHoldsVersionNameAndPasswordAndNothingElse) {
  LogIn("alice", "S3cret pass");
  std::vector<char> record(kLoginRecordSize, 0);
  EXPECT_EQ(GetLoginInfo(AddressOf(record.data()).c_str()), 1);

  // Comparing all 2844 bytes also catches stray data outside the fields. The copies below omit
  // terminators, since the zero fill supplies them.
  std::vector<char> expected(kLoginRecordSize, 0);
  expected[0] = GlobalDataModule::kLoginRecordVersion;
  std::memcpy(&expected[GlobalDataModule::kLoginNameOffset], "alice", 5);
  std::memcpy(&expected[kLoginPasswordOffset], "S3cret pass", 11);
  EXPECT_EQ(record, expected);
}

TEST_F(GlobalDataTest, LongestNameAndPasswordFitAndGbkPasswordsPassByteForByte) {
  // Both values sit exactly at their limits, 15 and 2826 bytes; one byte more is refused in the
  // login test below.
  const std::string name(LoginSession::kMaxName, 'n');
  const std::string password(LoginSession::kMaxPassword, 'p');
  const struct {
    std::string name;
    std::string password;
  } cases[] = {{name, password}, {"bob", "\xD6\xD0\xCE\xC4"}, {"carol", "1"}};
  for (const auto& c : cases) {
    LogIn(c.name.c_str(), c.password.c_str());
    // A new zeroed record for each case keeps one operator's bytes from being taken for the next
    // one's.
    std::vector<char> record(kLoginRecordSize, 0);
    ASSERT_EQ(GetLoginInfo(AddressOf(record.data()).c_str()), 1) << c.name;
    EXPECT_EQ(std::string(&record[GlobalDataModule::kLoginNameOffset]), c.name);
    EXPECT_EQ(std::string(&record[kLoginPasswordOffset]), c.password) << c.name;
  }
}

TEST_F(GlobalDataTest, RefusedWhileNobodyIsLoggedInAndForNoAddress) {
  std::vector<char> record(kLoginRecordSize, 0);
  std::string error;
  EXPECT_EQ(GetLoginInfo(AddressOf(record.data()).c_str(), &error), 0);
  EXPECT_NE(error.find("no operator is logged in"), std::string::npos) << error;
  // A refusal must leave the caller's record untouched.
  EXPECT_EQ(record, std::vector<char>(kLoginRecordSize, 0));

  // Logged in first, so the refusals below can come only from the entry and not from the session.
  LogIn("alice", "pw");
  // Digits followed by letters are refused as a whole, not read as 12, and the last entry is too
  // large for a 64-bit number. The cast gives the list a single element type.
  for (const char* entry : {static_cast<const char*>(nullptr), "", "0", "12ab", "abc", "99999999999999999999999"}) {
    EXPECT_EQ(GetLoginInfo(entry, &error), 0) << (entry ? entry : "no entry");
    EXPECT_NE(error.find("address of a login record"), std::string::npos) << error;
  }
  EXPECT_EQ(host::Bus::DoDataTransfer("_GlobalData", "_GetOther", nullptr, nullptr, 0, nullptr, 0), 0);

  LoginSession::Instance().LogOut();
  // The same address was good for a record of its own, so now the logout alone explains the
  // refusal.
  EXPECT_EQ(GetLoginInfo(AddressOf(record.data()).c_str()), 0);
  EXPECT_STREQ(LoginSession::Instance().Password(), "");
}

TEST_F(GlobalDataTest, LoginRefusesWhatTheRecordOrTheUnlockDialogCannotHold) {
  // The table keeps bare pointers into these two strings, so they must outlive it.
  const std::string longName(LoginSession::kMaxName + 1, 'n');
  const std::string longPassword(LoginSession::kMaxPassword + 1, 'p');
  const struct {
    const char* name;
    const char* password;
    const char* why;
  } cases[] = {
      {"", "pw", "needs a name"},
      {longName.c_str(), "pw", "name is longer than 15 bytes"},
      {"alice", longPassword.c_str(), "password is longer than 2826 bytes"},
      {"alice", "", "an empty password protects nothing"},
      {nullptr, "pw", "no operator name"},
  };
  // Gives the session something to lose, so each refused login can be shown to keep the earlier
  // name and password.
  LogIn("before", "kept");
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(LoginSession::Instance().LogIn(c.name, c.password, error)) << c.why;
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
    EXPECT_STREQ(LoginSession::Instance().Name(), "before") << "a refused login changes nothing";
    EXPECT_STREQ(LoginSession::Instance().Password(), "kept");
  }
}

// The gbk field has two uses: the expected password where ok is true, and otherwise a piece of the
// expected error text.
TEST_F(GlobalDataTest, Utf8PasswordsBecomeGbk) {
  const struct {
    const char* utf8;
    bool ok;
    const char* gbk;
  } cases[] = {
      {"plain", true, "plain"},
      {"\xE4\xB8\xAD\xE6\x96\x87", true, "\xD6\xD0\xCE\xC4"},  // two Chinese characters
      {"caf\xE9", false, "not UTF-8"},                         // Latin-1
      {"\xF0\x9F\x98\x80", false, "GBK lacks"},                // an emoji
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(LoginSession::Instance().LogInUtf8("op", c.utf8, error), c.ok) << c.gbk << ": " << error;
    if (c.ok) {
      EXPECT_STREQ(LoginSession::Instance().Password(), c.gbk);
    } else {
      EXPECT_NE(error.find(c.gbk), std::string::npos) << error;
    }
  }
  std::string error;
  // ASCII takes one byte per character in both encodings, so these 2827 bytes are one too many
  // before and after conversion.
  EXPECT_FALSE(
      LoginSession::Instance().LogInUtf8("op", std::string(LoginSession::kMaxPassword + 1, 'x').c_str(), error));
  EXPECT_NE(error.find("longer than 2826"), std::string::npos) << error;
}

}  // namespace
