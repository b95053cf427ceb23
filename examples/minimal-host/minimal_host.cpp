// minimal-host: the smallest host of the veilpane console lock, written against the installed kit
// alone (include/veilpane/ and the CMake package or veilpane.pc). It is the host's interface module
// and implements the two host modules the plug-in calls, "_FrameWindow" and "_GlobalData"; it has
// no window of its own, so locking the console means nothing more than running the plug-in's
// unlock dialog.
//
//   printf '%s\n' "$PASSWORD" | minimal-host [--timeout-ms N] [--self-test]
//
// The operator's password is the first line of standard input (a real host asks in a login dialog).
// Without --self-test the screen is a desktop window and you type the password yourself; close
// the window to end (a real host refuses that while its console is locked). With --self-test the
// screen stays in memory, the clock is virtual (the idle timeout passes at once), and once the
// plug-in's unlock dialog has the focus the host types the password into it through the
// platform's input injection, as a keyboard would; the run ends at the unlock (exit 0) or fails
// after a minute of virtual time (exit 1).
//
// Every call on the bus is logged to standard output, one line each: "host: MODULE COMMAND ENTRIES
// -> RESULT" for the host's calls, "plug-in: MODULE COMMAND ENTRIES" for the plug-in's. The
// password is never logged.
//
// Build (see CMakeLists.txt and Makefile beside this file): the platform library veilpane::vpwin32
// (-lveilpane-win32), and two paths from the package: VEILPANE_PLUGIN_PATH (the plug-in) and
// VEILPANE_KEYBOARD_BITMAP (a face for the dialog's keyboard button).
#include <windows.h>           // the Win32-shaped platform: message loop, LoadLibraryA, GlobalAlloc
#include <vpdialogtemplate.h>  // writes a binary dialog template, as a resource compiler does
#include <vpplatform.h>        // what Win32 has no name for: resources at run time, screen, clock, input

#include <veilpane/host_bus.h>  // the bus: entry point type, command names, the login record

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A message the host posts to itself: send the lock command from the message loop.
constexpr UINT kSendLockCommand = WM_APP + 1;

VpDataTransferProc g_pluginDoTransfer = nullptr;  // the plug-in's DoDataTransfer, after the handshake
char g_password[VEILPANE_LOGIN_RECORD_SIZE - VEILPANE_LOGIN_PASSWORD_OFFSET];
bool g_selfTest = false;
bool g_inLockCommand = false;  // the plug-in's unlock dialog runs inside the lock command
bool g_passwordTyped = false;
bool g_unlocked = false;

// ---- The parameter list: a GlobalAlloc'ed block of 1024-byte slots behind a VpParamList --------

class ParamList {
 public:
  ParamList(std::initializer_list<const char*> entries) {
    const auto count = static_cast<uint32_t>(entries.size());
    list_.nGrowBy = 10;
    list_.pBlock = GlobalAlloc(GPTR, VEILPANE_PARAM_HEADER_SIZE + VEILPANE_PARAM_SLOT_SIZE * size_t{count});
    if (!list_.pBlock) return;  // the plug-in then refuses the call
    auto* header = static_cast<VpParamBlockHeader*>(list_.pBlock);
    header->capacity = header->count = count;
    char* slot = static_cast<char*>(list_.pBlock) + VEILPANE_PARAM_HEADER_SIZE;
    for (const char* entry : entries) {
      std::strncpy(slot, entry, VEILPANE_PARAM_MAX_ENTRY_LENGTH);  // the slot's last byte stays 0
      slot += VEILPANE_PARAM_SLOT_SIZE;
    }
  }
  ~ParamList() { GlobalFree(list_.pBlock); }
  ParamList(const ParamList&) = delete;
  ParamList& operator=(const ParamList&) = delete;

  CParamList* get() { return reinterpret_cast<CParamList*>(&list_); }

 private:
  VpParamList list_{};
};

