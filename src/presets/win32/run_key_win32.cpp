/*
 * Reads and writes the program's value under the current user's Run key. Both sides use
 * RunCommandFor, so StartsWithWindows compares what is stored, ignoring case, against exactly the
 * text SetStartWithWindows writes.
 */
#include "presets/win32/run_key_win32.h"

#include <windows.h>

namespace pemka {

std::wstring RunCommandFor(const std::wstring& exePath) { return L"\"" + exePath + L"\""; }

bool StartsWithWindows(const wchar_t* name, const std::wstring& exePath) {
  wchar_t value[1024] = {};
  // One wchar_t of the zeroed buffer is never written, so the text stays terminated even if it was
  // stored without a terminator; a longer value fails the query and reads as off.
  DWORD size = sizeof value - sizeof(wchar_t), type = 0;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKeyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
    return false;
  LONG result = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  // A missing value, or one of another type, counts as not starting with Windows.
  if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
  return lstrcmpiW(value, RunCommandFor(exePath).c_str()) == 0;
}

bool SetStartWithWindows(const wchar_t* name, const std::wstring& exePath, bool on) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kRunKeyPath, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return false;
  LONG result;
  if (on) {
    const std::wstring command = RunCommandFor(exePath);
    result = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                            static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
  } else {
    result = RegDeleteValueW(key, name);
    // Removing a value that is not there counts as success, so switching off twice does not fail.
    if (result == ERROR_FILE_NOT_FOUND) result = ERROR_SUCCESS;
  }
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

}  // namespace pemka
