#include "driver/unix_process.h"

#include <windows.h>

#include <cwctype>
#include <string_view>

#include "driver/files.h"

namespace pemka::e2e {
namespace {

std::wstring ProcFile(long pid, const wchar_t* name) {
  return L"Z:\\proc\\" + std::to_wstring(pid) + L"\\" + name;
}

}  // namespace

std::optional<long> FindUnixProcess(const std::string& word) {
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW(L"Z:\\proc\\*", &found);
  if (find == INVALID_HANDLE_VALUE) return std::nullopt;
  std::optional<long> result;
  do {
    std::wstring_view name = found.cFileName;
    if (name.empty() || !std::iswdigit(name.front())) continue;
    long pid = std::wcstol(found.cFileName, nullptr, 10);
    std::string cmdline = ReadFileBytes(ProcFile(pid, L"cmdline")).value_or("");
    // Arguments are separated by NULs; a launcher (wine, a shell) may hold the word too, but
    // only the Windows program's own first word ends in ".exe".
    std::string_view first(cmdline.c_str());
    if (cmdline.find(word) == std::string::npos || first.size() < 4) continue;
    std::string ending(first.substr(first.size() - 4));
    for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ending != ".exe") continue;
    result = pid;
    break;
  } while (FindNextFileW(find, &found));
  FindClose(find);
  return result;
}

char UnixProcessState(long pid) {
  std::string stat = ReadFileBytes(ProcFile(pid, L"stat")).value_or("");
  // "pid (name) S ...": the name may hold anything, so the state follows the last ')'.
  size_t close = stat.rfind(')');
  if (close == std::string::npos || close + 2 >= stat.size()) return 0;
  return stat[close + 2];
}

std::string UnixPathOf(const std::wstring& windowsPath) {
  using ToUnix = char*(__cdecl*)(const wchar_t*);
  auto toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (!toUnix) return {};
  char* unix = toUnix(windowsPath.c_str());
  if (!unix) return {};
  std::string path = unix;
  HeapFree(GetProcessHeap(), 0, unix);
  return path;
}

bool RunUnixShell(const std::string& command, const std::function<bool()>& done, Millis timeout) {
  // The command as UTF-8 bytes, passed on as they are: Wine gives a Unix program its command
  // line in the Unix locale's encoding (UTF-8 here).
  int n =
      MultiByteToWideChar(CP_UTF8, 0, command.data(), static_cast<int>(command.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, command.data(), static_cast<int>(command.size()), wide.data(), n);
  std::wstring commandLine = L"/bin/sh -c \"" + wide + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(L"Z:\\bin\\sh", commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &si, &pi)) {
    return false;
  }
  // A Unix program comes back without real handles (Wine has none to give), and what Wine 8
  // leaves in the thread's place may be the value of a live handle of this process (a pipe to
  // the targets program, say): nothing in `pi` is ours to close.
  return WaitUntil(done, timeout);
}

bool SignalUnixProcess(long pid, const std::string& signal, Millis timeout) {
  std::wstring commandLine =
      L"/bin/kill -" + std::wstring(signal.begin(), signal.end()) + L" " + std::to_wstring(pid);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(L"Z:\\bin\\kill", commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &si, &pi)) {
    return false;
  }
  // Nothing in `pi` is closed (see RunUnixShell).
  const bool stopping = signal == "STOP";
  return WaitUntil(
      [&] {
        char state = UnixProcessState(pid);
        return stopping ? state == 'T' : (state != 'T' && state != 0);
      },
      timeout);
}

}  // namespace pemka::e2e
