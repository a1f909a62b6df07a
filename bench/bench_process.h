// Helpers of the benchmarks that start programs: fresh temporary copies of a release folder,
// the started program's window, command-line options.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// Kernel and user time of the process so far, in milliseconds.
inline double ProcessorMs(HANDLE process) {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return -1;
  auto ms = [](const FILETIME& t) {
    return static_cast<double>((static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime) /
           10000.0;
  };
  return ms(kernel) + ms(user);
}

// The processor time the process takes while this thread sleeps for `seconds`.
inline double IdleProcessorMs(HANDLE process, int seconds) {
  const double before = ProcessorMs(process);
  Sleep(static_cast<DWORD>(seconds) * 1000);
  return ProcessorMs(process) - before;
}

// The text after "--name=" on the command line.
inline std::optional<std::wstring> Option(int argc, wchar_t** argv, const wchar_t* name) {
  size_t len = std::wcslen(name);
  for (int i = 1; i < argc; ++i) {
    if (std::wcsncmp(argv[i], name, len) == 0) return std::wstring(argv[i] + len);
  }
  return std::nullopt;
}

// Files written into a started program's copy of its folder before it starts: name and bytes.
using FolderFiles = std::vector<std::pair<std::wstring, std::string_view>>;

// A program started from a fresh copy of its folder, with files of its own beside it, and its
// visible window once it shows; asked to close, ended and removed by the destructor.
class Started {
 public:
  static constexpr DWORD kGiveUpMs = 30000;

  Started(const std::wstring& sourceFolder, const std::wstring& exeName, const wchar_t* title,
          const FolderFiles& files = {}) {
    folder_ = NewTempFolder();
    if (folder_.empty() || !CopyFiles(sourceFolder, folder_)) return;
    for (const auto& [name, bytes] : files) {
      HANDLE file = CreateFileW(Join(folder_, name).c_str(), GENERIC_WRITE, 0, nullptr,
                                CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
      DWORD written = 0;
      WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
      CloseHandle(file);
    }
    std::wstring exe = Join(folder_, exeName);
    std::wstring commandLine = L"\"" + exe + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder_.c_str(), &si, &pi_))
      return;
    DWORD start = GetTickCount();
    while (!(window_ = VisibleWindowOf(pi_.dwProcessId, title)) &&
           GetTickCount() - start < kGiveUpMs &&
           WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT)
      Sleep(5);
    // Settled: the first paint done and whatever the program starts after it.
    if (window_) WaitForInputIdle(pi_.hProcess, 5000);
    closeWith_ = window_;
    Sleep(500);
  }
  ~Started() {
    if (closeWith_) PostMessageW(closeWith_, WM_CLOSE, 0, 0);
    if (pi_.hProcess) {
      if (WaitForSingleObject(pi_.hProcess, 10000) != WAIT_OBJECT_0) {
        TerminateProcess(pi_.hProcess, 1);
        WaitForSingleObject(pi_.hProcess, 10000);
      }
      CloseHandle(pi_.hThread);
      CloseHandle(pi_.hProcess);
    }
    if (!folder_.empty()) RemoveFolder(folder_);
  }
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;

  HWND window() const { return window_; }
  HANDLE process() const { return pi_.hProcess; }
  DWORD pid() const { return pi_.dwProcessId; }
  // The window that WM_CLOSE ends the program through (the shown window unless told).
  void CloseWith(HWND hwnd) { closeWith_ = hwnd; }

 private:
  std::wstring folder_;
  PROCESS_INFORMATION pi_{};
  HWND window_ = nullptr;
  HWND closeWith_ = nullptr;
};

}  // namespace pemka::bench
