// Fuzzes the plug-in through the host bus as a host would drive it: the two exports with arbitrary
// module and command names, parameter lists and caller buffers, interleaved with a message loop in
// virtual time so that the idle monitor's timer and input hooks run and call back through the bus.
//
// One input is a short sequence of operations (bus calls, message pumping, re-linking). Every input
// starts from the same state: the plug-in linked to the bus with the host's real entry points and
// its monitor stopped, so that any finding replays from its input alone.
//
// What is checked besides the sanitizers:
//   - an error or result buffer that the callee wrote to holds a terminator within its size, and
//     nothing before or after the buffer is touched (guard bytes; or exact-size heap blocks, where
//     AddressSanitizer sees any overrun);
//   - a buffer handed over with a size of 0 or less is not written at all;
//   - starting the monitor again and again never installs more than one timer and two hooks;
//   - no GlobalAlloc block outlives an input (every parameter list on the bus is freed).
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

#include "host/bus.h"
#include "host/frame_module.h"
#include "host/global_data_module.h"
#include <veilpane/host_bus.h>

#include "hostlink/param_list.h"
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
constexpr int kMaxEntries = 80;
constexpr int kMaxPumpedMessages = 8;
constexpr int kDrainLimit = 4096;
constexpr size_t kGuardSize = 16;
constexpr unsigned char kFill = 0xA5;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "bus_fuzz: %s\n", what);
  std::abort();
}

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
    host::FrameModule::Instance().Register();
    host::GlobalDataModule::Register();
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

// Empties the queue without moving the clock: a due timer yields one message and is then due a
// period later, so this ends.
void Drain() {
  MSG msg;
  int n = 0;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    if (++n > kDrainLimit) Fail("the message queue does not run dry");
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

// Builds the list that a call carries; null for none.
std::unique_ptr<CParamList> ConsumeParamList(FuzzedDataProvider& in, bool handshake) {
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
        const bool address = handshake && (slot == 1 || slot == 2);
        const std::string entry = address ? ConsumeHandshakeAddress(in) : ConsumeEntry(in);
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
  if (VpLiveTimerCount() > 1) Fail("more than one monitor timer is installed");
  if (VpLiveHookCount() > 2) Fail("more than two input hooks are installed");
}

void BusCall(FuzzedDataProvider& in, const Plugin& plugin) {
  const bool standAlone = in.ConsumeBool();
  const std::optional<std::string> module = ConsumeName(in);
  const std::optional<std::string> function = ConsumeName(in);
  const bool handshake = function && std::strcmp(function->c_str(), VEILPANE_CREATE_DLL_LINK) == 0;
  std::unique_ptr<CParamList> params = ConsumeParamList(in, handshake);
  std::unique_ptr<CallerBuffer> result;
  if (in.ConsumeBool()) result = std::make_unique<CallerBuffer>(VEILPANE_BUS_RESULT_SIZE, in.ConsumeBool());
  std::unique_ptr<CallerBuffer> error = ConsumeErrorBuffer(in);
  const DWORD extra = in.ConsumeIntegral<uint32_t>();
  // Sometimes memory runs out part way: the plug-in and the bus must refuse cleanly.
  const bool starve = in.ConsumeIntegralInRange<int>(0, 7) == 0;
  const int skip = in.ConsumeIntegralInRange<int>(0, 3);
  const int fail = in.ConsumeIntegralInRange<int>(1, 4);

  if (starve) VpFailGlobalAlloc(skip, fail);
  VpDataTransferProc entry = standAlone ? plugin.saTransfer : plugin.doTransfer;
  const int rc =
      entry(module ? module->c_str() : nullptr, function ? function->c_str() : nullptr, params.get(),
            result ? result->data() : nullptr, extra, error ? error->data() : nullptr, error ? error->size() : 0);
  VpFailGlobalAlloc(0, 0);
  if (rc != 0 && rc != 1) Fail("a bus entry returned neither 0 nor 1");
  if (result) result->Check("result");
  if (error) error->Check("error");
  CheckMonitorResources();

  // A handshake may have left the plug-in without a link, or linked to the bus the other way
  // round. Re-link now and then so that the forwarding paths stay covered.
  if (handshake && in.ConsumeBool()) Link(plugin);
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
// queue empty.
void Reset(const Plugin& plugin) {
  VpFailGlobalAlloc(0, 0);
  Link(plugin);
  plugin.doTransfer("_Veilpane", "_Terminate", nullptr, nullptr, 0, nullptr, 0);
  Drain();
  if (VpLiveTimerCount() != 0 || VpLiveHookCount() != 0) Fail("\"_Terminate\" left a timer or a hook behind");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Plugin& plugin = Setup();
  Reset(plugin);
  const LONG blocksBefore = VpGlobalAllocLiveCount();
  {
    FuzzedDataProvider in(data, size);
    for (size_t op = 0; op < kMaxOperations && in.remaining_bytes() > 0; ++op) {
      switch (in.ConsumeIntegralInRange<int>(0, 5)) {
        case 0:
        case 1:
        case 2:
          BusCall(in, plugin);
          break;
        case 3:
        case 4:
          RunMessages(in);
          break;
        default:
          Link(plugin);
          break;
      }
    }
    Drain();
  }
  if (VpGlobalAllocLiveCount() != blocksBefore) Fail("a GlobalAlloc block outlived the input");
  return 0;
}
