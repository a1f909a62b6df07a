// Helpers of the benchmarks that start programs: fresh temporary copies of a release folder,
// the started program's window, command-line options.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <optional>
#include <string>

namespace pemka::bench {

inline std::wstring ToWindowsPath(std::wstring path) {
  if (path.empty() || path[0] != L'/') return path;
  std::replace(path.begin(), path.end(), L'/', L'\\');
  return L"Z:" + path;
}

inline std::wstring Join(const std::wstring& folder, const std::wstring& name) {
  return folder.back() == L'\\' ? folder + name : folder + L"\\" + name;
}

inline std::wstring NewTempFolder() {
  static unsigned counter = 0;
  wchar_t temp[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, temp);
  for (;;) {
    std::wstring folder = Join(temp, L"pemka-bench-" + std::to_wstring(GetCurrentProcessId()) +
                                         L"-" + std::to_wstring(counter++));
    if (CreateDirectoryW(folder.c_str(), nullptr)) return folder;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return {};
  }
}

// Copies the plain files of a folder (the release folder has no subfolders).
inline bool CopyFiles(const std::wstring& from, const std::wstring& to) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(Join(from, L"*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  do {
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    ok =
        CopyFileW(Join(from, data.cFileName).c_str(), Join(to, data.cFileName).c_str(), TRUE) && ok;
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return ok;
}

inline void RemoveFolder(const std::wstring& folder) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(Join(folder, L"*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
          DeleteFileW(Join(folder, data.cFileName).c_str());
        }
      } while (FindNextFileW(find, &data));
      FindClose(find);
    }
    if (RemoveDirectoryW(folder.c_str())) return;
    Sleep(20);  // the exe of a process that just ended may still be held
  }
}

// The visible top-level window with this title that belongs to the process.
inline HWND VisibleWindowOf(DWORD pid, const wchar_t* title) {
  HWND hwnd = nullptr;
  while ((hwnd = FindWindowExW(nullptr, hwnd, nullptr, title)) != nullptr) {
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner == pid && IsWindowVisible(hwnd)) return hwnd;
  }
  return nullptr;
}

// The text after "--name=" on the command line.
inline std::optional<std::wstring> Option(int argc, wchar_t** argv, const wchar_t* name) {
  size_t len = std::wcslen(name);
  for (int i = 1; i < argc; ++i) {
    if (std::wcsncmp(argv[i], name, len) == 0) return std::wstring(argv[i] + len);
  }
  return std::nullopt;
}

}  // namespace pemka::bench
