// A function of a system DLL that the program loads when it first needs it, not at start-up:
// a DLL named in the import table is loaded (with everything it pulls in) before the first
// window can show, although most runs never call into it.
#pragma once

#include <windows.h>

namespace pemka::win32 {

// The system folder's DLL of that name, loaded once; nullptr when it cannot be loaded.
HMODULE SystemLibrary(const wchar_t* name);

// The named function of a system DLL, typed as `Fn` (declare it from the system's own
// declaration, decltype(&ChooseColorW), so the calling convention is kept); nullptr when the DLL
// or the function cannot be found.
template <typename Fn>
Fn SystemFunction(const wchar_t* library, const char* name) {
  HMODULE module = SystemLibrary(library);
  return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                : nullptr;
}

}  // namespace pemka::win32
