// What the tests of the main window share: a Pemka of its own started with prepared settings,
// the targets program with the foreign windows (the test's own, or its suite's: suite_targets.h),
// and the main window once it is shown.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/desktop.h"
#include "driver/files.h"
#include "driver/ini_text.h"
#include "driver/main_window.h"
#include "driver/session.h"
#include "driver/targets_client.h"
#include "e2e_config.h"
#include "suite_targets.h"

namespace pemka::e2e {

// The settings of a user who turned every warning off and left Pemka on the list tab in the
// typed-size mode with width × height. Every key holds a valid value (ALWAYSONTOP too), so the
// stored mode and sizes come back on the next start.
inline std::vector<IniSetting> ListTabSettings(int width = 300, int height = 150) {
  return {
      {"EXCLAMATIONDIALOG", "COMPULSION", "1"},
      {"EXCLAMATIONDIALOG", "ALWAYSTOP", "1"},
      {"EXCLAMATIONDIALOG", "TRANCEPARENT", "1"},
      {"AUTORELOAD", "RELOADSECOND", "1"},
      {"BORDER", "BORDER_WIDTH", "2"},
      {"BORDER", "BORDER_COLOR", "255"},
      {"APP", "SELECT", "2"},
      {"APP", "OPTION", "0"},
      {"APP", "WIDTH", std::to_string(width)},
      {"APP", "HEIGHT", std::to_string(height)},
      {"APP", "RESOLUTION", "0"},
      {"APP", "PATTERN", "0"},
      {"APP", "MAXIMIZED", "0"},
      {"APP", "MINIMIZED", "0"},
      {"APP", "VGA", "0"},
      {"APP", "MOVE0", "0"},
      {"APP", "CENTERING", "0"},
      {"APP", "AUTORELOAD", "0"},
      {"APP", "ALWAYSONTOP", "0"},
  };
}

// Replaces the value of one key (added when missing).
inline std::vector<IniSetting> With(std::vector<IniSetting> settings, std::string_view section,
                                    std::string_view key, std::string_view value) {
  for (IniSetting& s : settings) {
    if (s.section == section && s.key == key) {
      s.value = value;
      return settings;
    }
  }
  settings.push_back({std::string(section), std::string(key), std::string(value)});
  return settings;
}

inline RECT MakeRect(LONG left, LONG top, LONG width, LONG height) {
  return {left, top, left + width, top + height};
}

inline bool SameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

inline std::string RectText(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
         std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

// What a start of Pemka.exe with arguments gave back.
struct CommandResult {
  DWORD code = 0xFFFFFFFF;
  std::string output;  // every line, each ended by "\n"
};

class PemkaTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(session_.Ready()) << session_.Error(); }

  // Writes the settings (none: no option.ini) and starts Pemka; the main window once it is
  // shown and idle, nullptr when it did not come.
  HWND StartPemka(const std::vector<IniSetting>& settings = {}) {
    if (!settings.empty()) {
      EXPECT_TRUE(session_.PrepareOptionIni(Utf8ToCp932(MakeIniText(settings))));
    }
    pemka_ = session_.Start();
    EXPECT_NE(pemka_, nullptr) << session_.Error();
    if (!pemka_) return nullptr;
    HWND hwnd = session_.WaitForMainWindow(*pemka_);
    EXPECT_NE(hwnd, nullptr) << "no main window (Pemka "
                             << (pemka_->Running() ? "still runs" : "ended") << ")";
    if (!hwnd) return nullptr;
    WaitForInputIdle(pemka_->Handle(), 5000);
    main_.emplace(hwnd);
    return hwnd;
  }

  // For a failure's message: a box Pemka shows now (what a click or a change may have run
  // into), or nothing.
  std::string BoxShown() const {
    HWND box = pemka_ ? ShownMessageBox(pemka_->Pid()) : nullptr;
    return box ? "; a message box is shown: " + MessageBoxText(box) : "";
  }

  // Closes the main window as its close box does and waits for Pemka to end.
  bool ClosePemka() {
    return pemka_ && main_ && PostMessageW(main_->hwnd(), WM_CLOSE, 0, 0) &&
           pemka_->WaitForExit(kActionTimeout);
  }

  void StartTargets() { StartTargetsProgram(targets_); }

  // Opens a target window; the test fails when it cannot.
  HWND Open(std::string_view kind, std::string_view title) {
    auto w = targets_.Open(kind, title);
    EXPECT_TRUE(w.has_value()) << "open " << kind << ": " << targets_.LastReply();
    return w ? w->hwnd : nullptr;
  }

  TargetState StateOf(HWND hwnd) {
    auto s = targets_.State(hwnd);
    EXPECT_TRUE(s.has_value()) << targets_.LastReply();
    return s.value_or(TargetState{});
  }

  // Waits until the target's state, read in its own process, satisfies the condition.
  template <typename Condition>
  bool WaitForState(HWND hwnd, Condition condition, Millis timeout = kActionTimeout) {
    return WaitUntil(
        [&] {
          auto s = targets_.State(hwnd);
          return s && condition(*s);
        },
        timeout, Millis(30));
  }

  std::string OptionIni() { return session_.OptionIniText().value_or(""); }

  // Runs Pemka.exe from the session's folder with the arguments and waits for it to end.
  CommandResult Command(const std::vector<std::wstring>& arguments) {
    std::wstring line;
    for (const std::wstring& a : arguments) line += (line.empty() ? L"" : L" ") + QuoteArgument(a);
    ChildProcess process;
    CommandResult result;
    if (!process.Start(session_.ExePath(), line,
                       {.workingDir = session_.Folder(), .pipes = true})) {
      ADD_FAILURE() << process.Error();
      return result;
    }
    process.CloseInput();
    while (auto out = process.ReadLine(kActionTimeout)) result.output += *out + "\n";
    EXPECT_TRUE(process.WaitForExit(kActionTimeout)) << "the command did not end";
    result.code = process.ExitCode().value_or(0xFFFFFFFF);
    return result;
  }

  PemkaSession session_{Config().pemkaDir};
  ChildProcess* pemka_ = nullptr;
  std::optional<MainWindow> main_;
  TargetsProgram ownTargets_;
  TargetsProgram& targets_ = SuiteTargets::Shared() ? SuiteTargets::Program() : ownTargets_;
};

}  // namespace pemka::e2e
