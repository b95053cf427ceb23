// Command targets: the root of every message map, and command routing through the map chain.
#include "wnd_state.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace vpmfc {

// Walks from the most derived map to the root, so a derived entry wins over a base one. The id
// must lie in the entry's range: 100 to 110 takes 105. Each table has to finish with an AfxSig_end
// entry, the only thing that stops the inner loop.
const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage, UINT nCode, UINT nID) {
  for (; pMap; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* entry = pMap->lpEntries; entry->nSig != AfxSig_end; ++entry) {
      if (entry->nMessage == nMessage && entry->nCode == nCode && nID >= entry->nID && nID <= entry->nLastID)
        return entry;
    }
  }
  return nullptr;
}

}  // namespace vpmfc

// The root has no base map and only an end entry, so the chain walk stops here.
const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (nCode == CN_UPDATE_COMMAND_UI) return FALSE;  // no command-state handlers in these maps
  // The high word names the message and the low word the notification code; a plain control code
  // has a high word of 0 and means WM_COMMAND.
  UINT nMessage = HIWORD(static_cast<DWORD>(nCode));
  if (nMessage == 0) nMessage = WM_COMMAND;
  const AFX_MSGMAP_ENTRY* entry =
      vpmfc::FindMessageEntry(GetMessageMap(), nMessage, LOWORD(static_cast<DWORD>(nCode)), nID);
  if (!entry || (entry->nSig != AfxSigCmd_v && entry->nSig != AfxSigNotify_v)) return FALSE;
  // With pHandlerInfo the caller only asks who would handle the command: nothing runs.
  if (pHandlerInfo) {
    pHandlerInfo->pTarget = this;
    pHandlerInfo->pmf = entry->pfn;
    return TRUE;
  }
  if (entry->nSig == AfxSigCmd_v) {
    (this->*entry->pfn)();
    return TRUE;
  }
  auto* notify = static_cast<AFX_NOTIFY*>(pExtra);
  if (!notify) return FALSE;
  const auto pfn = std::bit_cast<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(entry->pfn);
  (this->*pfn)(notify->pNMHDR, notify->pResult);
  return TRUE;
}