// "entry0 entry1 ..." of a list the plug-in sent (empty for a null list).
std::string EntriesOf(const CParamList* list) {
  std::string text;
  const void* block = list ? reinterpret_cast<const VpParamList*>(list)->pBlock : nullptr;
  for (uint32_t i = 0; const char* entry = VpParamBlockEntry(block, i); ++i) text += std::string(" ") + entry;
  return text;
}

// ---- The host's side of the bus -----------------------------------------------------------------

// Sends a command to the plug-in's DoDataTransfer and logs it once it returns (so the calls the
// plug-in makes during it come first in the log).
int SendToPlugin(const char* command, std::initializer_list<const char*> entries, char* result = nullptr) {
  ParamList params(entries);
  char error[256] = "";
  const int answer = g_pluginDoTransfer(VEILPANE_MODULE, command, params.get(), result, 0, error, sizeof error);
  const char* answerText = *error ? error : result ? result : "";  // an error, or the plug-in's name
  std::printf("host: %s %s%s -> %d%s%s\n", VEILPANE_MODULE, command, EntriesOf(params.get()).c_str(), answer,
              *answerText ? " " : "", answerText);
  return answer;
}

// "_FrameWindow": the console. This host has nothing to cover, so it only reacts to the lock
// request, by sending the lock command from its message loop (never from inside this call, which
// runs in the plug-in's timer), and to the unlock.
int FrameWindow(const char* command) {
  if (std::strcmp(command, VEILPANE_FRAME_LOCK_REQUEST) == 0) {
    PostThreadMessageA(GetCurrentThreadId(), kSendLockCommand, 0, 0);
    return 1;
  }
  if (std::strcmp(command, VEILPANE_FRAME_UNLOCKED) == 0) {
    g_unlocked = true;
    if (g_selfTest) PostQuitMessage(0);
    return 1;
  }
  // "_SetLockTime" and "_ResetLockTime" need nothing; no on-screen keyboard for
  // "_CallRandomKeyBoard".
  return std::strcmp(command, VEILPANE_FRAME_CALL_KEYBOARD) != 0;
}

// "_GlobalData": the login record. Entry 0 is the decimal address of a zeroed record of
// VEILPANE_LOGIN_RECORD_SIZE bytes; the password goes at VEILPANE_LOGIN_PASSWORD_OFFSET.
int GlobalData(const char* command, const CParamList* list) {
  const void* block = list ? reinterpret_cast<const VpParamList*>(list)->pBlock : nullptr;
  const char* address = VpParamBlockEntry(block, 0);
  if (std::strcmp(command, VEILPANE_GLOBAL_GET_LOGIN_INFO) != 0 || !address) return 0;
  char* record = reinterpret_cast<char*>(std::atol(address));
  if (!record) return 0;
  std::memcpy(record + VEILPANE_LOGIN_PASSWORD_OFFSET, g_password, std::strlen(g_password) + 1);
  return 1;
}

// The host's entry points, which the plug-in learns in the handshake. Nothing may escape them.
int VEILPANE_BUS_CALL HostDoDataTransfer(const char* pszModule, const char* pszFunction, CParamList* pParamList,
                                         char* /*pszResult*/, VpDword /*dwExtra*/, char* /*pszError*/,
                                         int /*nErrorLen*/) {
  try {
    if (!pszModule || !pszFunction) return 0;
    std::printf("plug-in: %s %s%s\n", pszModule, pszFunction, EntriesOf(pParamList).c_str());
    if (std::strcmp(pszModule, VEILPANE_FRAME_MODULE) == 0) return FrameWindow(pszFunction);
    if (std::strcmp(pszModule, VEILPANE_GLOBAL_DATA_MODULE) == 0) return GlobalData(pszFunction, pParamList);
    return 0;
  } catch (...) {
    return 0;
  }
}

