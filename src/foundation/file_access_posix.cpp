// The program's file operations on POSIX systems (the native build and its tests).
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "foundation/file_access.h"

namespace pemka {

namespace {

class PosixFiles final : public FileAccess {
 public:
  ReadResult ReadAll(const std::string& path, std::string& bytes) override {
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return errno == ENOENT ? ReadResult::Absent : ReadResult::Failed;
    bytes.clear();
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
      bytes.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    return n < 0 ? ReadResult::Failed : ReadResult::Ok;
  }

  bool Exists(const std::string& path) override {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
  }

  bool WriteReplacing(const std::string& path, std::string_view bytes) override {
    const std::string temp = path + ".new";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    bool ok = true;
    for (std::size_t done = 0; ok && done < bytes.size();) {
      ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n <= 0)
        ok = false;
      else
        done += static_cast<std::size_t>(n);
    }
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temp.c_str(), path.c_str()) == 0) return true;
    ::unlink(temp.c_str());
    return false;
  }

  bool Rename(const std::string& from, const std::string& to) override {
    // link() refuses an existing target, so nothing is replaced.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    return ::unlink(from.c_str()) == 0;
  }

  // A lock of the file "<path>.lock" beside it, which stays; its holder keeps it for one write.
  std::unique_ptr<Hold> HoldFor(const std::string& path) override {
    const int fd = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT, 0644);
    if (fd < 0) return nullptr;
    if (::flock(fd, LOCK_EX) != 0) {
      ::close(fd);
      return nullptr;
    }
    return std::make_unique<LockHold>(fd);
  }

 private:
  class LockHold final : public Hold {
   public:
    explicit LockHold(int fd) : fd_(fd) {}
    ~LockHold() override { ::close(fd_); }  // which lets the lock go

   private:
    int fd_;
  };
};

}  // namespace

FileAccess& SystemFiles() {
  static PosixFiles files;
  return files;
}

}  // namespace pemka
