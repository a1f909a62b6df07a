// One Pemka under test: a private copy of the release folder in the temporary folder, the
// processes started from it, and its settings file read back.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pemka_version.h"

#include "driver/process.h"
#include "driver/wait.h"

namespace pemka::e2e {

// The exact caption of Pemka's main window; a second start finds the first by it.
inline constexpr wchar_t kMainTitle[] = L"Pemka v" PEMKA_VERSION_TEXT;

class PemkaSession {
 public:
  // Copies the release folder (a Windows path) into a new temporary folder, or into a folder
  // of that name inside it (a name in any script).
  explicit PemkaSession(const std::wstring& releaseFolder, const std::wstring& subfolder = L"");
  // Ends every process still running from the copy, then removes the copy.
  ~PemkaSession();
  PemkaSession(const PemkaSession&) = delete;
  PemkaSession& operator=(const PemkaSession&) = delete;

  bool Ready() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  const std::wstring& Folder() const { return folder_; }
  std::wstring ExePath() const;
  std::wstring OptionIniPath() const;

  // Puts a settings file beside the exe (raw bytes, code page 932) before a start.
  bool PrepareOptionIni(std::string_view bytes);
  std::optional<std::string> OptionIniBytes() const;
  // The settings file decoded from code page 932 to UTF-8.
  std::optional<std::string> OptionIniText() const;

  // Starts the copied Pemka.exe with the folder as its working folder (and the arguments, if
  // any). The session keeps the process; nullptr (and Error()) when it cannot start.
  ChildProcess* Start(bool suspended = false, const std::wstring& arguments = L"");
  // The process's visible top-level window with the exact main title, once it appears;
  // nullptr after the timeout or when the process ended first.
  HWND WaitForMainWindow(const ChildProcess& process, Millis timeout = kStartTimeout);
  // Asks the process's top-level windows to close (WM_CLOSE) and waits for the process to end.
  bool Close(const ChildProcess& process, Millis timeout = kActionTimeout);

 private:
  std::wstring root_;    // the temporary folder, removed at the end
  std::wstring folder_;  // the one that holds Pemka.exe
  std::string error_;
  std::vector<std::unique_ptr<ChildProcess>> processes_;
};

// A key's value in one section of INI text (names compared without regard to case); nullopt
// when the section or the key is missing.
std::optional<std::string> IniValue(std::string_view text, std::string_view section,
                                    std::string_view key);

}  // namespace pemka::e2e
