#include "dialogs/win32/shell_win32.h"

#include <windows.h>
#include <objbase.h>
#include <shellapi.h>

#include "foundation/utf16_text.h"
#include "foundation/win32/system_function.h"

namespace pemka {

std::intptr_t Win32Shell::Open(const std::string& target, WindowHandle owner) {
  std::u16string file = ToUtf16(target);
  // The result is a pseudo-handle whose value is the outcome: read it as a pointer-sized
  // integer, never cut to 32 bits.
  // shell32 is loaded at the first open (see system_function.h); without it the outcome is 0,
  // the system's answer when it lacks the memory or resources.
  const auto execute = win32::Late<win32::kShellExecuteW>();
  if (!execute) return 0;
  HINSTANCE result = execute(reinterpret_cast<HWND>(owner), L"open",
                             reinterpret_cast<const wchar_t*>(file.c_str()), nullptr, L"", SW_SHOW);
  return static_cast<std::intptr_t>(reinterpret_cast<INT_PTR>(result));
}

// ole32 is loaded from the system folder here, not named in the import table (see
// system_function.h).
ShellApartment::ShellApartment() {
  const auto enter = win32::Late<win32::kCoInitializeEx>();
  // S_FALSE: already entered in the same kind, which still counts once and is left once.
  entered_ = enter && SUCCEEDED(enter(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
}

ShellApartment::~ShellApartment() {
  if (!entered_) return;
  const auto leave = win32::Late<win32::kCoUninitialize>();
  if (leave) leave();
}

}  // namespace pemka
