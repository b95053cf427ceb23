// The bus header for host developers describes what the host and its modules really exchange:
// the parameter list's object and block, and the entry points' signature.
#include <veilpane/host_bus.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "host/bus.h"
#include "hostlink/param_list.h"

std::size_t HostBusHeaderSlotSize();

namespace {

TEST(HostBusHeaderTest, ParameterListLayoutMatchesTheLists) {
  EXPECT_EQ(HostBusHeaderSlotSize(), CParamList::kSlotSize);
  EXPECT_EQ(kVpParamHeaderSize, CParamList::kHeaderSize);
  EXPECT_EQ(kVpParamMaxEntryLength, CParamList::kMaxEntryLength);
  static_assert(sizeof(VpParamListLayout) == sizeof(CParamList));
  static_assert(offsetof(VpParamListLayout, nGrowBy) == offsetof(CParamList, m_nGrowBy));

  CParamList list(2);
  const std::string longest(kVpParamMaxEntryLength, 'x');
  for (const char* entry : {"_Interface", "12345", "", longest.c_str()}) ASSERT_TRUE(list.Add(entry));
  const auto* layout = reinterpret_cast<const VpParamListLayout*>(&list);
  EXPECT_EQ(layout->nGrowBy, 2u);
  const auto* header = static_cast<const VpParamBlockHeader*>(layout->pBlock);
  EXPECT_EQ(header->count, 4u);
  EXPECT_EQ(header->capacity, 4u);
  for (int i = 0; i < list.GetCount(); ++i)
    EXPECT_STREQ(VpParamBlockEntry(layout->pBlock, static_cast<std::uint32_t>(i)), list.GetAt(i)) << i;
  EXPECT_EQ(VpParamBlockEntry(layout->pBlock, 4), nullptr);
  EXPECT_EQ(VpParamBlockEntry(nullptr, 0), nullptr);
}

int WINAPI Answer(const char*, const char* command, CParamList* list, char* result, DWORD extra, char*, int) {
  if (result) std::snprintf(result, kVpBusResultSize, "%s %d %u", command, list ? list->GetCount() : -1, extra);
  return 1;
}

TEST(HostBusHeaderTest, EntryPointSignatureIsTheBuses) {
  host::Bus::Instance().Register("_Answer", &Answer, &Answer, false);
  const VpDataTransferProc entries[] = {&host::Bus::DoDataTransfer, &host::Bus::SADoDataTransfer};
  for (VpDataTransferProc entry : entries) {
    CParamList list(10);
    list.Add("1");
    char result[kVpBusResultSize] = {};
    EXPECT_EQ(entry("_Answer", "_Ask", &list, result, 7, nullptr, 0), 1);
    EXPECT_STREQ(result, "_Ask 1 7");
  }
  host::Bus::Instance().Unregister("_Answer");
  EXPECT_STREQ(kVpCreateDllLink, kBusCreateDllLink);
  EXPECT_EQ(kVpBusResultSize, kBusResultSize);
}

}  // namespace
