/*
 * Converts text between UTF-8, UTF-16 and code page 932, asking each API for the size first and
 * converting in a second call. Folder trees are walked through ForEachEntry, which both the
 * recursive copy and the removal use. Temporary folders get unique names from the process id, the
 * tick count and a counter. RemoveFolder repeats a whole removal pass through WaitUntil until the
 * folder is gone, and whole files are read and written in one call each.
 */
#include "driver/files.h"

#include <windows.h>

#include <atomic>

#include "driver/wait.h"

namespace pemka::e2e {
namespace {

std::wstring ToWide(UINT codePage, std::string_view bytes) {
  // Empty input returns early instead of reaching the API with a length of zero.
  if (bytes.empty()) return {};
  int n =
      MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  // The first call, with no output buffer, returned the number of wide characters needed; this one
  // sizes the string to that count.
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
  return out;
}

std::string FromWide(UINT codePage, std::wstring_view text) {
  if (text.empty()) return {};
  int n = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

bool IsDotEntry(const wchar_t* name) {
  // FindFirstFileW lists "." and ".." as entries; walking into them would loop back into the same
  // folder or climb into its parent.
  return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

// Calls f(name, isFolder) for each entry of the folder.
template <typename F>
bool ForEachEntry(const std::wstring& folder, F f) {
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(JoinPath(folder, L"*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return false;
  bool ok = true;
  do {
    // Inside a do-while, `continue` jumps to the condition, so FindNextFileW still advances past
    // the dot entry.
    if (IsDotEntry(data.cFileName)) continue;
    // `f` is called before `&& ok`, so one failed entry does not skip the rest; the result is
    // false if any entry failed.
    ok = f(std::wstring(data.cFileName), (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) &&
         ok;
  } while (FindNextFileW(find, &data));
  FindClose(find);
  return ok;
}

bool RemoveFolderOnce(const std::wstring& folder) {
  // The walk's own result is ignored; success is judged only by whether the folder itself is gone
  // afterwards.
  ForEachEntry(folder, [&](const std::wstring& name, bool isFolder) {
    std::wstring path = JoinPath(folder, name);
    if (isFolder) return RemoveFolderOnce(path);
    // Clears a read-only attribute so that DeleteFileW can remove the file.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    return DeleteFileW(path.c_str()) != 0;
  });
  // A folder that no longer exists counts as removed.
  return RemoveDirectoryW(folder.c_str()) != 0 ||
         GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES;
}

}  // namespace

std::wstring Widen(std::string_view utf8) { return ToWide(CP_UTF8, utf8); }
std::string Narrow(std::wstring_view utf16) { return FromWide(CP_UTF8, utf16); }
std::string Cp932ToUtf8(std::string_view bytes) { return Narrow(ToWide(932, bytes)); }
std::string Utf8ToCp932(std::string_view utf8) { return FromWide(932, Widen(utf8)); }

std::wstring ToWindowsPath(std::string_view path) {
  std::wstring out = Widen(path);
  // Only paths that begin with '/' are rewritten: "/tmp/a" becomes "Z:\tmp\a", and any other path
  // is only widened.
  if (out.empty() || out[0] != L'/') return out;
  for (wchar_t& c : out) {
    if (c == L'/') c = L'\\';
  }
  return L"Z:" + out;
}

std::wstring JoinPath(const std::wstring& folder, const std::wstring& name) {
  // No separator is added after an empty folder or one that already ends in a slash: "C:\t\"
  // joined with "x" gives "C:\t\x".
  if (folder.empty() || folder.back() == L'\\' || folder.back() == L'/') return folder + name;
  return folder + L"\\" + name;
}

std::wstring MakeTempFolder(const std::wstring& prefix) {
  // The static atomic counter keeps names apart when two calls fall in the same tick.
  static std::atomic<unsigned> counter{0};
  wchar_t temp[MAX_PATH + 1];
  DWORD n = GetTempPathW(MAX_PATH + 1, temp);
  // GetTempPathW returns 0 on failure, or the size it needs when the buffer is too small.
  if (n == 0 || n > MAX_PATH) return {};
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::wstring folder =
        JoinPath(temp, prefix + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                           std::to_wstring(GetTickCount()) + L"-" + std::to_wstring(counter++));
    if (CreateDirectoryW(folder.c_str(), nullptr)) return folder;
    // Only a name collision leads to another attempt; any other error, or 100 collisions, gives an
    // empty path.
    if (GetLastError() != ERROR_ALREADY_EXISTS) return {};
  }
  return {};
}

bool CopyFolder(const std::wstring& from, const std::wstring& to) {
  return ForEachEntry(from, [&](const std::wstring& name, bool isFolder) {
    std::wstring source = JoinPath(from, name);
    std::wstring target = JoinPath(to, name);
    // `to` must already exist; each subfolder is created new before its contents are copied.
    if (isFolder) return CreateDirectoryW(target.c_str(), nullptr) && CopyFolder(source, target);
    // TRUE makes the copy fail rather than overwrite an existing file.
    return CopyFileW(source.c_str(), target.c_str(), TRUE) != 0;
  });
}

bool RemoveFolder(const std::wstring& folder) {
  if (folder.empty()) return true;
  // Repeats whole removal passes every 50 ms for up to 5 s while files in the tree stay in use.
  return WaitUntil([&] { return RemoveFolderOnce(folder); }, Millis(5000), Millis(50));
}

bool FileExists(const std::wstring& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<std::string> ReadFileBytes(const std::wstring& path) {
  // The sharing flags let the file be read while another handle has it open for writing.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(file);
  return bytes;
}

bool WriteFileBytes(const std::wstring& path, std::string_view bytes) {
  // CREATE_ALWAYS empties an existing file; a share mode of 0 holds the file exclusively until it
  // is closed.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  // A short write counts as a failure.
  bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
            written == bytes.size();
  CloseHandle(file);
  return ok;
}

}  // namespace pemka::e2e
