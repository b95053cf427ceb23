// Fuzzes compiled resource files (.res) as VpAddResourcesFromRes reads them, and the resources it
// registers as the calls over FindResourceA read them: LoadResource and SizeofResource, LoadBitmapA
// (packed DIBs), LoadStringA (string blocks) and CreateDialogParamA (dialog templates). The seeds
// are real windres output. Each input's resources are registered in a module loaded for it, and go
// when it is unloaded.
//
// What is checked besides the sanitizers:
//   - a refused file registers nothing;
//   - every resource found is a run of the file's own bytes;
//   - every input leaves no window, GDI object, timer or hook behind.
#include <windows.h>
#include <vpplatform.h>

#include <algorithm>
#include <cstdint>

#include "fuzz/fuzz_support.h"

namespace {

constexpr char kTarget[] = "res_fuzz";

// Types and names that the seeds hold, and a few more.
const LPCSTR kTypes[] = {RT_BITMAP, RT_DIALOG, RT_STRING, RT_RCDATA, "MYTYPE"};
const LPCSTR kNames[] = {MAKEINTRESOURCEA(1),   MAKEINTRESOURCEA(2),   MAKEINTRESOURCEA(7), MAKEINTRESOURCEA(147),
                         MAKEINTRESOURCEA(160), MAKEINTRESOURCEA(232), "KEYBOARD",          "PROMPT"};
const UINT kStringIds[] = {0, 1, 15, 16, 17, 31, 4095};

bool WithinFile(const uint8_t* file, size_t fileSize, const void* data, DWORD size) {
  if (size == 0) return true;
  const auto* begin = static_cast<const uint8_t*>(data);
  return std::search(file, file + fileSize, begin, begin + size) != file + fileSize;
}

// Making a dialog costs a hundred times what the rest of an input does (dialog_fuzz fuzzes the
// templates themselves), so the dialogs of one input in eight, chosen by its bytes, are made.
bool MakesDialogs(const uint8_t* data, size_t size) {
  unsigned sum = 0;
  for (size_t i = 0; i < size; ++i) sum += data[i];
  return sum % 8 == 0;
}

void Probe(HMODULE module, const uint8_t* data, size_t size, bool accepted) {
  for (LPCSTR type : kTypes) {
    for (LPCSTR name : kNames) {
      HRSRC found = FindResourceA(module, name, type);
      if (!found) continue;
      if (!accepted) fuzz::Fail(kTarget, "a refused file registered a resource");
      const DWORD bytes = SizeofResource(module, found);
      const void* p = LockResource(LoadResource(module, found));
      if (!p || !WithinFile(data, size, p, bytes)) fuzz::Fail(kTarget, "a resource is not the file's own bytes");
    }
  }
  for (LPCSTR name : kNames) {
    if (HBITMAP bitmap = LoadBitmapA(module, name)) DeleteObject(bitmap);
    if (!MakesDialogs(data, size)) continue;
    if (HWND dialog = CreateDialogParamA(module, name, nullptr, nullptr, 0)) DestroyWindow(dialog);
  }
  for (UINT id : kStringIds) {
    char text[8];
    const int n = LoadStringA(module, id, text, sizeof text);
    // The count may include NULs that the string itself holds, but the terminator follows it.
    if (n < 0 || n >= static_cast<int>(sizeof text) || text[n] != '\0')
      fuzz::Fail(kTarget, "LoadStringA wrote past its buffer or did not end the string");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    VpUseVirtualClock(0);
    VpSetInputThread(GetCurrentThreadId());
    return true;
  }();
  (void)ready;
  const fuzz::LiveCounts before = fuzz::LiveCounts::Now();
  HMODULE module = LoadLibraryA(VEILPANE_RES_MODULE);
  if (!module) fuzz::Fail(kTarget, "the module to register in does not load");
  static const uint8_t kNothing = 0;
  const bool accepted = VpAddResourcesFromRes(module, size ? data : &kNothing, static_cast<DWORD>(size));
  Probe(module, data, size, accepted);
  fuzz::Drain(kTarget);
  FreeLibrary(module);
  before.ExpectSame(kTarget);
  return 0;
}
