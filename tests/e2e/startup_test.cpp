// Pemka's start-up as a user sees it: the main window, the single running instance, and the
// settings file a first start leaves behind.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "driver/desktop.h"
#include "driver/files.h"
#include "driver/input.h"
#include "driver/session.h"
#include "driver/targets_client.h"
#include "e2e_config.h"
#include "suite_targets.h"

namespace pemka::e2e {
namespace {

class StartupTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(session_.Ready()) << session_.Error(); }

  // Starts Pemka and waits for its main window.
  HWND StartFirst() {
    first_ = session_.Start();
    EXPECT_NE(first_, nullptr) << session_.Error();
    if (!first_) return nullptr;
    HWND main = session_.WaitForMainWindow(*first_);
    EXPECT_NE(main, nullptr) << "no visible window titled \"Pemka v2.00\" (process "
                             << (first_->Running() ? "still runs" : "ended") << ")";
    return main;
  }

  PemkaSession session_{Config().pemkaDir};
  ChildProcess* first_ = nullptr;
};

// COM is entered on the user-interface thread at start, before anything can reach the shell: a
// thread in an apartment-threaded apartment has COM's own message-only window
// ("OleMainThreadWndClass").
TEST_F(StartupTest, ComIsReadyForTheShellFromTheStart) {
  HWND main = StartFirst();
  ASSERT_NE(main, nullptr);
  const DWORD thread = ThreadOf(main);
  bool found = false;
  for (HWND w = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); w && !found;
       w = FindWindowExW(HWND_MESSAGE, w, nullptr, nullptr)) {
    found = ThreadOf(w) == thread && ClassName(w) == L"OleMainThreadWndClass";
  }
  EXPECT_TRUE(found);
}

TEST_F(StartupTest, FirstStartShowsOneWindowTitledWithTheVersion) {
  HWND main = StartFirst();
  ASSERT_NE(main, nullptr);
  // Done starting: waiting for input with nothing left to do.
  WaitForInputIdle(first_->Handle(), 5000);
  std::vector<HWND> visible = TopLevelWindowsOf(first_->Pid(), true);
  ASSERT_EQ(visible.size(), 1u);
  EXPECT_EQ(visible[0], main);
  EXPECT_EQ(WindowTitle(main), kMainTitle);
  EXPECT_TRUE(first_->Running());

  EXPECT_TRUE(session_.Close(*first_)) << "closing the main window did not end Pemka";
}

struct HandOverCase {
  const char* name;
  bool minimiseFirst;
};

void PrintTo(const HandOverCase& c, std::ostream* os) { *os << c.name; }

class HandOverTest : public WithSharedTargets<StartupTest>,
                     public testing::WithParamInterface<HandOverCase> {
 protected:
  TargetsProgram& targets_ = SuiteTargets::Program();
};

// A second start finds the running main window, restores and activates it, and ends without
// ever showing a window of its own.
TEST_P(HandOverTest, SecondStartActivatesTheFirstAndEnds) {
  HWND main = StartFirst();
  ASSERT_NE(main, nullptr);

  // Another program's window in front, so that activation has something to change.
  ASSERT_NO_FATAL_FAILURE(StartTargetsProgram(targets_));
  auto other = targets_.Open("resizable", "前面の窓");
  ASSERT_TRUE(other.has_value()) << targets_.LastReply();
  if (GetParam().minimiseFirst) {
    ShowWindow(main, SW_MINIMIZE);
    ASSERT_TRUE(WaitUntil([&] { return IsIconic(main) != 0; }, kActionTimeout));
  }
  ASSERT_TRUE(BringToFront(other->hwnd)) << "the targets window cannot take the foreground";
  ASSERT_NE(GetForegroundWindow(), main);

  // Wine reports no show events across processes, so the second start's windows are polled
  // closely from its first instruction until it ends.
  ChildProcess* second = session_.Start(/*suspended=*/true);
  ASSERT_NE(second, nullptr) << session_.Error();
  std::vector<std::wstring> seen;  // the titles of its windows
  second->Resume();
  bool ended = WaitUntil(
      [&] {
        for (HWND hwnd : TopLevelWindowsOf(second->Pid(), true)) {
          seen.push_back(WindowTitle(hwnd));
        }
        return !second->Running();
      },
      kStartTimeout, Millis(1));
  ASSERT_TRUE(ended) << "the second start did not end by itself";
  EXPECT_TRUE(seen.empty()) << "the second start showed a window titled \"" << Narrow(seen.front())
                            << "\"";

  EXPECT_TRUE(first_->Running());
  EXPECT_TRUE(WaitUntil([&] { return !IsIconic(main); }, kActionTimeout))
      << "the first main window is still minimised";
  EXPECT_TRUE(IsWindowVisible(main));
  EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == main; }, kActionTimeout))
      << "the foreground window is \"" << Narrow(WindowTitle(GetForegroundWindow()))
      << "\", not the first main window";
  EXPECT_EQ(FindVisibleWindow(first_->Pid(), kMainTitle), main);
}