// The plug-in hands calls for other modules here; this host offers no such commands.
int VEILPANE_BUS_CALL HostSADoDataTransfer(const char* pszModule, const char* pszFunction, CParamList* pParamList,
                                           char*, VpDword, char*, int) {
  try {
    if (pszModule && pszFunction)
      std::printf("plug-in: (SA) %s %s%s\n", pszModule, pszFunction, EntriesOf(pParamList).c_str());
  } catch (...) {
  }
  return 0;
}

// ---- Resources the plug-in borrows: dialog template 147 and bitmap 232 --------------------------

// The unlock dialog in dialog units: the prompt (1104), the password box (1101, first, so it takes
// the focus), the keyboard button (1103) and OK (1102). The plug-in sets the texts it needs.
const VpDialogItem kUnlockItems[] = {
    {"STATIC", "", 1104, WS_VISIBLE | SS_LEFT, 0, 12, 10, 140, 10},
    {"EDIT", "", 1101, WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_PASSWORD | ES_AUTOHSCROLL, 0, 12, 24, 116, 14},
    {"BUTTON", "Keys", 1103, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 132, 24, 20, 14},
    {"BUTTON", "OK", 1102, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 57, 46, 50, 14},
};
const VpDialogTemplate kUnlockDialog({WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | DS_CENTER, 0, 0, 0, 164, 68,
                                      "Console locked", "DejaVu Sans", 9, 4, kUnlockItems});
std::vector<char> g_keyboardBmp;  // the bytes of a .bmp file; resources must outlive the plug-in

bool RegisterResources() {
  std::ifstream file(VEILPANE_KEYBOARD_BITMAP, std::ios::binary);
  g_keyboardBmp.assign(std::istreambuf_iterator<char>(file), {});
  return !g_keyboardBmp.empty() &&
         VpAddResource(nullptr, RT_DIALOG, MAKEINTRESOURCEA(147), kUnlockDialog.Get(), kUnlockDialog.Size()) &&
         VpAddResource(nullptr, RT_BITMAP, MAKEINTRESOURCEA(232), g_keyboardBmp.data(),
                       static_cast<DWORD>(g_keyboardBmp.size()));
}

// ---- The self-test's keyboard --------------------------------------------------------------------

// Called by the platform whenever the thread's queue is empty in virtual time. Once the unlock
// dialog is up (the lock command runs and a window has the focus: its password box), types the
// password and presses Enter twice: the first moves to OK, the second presses it.
BOOL CALLBACK TypeWhenAsked(void* startTick) {
  if (HWND focus = GetFocus(); g_inLockCommand && !g_passwordTyped && focus) {
    char caption[64] = "";
    GetWindowTextA(GetAncestor(focus, GA_ROOT), caption, sizeof caption);
    std::printf("self-test: the dialog \"%s\" is open, typing the password\n", caption);
    g_passwordTyped = true;
    VpInjectText(g_password);
    for (int i = 0; i < 2; ++i) {
      VpInjectKey(VK_RETURN, 0, TRUE);
      VpInjectKey(VK_RETURN, 0, FALSE);
    }
    return TRUE;
  }
  if (GetTickCount() - *static_cast<DWORD*>(startTick) > 60000) {
    PostQuitMessage(1);  // ends the dialog's loop too
    return TRUE;
  }
  return FALSE;  // let the clock move on to the next timer
}

int Fail(const char* what) {
  std::fprintf(stderr, "minimal-host: %s\n", what);
  return 1;
}

bool ReadPassword() {
  std::setvbuf(stdin, nullptr, _IONBF, 0);  // no stdio buffer keeps a copy
  if (!std::fgets(g_password, sizeof g_password, stdin)) return false;
  const size_t n = std::strcspn(g_password, "\r\n");
  const bool wholeLine = g_password[n] != '\0' || std::feof(stdin);
  g_password[n] = '\0';
  return n > 0 && wholeLine;
}

