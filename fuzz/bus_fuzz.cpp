// Fuzzes the plug-in through the host bus as a host would drive it: the two exports with arbitrary
// module and command names, parameter lists and caller buffers, interleaved with a message loop in
// virtual time so that the idle monitor's timer and input hooks run and call back through the bus.
// The host's own modules answer on the bus (the frame with its window, veil and on-screen
// keyboard; the global data module with a logged-in operator), and the host's resources are in
// the process, so a lock opens the real unlock dialog. While a modal loop runs (the dialog, its
// message box), the input goes on driving it from the loop's idle moments: typed text (the
// password, near misses, arbitrary GBK), Enter, Escape, Tab, clicks on the dialog and on the
// on-screen keyboard, the keyboard call, lock commands and any other bus call while it is open.
//
// One input is a short sequence of operations. Every input starts from the same state: the
// plug-in linked to the bus with the host's real entry points, its monitor stopped, the console
// not veiled; so that any finding replays from its input alone.
//
// What is checked besides the sanitizers:
//   - an error or result buffer that the callee wrote to holds a terminator within its size, and
//     nothing before or after the buffer is touched (guard bytes; or exact-size heap blocks, where
//     AddressSanitizer sees any overrun);
//   - a buffer handed over with a size of 0 or less is not written at all;
//   - starting the monitor again and again never installs more than one timer and two hooks;
//   - "_QueryVeilpane" answers 1 inside the dialog's loops and 0 once the lock command is over;
//   - when the operator's password is one that no input can type, the plug-in never unlocks;
//   - every modal loop ends once the input has run out (Escape, after a click on the caption of
//     the loop's window where the focus is elsewhere), and no window, hook, timer, GDI
//     object, kernel object or GlobalAlloc block outlives an input.
#include <fuzzer/FuzzedDataProvider.h>

#include <windows.h>
#include <vpplatform.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <veilpane/host_bus.h>

#include "fuzz/fuzz_support.h"
#include "host/bus.h"
#include "host/frame_module.h"
#include "host/global_data_module.h"
#include "host/login_session.h"
#include "host/resources.h"
#include "hostlink/param_list.h"