const HandOverCase kHandOverCases[] = {{"Shown", false}, {"Minimised", true}};

INSTANTIATE_TEST_SUITE_P(FirstWindow, HandOverTest, testing::ValuesIn(kHandOverCases),
                         [](const testing::TestParamInfo<HandOverCase>& info) {
                           return std::string(info.param.name);
                         });

struct IniEntry {
  const char* section;
  const char* key;
  const char* value;
};

const IniEntry kDefaultSettings[] = {
    {"EXCLAMATIONDIALOG", "COMPULSION", "0"},
    {"EXCLAMATIONDIALOG", "ALWAYSTOP", "0"},
    {"EXCLAMATIONDIALOG", "TRANCEPARENT", "0"},
    {"AUTORELOAD", "RELOADSECOND", "1"},
    {"BORDER", "BORDER_WIDTH", "2"},
    {"BORDER", "BORDER_COLOR", "255"},
};

bool HasAll(const std::optional<std::string>& text, const IniEntry* begin, const IniEntry* end) {
  return text && std::all_of(begin, end, [&](const IniEntry& e) {
           return IniValue(*text, e.section, e.key) == std::string(e.value);
         });
}

TEST_F(StartupTest, FirstStartWritesTheDefaultSettings) {
  ASSERT_FALSE(FileExists(session_.OptionIniPath()));
  HWND main = StartFirst();
  ASSERT_NE(main, nullptr);
  auto begin = std::begin(kDefaultSettings);
  auto end = std::end(kDefaultSettings);
  std::optional<std::string> text;
  bool written = WaitUntil(
      [&] {
        text = session_.OptionIniText();
        return HasAll(text, begin, end);
      },
      kActionTimeout);
  EXPECT_TRUE(written) << "option.ini after start:\n" << text.value_or("(missing)");
  for (const IniEntry& e : kDefaultSettings) {
    EXPECT_EQ(IniValue(text.value_or(""), e.section, e.key), std::string(e.value))
        << "[" << e.section << "] " << e.key;
  }
  ASSERT_TRUE(session_.Close(*first_));
  EXPECT_TRUE(HasAll(session_.OptionIniText(), begin, end))
      << "option.ini after closing:\n"
      << session_.OptionIniText().value_or("(missing)");
}

// A user's own settings stay as they are; only what is missing gets its default. The file stays
// in code page 932, other sections included.
TEST_F(StartupTest, DefaultsFillOnlyWhatTheSettingsFileLacks) {
  const std::string prepared = Utf8ToCp932(
      "[メモ]\r\n内容=日本語のメモ\r\n"
      "[EXCLAMATIONDIALOG]\r\nCOMPULSION=1\r\n"
      "[BORDER]\r\nBORDER_WIDTH=5\r\n");
  ASSERT_TRUE(session_.PrepareOptionIni(prepared));
  HWND main = StartFirst();
  ASSERT_NE(main, nullptr);
  const IniEntry expected[] = {
      {"EXCLAMATIONDIALOG", "COMPULSION", "1"},
      {"EXCLAMATIONDIALOG", "ALWAYSTOP", "0"},
      {"EXCLAMATIONDIALOG", "TRANCEPARENT", "0"},
      {"AUTORELOAD", "RELOADSECOND", "1"},
      {"BORDER", "BORDER_WIDTH", "5"},
      {"BORDER", "BORDER_COLOR", "255"},
      {"メモ", "内容", "日本語のメモ"},
  };
  std::optional<std::string> text;
  EXPECT_TRUE(WaitUntil(
      [&] {
        text = session_.OptionIniText();
        return HasAll(text, std::begin(expected), std::end(expected));
      },
      kActionTimeout))
      << "option.ini after start:\n"
      << text.value_or("(missing)");
  ASSERT_TRUE(session_.Close(*first_));
  auto bytes = session_.OptionIniBytes();
  ASSERT_TRUE(bytes.has_value());
  EXPECT_NE(bytes->substr(0, 3), "\xEF\xBB\xBF") << "option.ini gained a UTF-8 byte order mark";
  EXPECT_NE(bytes->substr(0, 2), "\xFF\xFE") << "option.ini became UTF-16";
  EXPECT_NE(bytes->find(Utf8ToCp932("内容=日本語のメモ")), std::string::npos)
      << "the other section's text is no longer in code page 932";
  EXPECT_TRUE(HasAll(Cp932ToUtf8(*bytes), std::begin(expected), std::end(expected)))
      << "option.ini after closing:\n"
      << Cp932ToUtf8(*bytes);
}

}  // namespace
}  // namespace pemka::e2e
