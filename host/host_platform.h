// What the host needs of its platform beyond the Win32 API. On Linux our own platform gives it
// (host_platform_own.cpp); on Windows the system does (host_platform_windows.cpp).
#pragma once

#include <string>

#include <windows.h>

namespace host {

// Scripted runs, the demonstration and the gallery need what only our own platform has: virtual
// time, the headless screen and its snapshots, injected input, dialog templates made at run time.
#if defined(_WIN32)
inline constexpr bool kOwnPlatform = false;
#else
inline constexpr bool kOwnPlatform = true;
#endif

// The code page of the command line's arguments: UTF-8 on Linux, the system's on Windows.
#if defined(_WIN32)
inline constexpr UINT kCommandLineCodePage = CP_ACP;
#else
inline constexpr UINT kCommandLineCodePage = CP_UTF8;
#endif

// Why LoadLibraryA(path) failed with code: "file not found" when there is no such file.
std::string LoaderErrorText(DWORD code, const std::string& path);

// The plug-in that the host loads when none is named: lib/veilpane/libveilpane.so beside the
// host's bin/ on Linux, veilpane.dll beside veilpane-host.exe on Windows.
std::string DefaultPluginPath();

// Makes the host's resources (dialog templates 147 and 160, bitmap 232) of veilpane-host.rc
// available in its module: registered from the script's compiled .res file on our platform, linked
// in on Windows. False when one is missing.
bool ProvideHostResources(HINSTANCE hInstance);

// The host holds the operator's password from the login on: no core file may be written of it,
// nor a debugger of the same user attach to it, where the system has such a thing to refuse.
void RefuseDumps();

// While on, what modules write with OutputDebugStringA goes into the bus trace (on our platform;
// on Windows it stays with the debugger).
void RouteDebugOutputToTrace(bool on);

}  // namespace host
