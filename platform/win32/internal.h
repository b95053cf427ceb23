// Links between the platform's areas that are not part of the API.
#pragma once

#include <memory>
#include <mutex>

#include "windows.h"

namespace vp {

// The platform lock: one recursive lock for the window manager and the GDI handle table, which
// know it as wm::Lock() and gdi::Lock(). The two areas share it because each reads the other's
// state under its lock (a window DC draws under GDI and asks the window manager for the window's
// visible region; InvalidateRgn reads a GDI region under the window manager): with a lock each,
// two threads took them in opposite orders and deadlocked.
//
// The order of the platform's locks:
// 1. the loader's lock (LoadLibraryA, FreeLibrary: a DLL's entry may create windows and draw);
// 2. the platform lock;
// 3. the leaf locks, in this order where they nest: the queue registry's, a thread queue's, the
//    timers', the hooks', the clipboard's, the input state's, global memory's, the resource
//    table's, the console's, a kernel mutex's own, the compositor's damage list's, the SDL
//    window's rectangle composed on other threads. A leaf lock is held for a few statements and
//    is never held while a lock before it is taken.
// The platform lock is never held while a window, hook or timer procedure runs, nor while the
// thread waits for another thread or for input.
std::recursive_mutex& PlatformLock();

// Wakes every thread that waits in GetMessageA, so it looks at its queue and timers again (the
// clock moved, or input arrived).
void WakeAllQueues();

// Thread id of the process's main thread.
DWORD MainThreadId();

// Forgets the resources of a module that is being unloaded: their data goes with it.
void DropModuleResources(HMODULE module);

// The bytes from p to the end of the registered resource that holds p; 0 when no resource does.
size_t ResourceBytesFrom(const void* p);

// Kernel objects (mutexes, files) share one handle table, so that CloseHandle and the live count
// see them all; an object lives until its handle is closed and the last caller using it is done.
struct KernelObject {
  virtual ~KernelObject() = default;
};
HANDLE AddKernelObject(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> FindKernelObject(HANDLE handle);

// An open file: its descriptor, closed with the object.
struct FileObject : KernelObject {
  explicit FileObject(int descriptor) : fd(descriptor) {}
  ~FileObject() override;
  const int fd;
};

// The Win32 error for the errno of a failed file call on path.
DWORD FileErrorOf(int error, const char* path);

// A bitmap from a packed DIB (BITMAPINFOHEADER, colour table or masks, pixels), as a bitmap
// resource holds it: 1, 4, 8, 24 and 32 bits per pixel, uncompressed. NULL for anything else.
HBITMAP BitmapFromPackedDib(const void* data, size_t size);

}  // namespace vp