namespace {

// Close to the tick counter's wrap, so that fuzzed clock advances cross it.
constexpr DWORD kStartTick = 0xFFFF0000u;

// Names that travel on the bus: the host's modules, the plug-in's name and its commands, and the
// commands that the plug-in sends to the host.
constexpr const char* kNames[] = {
    "_Veilpane",           "_FrameWindow",
    "_GlobalData",         "_Interface",
    "_CreateDllLink",      "_Initialize",
    "_Terminate",          "_QueryVeilpane",
    "_SetLockTime",        "_ResetLockTime",
    "_UnVeilpane",         "_GetLoginInfo",
    "_CallRandomKeyBoard", "",
};

constexpr size_t kMaxOperations = 24;
constexpr int kMaxDialogOperations = 48;
// Escape presses after the input has run out before a modal loop counts as one that never ends.
constexpr int kMaxClosingKeys = 16;
constexpr int kMaxEntries = 80;
constexpr int kMaxPumpedMessages = 8;
constexpr int kDrainLimit = 4096;
constexpr size_t kGuardSize = 16;
constexpr unsigned char kFill = 0xA5;

[[noreturn]] void Fail(const char* what) { fuzz::Fail("bus_fuzz", what); }

// The operator. The typeable password has a GBK character that text input can type; the other one
// starts with a byte that no operation of this fuzzer types (text input is filtered, keys and the
// on-screen keyboard type ASCII only).
constexpr char kOperator[] = "fuzz";
constexpr char kTypeablePassword[] = "Ab1\xC3\xDC";  // "Ab1" and a GBK character
constexpr char kUntypeablePassword[] = "\xB0\xA1z";
constexpr unsigned char kUntypeableByte = 0xB0;

// Timers and hooks of this thread that are not the monitor's: the caret's blink timer (one per
// thread, wherever the focus is) and the hooks in place once the host is up (counted in Setup).
// Between inputs nothing has the focus, so there is no caret.
constexpr LONG kCaretTimers = 1;
LONG g_restHooks = 0;

// Empties the queue without moving the clock: a due timer yields one message and is then due a
// period later, so this ends.
void Drain() { fuzz::Drain("bus_fuzz"); }

struct Plugin {
  VpDataTransferProc doTransfer = nullptr;
  VpDataTransferProc saTransfer = nullptr;
};

// The handshake as the host does it, with the bus's own entry points.
void Link(const Plugin& plugin) {
  std::string error;
  if (host::Bus::Instance().Link(plugin.doTransfer, plugin.saTransfer, error).empty()) {
    std::fprintf(stderr, "bus_fuzz: linking the plug-in failed: %s\n", error.c_str());
    std::abort();
  }
}

const Plugin& Setup() {
  static const Plugin* plugin = [] {
    VpUseVirtualClock(kStartTick);
    VpSetInputThread(GetCurrentThreadId());
    RegisterHostResources(GetModuleHandleA(nullptr));
    host::FrameModule::Instance().Register();
    host::GlobalDataModule::Register();
    if (!host::FrameModule::Instance().Create(kOperator)) Fail("cannot open the frame window");
    HMODULE module = LoadLibraryA(VEILPANE_PLUGIN_PATH);
    if (!module) {
      std::fprintf(stderr, "bus_fuzz: cannot load %s: %s\n", VEILPANE_PLUGIN_PATH, VpGetLoaderErrorText());
      std::abort();
    }
    auto* p = new Plugin;
    p->doTransfer =
        reinterpret_cast<VpDataTransferProc>(reinterpret_cast<void*>(GetProcAddress(module, "DoDataTransfer")));
    p->saTransfer =
        reinterpret_cast<VpDataTransferProc>(reinterpret_cast<void*>(GetProcAddress(module, "SADoDataTransfer")));
    if (!p->doTransfer || !p->saTransfer) Fail("the plug-in does not export both bus entry points");
    Link(*p);
    p->doTransfer("_Veilpane", "_Terminate", nullptr, nullptr, 0, nullptr, 0);
    Drain();
    g_restHooks = VpLiveHookCount();
    return p;
  }();
  return *plugin;
}

void Pump(int limit) {
  MSG msg;
  for (int i = 0; i < limit && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// A name: null, one of the bus's names, a case variant or variation of one, or arbitrary bytes.
std::optional<std::string> ConsumeName(FuzzedDataProvider& in) {
  constexpr size_t kNameCount = sizeof kNames / sizeof kNames[0];
  switch (in.ConsumeIntegralInRange<int>(0, 8)) {
    case 0:
      return std::nullopt;
    case 1:
    case 2:
    case 3:
    case 4:
      return std::string(kNames[in.ConsumeIntegralInRange<size_t>(0, kNameCount - 1)]);
    case 5: {
      std::string s = kNames[in.ConsumeIntegralInRange<size_t>(0, kNameCount - 1)];
      const uint32_t flips = in.ConsumeIntegral<uint32_t>();
      for (size_t i = 0; i < s.size(); ++i)
        if (std::isalpha(static_cast<unsigned char>(s[i])) && (flips >> (i % 32)) & 1u)
          s[i] = static_cast<char>(std::islower(static_cast<unsigned char>(s[i])) ? std::toupper(s[i])
                                                                                  : std::tolower(s[i]));
      return s;
    }
    case 6: {
      // A real name cut short or with bytes after it.
      std::string s = kNames[in.ConsumeIntegralInRange<size_t>(0, kNameCount - 1)];
      if (in.ConsumeBool())
        s.resize(in.ConsumeIntegralInRange<size_t>(0, s.size()));
      else
        s += in.ConsumeRandomLengthString(8);
      return s;
    }
    case 7:
      return in.ConsumeRandomLengthString(64);
    default:
      return in.ConsumeRandomLengthString(2048);
  }
}

// An entry of a parameter list: short or long arbitrary text, exactly one slot's worth (1023
// bytes), one byte too many (1024, which the list refuses), a number, or a bus name.
std::string ConsumeEntry(FuzzedDataProvider& in) {
  auto filled = [&](size_t n) {
    const char c = static_cast<char>(in.ConsumeIntegralInRange<int>(1, 255));
    return std::string(n, c);
  };
  switch (in.ConsumeIntegralInRange<int>(0, 7)) {
    case 0:
    case 1:
      return in.ConsumeRandomLengthString(64);
    case 2:
      return filled(CParamList::kMaxEntryLength);
    case 3:
      return filled(CParamList::kSlotSize);
    case 4:
      return filled(in.ConsumeIntegralInRange<size_t>(1000, 1100));
    case 5:
      return std::to_string(in.ConsumeIntegral<long>());
    case 6:
      return std::to_string(in.ConsumeIntegral<uint32_t>());
    default:
      return kNames[in.ConsumeIntegralInRange<size_t>(0, sizeof kNames / sizeof kNames[0] - 1)];
  }
}

// Entries 1 and 2 of the handshake are code addresses by contract: the plug-in stores them and
// later calls them as the interface module's entry points, exactly as a host hands them over. A
// random number there would only make the plug-in jump to a random address, which says nothing
// about the plug-in. So those two entries are only ever the real addresses of the host's bus
// entries (in either order), "0", or text that does not read as a number; every other entry, and
// every other command, gets arbitrary text.
std::string ConsumeHandshakeAddress(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange<int>(0, 4)) {
    case 0:
      return std::to_string(reinterpret_cast<long>(&host::Bus::DoDataTransfer));
    case 1:
      return std::to_string(reinterpret_cast<long>(&host::Bus::SADoDataTransfer));
    case 2:
      return "0";
    case 3:
      // A real address followed by text, which atol stops at.
      return std::to_string(reinterpret_cast<long>(&host::Bus::DoDataTransfer)) + "x" +
             in.ConsumeRandomLengthString(16);
    default: {
      // Starts with a byte that cannot begin a number, so it reads as 0 whatever follows.
      std::string s = in.ConsumeRandomLengthString(32);
      return "x" + s;
    }
  }
}

// Entry 0 of "_GetLoginInfo" is the address of a record that the global data module fills, by
// contract: the real address of a record of the right size, "0", or text that is no number.
std::string ConsumeRecordAddress(FuzzedDataProvider& in, char* record) {
  switch (in.ConsumeIntegralInRange<int>(0, 2)) {
    case 0:
      return std::to_string(reinterpret_cast<long>(record));
    case 1:
      return "0";
    default:
      return "x" + in.ConsumeRandomLengthString(16);
  }
}

enum class Addresses { kNone, kHandshake, kLoginRecord };

// Builds the list that a call carries; null for none.
std::unique_ptr<CParamList> ConsumeParamList(FuzzedDataProvider& in, Addresses addresses, char* record) {
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
      return nullptr;
    case 1:
      return std::make_unique<CParamList>(in.ConsumeIntegralInRange<UINT>(0, 12));
    default: {
      // A grow step of 0 refuses every entry; small steps make the block grow many times.
      auto list = std::make_unique<CParamList>(in.ConsumeIntegralInRange<UINT>(0, 12));
      const int entries = in.ConsumeIntegralInRange<int>(0, kMaxEntries);
      for (int i = 0; i < entries && in.remaining_bytes() > 0; ++i) {
        const int slot = list->GetCount();
        std::string entry;
        if (addresses == Addresses::kHandshake && (slot == 1 || slot == 2))
          entry = ConsumeHandshakeAddress(in);
        else if (addresses == Addresses::kLoginRecord && slot == 0)
          entry = ConsumeRecordAddress(in, record);
        else
          entry = ConsumeEntry(in);
        const int added = list->Add(entry.c_str());
        const size_t length = std::strlen(entry.c_str());
        if (added && list->GetAt(slot) && std::strcmp(list->GetAt(slot), entry.c_str()) != 0)
          Fail("a parameter list entry does not read back as it was added");
        if (length > CParamList::kMaxEntryLength && added) Fail("a parameter list took an entry longer than a slot");
      }
      return list;
    }
  }
}

// A caller's buffer of a given size: either an exact-size heap block (the sanitizer catches any
// access past it) or a block with guard bytes on both sides that are checked afterwards.
class CallerBuffer {
 public:
  CallerBuffer(int size, bool guarded) : size_(size), guarded_(guarded) {
    const size_t room = size > 0 ? static_cast<size_t>(size) : 0;
    const size_t total = guarded ? room + 2 * kGuardSize : room;
    block_.reset(new char[total]);
    std::memset(block_.get(), kFill, total);
  }

