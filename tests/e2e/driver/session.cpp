/*
 * Sets up one Pemka under test and reads back what it writes. The constructor copies the release
 * folder into a new temporary folder, or into a subfolder of it, and records the first failure in
 * error_. Ready() then reports that failure, and Start() refuses to run. The session owns every
 * process it starts, so the destructor can end them all before it deletes the copy. IniValue reads
 * one key out of the decoded settings text.
 */
#include "driver/session.h"

#include <algorithm>
#include <cctype>

#include "driver/desktop.h"
#include "driver/files.h"
#include "driver/ini_text.h"

namespace pemka::e2e {
namespace {

// Compares byte by byte without regard to case, and the sizes must match first, so "Key" against
// "Keys" fails at once. The cast to unsigned char keeps std::tolower defined for bytes above 127.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

PemkaSession::PemkaSession(const std::wstring& releaseFolder, const std::wstring& subfolder) {
  if (!FileExists(JoinPath(releaseFolder, L"Pemka.exe"))) {
    error_ = "no Pemka.exe in the release folder " + Narrow(releaseFolder);
    return;
  }
  // root_ is what the destructor removes. folder_ starts equal to it and moves one level down only
  // when a subfolder is asked for.
  root_ = folder_ = MakeTempFolder(L"pemka-e2e");
  if (folder_.empty()) {
    error_ = "cannot create a temporary folder";
    return;
  }
  if (!subfolder.empty()) {
    folder_ = JoinPath(root_, subfolder);
    if (!CreateDirectoryW(folder_.c_str(), nullptr)) {
      error_ = "cannot create the folder " + Narrow(folder_);
      return;
    }
  }
  if (!CopyFolder(releaseFolder, folder_)) {
    error_ = "cannot copy " + Narrow(releaseFolder) + " to " + Narrow(folder_);
  }
}

PemkaSession::~PemkaSession() {
  // The processes end first, because Windows does not delete an executable file while a process
  // runs from it, and the copy could not be removed otherwise.
  for (auto& p : processes_) p->Kill();
  processes_.clear();
  RemoveFolder(root_);
}

std::wstring PemkaSession::ExePath() const { return JoinPath(folder_, L"Pemka.exe"); }
std::wstring PemkaSession::OptionIniPath() const { return JoinPath(folder_, L"option.ini"); }

bool PemkaSession::PrepareOptionIni(std::string_view bytes) {
  return WriteFileBytes(OptionIniPath(), bytes);
}

std::optional<std::string> PemkaSession::OptionIniBytes() const {
  return ReadFileBytes(OptionIniPath());
}

std::optional<std::string> PemkaSession::OptionIniText() const {
  auto bytes = OptionIniBytes();
  if (!bytes) return std::nullopt;
  return Cp932ToUtf8(*bytes);
}

ChildProcess* PemkaSession::Start(bool suspended, const std::wstring& arguments) {
  if (!Ready()) return nullptr;
  auto process = std::make_unique<ChildProcess>();
  if (!process->Start(ExePath(), arguments, {.workingDir = folder_, .suspended = suspended})) {
    error_ = process->Error();
    return nullptr;
  }
  // The unique_ptr keeps each ChildProcess at a fixed address, so the returned pointer stays valid
  // as the vector grows, for as long as the session lives.
  processes_.push_back(std::move(process));
  return processes_.back().get();
}

HWND PemkaSession::WaitForMainWindow(const ChildProcess& process, Millis timeout) {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        found = FindVisibleWindow(process.Pid(), kMainTitle);
        // Stops early once the process has ended, and found then stays null.
        return found != nullptr || !process.Running();
      },
      timeout);
  return found;
}

bool PemkaSession::Close(const ChildProcess& process, Millis timeout) {
  // PostMessageW does not wait for the window's thread, so a window that never answers cannot hold
  // up this call; only the timeout of WaitForExit bounds it.
  for (HWND hwnd : TopLevelWindowsOf(process.Pid(), true)) PostMessageW(hwnd, WM_CLOSE, 0, 0);
  return process.WaitForExit(timeout);
}

std::optional<std::string> IniValue(std::string_view text, std::string_view section,
                                    std::string_view key) {
  bool inSection = false;
  while (!text.empty()) {
    size_t eol = text.find('\n');
    std::string_view line = TrimBlanks(text.substr(0, eol));
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      // Each header sets inSection again, so the match ends at the next section. For example,
      // "[Main]\nX = 5" with section "main" and key "x" gives "5".
      inSection = SameName(TrimBlanks(line.substr(1, line.size() - 2)), section);
      continue;
    }
    size_t eq = line.find('=');
    // Lines without '=' and keys that come before any header are skipped. When a key repeats in
    // the section, the first one wins.
    if (inSection && eq != std::string_view::npos &&
        SameName(TrimBlanks(line.substr(0, eq)), key)) {
      return std::string(TrimBlanks(line.substr(eq + 1)));
    }
  }
  return std::nullopt;
}

}  // namespace pemka::e2e
