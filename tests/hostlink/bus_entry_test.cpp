// The plug-in's two bus entry points: the handshake, routing, the error texts and the DLL entry,
// through the real plug-in (libveilpane.so, veilpane.dll).
#include <afxdllx.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/plugin_harness.h"

namespace {

using testing_support::PluginHarness;

// The error texts, GBK.
const std::string kParamListMissing = "\xB2\xCE\xCA\xFD\xB1\xED\xB2\xBB\xC4\xDC\xCE\xAA\xBF\xD5\xA3\xA1";
// Expected for a handshake list of three entries, one short of what the handshake takes.
const std::string kParamListNeedsFour =
    "\xB2\xCE\xCA\xFD\xB1\xED\xB1\xD8\xD0\xEB\xB0\xFC\xBA\xAC\xCB\xC4\xB8\xF6\xB2\xCE\xCA\xFD\xA3\xA1";
// Both entry points give this text for another module's call while no link stands. It is 24 bytes
// of two-byte characters, which the truncation cases below rely on.
const std::string kNotLinked =
    "\xC3\xBB\xD3\xD0\xD3\xEB\xBD\xD3\xBF\xDA\xC4\xA3\xBF\xE9\xBD\xA8\xC1\xA2\xC1\xAC\xBD\xD3\xA3\xA1";

// Tests start unlinked; those that need the interface module behind the bus call harness_.Link()
// themselves, and what the plug-in forwards is then recorded in harness_.calls.
class BusEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(harness_.loaded());
    doTransfer_ = Export("DoDataTransfer");
    saTransfer_ = Export("SADoDataTransfer");
  }

  // The step through void* keeps compilers from warning about a cast between unrelated function
  // pointer types. A name the module does not export gives null.
  VpDataTransferProc Export(const char* name) {
    return reinterpret_cast<VpDataTransferProc>(reinterpret_cast<void*>(GetProcAddress(harness_.module(), name)));
  }

  // A handshake list: entries 1 and 2 as given.
  static void Handshake(CParamList& list, const std::string& entry1, const std::string& entry2) {
    // Entries count by position, so the list must come in empty. Four is the least the handshake
    // accepts.
    list.Add("_TestBus");
    list.Add(entry1.c_str());
    list.Add(entry2.c_str());
    list.Add("1");
  }

  // Makes a call that must return 0 and gives back its error text. The buffer is filled with 'z'
  // first, so an entry that writes nothing yields 256 z's rather than an empty text, and strnlen
  // stays inside the buffer when no terminator was written.
  std::string Error(VpDataTransferProc entry, const char* module, const char* command, CParamList* list) {
    char error[256];
    std::memset(error, 'z', sizeof error);
    EXPECT_EQ(entry(module, command, list, nullptr, 0, error, sizeof error), 0);
    return std::string(error, strnlen(error, sizeof error));
  }

  PluginHarness harness_;
  VpDataTransferProc doTransfer_ = nullptr;
  VpDataTransferProc saTransfer_ = nullptr;
};

TEST_F(BusEntryTest, HandshakeAnswersWithTheIdentityWhateverTheModuleName) {
  for (const char* module : {"_Veilpane", "_SomeoneElse", ""}) {
    CParamList list(10);
    Handshake(list, "0", "0");
    char result[64];
    std::memset(result, 'z', sizeof result);
    EXPECT_EQ(doTransfer_(module, "_CreateDllLink", &list, result, 0, nullptr, 0), 1) << module;
    EXPECT_STREQ(result, "_Veilpane");
    // The identity takes bytes 0 to 8 and its terminator byte 9, so byte 10 is the first that must
    // keep its fill.
    EXPECT_EQ(result[10], 'z') << "writes the identity and its terminator only";
  }
  CParamList list(10);
  Handshake(list, "0", "0");
  // The result buffer is optional: the handshake succeeds without one.
  EXPECT_EQ(doTransfer_("_Veilpane", "_CreateDllLink", &list, nullptr, 0, nullptr, 0), 1);
}

