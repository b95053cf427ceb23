// The event log over the system log: what each report hands to syslog (facility and level by the
// event type, the source's name, the text from the insertion strings in UTF-8), and the failures
// for bad handles and bad arguments.
#include <gtest/gtest.h>
#include <syslog.h>

#include <string>
#include <vector>

#include "platform_test_support.h"

namespace {

// The tests report events through an event source and compare what reaches the system log with
// what they expect. An observer stays installed for as long as its watch object lives and appends
// the priority, source and text of each message to a list. The fixture owns one source and one
// watch; a test that runs several reports clears the list before each, so that exactly one message
// must follow. Refused calls are checked by their last error and by the list staying empty.
struct Message {
  int priority;
  std::string source;
  std::string text;
};

// Watches what goes to the system log while it lives.
class SystemLogWatch {
 public:
  SystemLogWatch() { VpSetSystemLogObserver(&Note, this); }
  // Removing the observer keeps a later report from calling into a destroyed watch.
  ~SystemLogWatch() { VpSetSystemLogObserver(nullptr, nullptr); }
  std::vector<Message> messages;

 private:
  // Static, because the observer is a plain function pointer; the object comes back through the
  // context argument. Message holds std::string, so the texts are copied and stay valid after the
  // call.
  static void CALLBACK Note(int priority, LPCSTR source, LPCSTR text, void* self) {
    static_cast<SystemLogWatch*>(self)->messages.push_back(Message{priority, source, text});
  }
};

class EventLogTest : public ::testing::Test {
 protected:
  // The source is registered by a member initializer, which cannot assert, so a failed
  // registration is caught here, before the test body runs.
  void SetUp() override { ASSERT_NE(source_, nullptr); }
  void TearDown() override { EXPECT_TRUE(DeregisterEventSource(source_)); }

  // An empty list is passed as count 0 with a null array.
  BOOL Report(WORD type, std::vector<LPCSTR> strings, DWORD id = 1) {
    return ReportEventA(source_, type, 0, id, nullptr, static_cast<WORD>(strings.size()), 0,
                        strings.empty() ? nullptr : strings.data(), nullptr);
  }

