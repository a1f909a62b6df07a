// The few file operations the program's own files need (the presets file, the change journal);
// paths are UTF-8. The system's implementation is SystemFiles(): foundation/file_access_posix.cpp
// on Linux, foundation/win32/file_access_win32.cpp on Windows.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace pemka {

class FileAccess {
 public:
  enum class ReadResult { Ok, Absent, Failed };
  virtual ~FileAccess() = default;
  virtual ReadResult ReadAll(const std::string& path, std::string& bytes) = 0;
  virtual bool Exists(const std::string& path) = 0;
  // Writes the bytes to a temporary file beside `path`, flushed to the disk, and puts it in
  // place of `path` in one step. On failure `path` is as it was.
  virtual bool WriteReplacing(const std::string& path, std::string_view bytes) = 0;
  // Renames a file; never replaces one that exists.
  virtual bool Rename(const std::string& from, const std::string& to) = 0;

  // Keeps every other process that asks to hold the same path waiting until the hold returned
  // goes, so that a read, a change and the write that puts it in place are one step for them.
  // A holder keeps it only for one such step. Where no hold can be had (a folder that takes no
  // file, a wait that ran out), none comes back and the caller goes on without it.
  class Hold {
   public:
    virtual ~Hold() = default;
  };
  virtual std::unique_ptr<Hold> HoldFor(const std::string& path) = 0;
};

// The system's files (POSIX on Linux, the Unicode file functions on Windows).
FileAccess& SystemFiles();

}  // namespace pemka
