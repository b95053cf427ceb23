// The bus header is all that a host or a module written elsewhere has: a host in C links the real
// plug-in with it, a module in C++11 answers through the reference host's bus, and a list that the
// plug-in's CParamList builds reads back through the header's block layout.
#include <veilpane/host_bus.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "host/bus.h"
#include "host_bus_header_c.h"
#include "host_bus_header_cxx11.h"
#include "hostlink/param_list.h"
#include "support/plugin_harness.h"

namespace {

// Pins the binary layout and the names that separately built hosts and modules share with the
// plug-in. Constants are compared with literals, then the header's structs are laid over a live
// CParamList, and finally calls cross the boundary in both directions. The C host has to be linked
// before the plug-in can hand calls on to it, and it keeps only its last call, so the record is
// checked after each send. The last test changes the shared bus and undoes that at its end.
TEST(HostBusHeaderTest, StatesTheFormatsThatHostsDependOn) {
  EXPECT_EQ(VEILPANE_PARAM_HEADER_SIZE, 8);
  EXPECT_EQ(VEILPANE_PARAM_SLOT_SIZE, 1024);
  EXPECT_EQ(VEILPANE_PARAM_MAX_ENTRY_LENGTH, 1023);
  EXPECT_EQ(VEILPANE_BUS_RESULT_SIZE, 1024);
  EXPECT_EQ(VEILPANE_LINK_ENTRY_COUNT, 4);
  EXPECT_EQ(VEILPANE_LOGIN_RECORD_SIZE, 2844);
  EXPECT_EQ(VEILPANE_LOGIN_PASSWORD_OFFSET, 17);
  EXPECT_EQ(sizeof(VpDword), 4u);
  EXPECT_EQ(sizeof(VpParamBlockHeader), 8u);
  // The growth step follows the block pointer without padding: offset 8 with 64-bit pointers, 4
  // with 32-bit ones.
  EXPECT_EQ(offsetof(VpParamList, nGrowBy), sizeof(void*));
  EXPECT_EQ(sizeof(VpParamList), sizeof(CParamList));
  struct Name {
    const char* macro;
    const char* text;
  };
  // Three macros share the text "_Veilpane": the module, its lock command and the request to the
  // frame. Which one a call means depends on the module it is addressed to and on the argument's
  // place.
  const Name names[] = {
      {VEILPANE_EXPORT_DO_DATA_TRANSFER, "DoDataTransfer"},
      {VEILPANE_EXPORT_SA_DO_DATA_TRANSFER, "SADoDataTransfer"},
      {VEILPANE_CREATE_DLL_LINK, "_CreateDllLink"},
      {VEILPANE_MODULE, "_Veilpane"},
      {VEILPANE_INITIALIZE, "_Initialize"},
      {VEILPANE_TERMINATE, "_Terminate"},
      {VEILPANE_LOCK, "_Veilpane"},
      {VEILPANE_QUERY_LOCK, "_QueryVeilpane"},
      {VEILPANE_FRAME_MODULE, "_FrameWindow"},
      {VEILPANE_FRAME_SET_LOCK_TIME, "_SetLockTime"},
      {VEILPANE_FRAME_RESET_LOCK_TIME, "_ResetLockTime"},
      {VEILPANE_FRAME_LOCK_REQUEST, "_Veilpane"},
      {VEILPANE_FRAME_UNLOCKED, "_UnVeilpane"},
      {VEILPANE_FRAME_CALL_KEYBOARD, "_CallRandomKeyBoard"},
      {VEILPANE_GLOBAL_DATA_MODULE, "_GlobalData"},
      {VEILPANE_GLOBAL_GET_LOGIN_INFO, "_GetLoginInfo"},
  };
  for (const Name& n : names) EXPECT_STREQ(n.macro, n.text);
}

TEST(HostBusHeaderTest, AListReadsBackThroughTheBlockLayout) {
  CParamList list(2);
  // 1023 characters fill a slot up to its terminator, the longest entry that the layout holds.
  const std::string longest(1023, 'x');
  // The empty entry has to take a slot of its own, or the count below would be 3.
  for (const char* entry : {"_Interface", "12345", "", longest.c_str()}) ASSERT_TRUE(list.Add(entry));
  const auto* layout = reinterpret_cast<const VpParamList*>(&list);
  EXPECT_EQ(layout->nGrowBy, 2u);
  const auto* header = static_cast<const VpParamBlockHeader*>(layout->pBlock);
  EXPECT_EQ(header->count, 4u);
  EXPECT_EQ(header->capacity, 4u) << "two slots, grown once by two";
  for (int i = 0; i < list.GetCount(); ++i)
    EXPECT_STREQ(VpParamBlockEntry(layout->pBlock, static_cast<std::uint32_t>(i)), list.GetAt(i)) << i;
  // Index 4 is the first one past the end. The reader answers null there instead of pointing
  // behind the last entry.
  EXPECT_EQ(VpParamBlockEntry(layout->pBlock, 4), nullptr);
  EXPECT_EQ(VpParamBlockEntry(nullptr, 0), nullptr);
}

TEST(HostBusHeaderTest, AHostInCLinksThePluginAndTakesTheCallsItHandsOn) {
  testing_support::PluginHarness harness;
  ASSERT_TRUE(harness.loaded());
  auto entry = [&harness](const char* name) {
    return reinterpret_cast<VpDataTransferProc>(reinterpret_cast<void*>(GetProcAddress(harness.module(), name)));
  };
  const VpDataTransferProc doTransfer = entry("DoDataTransfer");
  const VpDataTransferProc saTransfer = entry("SADoDataTransfer");
  ASSERT_TRUE(doTransfer && saTransfer);

  char name[VEILPANE_BUS_RESULT_SIZE];
  // One handshake through DoDataTransfer covers both entry points; the loop below uses
  // SADoDataTransfer without linking again.
  ASSERT_EQ(CHostLink(doTransfer, name), 1);
  EXPECT_STREQ(name, "_Veilpane");

  struct Case {
    VpDataTransferProc entry;
    int standAlone;
  };
  for (const Case& c : {Case{doTransfer, 0}, Case{saTransfer, 1}}) {
    // Deliberately shorter than the refusal text, so that the cut and its terminator are tested
    // through the plug-in as well.
    char error[16];
    EXPECT_EQ(CHostSend(c.entry, "_GlobalData", "_GetLoginInfo", "12345", 7, error, sizeof error), 0);
    const CHostCall* call = CHostLastCall();
    EXPECT_EQ(call->standAlone, c.standAlone);
    EXPECT_STREQ(call->module, "_GlobalData");
    EXPECT_STREQ(call->function, "_GetLoginInfo");
    EXPECT_STREQ(call->entry0, "12345");
    EXPECT_EQ(call->extra, 7u);
    EXPECT_STREQ(error, "the C host know") << "the C host's text in the caller's 16 bytes";
  }
  // This call is addressed to the plug-in's own module, with no list, no result buffer and no
  // error buffer, so it has to cope with null for all three.
  EXPECT_EQ(CHostSend(doTransfer, "_Veilpane", "_QueryVeilpane", nullptr, 0, nullptr, 0), 0) << "no dialog is open";
}

TEST(HostBusHeaderTest, AModuleInCxx11AnswersThroughTheHostsBus) {
  host::Bus::Instance().Register("_Echo", Cxx11EchoModule(), Cxx11EchoModule(), false);
  const VpDataTransferProc entries[] = {&host::Bus::DoDataTransfer, &host::Bus::SADoDataTransfer};
  for (VpDataTransferProc entry : entries) {
    CParamList list(10);
    list.Add("hello");
    char result[VEILPANE_BUS_RESULT_SIZE] = {};
    EXPECT_EQ(entry("_Echo", "_Echo", &list, result, 7, nullptr, 0), 1);
    EXPECT_STREQ(result, "_Echo _Echo hello 7");
    // The module refuses a command it does not know, and the bus has to pass that 0 back
    // unchanged.
    EXPECT_EQ(entry("_Echo", "_Other", &list, result, 7, nullptr, 0), 0);
  }
  // The bus instance outlives this test; without this call the module would stay registered for
  // later tests in the same process.
  host::Bus::Instance().Unregister("_Echo");
}

}  // namespace
