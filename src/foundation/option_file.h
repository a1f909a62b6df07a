// option.ini: the one place where every setting lives.
//
// There is no cache: each read goes to the file, so a value written is what the next read
// returns (a pass that holds the reads reads the file once, and again after a write). Values are
// text in the system's ANSI code page inside the file and UTF-8 in the program. An absent key, an
// absent section, an empty value and an unreadable file all read as the empty text; a value comes
// back cut to 1023 bytes of the ANSI code page. A write that fails (a read-only folder) leaves the
// file as it was and reports nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pemka {

inline constexpr std::size_t kOptionValueMaxBytes = 1023;

class OptionFile {
 public:
  virtual ~OptionFile() = default;
  virtual std::string ReadOptionValue(std::string_view section, std::string_view key) = 0;
  virtual void WriteOptionValue(std::string_view section, std::string_view key,
                                std::string_view value) = 0;
  // A pass that reads many values in a row (the main window's load) holds the reads until it is
  // done: meanwhile a read may come from one reading of the file, taken at the first read and
  // again after each write, instead of a reading per value. The values read are the same.
  virtual void HoldReads(bool hold) { (void)hold; }
};

// Holds the reads of a settings file for a scope.
class HeldOptionReads {
 public:
  explicit HeldOptionReads(OptionFile& file) : file_(file) { file_.HoldReads(true); }
  ~HeldOptionReads() { file_.HoldReads(false); }
  HeldOptionReads(const HeldOptionReads&) = delete;
  HeldOptionReads& operator=(const HeldOptionReads&) = delete;

 private:
  OptionFile& file_;
};

// A settings file that is not settings text is read as far as it can be and never written: the
// system's writer rewrites the whole file from what it parsed, which would cut it at its first
// NUL byte and replace what the code page cannot hold. The settings then silently stay as they
// are in the file, as with a file that cannot be written.
//
// True when the file's bytes are settings text the system's writer keeps intact: a byte order
// mark of UTF-16 or UTF-8, or no NUL byte and every byte sequence valid in the ANSI code page
// (checked by `validAnsi`, which the platform supplies). Empty text is understood.
bool UnderstoodOptionText(std::string_view bytes, bool (*validAnsi)(std::string_view));

// The program's folder exactly as the system reports it, followed by "\option.ini" with no check
// for a trailing separator: at the root of a drive the path holds two separators in a row
// ("C:\\option.ini"), which the system reads as one.
std::string OptionFilePath(std::string_view programFolder);

}  // namespace pemka
