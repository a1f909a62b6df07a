// Every function of a system DLL that the program finds at run time, in one table: the newer
// user32 functions that older systems lack (each use has a way without it), and the functions of
// DLLs the program loads only when it first needs them. A DLL named in the import table is loaded
// (with everything it pulls in) before the first window can show, although most runs never call
// into shell32, comdlg32 or dwmapi.
//
// A row names the DLL and the function and takes its type from the system's own declaration, so
// the calling convention is kept. Late<row>() looks the function up at its first use and keeps
// it; nullptr where the system has none. A new function is a new row.
#pragma once

#include <windows.h>
#include <commdlg.h>
#include <dwmapi.h>
#include <objbase.h>
#include <oleacc.h>
#include <shellapi.h>
#include <wtsapi32.h>

#include <type_traits>

namespace pemka::win32 {

// The system folder's DLL of that name, loaded once; nullptr when it cannot be loaded.
HMODULE SystemLibrary(const wchar_t* name);

// The named function of a system DLL, typed as `Fn`; nullptr when the DLL or the function cannot
// be found.
template <typename Fn>
Fn SystemFunction(const wchar_t* library, const char* name) {
  HMODULE module = SystemLibrary(library);
  return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                : nullptr;
}

template <typename Fn>
struct LateFunction {
  using Function = Fn;
  const wchar_t* library;
  const char* name;
};

// The table.
// DPI: per-monitor awareness (Windows 10), the system-wide awareness before it, a window's DPI.
inline constexpr LateFunction<decltype(&::SetProcessDpiAwarenessContext)>
    kSetProcessDpiAwarenessContext{L"user32.dll", "SetProcessDpiAwarenessContext"};
inline constexpr LateFunction<decltype(&::SetProcessDPIAware)> kSetProcessDPIAware{
    L"user32.dll", "SetProcessDPIAware"};
inline constexpr LateFunction<decltype(&::GetDpiForWindow)> kGetDpiForWindow{L"user32.dll",
                                                                             "GetDpiForWindow"};
inline constexpr LateFunction<decltype(&::AdjustWindowRectExForDpi)> kAdjustWindowRectExForDpi{
    L"user32.dll", "AdjustWindowRectExForDpi"};
// Other programs' windows: whether one hangs, translucency, what the desktop composer draws.
inline constexpr LateFunction<decltype(&::IsHungAppWindow)> kIsHungAppWindow{L"user32.dll",
                                                                             "IsHungAppWindow"};
inline constexpr LateFunction<decltype(&::SetLayeredWindowAttributes)> kSetLayeredWindowAttributes{
    L"user32.dll", "SetLayeredWindowAttributes"};
inline constexpr LateFunction<decltype(&::GetLayeredWindowAttributes)> kGetLayeredWindowAttributes{
    L"user32.dll", "GetLayeredWindowAttributes"};
inline constexpr LateFunction<decltype(&::DwmGetWindowAttribute)> kDwmGetWindowAttribute{
    L"dwmapi.dll", "DwmGetWindowAttribute"};
// The shell's open, the notification area's icon and the colour chooser.
inline constexpr LateFunction<decltype(&::ShellExecuteW)> kShellExecuteW{L"shell32.dll",
                                                                         "ShellExecuteW"};
inline constexpr LateFunction<decltype(&::Shell_NotifyIconW)> kShellNotifyIconW{
    L"shell32.dll", "Shell_NotifyIconW"};
inline constexpr LateFunction<decltype(&::ChooseColorW)> kChooseColorW{L"comdlg32.dll",
                                                                       "ChooseColorW"};
inline constexpr LateFunction<decltype(&::CommDlgExtendedError)> kCommDlgExtendedError{
    L"comdlg32.dll", "CommDlgExtendedError"};
// What a screen reader asks for (foundation/win32/accessible_win32.cpp): the system's object for
// a window, the hand-over of an object, its texts, and the apartment the hand-over needs.
inline constexpr LateFunction<decltype(&::CreateStdAccessibleObject)> kCreateStdAccessibleObject{
    L"oleacc.dll", "CreateStdAccessibleObject"};
inline constexpr LateFunction<decltype(&::LresultFromObject)> kLresultFromObject{
    L"oleacc.dll", "LresultFromObject"};
inline constexpr LateFunction<decltype(&::SysAllocStringLen)> kSysAllocStringLen{
    L"oleaut32.dll", "SysAllocStringLen"};
inline constexpr LateFunction<decltype(&::CoInitializeEx)> kCoInitializeEx{L"ole32.dll",
                                                                           "CoInitializeEx"};
// A session connected again (from another place, or back at the console): the layouts that go back
// when the displays change go back then too. Loaded only while a layout asks for it.
inline constexpr LateFunction<decltype(&::WTSRegisterSessionNotification)>
    kWTSRegisterSessionNotification{L"wtsapi32.dll", "WTSRegisterSessionNotification"};
inline constexpr LateFunction<decltype(&::WTSUnRegisterSessionNotification)>
    kWTSUnRegisterSessionNotification{L"wtsapi32.dll", "WTSUnRegisterSessionNotification"};

// COM is left at the end (it is entered on the user-interface thread at start, before anything
// can reach the shell).
inline constexpr LateFunction<decltype(&::CoUninitialize)> kCoUninitialize{L"ole32.dll",
                                                                           "CoUninitialize"};

// The row's function, looked up at the first call.
template <const auto& row>
auto Late() {
  using Fn = typename std::remove_cvref_t<decltype(row)>::Function;
  static const Fn function = SystemFunction<Fn>(row.library, row.name);
  return function;
}

}  // namespace pemka::win32
