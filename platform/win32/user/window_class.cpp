// Window classes. Names are looked up without regard to letter case, as on Windows.
#include <algorithm>
#include <cstring>

#include "user/controls/control_support.h"
#include "user/window_internal.h"
#include "vpplatform.h"

namespace vp::wm {
namespace {

// Keeps the registered window classes in one map keyed by lower-case name. Both registration calls
// end in Register, which checks the values and stores a shared copy; lookups turn a name or an
// atom into the same key and return a shared reference. The reference count then tells whether a
// class may be unregistered. The map has no lock of its own and relies on the window Lock().
std::string Key(const char* name) {
  std::string key = name;
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return key;
}

struct Classes {
  std::map<std::string, std::shared_ptr<WindowClass>> byName;
  ATOM nextAtom = 0xC000;
};

Classes& State() {
  // Never deleted, so the map stays usable while static objects are destroyed at exit.
  static Classes* classes = new Classes;
  return *classes;
}

// An atom given as MAKEINTATOM, or a name.
std::string NameOf(LPCSTR name) {
  if (IS_INTRESOURCE(name)) {
    const ATOM atom = static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
    if (atom == 0x8002) return "#32770";  // WC_DIALOG
    for (const auto& entry : State().byName)
      if (entry.second->atom == atom) return entry.first;
    // An unknown atom yields the empty string, which matches no entry because Register refuses
    // empty names.
    return std::string();
  }
  return Key(name);
}

ATOM Register(const WindowClass& c) {
  if (!c.proc || c.name.empty() || c.classExtra < 0 || c.windowExtra < 0 || c.windowExtra > 40000) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::lock_guard<std::recursive_mutex> guard(Lock());
  Classes& s = State();
  const std::string key = Key(c.name.c_str());
  // Compares the folded key, so "MyClass" clashes with "MYCLASS"; the stored name keeps its
  // original case.
  if (s.byName.count(key)) {
    SetLastError(1410L);  // ERROR_CLASS_ALREADY_EXISTS
    return 0;
  }
  auto cls = std::make_shared<WindowClass>(c);
  cls->atom = s.nextAtom++;
  s.byName.emplace(key, cls);
  return cls->atom;
}

}  // namespace

// Registers the system classes before searching, so they are found even if the program has
// registered none itself. Call with Lock() held, as the callers here do.
std::shared_ptr<WindowClass> FindClass(LPCSTR name) {
  if (!name) return nullptr;
  controls::RegisterSystemClasses();
  auto& byName = State().byName;
  auto it = byName.find(NameOf(name));
  return it == byName.end() ? nullptr : it->second;
}

}  // namespace vp::wm

using namespace vp::wm;

extern "C" {

ATOM WINAPI RegisterClassA(const WNDCLASSA* w) {
  // An atom cannot serve as the name of a new class, and would be no readable string to copy.
  if (!w || !w->lpszClassName || IS_INTRESOURCE(w->lpszClassName)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WindowClass c;
  c.name = w->lpszClassName;
  c.style = w->style;
  c.proc = w->lpfnWndProc;
  c.classExtra = w->cbClsExtra;
  c.windowExtra = w->cbWndExtra;
  c.instance = w->hInstance;
  c.cursor = w->hCursor;
  c.background = w->hbrBackground;
  c.icon = w->hIcon;
  return Register(c);
}

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* w) {
  if (!w || w->cbSize != sizeof(WNDCLASSEXA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Filled by position, so the order must match WNDCLASSA, with the icon before the cursor. The
  // small icon is not carried over.
  WNDCLASSA plain{w->style, w->lpfnWndProc, w->cbClsExtra,    w->cbWndExtra,   w->hInstance,
                  w->hIcon, w->hCursor,     w->hbrBackground, w->lpszMenuName, w->lpszClassName};
  return RegisterClassA(&plain);
}

BOOL WINAPI UnregisterClassA(LPCSTR lpClassName, HINSTANCE) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  std::shared_ptr<WindowClass> cls = FindClass(lpClassName);
  if (!cls) {
    SetLastError(1411L);  // ERROR_CLASS_DOES_NOT_EXIST
    return FALSE;
  }
  // An unused class counts 2; one window holding a reference makes it 3 and the call is refused.
  if (cls.use_count() > 2) {  // the registry, this reference, and windows of the class
    SetLastError(1412L);      // ERROR_CLASS_HAS_WINDOWS
    return FALSE;
  }
  State().byName.erase(NameOf(lpClassName));
  return TRUE;
}

// The class name handed back is the caller's own pointer, so it may be an atom, and the menu name
// is null.
BOOL WINAPI GetClassInfoA(HINSTANCE, LPCSTR lpClassName, LPWNDCLASSA w) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  std::shared_ptr<WindowClass> cls = FindClass(lpClassName);
  if (!cls || !w) {
    SetLastError(1411L);
    return FALSE;
  }
  *w = WNDCLASSA{cls->style, cls->proc,   cls->classExtra, cls->windowExtra, cls->instance,
                 cls->icon,  cls->cursor, cls->background, nullptr,          lpClassName};
  return TRUE;
}

int WINAPI GetClassNameA(HWND hWnd, LPSTR lpClassName, int nMaxCount) {
  std::lock_guard<std::recursive_mutex> guard(Lock());
  Window* w = Find(hWnd);
  if (!w || !lpClassName || nMaxCount <= 0) return 0;
  const std::string& name = w->cls->name;
  // Leaves room for the terminator: "Button" with nMaxCount 5 gives "Butt" and returns 4.
  const size_t n = std::min(name.size(), static_cast<size_t>(nMaxCount) - 1);
  std::memcpy(lpClassName, name.data(), n);
  lpClassName[n] = '\0';
  return static_cast<int>(n);
}

}  // extern "C"
