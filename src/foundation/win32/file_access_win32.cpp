// The program's file operations on Windows, with the Unicode file functions so that a program
// folder named in any script works.
#include <windows.h>

#include <cstdint>

#include "foundation/file_access.h"
#include "foundation/win32/wide_text.h"

namespace pemka {

namespace {

class Win32Files final : public FileAccess {
 public:
  ReadResult ReadAll(const std::string& path, std::string& bytes) override {
    HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      DWORD error = GetLastError();
      return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ReadResult::Absent
                                                                            : ReadResult::Failed;
    }
    bytes.clear();
    char buffer[65536];
    DWORD n = 0;
    bool ok = true;
    while ((ok = ReadFile(file, buffer, sizeof buffer, &n, nullptr) != 0) && n > 0)
      bytes.append(buffer, n);
    CloseHandle(file);
    return ok ? ReadResult::Ok : ReadResult::Failed;
  }

  bool Exists(const std::string& path) override {
    return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  bool WriteReplacing(const std::string& path, std::string_view bytes) override {
    const std::wstring target = Wide(path), temp = Wide(path + ".new");
    HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size();
    ok = FlushFileBuffers(file) && ok;
    ok = CloseHandle(file) && ok;
    if (ok && MoveFileExW(temp.c_str(), target.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return true;
    DeleteFileW(temp.c_str());
    return false;
  }

  bool Rename(const std::string& from, const std::string& to) override {
    // Without MOVEFILE_REPLACE_EXISTING an existing target makes the call fail.
    return MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_WRITE_THROUGH) != 0;
  }

  // A mutex of the session named after the path (its letters' case aside, as the file system
  // takes it): the system lets it go when its holder ends in any way, and a wait for it is
  // bounded.
  std::unique_ptr<Hold> HoldFor(const std::string& path) override {
    std::wstring name = Wide(path);
    LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, name.data(), static_cast<int>(name.size()),
                 name.data(), static_cast<int>(name.size()));
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (wchar_t c : name) {
      hash ^= static_cast<std::uint16_t>(c);
      hash *= 1099511628211ull;
    }
    std::wstring mutexName = L"Local\\Pemka.Hold.";
    for (int shift = 60; shift >= 0; shift -= 4)
      mutexName += L"0123456789ABCDEF"[(hash >> shift) & 15];
    HANDLE mutex = CreateMutexW(nullptr, FALSE, mutexName.c_str());
    if (!mutex) return nullptr;
    const DWORD waited = WaitForSingleObject(mutex, kHoldWaitMs);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
      CloseHandle(mutex);
      return nullptr;
    }
    return std::make_unique<MutexHold>(mutex);
  }

 private:
  // Far longer than one write of a small file takes.
  static constexpr DWORD kHoldWaitMs = 2000;

  class MutexHold final : public Hold {
   public:
    explicit MutexHold(HANDLE mutex) : mutex_(mutex) {}
    ~MutexHold() override {
      ReleaseMutex(mutex_);
      CloseHandle(mutex_);
    }

   private:
    HANDLE mutex_;
  };
};

}  // namespace

FileAccess& SystemFiles() {
  static Win32Files files;
  return files;
}

}  // namespace pemka
