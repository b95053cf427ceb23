// veilpane-host: the reference host. Loads the console-lock plug-in, links it to the host bus,
// starts it and runs the UI thread's message loop.
#include <cstdio>
#include <cstring>
#include <string>

#include "host/host_run.h"
#include "host/script.h"

namespace {

constexpr char kUsage[] =
    "usage: veilpane-host [--plugin PATH] [--timeout-ms N] [--trace] [--display headless|sdl]\n"
    "                     [--script FILE [--start-tick N]]\n"
    "  --plugin PATH    the plug-in to load (default: libveilpane.so in the lib/ beside bin/)\n"
    "  --timeout-ms N   idle milliseconds before the console is locked (default 300000)\n"
    "  --trace          print each bus call that reaches a host module\n"
    "  --display MODE   sdl: show the screen in a desktop window, until it is closed or Ctrl+C;\n"
    "                   headless: keep it in memory, until Ctrl+C (default: sdl when a display\n"
    "                   is available, else headless)\n"
    "  --script FILE    run headless in virtual time from FILE, then exit\n"
    "  --start-tick N   the virtual tick count at the start of a scripted run (default 0)\n";

int UsageError(const std::string& problem) {
  std::fprintf(stderr, "veilpane-host: %s (see --help)\n", problem.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  host::HostOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string text;
    long long number = 0;
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--trace") {
      options.trace = true;
    } else if (arg == "--plugin") {
      if (!value(options.pluginPath)) return UsageError("--plugin needs a path");
    } else if (arg == "--display") {
      if (!value(text) || (text != "headless" && text != "sdl"))
        return UsageError("--display needs headless or sdl, not '" + text + "'");
      options.display = text == "sdl" ? host::DisplayChoice::kSdl : host::DisplayChoice::kHeadless;
    } else if (arg == "--script") {
      if (!value(options.scriptPath)) return UsageError("--script needs a file");
    } else if (arg == "--timeout-ms") {
      if (!value(text) || !host::ParseNumber(text, -1, 0xFFFFFFFFll, number))
        return UsageError("--timeout-ms needs a number of milliseconds, not '" + text + "'");
      options.timeout = std::to_string(number);
    } else if (arg == "--start-tick") {
      if (!value(text) || !host::ParseNumber(text, 0, 0xFFFFFFFFll, number))
        return UsageError("--start-tick needs a tick count from 0 to 4294967295, not '" + text + "'");
      options.startTick = static_cast<DWORD>(number);
    } else {
      return UsageError("unknown option '" + arg + "'");
    }
  }
  if (!options.scriptPath.empty() && options.display == host::DisplayChoice::kSdl)
    return UsageError("--script runs headless in virtual time; it does not take --display sdl");
  return host::RunHost(options);
}
