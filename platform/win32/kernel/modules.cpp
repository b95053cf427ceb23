// LoadLibraryA over dlopen. A module's DLL entry (its exported DllMain, when it has one) is called
// with DLL_PROCESS_ATTACH on the first load and DLL_PROCESS_DETACH on the last FreeLibrary.
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "internal.h"
#include "vpplatform.h"

namespace {

typedef BOOL(WINAPI* DllEntryProc)(HINSTANCE, DWORD, LPVOID);

struct Module {
  HMODULE handle = nullptr;  // never reused, so a stale handle cannot name a later module
  // What dlopen returned; equal values reveal that the same library was loaded again, even under
  // another name.
  void* library = nullptr;
  std::string path;
  // Successful loads not yet matched by FreeLibrary. dlopen's own count is kept at one per module.
  int references = 0;
  DllEntryProc entry = nullptr;
};

struct Loader {
  std::recursive_mutex lock;  // a DLL entry may load further modules
  std::vector<Module*> modules;
  // Only its address is used, as the handle of the main program. It is not in modules, so Find
  // does not return it.
  Module executable;
  // Handles are plain numbers given out in steps of 0x10, not addresses, and must not be
  // dereferenced.
  uintptr_t nextHandle = 0x10000;
};

// Never deleted, so modules can still be freed while static objects are being destroyed.
Loader& State() {
  static Loader* loader = new Loader;
  return *loader;
}

// One text per thread, so that a failure in one thread does not replace the text another is about
// to read.
thread_local std::string t_loaderError;

// The caller must hold the loader's lock, also while it uses the result. The handle is only
// compared, so a stale one simply yields null.
Module* Find(HMODULE h) {
  for (Module* m : State().modules)
    if (m->handle == h) return m;
  return nullptr;
}

// readlink writes no terminator, hence the string is built from the returned length. Failure gives
// an empty path.
std::string ExecutablePath() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

// size includes the terminator. "/a/b.so" has 7 characters and needs 8; with size 5 the caller
// gets "/a/b" and the result 5. A result equal to size therefore means that the path was cut.
DWORD CopyPath(const std::string& path, LPSTR out, DWORD size) {
  if (!out || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (path.size() >= size) {
    std::memcpy(out, path.data(), size - 1);
    out[size - 1] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(out, path.c_str(), path.size() + 1);
  return static_cast<DWORD>(path.size());
}

}  // namespace

extern "C" {

HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName) {
  t_loaderError.clear();
  if (!lpLibFileName || !*lpLibFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    t_loaderError = "no file name";
    return nullptr;
  }
  // A name without a slash is searched for by dlopen itself, so it cannot be checked beforehand.
  // The flag also picks the error below: a file that exists but does not load is a bad image, a
  // bare name counts as not found.
  const bool hasPath = std::strchr(lpLibFileName, '/') != nullptr;
  struct stat info {};
  if (hasPath && stat(lpLibFileName, &info) != 0) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    t_loaderError = "file not found";
    return nullptr;
  }
  if (hasPath && !S_ISREG(info.st_mode)) {
    SetLastError(ERROR_BAD_EXE_FORMAT);
    t_loaderError = "not a regular file";
    return nullptr;
  }

  Loader& loader = State();
  // Held until the DLL entry has returned, so other threads cannot obtain the handle of a
  // half-initialised module.
  std::lock_guard<std::recursive_mutex> guard(loader.lock);
  // RTLD_NOW makes unresolved symbols fail here instead of at a later call; RTLD_LOCAL keeps the
  // module's symbols from satisfying those of other libraries.
  void* library = dlopen(lpLibFileName, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = dlerror();
    t_loaderError = why ? why : "cannot load";
    SetLastError(hasPath ? ERROR_BAD_EXE_FORMAT : ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  for (Module* m : loader.modules) {
    if (m->library == library) {
      dlclose(library);  // dlopen counted it again; our own count is enough
      ++m->references;
      return m->handle;
    }
  }
  auto* module = new Module;
  module->handle = reinterpret_cast<HMODULE>(loader.nextHandle);
  loader.nextHandle += 0x10;
  module->library = library;
  char resolved[PATH_MAX];
  // When the name does not resolve from the current directory, as with a library found on dlopen's
  // search path, the name is kept as given.
  module->path = realpath(lpLibFileName, resolved) ? resolved : lpLibFileName;
  module->references = 1;
  module->entry = reinterpret_cast<DllEntryProc>(dlsym(library, "DllMain"));
  // Listed before its entry runs, so that DllMain can already pass its own handle to
  // GetProcAddress or GetModuleFileNameA.
  loader.modules.push_back(module);

  HMODULE handle = module->handle;
  if (module->entry && !module->entry(handle, DLL_PROCESS_ATTACH, nullptr)) {
    // As on Windows: a refused attach is followed by a detach, and the module is unloaded.
    module->entry(handle, DLL_PROCESS_DETACH, nullptr);
    std::erase(loader.modules, module);
    dlclose(library);
    delete module;
    SetLastError(ERROR_DLL_INIT_FAILED);
    t_loaderError = "the module's initialisation failed";
    return nullptr;
  }
  return handle;
}

BOOL WINAPI FreeLibrary(HMODULE hLibModule) {
  Loader& loader = State();
  std::lock_guard<std::recursive_mutex> guard(loader.lock);
  Module* module = Find(hLibModule);
  if (!module) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (--module->references > 0) return TRUE;
  // The order matters: the entry runs while its code is mapped and its handle still valid, then
  // the resources go, then the list entry, and the library is unloaded last.
  if (module->entry) module->entry(hLibModule, DLL_PROCESS_DETACH, nullptr);
  vp::DropModuleResources(hLibModule);
  std::erase(loader.modules, module);
  dlclose(module->library);
  delete module;
  return TRUE;
}

FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
  Loader& loader = State();
  std::lock_guard<std::recursive_mutex> guard(loader.lock);
  Module* module = Find(hModule);
  if (!module || !lpProcName) {
    SetLastError(module ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Ordinals (a value below 0x10000 in place of a name) are not supported by this loader.
  if (reinterpret_cast<uintptr_t>(lpProcName) < 0x10000) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  void* symbol = dlsym(module->library, lpProcName);
  if (!symbol) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(symbol);
}

HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName) {
  Loader& loader = State();
  std::lock_guard<std::recursive_mutex> guard(loader.lock);
  // Adds no reference, here or below, so the result must not be paid back with FreeLibrary.
  if (!lpModuleName) return reinterpret_cast<HMODULE>(&loader.executable);
  for (Module* m : loader.modules) {
    const std::string& p = m->path;
    const size_t slash = p.rfind('/');
    const std::string base = slash == std::string::npos ? p : p.substr(slash + 1);
    // The comparison is exact, including case and extension: "/opt/x/foo.so" is found by its full
    // path or as "foo.so", but not as "foo".
    if (p == lpModuleName || base == lpModuleName) return m->handle;
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
  Loader& loader = State();
  std::lock_guard<std::recursive_mutex> guard(loader.lock);
  if (!hModule || hModule == reinterpret_cast<HMODULE>(&loader.executable))
    return CopyPath(ExecutablePath(), lpFilename, nSize);
  Module* module = Find(hModule);
  if (!module) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  return CopyPath(module->path, lpFilename, nSize);
}

// The pointer refers to the calling thread's own string and holds until that thread calls
// LoadLibraryA again, which clears the text first.
LPCSTR WINAPI VpGetLoaderErrorText(void) { return t_loaderError.c_str(); }

}  // extern "C"