  char* data() { return block_.get() + (guarded_ ? kGuardSize : 0); }
  int size() const { return size_; }

  void Check(const char* what) const {
    const char* p = block_.get() + (guarded_ ? kGuardSize : 0);
    const size_t room = size_ > 0 ? static_cast<size_t>(size_) : 0;
    if (guarded_) {
      for (size_t i = 0; i < kGuardSize; ++i)
        if (static_cast<unsigned char>(block_[i]) != kFill || static_cast<unsigned char>(p[room + i]) != kFill) {
          std::fprintf(stderr, "bus_fuzz: %s buffer: a byte outside it was written\n", what);
          std::abort();
        }
    }
    bool written = false;
    for (size_t i = 0; i < room && !written; ++i) written = static_cast<unsigned char>(p[i]) != kFill;
    const bool terminated = room > 0 && std::memchr(p, '\0', room) != nullptr;
    if (written && !terminated) {
      std::fprintf(stderr, "bus_fuzz: %s buffer of %d bytes written without a terminator inside it\n", what, size_);
      std::abort();
    }
  }

 private:
  int size_;
  bool guarded_;
  std::unique_ptr<char[]> block_;
};

std::unique_ptr<CallerBuffer> ConsumeErrorBuffer(FuzzedDataProvider& in) {
  const bool guarded = in.ConsumeBool();
  switch (in.ConsumeIntegralInRange<int>(0, 5)) {
    case 0:
      return nullptr;
    case 1:
      return std::make_unique<CallerBuffer>(0, guarded);
    case 2:
      return std::make_unique<CallerBuffer>(1, guarded);
    case 3:
      return std::make_unique<CallerBuffer>(in.ConsumeIntegralInRange<int>(-4, -1), guarded);
    case 4:
      return std::make_unique<CallerBuffer>(in.ConsumeIntegralInRange<int>(2, 40), guarded);
    default:
      return std::make_unique<CallerBuffer>(in.ConsumeIntegralInRange<int>(41, 2048), guarded);
  }
}

void CheckMonitorResources() {
  if (VpLiveTimerCount() > 1 + kCaretTimers) Fail("more than one monitor timer is installed");
  // The on-screen keyboard watches for the end of its edit with a hook of its own.
  if (VpLiveHookCount() > 2 + 1 + g_restHooks) Fail("more than two input hooks are installed");
}

// What the fuzzer knows of the lock while an input runs.
struct LockWatch {
  bool untypeable = false;  // the operator's password cannot be typed
  int ownUnveils = 0;       // "_UnVeilpane" calls that the fuzzer itself sends, in progress
  int unlocks = 0;          // "_UnVeilpane" calls that the plug-in sent
  std::string editAddress;  // the password box's address, as the plug-in last sent it
  FuzzedDataProvider* in = nullptr;
  const struct Plugin* plugin = nullptr;
  int driverDepth = 0;
  int dialogOperations = 0;
  int closingKeys = 0;
};
LockWatch g_watch;

void BusCall(FuzzedDataProvider& in, const Plugin& plugin) {
  const bool standAlone = in.ConsumeBool();
  const std::optional<std::string> module = ConsumeName(in);
  const std::optional<std::string> function = ConsumeName(in);
  const auto is = [&](const char* name) { return function && std::strcmp(function->c_str(), name) == 0; };
  const bool handshake = is(VEILPANE_CREATE_DLL_LINK);
  std::vector<char> record(VEILPANE_LOGIN_RECORD_SIZE);
  std::unique_ptr<CParamList> params = ConsumeParamList(in,
                                                        handshake                            ? Addresses::kHandshake
                                                        : is(VEILPANE_GLOBAL_GET_LOGIN_INFO) ? Addresses::kLoginRecord
                                                                                             : Addresses::kNone,
                                                        record.data());
  std::unique_ptr<CallerBuffer> result;
  if (in.ConsumeBool()) result = std::make_unique<CallerBuffer>(VEILPANE_BUS_RESULT_SIZE, in.ConsumeBool());
  std::unique_ptr<CallerBuffer> error = ConsumeErrorBuffer(in);
  const DWORD extra = in.ConsumeIntegral<uint32_t>();
  // Sometimes memory runs out part way: the plug-in and the bus must refuse cleanly.
  const bool starve = in.ConsumeIntegralInRange<int>(0, 7) == 0;
  const int skip = in.ConsumeIntegralInRange<int>(0, 3);
  const int fail = in.ConsumeIntegralInRange<int>(1, 4);

  const bool ownUnveil = is(VEILPANE_FRAME_UNLOCKED);
  if (ownUnveil) ++g_watch.ownUnveils;
  if (starve) VpFailGlobalAlloc(skip, fail);
  VpDataTransferProc entry = standAlone ? plugin.saTransfer : plugin.doTransfer;
  const int rc =
      entry(module ? module->c_str() : nullptr, function ? function->c_str() : nullptr, params.get(),
            result ? result->data() : nullptr, extra, error ? error->data() : nullptr, error ? error->size() : 0);
  VpFailGlobalAlloc(0, 0);
  if (ownUnveil) --g_watch.ownUnveils;
  if (rc != 0 && rc != 1) Fail("a bus entry returned neither 0 nor 1");
  if (result) result->Check("result");
  if (error) error->Check("error");
  CheckMonitorResources();

  // A handshake may have left the plug-in without a link, or linked to the bus the other way
  // round. Re-link now and then so that the forwarding paths stay covered.
  if (handshake && in.ConsumeBool()) Link(plugin);
}

void Key(BYTE vk) {
  VpInjectKey(vk, 0, TRUE);
  VpInjectKey(vk, 0, FALSE);
}

void Click(const RECT& r) {
  VpInjectMouseMove((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  VpInjectMouseButton(VK_LBUTTON, TRUE);
  VpInjectMouseButton(VK_LBUTTON, FALSE);
}

// What an operator types: the password, a near miss of it, or any GBK bytes (never the byte
// that only the untypeable password has).
std::string ConsumeTyping(FuzzedDataProvider& in) {
  std::string text;
  switch (in.ConsumeIntegralInRange<int>(0, 5)) {
    case 0:
      text = kTypeablePassword;
      break;
    case 1: {
      text = kTypeablePassword;
      text[in.ConsumeIntegralInRange<size_t>(0, 2)] ^= 0x20;  // one letter in the other case
      break;
    }
    case 2:
      text = std::string(kTypeablePassword).substr(0, in.ConsumeIntegralInRange<size_t>(0, 4));
      break;
    case 3:
      text = std::string(in.ConsumeIntegralInRange<size_t>(60, 70), 'A');  // about the 63 bytes compared
      break;
    default:
      text = in.ConsumeRandomLengthString(48);
      break;
  }
  std::erase(text, static_cast<char>(kUntypeableByte));
  return text;
}

// The unlock dialog: the top-level window of this thread that has the password box.
HWND UnlockDialog() {
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT))
    if (GetDlgItem(w, host::kUnlockPasswordId) && GetDlgItem(w, host::kUnlockOkId)) return w;
  return nullptr;
}

// The uppermost visible dialog of the thread: the message box while one is open, else the
// unlock dialog.
HWND TopDialog() {
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
    char cls[16] = {};
    if (IsWindowVisible(w) && GetClassNameA(w, cls, sizeof cls) && std::strcmp(cls, "#32770") == 0) return w;
  }
  return nullptr;
}