int Run(int argc, char** argv) {
  const char* timeout = "300000";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--self-test") == 0) {
      g_selfTest = true;
    } else if (std::strcmp(argv[i], "--timeout-ms") == 0 && i + 1 < argc && std::atol(argv[i + 1]) > 0) {
      timeout = argv[++i];
    } else {
      return Fail("usage: minimal-host [--timeout-ms N] [--self-test] < password");
    }
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // the log, a line at a time
  if (!ReadPassword()) return Fail("no password: give it as the first line of standard input");

  // The screen: a desktop window, or, for the self-test, memory and a virtual clock.
  if (g_selfTest) {
    VpUseVirtualClock(0);
  } else if (!VpUseSdlDisplay("minimal-host")) {
    return Fail("no display to show the unlock dialog on (is DISPLAY set?)");
  }
  if (!RegisterResources()) return Fail("cannot register the unlock dialog's resources (" VEILPANE_KEYBOARD_BITMAP ")");

  // Load the plug-in and find its entry points; LoadLibraryA runs its DLL entry.
  HMODULE plugin = LoadLibraryA(VEILPANE_PLUGIN_PATH);
  if (!plugin) return Fail(VpGetLoaderErrorText());
  g_pluginDoTransfer = reinterpret_cast<VpDataTransferProc>(
      reinterpret_cast<void*>(GetProcAddress(plugin, VEILPANE_EXPORT_DO_DATA_TRANSFER)));
  if (!g_pluginDoTransfer) return Fail("the plug-in exports no DoDataTransfer");

  // The handshake: entries 1 and 2 are the decimal addresses of the host's entry points; the
  // plug-in answers with its name on the bus.
  char doTransfer[32], saTransfer[32], name[VEILPANE_BUS_RESULT_SIZE] = "";
  std::snprintf(doTransfer, sizeof doTransfer, "%ld", reinterpret_cast<long>(&HostDoDataTransfer));
  std::snprintf(saTransfer, sizeof saTransfer, "%ld", reinterpret_cast<long>(&HostSADoDataTransfer));
  int status = 1;
  if (SendToPlugin(VEILPANE_CREATE_DLL_LINK, {"_Interface", doTransfer, saTransfer, "1"}, name) != 1) {
    Fail("the plug-in refused the handshake");
  } else if (SendToPlugin(VEILPANE_INITIALIZE, {timeout}) != 1) {  // hooks and a one-second timer
    Fail("the plug-in refused to start");
  } else {
    DWORD start = GetTickCount();
    if (g_selfTest) VpSetIdleDriver(&TypeWhenAsked, &start);
    // The message loop on this thread: the plug-in's hooks and timer run in it.
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
      if (!msg.hwnd && msg.message == kSendLockCommand) {
        g_inLockCommand = true;
        SendToPlugin(VEILPANE_LOCK, {});  // returns when the unlock dialog has closed
        g_inLockCommand = false;
        continue;
      }
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    VpSetIdleDriver(nullptr, nullptr);
    SendToPlugin(VEILPANE_TERMINATE, {});
    status = g_selfTest && !g_unlocked ? Fail("the self-test ended without an unlock") : 0;
  }
  FreeLibrary(plugin);
  // What a lock and an unlock left behind, as the platform counts it: nothing, in a sound run.
  if (g_selfTest)
    std::printf("self-test: left behind: %ld windows, %ld timers, %ld hooks, %ld GDI objects, %ld memory blocks\n",
                static_cast<long>(VpLiveWindowCount()), static_cast<long>(VpLiveTimerCount()),
                static_cast<long>(VpLiveHookCount()), static_cast<long>(VpLiveGdiObjectCount(0)),
                static_cast<long>(VpGlobalAllocLiveCount()));
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  int status = 1;
  try {
    status = Run(argc, argv);
  } catch (const std::exception& e) {
    status = Fail(e.what());
  }
  SecureZeroMemory(g_password, sizeof g_password);
  return status;
}