TEST_F(BusEntryTest, RefusedHandshakesReportWhyAndKeepTheEarlierLink) {
  ASSERT_EQ(harness_.Link(), 1);
  EXPECT_EQ(Error(doTransfer_, "_Veilpane", "_CreateDllLink", nullptr), kParamListMissing);
  CParamList three(10);
  three.Add("a");
  three.Add("0");
  three.Add("0");
  EXPECT_EQ(Error(doTransfer_, "_Veilpane", "_CreateDllLink", &three), kParamListNeedsFour);

  // Still linked: a call for another module reaches the interface module.
  EXPECT_EQ(doTransfer_("_GlobalData", "_Anything", nullptr, nullptr, 0, nullptr, 0), 1);
  // Exactly one recorded call also shows that the two refused handshakes were not forwarded.
  ASSERT_EQ(harness_.calls.size(), 1u);
  EXPECT_EQ(harness_.calls[0].module, "_GlobalData");
}

TEST_F(BusEntryTest, CallsForOtherModulesBeforeTheHandshakeAreRefused) {
  EXPECT_EQ(Error(doTransfer_, "_GlobalData", "_GetLoginInfo", nullptr), kNotLinked);
  EXPECT_EQ(Error(saTransfer_, "_FrameWindow", "_SetLockTime", nullptr), kNotLinked);
  EXPECT_TRUE(harness_.calls.empty());
}

// The limit counts bytes, not characters: with size 24 the text is cut to 23 bytes, in the middle
// of its last two-byte character, and with size 25 it fits whole.
TEST_F(BusEntryTest, ErrorBufferReceivesAtMostItsSizeLessOne) {
  const struct {
    int size;
    std::string expected;  // what the buffer holds afterwards, up to and including the terminator
  } cases[] = {
      {1, std::string(1, '\0')},
      {5, kNotLinked.substr(0, 4) + '\0'},
      {static_cast<int>(kNotLinked.size()), kNotLinked.substr(0, kNotLinked.size() - 1) + '\0'},
      {static_cast<int>(kNotLinked.size()) + 1, kNotLinked + '\0'},
  };
  for (const auto& c : cases) {
    // Eight guard bytes past the stated size show a write beyond it.
    std::string buffer(static_cast<size_t>(c.size) + 8, 'z');
    EXPECT_EQ(doTransfer_("_GlobalData", "_GetLoginInfo", nullptr, nullptr, 0, buffer.data(), c.size), 0);
    EXPECT_EQ(buffer.substr(0, c.expected.size()), c.expected) << "size " << c.size;
    EXPECT_EQ(buffer.substr(static_cast<size_t>(c.size)), std::string(8, 'z')) << "size " << c.size;
  }
  // With size 0 not even a terminator may be written; with a null buffer the stated length of 100
  // must not lead to a write. Both calls still return 0.
  char untouched[4] = {'z', 'z', 'z', 'z'};
  EXPECT_EQ(doTransfer_("_GlobalData", "_GetLoginInfo", nullptr, nullptr, 0, untouched, 0), 0);
  EXPECT_EQ(std::string(untouched, 4), "zzzz");
  EXPECT_EQ(doTransfer_("_GlobalData", "_GetLoginInfo", nullptr, nullptr, 0, nullptr, 100), 0);
}

TEST_F(BusEntryTest, ForwardingPassesAllSevenArgumentsAndTheResult) {
  ASSERT_EQ(harness_.Link(), 1);
  CParamList list(10);
  list.Add("entry");
  char result[16] = {};
  char error[16] = {};
  // Neither 0 nor 1, so a result made up by the plug-in cannot pass for the interface module's
  // answer.
  harness_.answer = 7;
  EXPECT_EQ(doTransfer_("_FrameWindow", "_Command", &list, result, 0xCAFEF00Du, error, 16), 7);
  EXPECT_EQ(saTransfer_("_GlobalData", "_Other", &list, result, 42, error, 3), 7);
  ASSERT_EQ(harness_.calls.size(), 2u);
  const auto& d = harness_.calls[0];
  EXPECT_FALSE(d.standAlone);
  EXPECT_EQ(d.Text(), "_FrameWindow _Command entry");
  // Pointers are compared, not contents: the list and both buffers must arrive as the caller's
  // own, not as copies.
  EXPECT_EQ(d.list, &list);
  EXPECT_EQ(d.result, result);
  EXPECT_EQ(d.extra, 0xCAFEF00Du);
  EXPECT_EQ(d.error, error);
  EXPECT_EQ(d.errorLength, 16);
  const auto& s = harness_.calls[1];
  EXPECT_TRUE(s.standAlone);
  EXPECT_EQ(s.Text(), "_GlobalData _Other entry");
  EXPECT_EQ(s.extra, 42u);
  EXPECT_EQ(s.errorLength, 3);
}

