// Starting with Windows: a value in the user's own Run key that names the program's file, quoted
// and without arguments (a start with arguments would run a command instead). Switched off, the
// value is taken away again.
#pragma once

#include <string>

namespace pemka {

inline constexpr const wchar_t* kRunKeyPath = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
// The program's value there.
inline constexpr const wchar_t* kRunValueName = L"Pemka";

// The value's text for the program's file: the path in double quotes.
std::wstring RunCommandFor(const std::wstring& exePath);
// True when the value under `name` names this program's file.
bool StartsWithWindows(const wchar_t* name, const std::wstring& exePath);
// Writes or removes the value; false when the registry refused.
bool SetStartWithWindows(const wchar_t* name, const std::wstring& exePath, bool on);

}  // namespace pemka