  HANDLE source_ = RegisterEventSourceA(nullptr, "vp-event-log-test");
  SystemLogWatch watch_;
};

TEST_F(EventLogTest, EventTypesGoToTheirFacilityAndLevel) {
  // A priority is facility and level in one number: LOG_USER is 8 and LOG_ERR is 3, so an error
  // arrives as 11. Only the two audit types go to LOG_AUTHPRIV.
  const struct {
    WORD type;
    int priority;
  } cases[] = {
      {EVENTLOG_SUCCESS, LOG_USER | LOG_INFO},
      {EVENTLOG_INFORMATION_TYPE, LOG_USER | LOG_INFO},
      {EVENTLOG_WARNING_TYPE, LOG_USER | LOG_WARNING},
      {EVENTLOG_ERROR_TYPE, LOG_USER | LOG_ERR},
      {EVENTLOG_AUDIT_SUCCESS, LOG_AUTHPRIV | LOG_NOTICE},
      {EVENTLOG_AUDIT_FAILURE, LOG_AUTHPRIV | LOG_WARNING},
  };
  for (const auto& c : cases) {
    watch_.messages.clear();
    ASSERT_TRUE(Report(c.type, {"something happened"})) << c.type;
    ASSERT_EQ(watch_.messages.size(), 1u) << c.type;
    EXPECT_EQ(watch_.messages[0].priority, c.priority) << c.type;
    EXPECT_EQ(watch_.messages[0].source, "vp-event-log-test");
    EXPECT_EQ(watch_.messages[0].text, "something happened");
  }
}

TEST_F(EventLogTest, TextIsTheStringsInUtf8WithoutControlCharacters) {
  // Strings are joined with one space, and each control character, 0x7F included, becomes a
  // question mark. The id shows up in the text only when there are no strings at all, as in "event
  // 42".
  const struct {
    std::vector<LPCSTR> strings;
    DWORD id;
    const char* text;
  } cases[] = {
      {{"console", "locked", "by warden"}, 1, "console locked by warden"},
      {{"\xD6\xD0\xCE\xC4"}, 1, "\xE4\xB8\xAD\xE6\x96\x87"},     // GBK for "Chinese", and its UTF-8
      {{"name\nconsole unlocked"}, 1, "name?console unlocked"},  // no forged second message
      {{"tab\there\x7F"}, 1, "tab?here?"},
      {{}, 42, "event 42"},
      {{""}, 3, ""},
  };
  for (const auto& c : cases) {
    watch_.messages.clear();
    ASSERT_TRUE(Report(EVENTLOG_INFORMATION_TYPE, c.strings, c.id)) << c.text;
    ASSERT_EQ(watch_.messages.size(), 1u);
    EXPECT_EQ(watch_.messages[0].text, c.text);
  }
}

TEST_F(EventLogTest, BadArgumentsAreRefusedAndNothingIsLogged) {
  LPCSTR one[] = {"text"};
  LPCSTR missing[] = {"text", nullptr};
  int local = 0;
  // The variable keeps the old handle value after deregistration, for the row that reports through
  // it and the second deregistration below.
  HANDLE gone = RegisterEventSourceA(nullptr, "vp-event-log-gone");
  ASSERT_TRUE(DeregisterEventSource(gone));
  // Each row spoils one argument of an otherwise valid call, so the error code can be traced to
  // it. "A null string" passes count 2 with a null second entry; "data missing" claims 4 bytes
  // with a null data pointer.
  const struct {
    const char* what;
    HANDLE handle;
    WORD type;
    WORD count;
    LPCSTR* strings;
    DWORD dataSize;
    DWORD error;
  } cases[] = {
      {"null handle", nullptr, EVENTLOG_INFORMATION_TYPE, 1, one, 0, ERROR_INVALID_HANDLE},
      {"not a handle", &local, EVENTLOG_INFORMATION_TYPE, 1, one, 0, ERROR_INVALID_HANDLE},
      {"deregistered handle", gone, EVENTLOG_INFORMATION_TYPE, 1, one, 0, ERROR_INVALID_HANDLE},
      {"unknown type", source_, 0x20, 1, one, 0, ERROR_INVALID_PARAMETER},
      {"strings missing", source_, EVENTLOG_INFORMATION_TYPE, 1, nullptr, 0, ERROR_INVALID_PARAMETER},
      {"a null string", source_, EVENTLOG_INFORMATION_TYPE, 2, missing, 0, ERROR_INVALID_PARAMETER},
      {"data missing", source_, EVENTLOG_INFORMATION_TYPE, 1, one, 4, ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : cases) {
    // Cleared so that an error left by the previous row cannot pass for this one's.
    SetLastError(0);
    EXPECT_FALSE(ReportEventA(c.handle, c.type, 0, 1, nullptr, c.count, c.dataSize, c.strings, nullptr)) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
  // The list is not cleared between rows, so this covers all of them.
  EXPECT_TRUE(watch_.messages.empty());
  SetLastError(0);
  EXPECT_FALSE(DeregisterEventSource(gone));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(DeregisterEventSource(nullptr));
}

TEST(EventSource, RegistrationNeedsASourceOnThisMachine) {
  const struct {
    LPCSTR server;
    LPCSTR source;
    DWORD error;
  } cases[] = {
      {nullptr, nullptr, ERROR_INVALID_PARAMETER},
      {nullptr, "", ERROR_INVALID_PARAMETER},
      {"\\\\elsewhere", "vp-event-log-test", ERROR_NOT_SUPPORTED},
  };
  for (const auto& c : cases) {
    SetLastError(0);
    // Streaming a null char pointer is undefined, hence the substitute text.
    EXPECT_EQ(RegisterEventSourceA(c.server, c.source), nullptr) << (c.source ? c.source : "(null)");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.error));
  }
  HANDLE local = RegisterEventSourceA("", "vp-event-log-test");
  EXPECT_NE(local, nullptr);
  // No fixture releases this source, so the test does it.
  EXPECT_TRUE(DeregisterEventSource(local));
}

}  // namespace