TEST_F(BusEntryTest, StandAloneEntryOffersNothingForThisModuleNotEvenTheHandshake) {
  CParamList list(10);
  // Entries other than "0", so that a handshake wrongly accepted here would not look like one that
  // leaves the plug-in unlinked.
  Handshake(list, "1", "1");
  char result[32] = {};
  EXPECT_EQ(saTransfer_("_Veilpane", "_CreateDllLink", &list, result, 0, nullptr, 0), 0);
  EXPECT_STREQ(result, "");
  EXPECT_EQ(saTransfer_("_Veilpane", "_Initialize", nullptr, nullptr, 0, nullptr, 0), 0);
  // Not linked by it.
  EXPECT_EQ(Error(doTransfer_, "_FrameWindow", "_SetLockTime", nullptr), kNotLinked);
}

// The link is made first so that a command wrongly forwarded would show up in harness_.calls. An
// unknown or null command returns 0 without an error text, unlike an unlinked call, and _Terminate
// answers 1 even with no _Initialize before it.
TEST_F(BusEntryTest, LocalCommandsAnswerByTheTableOnly) {
  ASSERT_EQ(harness_.Link(), 1);
  const struct {
    const char* command;
    int result;
  } cases[] = {
      {"_QueryVeilpane", 0},                      // no unlock dialog is open
      {"_Terminate", 1},     {"_initialize", 0},  // names are case-sensitive
      {"_INITIALIZE", 0},    {"_Unknown", 0},    {"", 0}, {nullptr, 0},
  };
  for (const auto& c : cases) {
    char result[8] = {'z', 0};
    char error[8] = {'z', 0};
    EXPECT_EQ(doTransfer_("_Veilpane", c.command, nullptr, result, 0, error, sizeof error), c.result)
        << (c.command ? c.command : "(null)");
    EXPECT_EQ(result[0], 'z');
    EXPECT_EQ(error[0], 'z');
  }
  EXPECT_TRUE(harness_.calls.empty());
}

// The second handshake succeeds, yet its entries give no usable link, and the earlier one is
// dropped for both entry points instead of being kept as after a refused handshake.
TEST_F(BusEntryTest, LaterHandshakeReplacesTheLink) {
  ASSERT_EQ(harness_.Link(), 1);
  CParamList list(10);
  Handshake(list, "not a number", "0");
  ASSERT_EQ(doTransfer_("", "_CreateDllLink", &list, nullptr, 0, nullptr, 0), 1);
  EXPECT_EQ(Error(doTransfer_, "_FrameWindow", "_SetLockTime", nullptr), kNotLinked);
  EXPECT_EQ(Error(saTransfer_, "_FrameWindow", "_SetLockTime", nullptr), kNotLinked);
}

// Uses no fixture, because a harness holding the plug-in loaded would keep FreeLibrary from
// unloading it.
TEST(BusEntryModuleTest, LoadRegistersTheExtensionModuleAndUnloadRemovesIt) {
  // Walks MFC's linked list of registered extension modules. It only compares handle values, so it
  // can be asked about a module already freed.
  auto chainHas = [](HMODULE module) {
    for (CDynLinkLibrary* d = AfxGetModuleState()->m_pFirstDLL; d; d = d->m_pNextDLL)
      if (d->m_hModule == module) return true;
    return false;
  };
  HMODULE module = LoadLibraryA(VEILPANE_PLUGIN_PATH);
  ASSERT_NE(module, nullptr);
  EXPECT_TRUE(chainHas(module));
  ASSERT_TRUE(FreeLibrary(module));
  EXPECT_FALSE(chainHas(module));
  // Holds only while no other extension module is loaded in the test process.
  EXPECT_EQ(AfxGetModuleState()->m_pFirstDLL, nullptr);
}

}  // namespace
