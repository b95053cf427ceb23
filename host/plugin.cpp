/*
 * Loads a bus module and ties its link to the bus to the life of one object. Load goes from the
 * library to its two exports to the bus link, and a failure at any step returns null with an
 * error; the destructor undoes the steps in reverse.
 */
#include "host/plugin.h"

#include "host/bus.h"
#include "host/host_platform.h"

namespace host {

std::unique_ptr<Plugin> Plugin::Load(const std::string& path, std::string& error) {
  HMODULE module = LoadLibraryA(path.c_str());
  if (!module) {
    const DWORD code = GetLastError();
    const std::string detail = LoaderErrorText(code, path);
    if (code == ERROR_MOD_NOT_FOUND && detail == "file not found") {
      error = "cannot load the plug-in " + path + ": no such file";
    } else if (code == ERROR_BAD_EXE_FORMAT) {
      error = "cannot load the plug-in " + path + ": not a shared library (" + detail + ")";
    } else if (code == ERROR_DLL_INIT_FAILED) {
      error = "cannot load the plug-in " + path + ": its initialisation failed";
    } else {
      error = "cannot load the plug-in " + path + ": " + detail;
    }
    return nullptr;
  }
  // From here the object owns the module, so the early returns below free the library through the
  // destructor.
  std::unique_ptr<Plugin> plugin(new Plugin(module));
  auto doTransfer = reinterpret_cast<VpDataTransferProc>(
      reinterpret_cast<void*>(GetProcAddress(module, VEILPANE_EXPORT_DO_DATA_TRANSFER)));
  auto saTransfer = reinterpret_cast<VpDataTransferProc>(
      reinterpret_cast<void*>(GetProcAddress(module, VEILPANE_EXPORT_SA_DO_DATA_TRANSFER)));
  if (!doTransfer || !saTransfer) {
    error = "the library " + path + " is not a bus module: it does not export DoDataTransfer and SADoDataTransfer";
    return nullptr;
  }
  std::string why;
  plugin->name_ = Bus::Instance().Link(doTransfer, saTransfer, why);
  if (plugin->name_.empty()) {
    error = "cannot link the plug-in " + path + ": " + why;
    return nullptr;
  }
  return plugin;
}

Plugin::~Plugin() {
  // name_ stays empty until Link succeeds, so a half-loaded plug-in is not unregistered. The bus
  // lets go before the code is unloaded.
  if (!name_.empty()) Bus::Instance().Unregister(name_);
  FreeLibrary(module_);
}

}  // namespace host
