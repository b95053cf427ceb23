// The host's bus: delivery by module name, the error for an unknown module, the handshake it
// performs and its trace.
#include "host/bus.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "host/display_text.h"

namespace {

using host::Bus;

// Both echo entries overwrite this text at each delivery and nothing clears it between tests, so a
// test must read it straight after the call it checks.
std::string g_lastCall;

// Records the call as text: "_Host _Do 1 9" is the module, the command, one list entry and an
// extra of 9. A null list is recorded as -1, which keeps it apart from an empty list's 0.
int WINAPI Echo(const char* module, const char* command, CParamList* list, char*, DWORD extra, char*, int) {
  g_lastCall = std::string(module) + " " + command + " " + std::to_string(list ? list->GetCount() : -1) + " " +
               std::to_string(extra);
  return 5;
}

// The "sa " prefix and the result 6, against Echo's 5, tell which of the two registered entries
// the bus called.
int WINAPI StandAloneEcho(const char* module, const char* command, CParamList*, char*, DWORD, char*, int) {
  g_lastCall = std::string("sa ") + module + " " + command;
  return 6;
}

int WINAPI NamedFrame(const char*, const char*, CParamList*, char* result, DWORD, char*, int) {
  std::strcpy(result, "_FrameWindow");
  return 1;
}

// Returns 1 like NamedFrame but leaves the result buffer alone, so the two differ for Link only in
// the name.
int WINAPI Nameless(const char*, const char*, CParamList*, char*, DWORD, char*, int) { return 1; }

class HostBusTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The bus is a single instance shared by the tests, so registrations would otherwise carry
    // over into the next one.
    for (const char* name : {"_Host", "_Plugin", "_FrameWindow"}) Bus::Instance().Unregister(name);
    // The trace test closes its file while the bus still has it as trace target; detaching it here
    // keeps later deliveries from writing to a closed stream.
    Bus::Instance().SetTrace(nullptr, 0);
  }
};

TEST_F(HostBusTest, DeliversToTheNamedModuleThroughTheMatchingEntry) {
  Bus::Instance().Register("_Host", &Echo, &StandAloneEcho, true);
  CParamList list(10);
  list.Add("x");
  EXPECT_EQ(Bus::DoDataTransfer("_Host", "_Do", &list, nullptr, 9, nullptr, 0), 5);
  EXPECT_EQ(g_lastCall, "_Host _Do 1 9");
  EXPECT_EQ(Bus::SADoDataTransfer("_Host", "_Do", nullptr, nullptr, 0, nullptr, 0), 6);
  EXPECT_EQ(g_lastCall, "sa _Host _Do");
}

TEST_F(HostBusTest, UnknownModuleIsRefusedWithAnErrorText) {
  for (const char* module : {"_Nobody", "_host", "", static_cast<const char*>(nullptr)}) {
    char error[128];
    // The filler leaves no terminator in the buffer, so the text and its end must both come from
    // the bus.
    std::memset(error, 'z', sizeof error);
    EXPECT_EQ(Bus::DoDataTransfer(module, "_Do", nullptr, nullptr, 0, error, sizeof error), 0);
    EXPECT_NE(std::string(error).find("no module named"), std::string::npos) << error;
  }
  char tiny[4];
  std::memset(tiny, 'z', sizeof tiny);
  EXPECT_EQ(Bus::SADoDataTransfer("_Nobody", "_Do", nullptr, nullptr, 0, tiny, 3), 0);
  // With a size of 3 the text is cut to two characters and a terminator; the fourth byte keeps its
  // 'z', which shows that nothing is written past the given size.
  EXPECT_EQ(std::string(tiny, 4), std::string("ve\0z", 4));
  EXPECT_EQ(Bus::DoDataTransfer("_Nobody", "_Do", nullptr, nullptr, 0, nullptr, 10), 0);
}

TEST_F(HostBusTest, HandshakeRefusesNamelessModulesAndHostNames) {
  // The name must be taken before the second Link, which is refused because NamedFrame answers
  // with this very name.
  Bus::Instance().Register("_FrameWindow", &Echo, &Echo, true);
  std::string error;
  EXPECT_EQ(Bus::Instance().Link(&Nameless, &Nameless, error), "");
  EXPECT_NE(error.find("did not give its name"), std::string::npos) << error;
  EXPECT_EQ(Bus::Instance().Link(&NamedFrame, &NamedFrame, error), "");
  EXPECT_NE(error.find("name of a host module"), std::string::npos) << error;
}

TEST_F(HostBusTest, TracesEveryDeliveredCall) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  Bus::Instance().Register("_Host", &Echo, &Echo, true);
  Bus::Instance().Register("_Plugin", &Echo, &Echo, false);
  Bus::Instance().SetTrace(out, GetTickCount());
  CParamList list(10);
  list.Add("1000");
  list.Add("\xD6\xD0\xCE\xC4");  // GBK for a two-character Chinese word
  list.Add("bell\a");
  Bus::DoDataTransfer("_Host", "_SetLockTime", &list, nullptr, 0, nullptr, 0);
  Bus::DoDataTransfer("_Plugin", "_Initialize", &list, nullptr, 0, nullptr, 0);
  Bus::SADoDataTransfer("_Host", "_ResetLockTime", nullptr, nullptr, 0, nullptr, 0);
  Bus::DoDataTransfer("_Nobody", "_Initialize", nullptr, nullptr, 0, nullptr, 0);  // not delivered
  // Goes back to the start and flushes what was written, which a stream needs between writing and
  // reading.
  std::rewind(out);
  char text[256] = {};
  const size_t n = std::fread(text, 1, sizeof text - 1, out);
  std::fclose(out);
  const std::string trace(text, n);
  // Real time: the milliseconds since the start are small, not asserted exactly.
  EXPECT_NE(trace.find(" _Host _SetLockTime 1000 \xE4\xB8\xAD\xE6\x96\x87 bell\\x07\n"), std::string::npos) << trace;
  // The stand-alone entry is traced too, and a null list leaves nothing between the command and
  // the line end.
  EXPECT_NE(trace.find(" _Host _ResetLockTime\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find(" _Plugin _Initialize 1000 "), std::string::npos) << trace;
  EXPECT_EQ(trace.find("_Nobody"), std::string::npos) << trace;
}

// A backslash in the input is doubled, so it can't be mistaken for the start of an escape such as
// \x09.
TEST(DisplayTextTest, ShowsGbkAsUtf8AndEscapesTheRest) {
  const struct {
    const char* gbk;
    const char* shown;
  } cases[] = {
      {"plain", "plain"},
      {"\xB2\xCE\xCA\xFD", "\xE5\x8F\x82\xE6\x95\xB0"},  // two Chinese characters
      {"tab\there", "tab\\x09here"},
      {"esc\x1B[2J", "esc\\x1B[2J"},
      {"back\\slash", "back\\\\slash"},
      {"\xFF", "\\xFF"},       // never a lead byte
      {"\xB2", "\\xB2"},       // a lead byte without its trail byte
      {"\x81\x30", "\\x810"},  // the second byte is no trail byte: it stands alone
  };
  for (const auto& c : cases) EXPECT_EQ(host::DisplayText(c.gbk), c.shown) << c.gbk;
  EXPECT_EQ(host::DisplayText(nullptr), "");
}

}  // namespace
