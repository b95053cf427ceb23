/*
 * Prepares the demonstration: makes the directory for the pictures and composes the script, one
 * command per line, that plays a login, an idle spell, the lock, a failed unlock and a successful
 * one. Both functions take the same directory name. DemoScript touches neither disk nor windows;
 * it returns text for a script runner to carry out.
 */
#include "host/demo.h"

#include "host/login_dialog.h"
#include "host/resources.h"
#include "host/system_error.h"

namespace host {
namespace {

// The demonstration's password: typed into the login dialog, then on the on-screen keyboard.
constexpr char kDemoPassword[] = "veil2024";

}  // namespace

bool MakeDemoOutput(const std::string& outDir, std::string& error) {
  if (CreateDirectoryA(outDir.c_str(), nullptr)) return true;
  const DWORD code = GetLastError();
  if (code == ERROR_ALREADY_EXISTS) {
    const DWORD attributes = GetFileAttributesA(outDir.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a failed query would
    // pass as a directory.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
    error = "--out " + outDir + ": a file is in the way of the directory";
  } else {
    error = "--out: cannot create the directory " + outDir + ": " + SystemErrorText(code);
  }
  return false;
}

std::string DemoScript(const std::string& outDir) {
  // An empty outDir means the current directory: the first picture becomes ./01-login.png and not
  // /01-login.png at the root.
  const std::string dir = outDir.empty() ? std::string(".") : outDir;
  auto snapshot = [&](const char* name) { return "snapshot " + dir + "/" + name + "\n"; };
  auto control = [](int id) { return "click-control " + std::to_string(id) + "\n"; };
  std::string keys;
  // One click per character, taken from the same constant that is typed at login, so the login and
  // the unlock stay in step.
  for (const char* c = kDemoPassword; *c; ++c) keys += std::string("click-key ") + *c + "\n";

  // The waits are tied to kDemoTimeout of 10000 ms: 6000 shows the idle time still short of it,
  // and 8000 more makes 14000, past it, before the lock command is expected. A changed timeout
  // needs changed waits.
  return "# The operator logs in.\n" + snapshot("01-login.png") + "type " + kDemoOperator + "\nkey TAB\ntype " +
         kDemoPassword + "\n" + snapshot("02-login-filled.png") + control(IDOK) +
         "# Works: a note in the workspace.\n"
         "wait 1000\n"
         "type Night shift: all quiet at the gate\n"
         "key END\n" +
         snapshot("03-workspace.png") +
         "# Leaves the console alone: the idle time climbs on the status line.\n"
         "wait 6000\n" +
         snapshot("04-idle.png") +
         "# Past the timeout the plug-in asks the frame to lock; the veil goes up and the unlock\n"
         "# dialog opens over it.\n"
         "wait 8000\n"
         "expect _FrameWindow _Veilpane\n" +
         snapshot("05-locked.png") +
         "# A wrong password, and the message box that says so.\n"
         "type guess\n" +
         control(kUnlockOkId) + snapshot("06-wrong-password.png") +
         "key RETURN\n"
         "# The on-screen keyboard: cleared, then the right password on its shuffled keys.\n" +
         control(kUnlockKeyboardId) + "expect _FrameWindow _CallRandomKeyBoard\nclick-key Clear\n" +
         snapshot("07-keyboard.png") + keys + snapshot("08-keyboard-typed.png") +
         "# Unlocked: the veil lifts and the workspace has its focus back.\n" + control(kUnlockOkId) +
         "expect _FrameWindow _UnVeilpane\n"
         "wait 1000\n" +
         snapshot("09-unlocked.png");
}

}  // namespace host
