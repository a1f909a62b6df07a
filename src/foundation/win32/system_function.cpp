#include "foundation/win32/system_function.h"

#include <string>

namespace pemka::win32 {

HMODULE SystemLibrary(const wchar_t* name) {
  // Loaded from the system folder only, never from the program's folder or the current one.
  // The library stays loaded for the program's life; a second load only counts it again.
  if (HMODULE loaded = GetModuleHandleW(name)) return loaded;
  HMODULE module = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!module && GetLastError() == ERROR_INVALID_PARAMETER) {
    // A system without the search flags: the system folder by its path.
    wchar_t folder[MAX_PATH];
    UINT n = GetSystemDirectoryW(folder, MAX_PATH);
    if (n == 0 || n >= MAX_PATH - 1) return nullptr;
    std::wstring path(folder, n);
    path += L'\\';
    path += name;
    module = LoadLibraryW(path.c_str());
  }
  return module;
}

}  // namespace pemka::win32