void ClickCaption(HWND window) {
  RECT r{};
  if (!window || !GetWindowRect(window, &r)) return;
  const LONG x = (r.left + r.right) / 2, y = r.top + GetSystemMetrics(SM_CYCAPTION) / 2 + 1;
  Click(RECT{x, y, x, y});
}

// One thing the operator or the host does while a modal loop of the lock runs.
void OperateDialog(FuzzedDataProvider& in) {
  static const char* const kKeyLabels[] = {"A", "a", "b", "Z", "1", "7", "Shift", "Backspace", "Clear", "Close"};
  switch (in.ConsumeIntegralInRange<int>(0, 11)) {
    case 0:
    case 1:
      VpInjectText(ConsumeTyping(in).c_str());
      break;
    case 2:
      Key(VK_RETURN);
      break;
    case 3:
      Key(VK_ESCAPE);
      break;
    case 4:
      if (in.ConsumeBool()) VpInjectKey(VK_SHIFT, 0, TRUE);
      Key(VK_TAB);
      VpInjectKey(VK_SHIFT, 0, FALSE);
      break;
    case 5:
      Key(in.PickValueInArray<BYTE>({VK_BACK, VK_SPACE, VK_LEFT, VK_HOME, VK_END, VK_DELETE, 'A', '1'}));
      break;
    case 6: {
      // A click on a control of the dialog, or anywhere on the screen.
      HWND dialog = UnlockDialog();
      HWND control =
          dialog ? GetDlgItem(dialog, in.ConsumeIntegralInRange<int>(host::kUnlockPasswordId, host::kUnlockPromptId))
                 : nullptr;
      RECT r{};
      if (control && GetWindowRect(control, &r) && in.ConsumeBool()) {
        Click(r);
      } else {
        const LONG x = in.ConsumeIntegralInRange<LONG>(-10, 1030), y = in.ConsumeIntegralInRange<LONG>(-10, 780);
        Click(RECT{x, y, x, y});
      }
      break;
    }
    case 7: {
      RECT key;
      const char* label =
          kKeyLabels[in.ConsumeIntegralInRange<size_t>(0, sizeof kKeyLabels / sizeof kKeyLabels[0] - 1)];
      if (host::FrameModule::Instance().Keyboard().KeyRect(label, &key)) Click(key);
      break;
    }
    case 8: {
      // The keyboard call as the frame receives it: the box's real address, a near miss, or text.
      std::string entry = g_watch.editAddress;
      if (entry.empty() || in.ConsumeBool())
        entry = in.ConsumeBool() ? std::to_string(in.ConsumeIntegral<long>()) : in.ConsumeRandomLengthString(24);
      CParamList params(10);
      params.Add(entry.c_str());
      host::Bus::DoDataTransfer(host::FrameModule::kName, VEILPANE_FRAME_CALL_KEYBOARD, &params, nullptr, 0, nullptr,
                                0);
      break;
    }
    case 9: {
      // Lock commands while the dialog is open: nothing opens twice, and the dialog is there.
      g_watch.plugin->doTransfer("_Veilpane", "_Veilpane", nullptr, nullptr, 0, nullptr, 0);
      if (g_watch.plugin->doTransfer("_Veilpane", "_QueryVeilpane", nullptr, nullptr, 0, nullptr, 0) != 1)
        Fail("\"_QueryVeilpane\" answers 0 inside the unlock dialog's loop");
      break;
    }
    case 10:
      BusCall(in, *g_watch.plugin);
      break;
    default:
      VpAdvanceClock(in.ConsumeBool() ? in.ConsumeIntegralInRange<DWORD>(0, 3000) : in.ConsumeIntegral<uint32_t>());
      break;
  }
}

