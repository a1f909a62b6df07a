// option.ini: the one place where every setting lives.
//
// There is no cache: each read goes to the file, so a value written is what the next read
// returns. Values are text in the system's ANSI code page inside the file and UTF-8 in the
// program. An absent key, an absent section, an empty value and an unreadable file all read as
// the empty text; a value comes back cut to 1023 bytes of the ANSI code page. A write that fails
// (a read-only folder) leaves the file as it was and reports nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pemka {

inline constexpr std::size_t kOptionValueMaxBytes = 1023;

// Why the settings cannot be kept in the file.
enum class SaveProblem {
  kNone,           // as far as is known, they can
  kNotWritable,    // the file or its folder refuses writes (read-only, no rights, ...)
  kNotUnderstood,  // the file is not settings text (binary bytes, text that is not in the ANSI
                   // code page): the program reads what it can and never writes into it, since
                   // the system's writer would rewrite, and so damage, what it cannot read
};

class OptionFile {
 public:
  virtual ~OptionFile() = default;
  virtual std::string ReadOptionValue(std::string_view section, std::string_view key) = 0;
  virtual void WriteOptionValue(std::string_view section, std::string_view key,
                                std::string_view value) = 0;

  // Whether the settings can be kept: looks at the file (and its folder) when no write has
  // told yet. A write that failed or was refused decides it for the rest of the run.
  virtual SaveProblem CheckSave() { return problem_; }
  // The file's path as the user would look for it (UTF-8); empty when there is none.
  virtual std::string Location() const { return {}; }

 protected:
  SaveProblem problem_ = SaveProblem::kNone;
};

// True when the file's bytes are settings text the system's writer keeps intact: a byte order
// mark of UTF-16 or UTF-8, or no NUL byte and every byte sequence valid in the ANSI code page
// (checked by `validAnsi`, which the platform supplies). Empty text is understood.
bool UnderstoodOptionText(std::string_view bytes, bool (*validAnsi)(std::string_view));

// The message that tells the user the settings will not be kept, and why (Japanese, with the
// file's path).
std::string SaveProblemMessage(SaveProblem problem, std::string_view path);

// The program's folder exactly as the system reports it, followed by "\option.ini" with no check
// for a trailing separator: at the root of a drive the path holds two separators in a row
// ("C:\\option.ini"), which the system reads as one.
std::string OptionFilePath(std::string_view programFolder);

// The main window's own opacity as stored: the level when "APP"/"TRANCEPARENT" is 1 and
// "TRANC_LEVEL" a byte of at least 10, fully opaque (255) otherwise. A layered window whose
// opacity was never set is not drawn at all, and a level below 10 would leave the window (nearly)
// invisible with no way back from within the program.
std::uint8_t StoredMainOpacity(OptionFile& options);

}  // namespace pemka
