// veilpane-host: the reference host. Loads the console-lock plug-in, links it to the host bus,
// logs the operator in, starts the plug-in and runs the UI thread's message loop.
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string>

#include <veilpane/host_bus.h>

#include "host/demo.h"
#include "host/display_text.h"
#include "host/gallery.h"
#include "host/host_platform.h"
#include "host/host_run.h"
#include "host/login_session.h"
#include "host/parse_number.h"
#include "host/script.h"
#include "hostlink/secret_block.h"

namespace {

// Run does not read this text: a changed option or default has to be changed here as well.
constexpr char kUsage[] =
    "usage: veilpane-host [--plugin PATH] [--timeout-ms N] [--trace] [--display headless|sdl]\n"
    "                     [--fullscreen] [--script FILE [--start-tick N] | --demo [--out DIR]]\n"
    "                     [--operator NAME] [--password-stdin] [--gallery] [--version]\n"
    "  --plugin PATH    the plug-in to load (default: lib/veilpane/libveilpane.so beside bin/;\n"
    "                   on Windows veilpane.dll beside the program)\n"
    "  --timeout-ms N   idle milliseconds before the console is locked (default 300000)\n"
    "  --trace          print each call the bus delivers (host modules and plug-in)\n"
    "  --display MODE   sdl: show the screen in a desktop window, until it is closed or Ctrl+C;\n"
    "                   headless: keep it in memory, until Ctrl+C (default: sdl; without a\n"
    "                   display the host says so and exits); while the console is locked\n"
    "                   the window keeps the desktop's keyboard and mouse, and closing it is\n"
    "                   refused\n"
    "  --fullscreen     the window covers the whole desktop, and the screen takes its size\n"
    "                   (implies --display sdl)\n"
    "  --script FILE    run headless in virtual time from FILE, then exit\n"
    "  --start-tick N   the virtual tick count at the start of a scripted run (default 0)\n"
    "  --demo           the whole story headless in virtual time: log in, work, idle, lock, a\n"
    "                   wrong password, the on-screen keyboard, unlock; prints the trace\n"
    "  --out DIR        where --demo writes a picture of each stage (default: .)\n"
    "  --operator NAME  the operator's name (default: asked in the login dialog, or\n"
    "                   \"operator\" with --password-stdin)\n"
    "  --password-stdin read the operator's password from the first line of standard input\n"
    "                   instead of asking in the login dialog\n"
    "  --gallery        show every control of the kit in every look (with --script: headless)\n"
    "An option's value may also follow as --opt=value.\n";

// Exit code 2 marks a command line that cannot be used, while main and LoginError use 1 for
// failures. The code is returned, not passed to exit, so destructors still run.
int UsageError(const std::string& problem) {
  std::fprintf(stderr, "veilpane-host: %s (see --help)\n", problem.c_str());
  return 2;
}

// The nonzero result is what tells Run that the login failed; Run returns it as the exit code.
int LoginError(const std::string& problem) {
  std::fprintf(stderr, "veilpane-host: --password-stdin: %s\n", problem.c_str());
  return 1;
}

// Reads the first line of standard input (UTF-8) byte by byte straight into locked pages, so
// that no buffer but that one ever holds the password, and logs the operator in with it; the
// line is wiped.
int LogInFromStdin(const std::string& name) {
  // The UTF-8 of the longest password and a carriage return; a line that fills it is too long.
  constexpr size_t kCapacity = 4 * host::LoginSession::kMaxPassword + 2;
  const std::string tooLong =
      "the password is longer than " + std::to_string(host::LoginSession::kMaxPassword) + " bytes";
  // kCapacity is 4 * 2826 + 2, or 11306 bytes. The loop writes only below that index, which leaves
  // the extra byte free for a terminator.
  SecretBlock line(kCapacity + 1);
  char* text = line.data();
  if (!text) return LoginError("no memory to hold the password");
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  size_t length = 0;
  bool ended = false;
  DWORD got = 0;
  // Reading one byte at a time leaves whatever follows the newline unread in the input. The loop
  // also stops at the end of the input, on a failed read, and when the line fills the buffer.
  while (length < kCapacity && input && input != INVALID_HANDLE_VALUE &&
         ReadFile(input, text + length, 1, &got, nullptr) && got == 1) {
    if (text[length] == '\n') {
      // The terminator replaces the newline, which is not counted in length.
      text[length] = '\0';
      ended = true;
      break;
    }
    ++length;
  }
  // Only an input that ends before its first byte is reported here. An empty line has ended set,
  // goes on, and is refused by LogIn as an empty password.
  if (length == 0 && !ended) return LoginError("no password on standard input");
  if (!ended && length == kCapacity) return LoginError(tooLong);
  // The text is passed on as a C string, so a NUL in the middle would silently cut the password
  // short.
  if (std::memchr(text, '\0', length)) return LoginError("the password line holds a NUL byte");
  // A line that ends in CR LF loses its carriage return too: "abc\r\n" arrives here with length 4
  // and leaves with 3.
  if (length > 0 && text[length - 1] == '\r') text[--length] = '\0';
  std::string error;
  // Only the password is converted from UTF-8; the name must already be GBK, as Run has made it.
  return host::LoginSession::Instance().LogInUtf8(name.c_str(), text, error) ? 0 : LoginError(error);
}

// Reads the options first, checks their combinations next, and only then acts: the gallery, or the
// login from standard input followed by RunHost. The result is the process's exit code. Options
// are handled from left to right, so a faulty one before --help is reported instead of the help.
int Run(int argc, char** argv) {
  host::HostOptions options;
  bool passwordStdin = false;
  // The Given flags tell an option on the command line from its default, which the value alone
  // cannot show: --start-tick 0 without --script is refused although 0 is the default.
  bool operatorGiven = false;
  bool timeoutGiven = false;
  bool gallery = false;
  bool outGiven = false;
  bool startTickGiven = false;
  std::string needsOwnPlatform;  // the first option that only our own platform can do
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::optional<std::string> attached;  // the value of --option=value
    // The split is at the first equals sign, so --out=a=b sets --out to "a=b". An argument without
    // the two leading dashes is left whole.
    if (const size_t equals = arg.find('='); arg.rfind("--", 0) == 0 && equals != std::string::npos) {
      attached = arg.substr(equals + 1);
      arg.resize(equals);
    }
    // Prefers the attached value and clears it, which is how the check at the end of the loop
    // knows that it was used. Otherwise it takes the next argument and moves i past it, whatever
    // that argument looks like. False means that there was neither; an attached empty value counts
    // as given.
    auto value = [&](std::string& out) {
      if (attached) {
        out = *attached;
        attached.reset();
        return true;
      }
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string text;
    long long number = 0;
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--version") {
      std::puts("veilpane-host " VEILPANE_VERSION);
      return 0;
    } else if (arg == "--trace") {
      options.trace = true;
    } else if (arg == "--plugin") {
      if (!value(options.pluginPath)) return UsageError("--plugin needs a path");
    } else if (arg == "--display") {
      // The option is only noted here and refused after the loop, so a later --help still prints
      // the help.
      if (needsOwnPlatform.empty()) needsOwnPlatform = arg;
      if (!value(text) || (text != "headless" && text != "sdl"))
        return UsageError("--display needs headless or sdl, not '" + text + "'");
      options.display = text == "sdl" ? host::DisplayChoice::kSdl : host::DisplayChoice::kHeadless;
    } else if (arg == "--fullscreen") {
      options.fullScreen = true;
    } else if (arg == "--script") {
      if (needsOwnPlatform.empty()) needsOwnPlatform = arg;
      if (!value(options.scriptPath)) return UsageError("--script needs a file");
    } else if (arg == "--demo") {
      if (needsOwnPlatform.empty()) needsOwnPlatform = arg;
      options.demo = true;
    } else if (arg == "--out") {
      if (!value(options.outDir) || options.outDir.empty() || options.outDir.find_first_of("\r\n") != std::string::npos)
        return UsageError("--out needs a directory");
      outGiven = true;
    } else if (arg == "--operator") {
      if (!value(text) || text.empty()) return UsageError("--operator needs a name");
      // The name goes to the login record as GBK, within the record's bound.
      std::string why;
      if (!host::GbkOfText(text, host::kCommandLineCodePage, options.operatorName, why))
        return UsageError("--operator " + why);
      // The bound applies to the converted name: seven Chinese characters make 14 bytes and pass,
      // eight make 16 and are refused.
      if (options.operatorName.size() > host::LoginSession::kMaxName)
        return UsageError("--operator is longer than " + std::to_string(host::LoginSession::kMaxName) + " bytes");
      operatorGiven = true;
    } else if (arg == "--gallery") {
      if (needsOwnPlatform.empty()) needsOwnPlatform = arg;
      gallery = true;
    } else if (arg == "--password-stdin") {
      passwordStdin = true;
    } else if (arg == "--timeout-ms") {
      if (!value(text) || !host::ParseNumber(text, -1, 0xFFFFFFFFll, number))
        return UsageError("--timeout-ms needs a number of milliseconds, not '" + text + "'");
      // Stored as text again, written afresh from the parsed number, since numbers travel over the
      // bus in decimal.
      options.timeout = std::to_string(number);
      timeoutGiven = true;
    } else if (arg == "--start-tick") {
      if (needsOwnPlatform.empty()) needsOwnPlatform = arg;
      if (!value(text) || !host::ParseNumber(text, 0, 0xFFFFFFFFll, number))
        return UsageError("--start-tick needs a tick count from 0 to 4294967295, not '" + text + "'");
      options.startTick = static_cast<DWORD>(number);
      startTickGiven = true;
    } else {
      return UsageError("unknown option '" + arg + "'");
    }
    // A value still attached was not asked for by the option, so --trace=1 ends here.
    if (attached) return UsageError(arg + " takes no value");
  }
  // This comes before the checks of combinations, so a build without the platform names the option
  // it cannot do rather than a conflict between options.
  if (!host::kOwnPlatform && !needsOwnPlatform.empty())
    return UsageError(needsOwnPlatform +
                      " needs virtual time, the headless screen or its snapshots, which only the Linux build has");
  if (options.fullScreen && options.display == host::DisplayChoice::kHeadless)
    return UsageError("--fullscreen shows a window; it does not take --display headless");
  if (options.fullScreen && (options.demo || !options.scriptPath.empty() || gallery))
    return UsageError("--fullscreen shows the real window; it does not take --script, --demo or --gallery");
  if (!options.scriptPath.empty() && options.display == host::DisplayChoice::kSdl)
    return UsageError("--script runs headless in virtual time; it does not take --display sdl");
  if (options.demo && !options.scriptPath.empty())
    return UsageError("--demo plays its own script; it does not take --script");
  if (options.demo && options.display == host::DisplayChoice::kSdl)
    return UsageError("--demo runs headless in virtual time; it does not take --display sdl");
  if (options.demo && (passwordStdin || operatorGiven))
    return UsageError("--demo logs its own operator in; it does not take --password-stdin or --operator");
  if (outGiven && !options.demo) return UsageError("--out is where --demo writes its pictures; it needs --demo");
  if (startTickGiven && options.scriptPath.empty())
    return UsageError("--start-tick starts the virtual clock of --script; it needs --script");
  if (gallery && options.demo) return UsageError("--gallery does not take --demo");
  // With if constexpr, a build where kOwnPlatform is false needs no definition of RunGallery to
  // link. The gallery returns before the login, so it leaves standard input unread.
  if constexpr (host::kOwnPlatform) {
    if (gallery) return host::RunGallery(options);
  }
  // The demo's own idle time replaces the general default but gives way to an explicit
  // --timeout-ms.
  if (options.demo && !timeoutGiven) options.timeout = host::kDemoTimeout;
  if (passwordStdin) {
    // The password is read before RunHost is entered, so a refused one ends the program with
    // LoginError's code before the session begins.
    if (const int failed = LogInFromStdin(operatorGiven ? options.operatorName : "operator")) return failed;
  }
  return host::RunHost(options);
}

}  // namespace

// RefuseDumps is called ahead of the parsing, and so before a password can be read.
int main(int argc, char** argv) {
  host::RefuseDumps();
  // Catching here makes sure the stack is unwound: an exception that passes through LogInFromStdin
  // still destroys its SecretBlock. Without a handler the language does not promise that.
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    // This handler must stand before the one for std::exception, the base class of bad_alloc. It
    // prints a fixed text, so it needs no string built while memory is short.
    std::fputs("veilpane-host: out of memory\n", stderr);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "veilpane-host: %s\n", e.what());
  } catch (...) {
    std::fputs("veilpane-host: an unexpected failure\n", stderr);
  }
  // Reached only from the handlers, so a caught exception ends with exit code 1.
  return 1;
}
