/*
 * Runs the real plug-in inside the test process and plays the host's bus for it. Link hands the
 * plug-in the addresses of two free functions, which forward its calls through g_current to the
 * harness; there each call is appended to calls and gets answer back. Commands go the other way,
 * through the DoDataTransfer entry point that the constructor looked up, so loaded() must hold
 * before Link or Send.
 */
#include "support/plugin_harness.h"

namespace testing_support {
namespace {

// The bus functions have no context argument, so this pointer leads them to the harness. The
// latest one constructed receives the calls, and destroying any harness clears it, so keep one
// alive at a time.
PluginHarness* g_current = nullptr;

// The texts are copied, but list, result and error stay raw pointers of the caller, which may no
// longer be valid once the call has returned.
BusCall Record(bool standAlone, const char* module, const char* command, CParamList* list, char* result, DWORD extra,
               char* error, int errorLength) {
  BusCall call{standAlone,
               module ? module : "(null)",
               command ? command : "(null)",
               {},
               list == nullptr,
               list,
               result,
               extra,
               error,
               errorLength};
  for (int i = 0; list && i < list->GetCount(); ++i) call.entries.push_back(list->GetAt(i));
  return call;
}

int WINAPI StandInDoDataTransfer(const char* module, const char* command, CParamList* list, char* result, DWORD extra,
                                 char* error, int errorLength) {
  // With no harness alive the bus answers 0 and records nothing.
  return g_current ? g_current->DoDataTransfer(module, command, list, result, extra, error, errorLength) : 0;
}

int WINAPI StandInSADoDataTransfer(const char* module, const char* command, CParamList* list, char* result, DWORD extra,
                                   char* error, int errorLength) {
  return g_current ? g_current->SADoDataTransfer(module, command, list, result, extra, error, errorLength) : 0;
}

}  // namespace

std::string BusCall::Text() const {
  std::string text = module + " " + command;
  for (const std::string& e : entries) text += " " + e;
  return text;
}

PluginHarness::PluginHarness() {
  g_current = this;
  module_ = LoadLibraryA(VEILPANE_PLUGIN_PATH);
  if (!module_) return;
  doTransfer_ =
      reinterpret_cast<VpDataTransferProc>(reinterpret_cast<void*>(GetProcAddress(module_, "DoDataTransfer")));
  saTransfer_ =
      reinterpret_cast<VpDataTransferProc>(reinterpret_cast<void*>(GetProcAddress(module_, "SADoDataTransfer")));
}

PluginHarness::~PluginHarness() {
  if (module_) {
    // Sent while the module is loaded and g_current is still set, so calls that the plug-in makes
    // while it shuts down are still recorded and answered.
    Send("_Terminate");
    FreeLibrary(module_);
  }
  g_current = nullptr;
}

int PluginHarness::Link() {
  CParamList params(10);
  params.Add("_TestBus");
  params.AddLong(reinterpret_cast<long>(&StandInDoDataTransfer));
  params.AddLong(reinterpret_cast<long>(&StandInSADoDataTransfer));
  params.Add("1");
  char result[VEILPANE_BUS_RESULT_SIZE] = {};
  return doTransfer_("_Veilpane", VEILPANE_CREATE_DLL_LINK, &params, result, 0, nullptr, 0);
}

int PluginHarness::Send(const char* command, const std::vector<std::string>& entries, bool nullList) {
  CParamList params(10);
  for (const std::string& e : entries) params.Add(e.c_str());
  // A null list goes out only when there are no entries and nullList is true: Send("X", {}, false)
  // passes an empty list instead.
  const bool passList = !entries.empty() || !nullList;
  return doTransfer_("_Veilpane", command, passList ? &params : nullptr, nullptr, 0, nullptr, 0);
}

void PluginHarness::Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

int PluginHarness::DoDataTransfer(const char* module, const char* command, CParamList* list, char* result, DWORD extra,
                                  char* error, int errorLength) {
  calls.push_back(Record(false, module, command, list, result, extra, error, errorLength));
  return answer;
}

int PluginHarness::SADoDataTransfer(const char* module, const char* command, CParamList* list, char* result,
                                    DWORD extra, char* error, int errorLength) {
  calls.push_back(Record(true, module, command, list, result, extra, error, errorLength));
  return answer;
}

std::vector<std::string> PluginHarness::TakeCalls() {
  std::vector<std::string> texts;
  for (const BusCall& c : calls) texts.push_back(c.Text());
  calls.clear();
  return texts;
}

}  // namespace testing_support
