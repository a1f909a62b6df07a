// One path: every way of changing a window builds its change with one function and applies it
// through one entry. The same preset on the same window gives the same calls, the same undo
// record and the same journal entry whichever way it comes (the execute button on a list row,
// a drop, a preset's hotkey or the notification menu, the command line's --preset), with one
// monitor and two, each size basis and move, measured on the primary monitor or on the target's
// own; a layout's entry likewise, whether it is put back by hotkey, by --layout or by a rule.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <tuple>

#include "adjustment/size_basis.h"
#include "command_lines.h"
#include "commandline/command_runner.h"
#include "commandline/layout_command.h"
#include "foundation/change_journal.h"
#include "foundation/file_access.h"
#include "main_form_fixture.h"
#include "presets/hotkey_actions.h"
#include "presets/preset.h"
#include "presets/window_layout.h"
#include "presets/window_rules.h"

namespace pemka {
namespace {

using namespace win;

const Monitor kPrimary{{0, 0, 1366, 768}, {0, 0, 1366, 738}, true};
const Monitor kSecond{{1366, 0, 2390, 768}, {1366, 0, 2390, 768}, false};

// What one way of applying left behind.
struct Trace {
  std::vector<std::string> calls;
  std::optional<UndoInfo> record;  // none for the command line, which keeps no history
  std::vector<JournalEntry> journal;
  Rect rect;
};

// A folder of its own for each way's journal.
class Folder {
 public:
  Folder() {
    char name[] = "/tmp/pemka-one-path-XXXXXX";
    if (mkdtemp(name)) path_ = std::string(name) + "/";
  }
  ~Folder() {
    if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
  }
  const std::string& path() const { return path_; }
  std::vector<JournalEntry> Journal() const {
    std::ifstream in(path_ + kJournalFileName, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return ParseJournal(s.str()).entries;
  }

 private:
  std::string path_;
};

// The desktop: the target with invisible borders and a client area inset by a caption, on the
// primary monitor or on the second one.
class OnePathTest : public MainFormTest {
 protected:
  void Arrange(bool twoMonitors, bool onSecond) {
    desktop.SetMonitors(twoMonitors ? std::vector<Monitor>{kPrimary, kSecond}
                                    : std::vector<Monitor>{kPrimary});
    FakeWindow& w = desktop.At(target);
    w.rect = w.restoreRect = onSecond ? Rect{1500, 100, 1900, 400} : Rect{100, 100, 500, 400};
    w.frameInsets = Rect{7, 0, 7, 7};
    w.clientInsets = {8, 31, 8, 8};
    SuppressWarnings();
    Load();
    desktop.SetForegroundWindow(target);
    start_ = desktop;
  }
  // Each way starts from the same desktop, with a journal of its own, started as a running Pemka
  // starts it.
  Trace Run(const std::function<std::optional<UndoInfo>()>& way) {
    desktop = start_;
    desktop.calls.clear();
    Folder folder;
    folder_ = folder.path();
    ChangeJournal journal(SystemFiles(), folder.path());
    journal.Start(desktop);
    program.journal = &journal;
    Trace t;
    t.record = way();
    t.calls = desktop.calls;
    t.journal = folder.Journal();
    t.rect = desktop.GetWindowRect(target);
    program.journal = nullptr;
    return t;
  }

  // The command line's journal: the running Pemka's file, written by another process.
  ChangeJournal CommandLineJournal() { return ChangeJournal(SystemFiles(), folder_); }