// The idle driver of every modal loop that runs during an input: the input's operations while
// they last, then Escape until the loops have ended.
BOOL CALLBACK DriveLock(void*) {
  LockWatch& w = g_watch;
  if (w.driverDepth > 0) return FALSE;
  ++w.driverDepth;
  if (w.in && w.in->remaining_bytes() > 0 && w.dialogOperations < kMaxDialogOperations) {
    ++w.dialogOperations;
    OperateDialog(*w.in);
  } else {
    // As an operator would: Escape, and where that does not reach the loop's window (the focus is
    // elsewhere), a click on that window's caption first.
    if (++w.closingKeys > kMaxClosingKeys) Fail("a modal loop of the lock does not end on Escape");
    if (w.closingKeys % 2 == 0) ClickCaption(TopDialog());
    Key(VK_ESCAPE);
  }
  --w.driverDepth;
  return TRUE;
}

// The calls that reach the host's modules: unlocks that the plug-in reports, and the password
// box's address that it hands the keyboard.
void Observe(const std::string& line) {
  const std::string unveil = std::string(host::FrameModule::kName) + " " + VEILPANE_FRAME_UNLOCKED;
  const std::string keyboard = std::string(host::FrameModule::kName) + " " + VEILPANE_FRAME_CALL_KEYBOARD + " ";
  const bool unveiled = line == unveil || line.compare(0, unveil.size() + 1, unveil + " ") == 0;
  if (unveiled && g_watch.ownUnveils == 0) {
    ++g_watch.unlocks;
    if (g_watch.untypeable) Fail("the console was unlocked without the operator's password");
  } else if (line.compare(0, keyboard.size(), keyboard) == 0) {
    g_watch.editAddress = line.substr(keyboard.size());
  }
}

