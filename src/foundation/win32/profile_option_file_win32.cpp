#include "foundation/win32/profile_option_file_win32.h"

#include <windows.h>

#include <vector>

#include "foundation/ansi_text.h"
#include "foundation/utf16_text.h"
#include "foundation/win32/unique_handle.h"
#include "foundation/win32/wide_text.h"

namespace pemka {
namespace {

std::string Utf8(const wchar_t* wide, size_t length) {
  return ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(wide), length));
}

// The file's bytes, read as the system's profile functions find it; empty when it cannot be read.
std::string FileBytes(const std::wstring& path) {
  const win32::UniqueHandle file = win32::Adopt<win32::UniqueHandle>(
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return {};
  std::string bytes;
  LARGE_INTEGER size{};
  if (GetFileSizeEx(file.get(), &size) && size.QuadPart > 0 && size.QuadPart < (1LL << 30)) {
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD read = 0;
    if (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr))
      read = 0;
    bytes.resize(read);
  }
  return bytes;
}

}  // namespace

ProfileOptionFile::ProfileOptionFile(std::string path)
    : path_(std::move(path)), widePath_(Wide(path_)) {}

// The file keeps the ANSI code page: the system's profile functions convert between it and the
// wide texts used here, so a folder name in any script works while values keep their ANSI
// length limit, checked on the converted text.
std::string ProfileOptionFile::ReadOptionValue(std::string_view section, std::string_view key) {
  if (held_) {
    if (!snapshot_) snapshot_.emplace(FileBytes(widePath_));
    if (!snapshot_->byteOrderMark()) return snapshot_->Read(section, key);
  }
  std::vector<wchar_t> buffer(32768, L' ');
  DWORD n = GetPrivateProfileStringW(Wide(section).c_str(), Wide(key).c_str(), L"", buffer.data(),
                                     static_cast<DWORD>(buffer.size()), widePath_.c_str());
  std::string value = Utf8(buffer.data(), wcsnlen(buffer.data(), n));
  std::string ansi = Utf8ToAnsi(value);
  if (ansi.size() <= kOptionValueMaxBytes) return value;
  return AnsiToUtf8(CutAnsi(ansi, kOptionValueMaxBytes));
}

// A file that is not settings text is never written: the system's writer rewrites the whole
// file from what it parsed, which would cut it at its first NUL byte and replace what the code
// page cannot hold.
void ProfileOptionFile::WriteOptionValue(std::string_view section, std::string_view key,
                                         std::string_view value) {
  if (!Understood()) return;
  snapshot_.reset();  // the next held read sees this write
  WritePrivateProfileStringW(Wide(section).c_str(), Wide(key).c_str(), Wide(value).c_str(),
                             widePath_.c_str());
}

bool ProfileOptionFile::Understood() {
  if (understood_ >= 0) return understood_ == 1;
  {
    // Opened only to tell a file that is there from one that is not, or may not be read.
    const win32::UniqueHandle file = win32::Adopt<win32::UniqueHandle>(CreateFileW(
        widePath_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
      // Missing (the file a write creates is the program's own), or not to be opened (a write
      // fails by itself): nothing to damage.
      const DWORD error = GetLastError();
      if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) understood_ = 1;
      return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
             error == ERROR_ACCESS_DENIED;
    }
  }
  understood_ = UnderstoodOptionText(FileBytes(widePath_),
                                     [](std::string_view text) {
                                       return text.empty() ||
                                              MultiByteToWideChar(
                                                  CP_ACP, MB_ERR_INVALID_CHARS, text.data(),
                                                  static_cast<int>(text.size()), nullptr, 0) > 0;
                                     })
                    ? 1
                    : 0;
  return understood_ == 1;
}

void ProfileOptionFile::HoldReads(bool hold) {
  held_ = hold;
  snapshot_.reset();
}

std::string ProgramFolder() {
  std::vector<wchar_t> path(MAX_PATH);
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  size_t slash = std::wstring_view(path.data(), path.size()).find_last_of(L"\\/");
  if (slash == std::wstring_view::npos) return {};
  // A drive root keeps its separator ("C:\"), as the system reports the folder.
  size_t keep = (slash == 2 && path[1] == L':') ? 3 : slash;
  return Utf8(path.data(), keep);
}

}  // namespace pemka