  FakeDesktop start_;
  std::string folder_;
};

// --- Presets ---------------------------------------------------------------------------------

using PresetRow = std::tuple<int /*monitors: 1, 2*/, WorkAreaOf, SizeBasis, PresetMove,
                             int /*size mode: 0 typed, 2 a quarter of the work area*/>;

class PresetWaysTest : public OnePathTest, public ::testing::WithParamInterface<PresetRow> {
 protected:
  Preset ThePreset() {
    const auto& [monitors, workArea, basis, move, sizeMode] = GetParam();
    Preset p;
    p.name = "資料";
    p.sizeMode = sizeMode;
    p.width = "800";
    p.height = "600";
    p.patternRow = 2;
    p.basis = basis;
    p.move = move;
    p.alwaysOnTop = true;
    p.translucent = true;
    p.level = 200;
    return p;
  }
};

TEST_P(PresetWaysTest, EveryWayGivesTheSameCallsRecordAndJournal) {
  const auto& [monitors, workArea, basis, move, sizeMode] = GetParam();
  const bool two = monitors == 2;
  Arrange(two, two);
  program.workArea = workArea;
  program.sizeBasis = basis;
  const Preset preset = ThePreset();
  LoadPreset(preset, main->controls().settings);
  PresetBook book;
  book.presets.push_back(preset);

  auto button = [&](bool fromList) {
    return [&, fromList]() -> std::optional<UndoInfo> {
      main->apply().ChangeWindowStyle(target, fromList);
      return main->undo().udtUndo;
    };
  };
  // A preset's hotkey and the notification menu's entry both run HotkeyRunner::ApplyPreset.
  auto hotkey = [&]() -> std::optional<UndoInfo> {
    std::optional<UndoInfo> record;
    HotkeyRunner runner(desktop, program);
    runner.record = [&record](UndoStep step) { record = step.front(); };
    const HotkeyResult result = runner.ApplyPreset(preset, target);
    EXPECT_TRUE(result.changed) << result.text;
    return record;
  };
  // --preset with the handle and the work area the options choose (--monitor).
  auto commandLine = [&]() -> std::optional<UndoInfo> {
    CommandRequest r;
    r.by = TargetBy::Handle;
    r.handle = target;
    r.preset = preset.name;
    r.workArea = workArea;
    Lines out;
    ChangeJournal journal = CommandLineJournal();
    EXPECT_LE(RunCommand(r, desktop, out, &book, &journal),
              static_cast<int>(CommandExit::SizeNotTaken))
        << out.All();
    return std::nullopt;
  };

  const Trace drop = Run(button(false));
  const Trace list = Run(button(true));
  const Trace key = Run(hotkey);
  const Trace command = Run(commandLine);

  // Without activation: the drop and the hotkey (or menu).
  EXPECT_EQ(key.calls, drop.calls);
  EXPECT_EQ(key.record, drop.record);
  EXPECT_EQ(key.rect, drop.rect);
  // With it: the list's 実行 and the command line.
  EXPECT_EQ(command.calls, list.calls);
  EXPECT_EQ(command.rect, list.rect);
  EXPECT_EQ(list.record, drop.record);
  for (const Trace* t : {&list, &key, &command}) {
    EXPECT_EQ(t->journal, drop.journal);
    EXPECT_EQ(t->rect, drop.rect);
  }
  ASSERT_EQ(drop.journal.size(), 1u);
  EXPECT_TRUE(drop.journal[0].done);
  EXPECT_FALSE(drop.journal[0].topmost);

  // Where the moves measure: the target's own monitor when the options say so (the second one
  // here), else the primary's. The frame the user sees is what is placed outside the window
  // basis.
  if (move == PresetMove::Keep) return;
  desktop = start_;
  desktop.At(target).rect = drop.rect;
  const Rect work = two && workArea == WorkAreaOf::TargetMonitor ? kSecond.work : kPrimary.work;
  const Rect placed =
      *BasisRect(desktop, target, basis == SizeBasis::Window ? basis : SizeBasis::VisibleFrame);
  if (move == PresetMove::Corner) {
    EXPECT_EQ(placed.left, work.left);
    EXPECT_EQ(placed.top, work.top);
  } else {
    EXPECT_LE(std::abs((placed.left + placed.right) - (work.left + work.right)), 1)
        << placed.left << " " << placed.right;
    EXPECT_LE(std::abs((placed.top + placed.bottom) - (work.top + work.bottom)), 1);
  }
}

std::string PresetRowName(const ::testing::TestParamInfo<PresetRow>& info) {
  const auto& [monitors, workArea, basis, move, sizeMode] = info.param;
  static const char* const kMoves[] = {"Stays", "ToTheCorner", "Centred"};
  static const char* const kBases[] = {"Window", "VisibleFrame", "ClientArea"};
  return std::string(monitors == 2 ? "OnTheSecondOfTwo" : "OnOne") +
         (workArea == WorkAreaOf::TargetMonitor ? "_OwnWorkArea_" : "_PrimaryWorkArea_") +
         kBases[static_cast<int>(basis)] + "_" + kMoves[static_cast<int>(move)] +
         (sizeMode == 2 ? "_Quarter" : "_Typed");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PresetWaysTest,
    ::testing::Combine(::testing::Values(1, 2),
                       ::testing::Values(WorkAreaOf::Primary, WorkAreaOf::TargetMonitor),
                       ::testing::Values(SizeBasis::Window, SizeBasis::VisibleFrame,
                                         SizeBasis::ClientArea),
                       ::testing::Values(PresetMove::Keep, PresetMove::Corner, PresetMove::Centre),
                       ::testing::Values(0, 2)),
    PresetRowName);

// --- Layouts ---------------------------------------------------------------------------------

using LayoutRow = std::tuple<int /*monitors*/, LayoutShow>;

class LayoutWaysTest : public OnePathTest, public ::testing::WithParamInterface<LayoutRow> {};

TEST_P(LayoutWaysTest, EveryWayGivesTheSameCallsRecordAndJournal) {
  const auto& [monitors, show] = GetParam();
  const bool two = monitors == 2;
  Arrange(two, false);
  const Monitor& on = two ? kSecond : kPrimary;
  WindowLayout layout{.name = "作業"};
  layout.windows.push_back({.program = "app.exe",
                            .title = "メモ帳",
                            .frame = {on.work.left + 40, 30, on.work.left + 640, 530},
                            .monitor = on.area,
                            .work = on.work,
                            .show = show,
                            .topmost = true,
                            .alpha = 180,
                            .rule = true});

  // By hotkey, the notification menu or a change of the displays: Resident::RestoreLayoutNow.
  auto restore = [&]() -> std::optional<UndoInfo> {
    const LayoutRestore r = RestoreLayout(desktop, layout, program.journal);
    EXPECT_TRUE(r.problems.empty());
    EXPECT_EQ(r.undo.size(), 1u);
    return r.undo.empty() ? std::nullopt : std::optional<UndoInfo>(r.undo.front());
  };
  auto commandLine = [&]() -> std::optional<UndoInfo> {
    CommandRequest r;
    r.layout = layout.name;
    PresetBook book;
    book.layouts.push_back(layout);
    Lines out;
    ChangeJournal journal = CommandLineJournal();
    EXPECT_EQ(RunLayoutCommand(r, desktop, out, book, &journal), 0) << out.All();
    return std::nullopt;
  };
  // A rule, placed as the resident part places it once the window has settled.
  auto rule = [&]() -> std::optional<UndoInfo> {
    RuleLog log;
    RuleWatcher watcher(desktop, log, program.journal);
    std::optional<UndoInfo> record;
    watcher.placed = [&](WindowHandle, const PlaceResult& r) { record = r.undo; };
    watcher.SetRules({layout});
    watcher.Shown(target, 1000);
    for (int i = 0; i < 20 && watcher.NextDue(); ++i) watcher.Due(*watcher.NextDue());
    EXPECT_TRUE(record.has_value()) << log.Text();
    return record;
  };

  const Trace byHotkey = Run(restore);
  const Trace byCommand = Run(commandLine);
  const Trace byRule = Run(rule);
  for (const Trace* t : {&byCommand, &byRule}) {
    EXPECT_EQ(t->calls, byHotkey.calls);
    EXPECT_EQ(t->journal, byHotkey.journal);
    EXPECT_EQ(t->rect, byHotkey.rect);
  }
  EXPECT_EQ(byRule.record, byHotkey.record);
  ASSERT_EQ(byHotkey.journal.size(), 1u);
  EXPECT_TRUE(byHotkey.journal[0].done);
}

std::string LayoutRowName(const ::testing::TestParamInfo<LayoutRow>& info) {
  return std::string(std::get<0>(info.param) == 2 ? "TwoMonitors" : "OneMonitor") +
         (std::get<1>(info.param) == LayoutShow::Maximized ? "_Maximised" : "_Normal");
}

INSTANTIATE_TEST_SUITE_P(Rows, LayoutWaysTest,
                         ::testing::Combine(::testing::Values(1, 2),
                                            ::testing::Values(LayoutShow::Normal,
                                                              LayoutShow::Maximized)),
                         LayoutRowName);

}  // namespace
}  // namespace pemka