// A lock: the frame's lock request (the veil, then the lock command from the frame's queue) or
// the lock command itself, as the frame sends it.
void Lock(FuzzedDataProvider& in, const Plugin& plugin) {
  if (in.ConsumeBool()) {
    host::Bus::DoDataTransfer(host::FrameModule::kName, VEILPANE_FRAME_LOCK_REQUEST, nullptr, nullptr, 0, nullptr, 0);
    Pump(kMaxPumpedMessages);
  } else {
    plugin.doTransfer("_Veilpane", "_Veilpane", nullptr, nullptr, 0, nullptr, 0);
  }
  // Inner loops may still be open only while the outer one runs; at this level none is.
  if (plugin.doTransfer("_Veilpane", "_QueryVeilpane", nullptr, nullptr, 0, nullptr, 0) != 0 &&
      g_watch.driverDepth == 0 && !UnlockDialog())
    Fail("\"_QueryVeilpane\" answers 1 with no dialog open");
  CheckMonitorResources();
}

// Moves virtual time, injects some input and runs a few messages: the monitor's timer procedure
// and hooks call back through the bus from here.
void RunMessages(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
      break;
    case 1:
      VpAdvanceClock(in.ConsumeIntegralInRange<DWORD>(0, 2000));
      break;
    case 2:
      VpAdvanceClock(in.ConsumeIntegralInRange<DWORD>(0, 900000));
      break;
    default:
      VpAdvanceClock(in.ConsumeIntegral<uint32_t>());
      break;
  }
  switch (in.ConsumeIntegralInRange<int>(0, 4)) {
    case 0:
      break;
    case 1: {
      const BYTE vk = in.ConsumeIntegral<uint8_t>();
      const WORD scan = in.ConsumeIntegral<uint16_t>();
      VpInjectKey(vk, scan, TRUE);
      VpInjectKey(vk, scan, FALSE);
      break;
    }
    case 2:
      VpInjectKey(in.ConsumeIntegral<uint8_t>(), in.ConsumeIntegral<uint16_t>(), in.ConsumeBool());
      break;
    case 3:
      VpInjectMouseMove(in.ConsumeIntegralInRange<LONG>(-100, 1200), in.ConsumeIntegralInRange<LONG>(-100, 900));
      break;
    default: {
      constexpr int kButtons[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
      VpInjectMouseButton(kButtons[in.ConsumeIntegralInRange<int>(0, 2)], in.ConsumeBool());
      break;
    }
  }
  Pump(in.ConsumeIntegralInRange<int>(0, kMaxPumpedMessages));
  CheckMonitorResources();
}

