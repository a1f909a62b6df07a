// The journal of the windows changed: its file read back whole, cut or damaged; the windows it
// keeps across a start (a handle given to another window never matches); the apply writing it
// before a change of styles; and the reset that gives every window back what it had.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "adjustment/change_reset.h"
#include "command_lines.h"
#include "commandline/command_runner.h"
#include "foundation/change_journal.h"
#include "foundation/file_access.h"
#include "foundation/win_constants.h"
#include "main_form_fixture.h"

namespace pemka {
namespace {

using namespace win;

const JournalContents kSample{
    .closed = false,
    .entries = {{.window = {0x10, {100, 5000}}, .topmost = true, .done = true},
                {.window = {0x20, {200, 6000}}, .layered = true, .alpha = 200, .done = true},
                {.window = {0x30, {300, 7000}}, .clickThrough = true, .done = false}}};

TEST(JournalFile, WhatIsWrittenIsReadBack) {
  for (bool closed : {false, true}) {
    JournalContents c = kSample;
    c.closed = closed;
    EXPECT_EQ(ParseJournal(FormatJournal(c)), c);
  }
  EXPECT_EQ(ParseJournal(FormatJournal({})), JournalContents{});
}

// Cut after any byte (a write that never finished): the windows read are the first ones
// written, each whole, and the journal counts as closed only with its last line there.
TEST(JournalFile, ACutFileReadsAsFarAsItsWholeLines) {
  JournalContents c = kSample;
  c.closed = true;
  const std::string whole = FormatJournal(c);
  for (std::size_t n = 0; n < whole.size(); ++n) {
    SCOPED_TRACE(n);
    const JournalContents cut = ParseJournal(std::string_view(whole).substr(0, n));
    ASSERT_LE(cut.entries.size(), c.entries.size());
    for (std::size_t i = 0; i < cut.entries.size(); ++i) EXPECT_EQ(cut.entries[i], c.entries[i]);
    EXPECT_EQ(cut.closed, n >= whole.size() - 2) << "only with its closing line whole";
  }
}

struct DamageCase {
  const char* name;
  std::string bytes;
  std::size_t windows;  // how many of kSample's are read
};

std::string Damaged(std::size_t line, char from, char to) {
  std::string text = FormatJournal(kSample);
  std::size_t at = 0;
  for (std::size_t i = 0; i < line; ++i) at = text.find('\n', at) + 1;
  at = text.find(from, at + 9);
  text[at] = to;
  return text;
}

class JournalDamageTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(JournalDamageTest, OnlySoundLinesAreRead) {
  const JournalContents read = ParseJournal(GetParam().bytes);
  ASSERT_EQ(read.entries.size(), GetParam().windows);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, JournalDamageTest,
    ::testing::Values(DamageCase{"Empty", "", 0},
                      DamageCase{"NotAJournal", "\xEF\xBB\xBFhello\r\n\0\0\0", 0},
                      DamageCase{"AFlippedDigitDropsItsLineOnly", Damaged(2, '6', '7'), 2},
                      DamageCase{"TheHeaderDamagedDropsAll", Damaged(0, 'c', 'x'), 0},
                      DamageCase{"LinesWithoutTheirEnds",
                                 [] {
                                   std::string t = FormatJournal(kSample);
                                   std::erase(t, '\r');
                                   return t;
                                 }(),
                                 3},
                      DamageCase{"AWindowTwiceKeepsTheFirst",
                                 [] {
                                   JournalContents c = kSample;
                                   c.entries.push_back(c.entries[0]);
                                   c.entries.back().topmost = false;
                                   return FormatJournal(c);
                                 }(),
                                 3}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

class JournalTest : public MainFormTest {
 protected:
  std::string folder;
  void SetUp() override {
    MainFormTest::SetUp();
    options.Set("APP", "MORE_SWITCHES", "1");  // the click-through box
    char name[] = "/tmp/pemka-journal-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    folder = std::string(name) + "/";
  }
  void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }
  JournalContents OnDisk() {
    std::ifstream in(folder + kJournalFileName, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return ParseJournal(s.str());
  }
  bool Exists() { return access((folder + kJournalFileName).c_str(), F_OK) == 0; }
  // Changes as the panel makes them: always on top, translucent at 120, click-through.
  void ApplyStyles(WindowHandle h, bool topmost, bool translucent, bool clickThrough) {
    UserCheck("chkAlwaysTop", topmost);
    UserCheck("chkTransparent", translucent);
    if (translucent) form().scroll("hscLevel").UserSetValue(120);
    if (clickThrough) backend.ScriptAnswers({kIdYes});
    if (translucent) UserCheck("chkClickThrough", clickThrough);
    UserCheck("chkNoChangeWindowSize", 1);
    main->apply().ChangeWindowStyle(h, false);
  }
};

TEST_F(JournalTest, AChangeOfStylesIsWrittenBeforeItAndMarkedDoneOnceMade) {
  ChangeJournal journal(SystemFiles(), folder);
  journal.Start(desktop);
  EXPECT_FALSE(Exists()) << "no file until a window is changed";
  program.journal = &journal;
  SuppressWarnings();
  Load();
  // A plain resize writes nothing.
  main->apply().ChangeWindowStyle(target, false);
  EXPECT_FALSE(Exists());

  desktop.At(target).exStyle = kWsExLayered;
  desktop.SetLayeredWindowAttributes(target, 0, 180, kLwaAlpha);
  ApplyStyles(target, true, true, true);
  ASSERT_EQ(OnDisk().entries.size(), 1u);
  const JournalEntry first = OnDisk().entries[0];
  EXPECT_EQ(first, (JournalEntry{.window = {target, {static_cast<std::uint32_t>(target), 1}},
                                 .layered = true,
                                 .alpha = 180,
                                 .done = true}));
  EXPECT_FALSE(OnDisk().closed);
  // A later change keeps what the window had first.
  ApplyStyles(target, false, false, false);
  EXPECT_EQ(OnDisk().entries, std::vector<JournalEntry>{first});

  // A window that does not answer: written before, never marked done.
  WindowHandle hung = desktop.Add({.title = "止まった", .style = kResizable, .hung = true});
  ApplyStyles(hung, true, false, false);
  backend.messageBoxes.clear();
  ASSERT_EQ(OnDisk().entries.size(), 2u);
  EXPECT_FALSE(OnDisk().entries[1].done);

  journal.Close();
  EXPECT_TRUE(OnDisk().closed);
}

// Three windows changed (on top, translucent, click-through), then the journal read by a new
// start: a window closed since and one that got a closed window's handle are left out and left
// alone; the reset gives the others exactly what they had.
TEST_F(JournalTest, AfterAStartTheResetGivesBackWhatEachWindowHad) {
  {
    ChangeJournal journal(SystemFiles(), folder);
    journal.Start(desktop);
    program.journal = &journal;
    SuppressWarnings();
    Load();
  }
  WindowHandle a = target;
  WindowHandle b = desktop.Add({.title = "B", .style = kResizable, .rect = {0, 0, 300, 200}});
  WindowHandle c = desktop.Add({.title = "C", .style = kResizable, .rect = {0, 0, 300, 200}});
  WindowHandle closed = desktop.Add({.title = "D", .style = kResizable});
  WindowHandle reused = desktop.Add({.title = "E", .style = kResizable});
  desktop.At(b).exStyle = kWsExLayered;
  desktop.SetLayeredWindowAttributes(b, 0, 230, kLwaAlpha);
  ChangeJournal first(SystemFiles(), folder);
  first.Start(desktop);
  program.journal = &first;
  ApplyStyles(a, true, false, false);
  ApplyStyles(b, false, true, false);
  ApplyStyles(c, false, true, true);
  ApplyStyles(closed, true, false, false);
  ApplyStyles(reused, true, true, true);
  ASSERT_EQ(OnDisk().entries.size(), 5u);
  // Pemka ends without closing the journal; two windows go, and a new one gets a handle again.
  desktop.Destroy(closed);
  desktop.Destroy(reused);
  desktop.AddWithHandle(reused, {.title = "新しい",
                                 .style = kResizable,
                                 .exStyle = kWsExTopmost | kWsExLayered | kWsExTransparent,
                                 .processId = static_cast<std::uint32_t>(reused),
                                 .processStarted = 99});

  ChangeJournal second(SystemFiles(), folder);
  const JournalContents last = second.Start(desktop);
  EXPECT_FALSE(last.closed);
  EXPECT_EQ(last.entries.size(), 5u);
  ASSERT_EQ(second.contents().entries.size(), 3u) << "the gone and the reused are left out";
  EXPECT_EQ(OnDisk().entries.size(), 3u);

  desktop.calls.clear();
  const ResetOutcome outcome = ResetChangedWindows(desktop, second);
  EXPECT_EQ(outcome.restored, 3u);
  EXPECT_EQ(outcome.notAnswering, 0u);
  EXPECT_EQ(desktop.At(a).exStyle, 0u);
  EXPECT_EQ(desktop.At(b).exStyle, kWsExLayered);
  EXPECT_EQ(desktop.At(b).layered->alpha, 230);
  EXPECT_EQ(desktop.At(c).exStyle, 0u);
  EXPECT_EQ(desktop.At(reused).exStyle, kWsExTopmost | kWsExLayered | kWsExTransparent)
      << "the window that got the handle is left alone";
  for (const std::string& call : desktop.calls)
    EXPECT_EQ(call.find(std::to_string(reused)), std::string::npos) << call;
  EXPECT_TRUE(second.contents().entries.empty());
  EXPECT_TRUE(OnDisk().entries.empty());
  EXPECT_EQ(ResetReport(outcome), "3 個のウィンドウを元に戻しました。");
}

TEST_F(JournalTest, AWindowThatDoesNotAnswerStaysForALaterReset) {
  ChangeJournal journal(SystemFiles(), folder);
  journal.Start(desktop);
  program.journal = &journal;
  SuppressWarnings();
  Load();
  ApplyStyles(target, true, false, false);
  desktop.At(target).hung = true;
  ResetOutcome outcome = ResetChangedWindows(desktop, journal);
  EXPECT_EQ(outcome.notAnswering, 1u);
  EXPECT_NE(ResetReport(outcome).find("応答していない"), std::string::npos);
  EXPECT_EQ(OnDisk().entries.size(), 1u);
  EXPECT_TRUE(desktop.At(target).exStyle & kWsExTopmost);
  desktop.At(target).hung = false;
  outcome = ResetChangedWindows(desktop, journal);
  EXPECT_EQ(outcome.restored, 1u);
  EXPECT_EQ(desktop.At(target).exStyle, 0u);
  EXPECT_EQ(ResetReport(ResetChangedWindows(desktop, journal)),
            "元に戻すウィンドウはありませんでした。");
}

// The command line writes the journal beside a running Pemka: each writer reads the file again
// before it writes, so neither loses the other's windows, the command line leaves the journal as
// open or closed as it found it, and Pemka's reset gives back the command line's windows too.
TEST_F(JournalTest, TheCommandLineAndARunningPemkaKeepEachOthersWindows) {
  SuppressWarnings();
  Load();
  ChangeJournal pemka(SystemFiles(), folder);
  pemka.Start(desktop);
  program.journal = &pemka;
  WindowHandle b = desktop.Add({.title = "B", .style = kResizable, .rect = {0, 0, 300, 200}});
  WindowHandle c = desktop.Add({.title = "C", .style = kResizable, .rect = {0, 0, 300, 200}});
  auto command = [&](WindowHandle h) {
    ChangeJournal journal(SystemFiles(), folder);
    CommandRequest r;
    r.by = TargetBy::Handle;
    r.handle = h;
    r.topmost = true;
    Lines out;
    EXPECT_EQ(RunCommand(r, desktop, out, nullptr, &journal), 0) << out.All();
  };

  command(b);
  ApplyStyles(target, false, true, false);
  command(c);
  JournalContents disk = OnDisk();
  ASSERT_EQ(disk.entries.size(), 3u);
  EXPECT_FALSE(disk.closed) << "Pemka runs";
  for (const JournalEntry& e : disk.entries) EXPECT_TRUE(e.done);

  const ResetOutcome outcome = ResetChangedWindows(desktop, pemka);
  EXPECT_EQ(outcome.restored, 3u);
  for (WindowHandle h : {target, b, c}) EXPECT_EQ(desktop.At(h).exStyle, 0u) << h;
  EXPECT_TRUE(OnDisk().entries.empty());

  // Once Pemka has closed the journal, the command line keeps it closed.
  pemka.Close();
  command(b);
  disk = OnDisk();
  EXPECT_TRUE(disk.closed);
  EXPECT_EQ(disk.entries.size(), 1u);
}

// A journal that cannot be put in place (here a folder stands where the file goes): the user is
// told once, the changes go on, and this run's reset still gives every window back.
TEST_F(JournalTest, AJournalThatCannotBeWrittenIsToldOnceAndTheResetStillGivesBack) {
  ASSERT_EQ(mkdir((folder + kJournalFileName).c_str(), 0755), 0);
  int told = 0;
  ChangeJournal journal(SystemFiles(), folder, [&told] { ++told; });
  journal.Start(desktop);
  program.journal = &journal;
  SuppressWarnings();
  Load();
  WindowHandle b = desktop.Add({.title = "B", .style = kResizable, .rect = {0, 0, 300, 200}});
  ApplyStyles(target, true, false, false);
  ApplyStyles(b, false, true, false);
  EXPECT_EQ(told, 1);
  EXPECT_FALSE(journal.writing());
  EXPECT_TRUE(desktop.At(target).exStyle & kWsExTopmost) << "the change is made all the same";
  ASSERT_EQ(journal.contents().entries.size(), 2u);

  const ResetOutcome outcome = ResetChangedWindows(desktop, journal);
  EXPECT_EQ(outcome.restored, 2u);
  EXPECT_EQ(desktop.At(target).exStyle, 0u);
  EXPECT_EQ(desktop.At(b).exStyle, 0u);
  EXPECT_EQ(told, 1);
}

}  // namespace
}  // namespace pemka