// The same starting point for every input: linked with the real entry points, monitor stopped,
// console not veiled, queue empty, the operator logged in with the password the input chose.
void Reset(const Plugin& plugin, bool untypeable) {
  VpFailGlobalAlloc(0, 0);
  Link(plugin);
  plugin.doTransfer("_Veilpane", "_Terminate", nullptr, nullptr, 0, nullptr, 0);
  host::Bus::DoDataTransfer(host::FrameModule::kName, VEILPANE_FRAME_UNLOCKED, nullptr, nullptr, 0, nullptr, 0);
  // No focus, so no caret and no blink timer: the timers left are the monitor's and leaks.
  SetFocus(nullptr);
  Drain();
  if (VpLiveTimerCount() != 0 || VpLiveHookCount() > g_restHooks) Fail("\"_Terminate\" left a timer or a hook behind");
  std::string error;
  host::LoginSession& session = host::LoginSession::Instance();
  session.LogOut();
  if (!session.LogIn(kOperator, untypeable ? kUntypeablePassword : kTypeablePassword, error))
    Fail("the operator cannot log in");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Plugin& plugin = Setup();
  FuzzedDataProvider in(data, size);
  const bool untypeable = in.ConsumeBool();
  Reset(plugin, untypeable);
  const fuzz::LiveCounts before = fuzz::LiveCounts::Now();
  g_watch = LockWatch{};
  g_watch.untypeable = untypeable;
  g_watch.in = &in;
  g_watch.plugin = &plugin;
  host::Bus::Instance().SetTraceObserver(&Observe);
  VpSetIdleDriver(&DriveLock, nullptr);
  for (size_t op = 0; op < kMaxOperations && in.remaining_bytes() > 0; ++op) {
    switch (in.ConsumeIntegralInRange<int>(0, 6)) {
      case 0:
      case 1:
      case 2:
        BusCall(in, plugin);
        break;
      case 3:
      case 4:
        RunMessages(in);
        break;
      case 5:
        Lock(in, plugin);
        break;
      default:
        Link(plugin);
        break;
    }
  }
  // Whatever the input left open ends now: the driver presses Escape in every loop that is still
  // to run, the lock command that the frame may still have queued among them.
  Drain();
  VpSetIdleDriver(nullptr, nullptr);
  host::Bus::Instance().SetTraceObserver(nullptr);
  // The console stays veiled after an Escape; lifting it is part of the next input's start, so
  // compare the counts with the veil lifted and the monitor stopped.
  Reset(plugin, untypeable);
  g_watch = LockWatch{};
  before.ExpectSame("bus_fuzz");
  return 0;
}
