// Presets: taken from the settings panel and put back, applied by a hotkey exactly as the
// execute button applies the same panel, and refused where the execute button would ask.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "adjustment/apply.h"
#include "adjustment/change_reset.h"
#include "adjustment/size_basis.h"
#include "case_names.h"
#include "foundation/win_constants.h"
#include "main_form_fixture.h"
#include "presets/hotkey_actions.h"
#include "presets/preset.h"

namespace pemka {
namespace {

using namespace win;

// A panel state, reached through the user's actions on the loaded main window.
struct PanelCase {
  // Printed by PrintTo and turned by CaseName into the generated test name, so each name must give
  // a distinct test name.
  const char* name;
  // The case lambdas downcast their argument to PresetTest, so this is only ever called with that
  // fixture or a class derived from it.
  std::function<void(MainFormTest&)> set;
};

// A fixture with the main window already loaded. Its helpers drive the settings panel the way a
// user would.
class PresetTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    SuppressWarnings();
    Load();
    // Runs after Load, so desktop calls made while loading never appear in the call lists that
    // tests compare.
    desktop.calls.clear();
  }
  const SettingsControls& Panel() { return main->controls().settings; }
  // Selecting option 0 first makes the typed width and height the size mode in use.
  void Typed(const char* width, const char* height) {
    form().option("optSelect(0)").UserSelect();
    UserType("txtWidth", width);
    UserType("txtHeight", height);
  }
  void Row(const char* list, int row) { form().list(list).UserSetListIndex(row); }
  // The box is checked before the scroll value is set, so the level applies to a translucent
  // setting.
  void Level(int alpha) {
    UserCheck("chkTransparent", 1);
    form().scroll("hscLevel").UserSetValue(alpha);
  }

 public:
  // The user's actions, for the case table.
  void DoTyped(const char* w, const char* h) { Typed(w, h); }
  void DoRow(const char* list, int row) { Row(list, row); }
  void DoLevel(int alpha) { Level(alpha); }
  void DoCheck(const char* box) { UserCheck(box, 1); }
  // Builds the name "optSelect(n)". The case table pairs mode 1 with lstResolution and mode 2 with
  // lstPattern.
  void DoMode(int mode) { form().option("optSelect(" + std::to_string(mode) + ")").UserSelect(); }
  // The height follows from the width once 4:3 is checked with the height at 0.
  void DoVga(const char* width) {
    DoMode(0);
    UserType("txtHeight", "0");
    UserType("txtWidth", width);
    // Checking 4:3 last derives the height from the width already typed. With "1002" the width is
    // not a multiple of 4 (1002 / 4 = 250.5), so rounding is covered.
    UserCheck("chkVGA", 1);
  }
};

// The first case changes nothing, so the loaded panel is itself a case. The others combine size
// modes, placement, z-order, forced show states and translucency.
const PanelCase kPanelCases[] = {
    {"as loaded", [](MainFormTest&) {}},
    {"typed", [](MainFormTest& t) { static_cast<PresetTest&>(t).DoTyped("1280", "720"); }},
    {"typed 4 to 3 from an odd width",
     [](MainFormTest& t) { static_cast<PresetTest&>(t).DoVga("1002"); }},
    {"resolution row",
     [](MainFormTest& t) {
       auto& p = static_cast<PresetTest&>(t);
       p.DoMode(1);
       p.DoRow("lstResolution", 2);
     }},
    {"desktop pattern",
     [](MainFormTest& t) {
       auto& p = static_cast<PresetTest&>(t);
       p.DoMode(2);
       p.DoRow("lstPattern", 2);
     }},
    {"corner", [](MainFormTest& t) { static_cast<PresetTest&>(t).DoCheck("chkMove0"); }},
    {"centre on top",
     [](MainFormTest& t) {
       auto& p = static_cast<PresetTest&>(t);
       p.DoCheck("chkCentering");
       p.DoCheck("chkAlwaysTop");
     }},
    {"forced maximise",
     [](MainFormTest& t) {
       auto& p = static_cast<PresetTest&>(t);
       p.DoCheck("chkCompulsion");
       p.DoCheck("chkMaxMin(0)");
     }},
    {"forced minimise translucent",
     [](MainFormTest& t) {
       auto& p = static_cast<PresetTest&>(t);
       p.DoCheck("chkCompulsion");
       p.DoCheck("chkMaxMin(1)");
       p.DoLevel(90);
     }},
    {"forced without a show change moves nothing",
     [](MainFormTest& t) {
       auto& p = static_cast<PresetTest&>(t);
       p.DoCheck("chkMove0");
       p.DoCheck("chkCompulsion");
     }},
    {"size kept on top",
     [](MainFormTest& t) {
       auto& p = static_cast<PresetTest&>(t);
       p.DoCheck("chkAlwaysTop");
       p.DoCheck("chkNoChangeWindowSize");
     }},
    {"everything typed",
     [](MainFormTest& t) {
       auto& p = static_cast<PresetTest&>(t);
       p.DoTyped("800", "600");
       p.DoLevel(100);
       p.DoCheck("chkCentering");
       p.DoCheck("chkAlwaysTop");
     }},
};
// Found by argument-dependent lookup, so gtest prints the case name in failure messages instead of
// the struct's bytes.
void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }
std::string PanelCaseName(const ::testing::TestParamInfo<PanelCase>& info) {
  return CaseName(info.param.name);
}

// Flattens an Adjustment into one line of show, size, basis, z-order, alpha, opaque flag and
// placement. An absent optional prints "-", so a width of 1280 with no height reads "1280x-".
std::string Describe(const Adjustment& a) {
  auto opt = [](const auto& v) { return v ? std::to_string(*v) : std::string("-"); };
  return std::to_string(static_cast<int>(a.show)) + " " + opt(a.width) + "x" + opt(a.height) +
         " b" + std::to_string(static_cast<int>(a.basis)) + " z" +
         std::to_string(static_cast<int>(a.zOrder)) + " a" + opt(a.alpha) + " o" +
         std::to_string(a.opaque) + " p" + std::to_string(static_cast<int>(a.placement));
}

// Both tests below run once for each entry in kPanelCases.
class PresetPanelTest : public PresetTest, public ::testing::WithParamInterface<PanelCase> {};

// Taken, then put back over a panel in quite another state: the same preset comes back, and the
// panel applies what the preset applies.
TEST_P(PresetPanelTest, APresetRoundTripsThroughThePanel) {
  // Each case starts from the freshly loaded panel, so the preset taken here reflects only that
  // case's actions.
  GetParam().set(*this);
  const Preset taken = CapturePreset(Panel(), SizeBasis::ClientArea);
  // Builds against the same desktop, target and work area each time, so only the asked change can
  // make two results differ; Describe turns the result into a string that EXPECT_EQ can compare
  // and print.
  auto built = [this](const AskedChange& asked) {
    return Describe(BuildAdjustment(desktop, target, asked, program.workArea).adjustment);
  };
  // The panel's own adjustment is the reference that both the preset and the restored panel must
  // match.
  const std::string panelApplies = built(PanelChange(Panel(), SizeBasis::ClientArea));
  EXPECT_EQ(built(PresetChange(taken)), panelApplies);

  // Another state: typed at 4:3, in the corner, translucent and on top, forced off.
  DoVga("333");
  DoCheck("chkMove0");
  DoLevel(40);
  DoCheck("chkAlwaysTop");
  // This guard makes sure the second state really differs from the one taken, so the restore below
  // checks something. Even the "as loaded" case differs, because the 4:3 width, corner, level and
  // topmost steps all change it.
  ASSERT_NE(CapturePreset(Panel(), SizeBasis::ClientArea), taken);

  // LoadPreset writes every preset field back into the panel, so capturing again must give the
  // identical preset.
  LoadPreset(taken, Panel());
  EXPECT_EQ(CapturePreset(Panel(), SizeBasis::ClientArea), taken);
  EXPECT_EQ(built(PanelChange(Panel(), SizeBasis::ClientArea)), panelApplies);
  EXPECT_TRUE(backend.messageBoxes.empty());
}

// A hotkey's apply against the execute button on the same desktop: the same calls (after the
// hotkey's answer probe), the same undo record and the same size report.
TEST_P(PresetPanelTest, ApplyingAPresetEqualsTheExecuteButton) {
  GetParam().set(*this);
  // The client-area basis is set before capture so the preset and the execute button use the same
  // basis.
  program.sizeBasis = SizeBasis::ClientArea;
  // A window that keeps a minimum width, so a small size is reported, with a caption and border.
  desktop.At(target).minSize = {500, 0};
  desktop.At(target).clientInsets = {8, 31, 8, 8};
  desktop.At(target).exStyle |= kWsExLayered;
  // The target starts layered at alpha 200, so translucency cases change an existing level rather
  // than creating one.
  desktop.SetLayeredWindowAttributes(target, 0, 200, kLwaAlpha);
  const Preset preset = CapturePreset(Panel(), program.sizeBasis);
  // A full copy of the fake desktop. It lets the hotkey path start from exactly the state the
  // execute button saw.
  const FakeDesktop before = desktop;

  desktop.calls.clear();
  main->apply().ChangeWindowStyle(target, false);
  const std::vector<std::string> execCalls = desktop.calls;
  const UndoInfo execRecord = main->undo().udtUndo;
  const std::vector<formkit::RecordedNotice> execNotices = backend.notices;
  const Rect execRect = desktop.GetWindowRect(target);

  // Restores the desktop and empties the call log so the hotkey's calls can be compared one for
  // one with the button's.
  desktop = before;
  desktop.calls.clear();
  UndoInfo record;
  int recorded = 0;
  HotkeyRunner runner(desktop, program);
  // Keeps only the first undo record of the step and counts how many steps were recorded; one
  // apply must record exactly one.
  runner.record = [&](UndoStep step) {
    record = step.front();
    ++recorded;
  };
  const HotkeyResult result = runner.ApplyPreset(preset, target);

  // The same calls, the answer check of the apply itself included.
  EXPECT_EQ(desktop.calls, execCalls);
  EXPECT_EQ(record, execRecord);
  EXPECT_EQ(recorded, 1);
  EXPECT_TRUE(result.changed);
  EXPECT_EQ(desktop.GetWindowRect(target), execRect);
  // If the execute button showed no notice, the hotkey must report no title. Otherwise its title
  // and text must match the button's last notice.
  if (execNotices.empty()) {
    EXPECT_EQ(result.title, "");
  } else {
    EXPECT_EQ(result.title, execNotices.back().title);
    EXPECT_EQ(result.text, execNotices.back().text);
  }
}

INSTANTIATE_TEST_SUITE_P(PanelStates, PresetPanelTest, ::testing::ValuesIn(kPanelCases),
                         PanelCaseName);

// The foreground window's rules, for a preset that resizes normally and one that forces.
struct TargetCase {
  const char* name;
  FakeWindow window;
  bool refusedNormally;
  bool refusedForced;
  // A substring the refusal text must contain. It is only checked when a refusal is returned, so
  // it is empty for the case that is never refused.
  const char* says;
};
void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

// The dialog is refused only when not forced, so forcing skips the sizing-border rule. Pemka's own
// window and the task bar stay refused either way.
const TargetCase kTargetCases[] = {
    {"Pemka's own window",
     {.title = "Pemka v2.00",
      .style = MainFormTest::kResizable,
      .rect = {0, 0, 300, 200},
      .foreign = false},
     true,
     true,
     "Pemka 自身"},
    {"the task bar",
     {.title = "", .style = 0x96000000, .rect = {0, 738, 1366, 768}, .shell = true},
     true,
     true,
     "タスクバー"},
    {"a dialog without a sizing border",
     {.title = "確認", .style = 0x94C80000, .rect = {0, 0, 300, 200}},
     true,
     false,
     "サイズ変更できる"},
    {"a resizable window",
     {.title = "メモ帳", .style = MainFormTest::kResizable, .rect = {0, 0, 300, 200}},
     false,
     false,
     ""},
};

class HotkeyTargetTest : public PresetTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(HotkeyTargetTest, TheForegroundWindowIsTakenOnlyWhereTheRulesAllow) {
  const TargetCase& c = GetParam();
  const WindowHandle h = desktop.Add(c.window);
  // Each window is checked under both rules; SCOPED_TRACE shows which rule a failure came from.
  for (bool forced : {false, true}) {
    SCOPED_TRACE(forced);
    auto refusal = HotkeyTargetRefusal(desktop, h, forced, "Pemka");
    EXPECT_EQ(refusal.has_value(), forced ? c.refusedForced : c.refusedNormally);
    if (refusal) {
      // Streaming the refusal prints its full text when the substring is missing.
      EXPECT_NE(refusal->find(c.says), std::string::npos) << *refusal;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, HotkeyTargetTest, ::testing::ValuesIn(kTargetCases),
                         [](const ::testing::TestParamInfo<TargetCase>& info) {
                           return CaseName(info.param.name);
                         });

TEST_F(PresetTest, TheDesktopAndNoWindowAreRefused) {
  // A zero handle, the desktop itself and a handle never added to the fake desktop must all be
  // refused, even with forcing.
  for (WindowHandle h : {WindowHandle{0}, FakeDesktop::kDesktop, WindowHandle{0x7777}}) {
    SCOPED_TRACE(h);
    EXPECT_TRUE(HotkeyTargetRefusal(desktop, h, true, "Pemka").has_value());
  }
}

// Where the execute button asks, or its target cannot take a change, the hotkey changes nothing,
// records nothing and says why.
struct RefusalCase {
  const char* name;
  std::function<void(FakeWindow&, Preset&, FakeDesktop&)> make;
  const char* says;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

// Each case breaks one precondition the execute button would ask about: an oversize typed size, a
// non-numeric width, a hung target or a target with higher rights.
const RefusalCase kRefusalCases[] = {
    {"larger than the screen",
     [](FakeWindow&, Preset& p, FakeDesktop& d) {
       d.SetScreen({0, 0, 1024, 768});
       // The comma operator sequences the three assignments in a single statement. Mode 0 makes
       // the typed 1280x720 the size in use against the 1024x768 screen.
       p.sizeMode = 0, p.width = "1280", p.height = "720";
     },
     "サイズ 1280×720 が画面 1024×768 より大きい"},
    {"a width that is not a number",
     [](FakeWindow&, Preset& p, FakeDesktop&) { p.sizeMode = 0, p.width = "abc"; }, "数値ではない"},
    {"a target that does not answer", [](FakeWindow& w, Preset&, FakeDesktop&) { w.hung = true; },
     "応答しません"},
    {"a target of higher rights",
     [](FakeWindow& w, Preset&, FakeDesktop&) { w.higherIntegrity = true; }, "管理者"},
};

class HotkeyRefusalTest : public PresetTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(HotkeyRefusalTest, NothingIsChangedOrRecordedAndTheNoticeSaysWhy) {
  Preset preset;
  preset.name = "録画";
  // Applies the case to the target window, the preset and the desktop before the rectangle is
  // read, so the comparison below starts from the altered window.
  GetParam().make(desktop.At(target), preset, desktop);
  const Rect was = desktop.GetWindowRect(target);
  UndoInfo record;
  HotkeyRunner runner(desktop, program);
  // If nothing is recorded, record stays default-constructed, and the test expects exactly that.
  runner.record = [&record](UndoStep step) { record = step.front(); };
  desktop.calls.clear();
  const HotkeyResult result = runner.ApplyPreset(preset, target);
  EXPECT_FALSE(result.changed);
  // The notice title names the preset, so the user can tell which hotkey was refused.
  EXPECT_EQ(result.title, "プリセット「録画」");
  EXPECT_NE(result.text.find(GetParam().says), std::string::npos) << result.text;
  EXPECT_EQ(record, UndoInfo{});
  EXPECT_EQ(desktop.GetWindowRect(target), was);
  // Queries are allowed, but no logged call containing "Set" may appear, because any such call
  // would be a change.
  for (const std::string& call : desktop.calls)
    EXPECT_EQ(call.find("Set"), std::string::npos) << call;
}

INSTANTIATE_TEST_SUITE_P(Cases, HotkeyRefusalTest, ::testing::ValuesIn(kRefusalCases),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                           return CaseName(info.param.name);
                         });

// From no level, more gives 230 and less gives nothing. More steps down by 25 (255 to 230, 230 to
// 205) but stops at 10 (20 to 10, then nothing). Less clamps at 255 (240 to 255, then nothing).
TEST(TranslucencyStepTest, StepsStopAtTheEndsOfTheRange) {
  struct Case {
    std::optional<int> level;
    bool more;
    std::optional<int> next;
  } const cases[] = {
      {std::nullopt, true, 230},  {std::nullopt, false, std::nullopt},
      {230, true, 205},           {20, true, 10},
      {10, true, std::nullopt},   {240, false, 255},
      {255, false, std::nullopt}, {255, true, 230},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level.value_or(-1));
    SCOPED_TRACE(c.more);
    EXPECT_EQ(HotkeyRunner::SteppedLevel(c.level, c.more), c.next);
  }
}

// The undo record holds the state before each press: after the first press it says the window was
// not layered; after the second it says layered at 230.
TEST_F(PresetTest, TheTranslucencyAndTopmostHotkeysChangeTheWindowAndTheUndoPutsItBack) {
  UndoInfo record;
  HotkeyRunner runner(desktop, program);
  runner.record = [&record](UndoStep step) { record = step.front(); };
  runner.undo = [this, &record] { RestoreUndoRecord(desktop, record); };

  EXPECT_TRUE(runner.Run(HotkeyAction::MoreTranslucent, target).changed);
  EXPECT_EQ(desktop.At(target).layered->alpha, 230);
  EXPECT_FALSE(record.flgWasLayered);
  EXPECT_TRUE(runner.Run(HotkeyAction::MoreTranslucent, target).changed);
  EXPECT_EQ(desktop.At(target).layered->alpha, 205);
  EXPECT_TRUE(record.flgWasLayered);
  EXPECT_EQ(record.intAlpha, 230);

  EXPECT_TRUE(runner.Run(HotkeyAction::ToggleTopmost, target).changed);
  EXPECT_TRUE(desktop.At(target).exStyle & kWsExTopmost);
  EXPECT_TRUE(runner.Run(HotkeyAction::ToggleTopmost, target).changed);
  EXPECT_FALSE(desktop.At(target).exStyle & kWsExTopmost);
  // After two toggles the window is not topmost, but the record keeps the state before the second
  // press, which was topmost.
  EXPECT_TRUE(record.flgWasTopMost);

  // Undo restores only the latest record, so topmost comes back while the translucency steps are
  // not undone here.
  runner.Run(HotkeyAction::Undo, target);
  EXPECT_TRUE(desktop.At(target).exStyle & kWsExTopmost);
}

// The always-on-top hotkey writes the window to the journal before it changes it; the reset
// hotkey gives it back what it had.
TEST_F(PresetTest, TheResetHotkeyGivesBackWhatTheJournalHolds) {
  // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array rather than a
  // string literal.
  char name[] = "/tmp/pemka-reset-hotkey-XXXXXX";
  ASSERT_NE(mkdtemp(name), nullptr);
  const std::string folder = std::string(name) + "/";
  ChangeJournal journal(SystemFiles(), folder);
  journal.Start(desktop);
  // Giving the program the journal lets the hotkey runner write to it before changing a window.
  program.journal = &journal;
  UndoInfo record;
  HotkeyRunner runner(desktop, program);
  runner.record = [&record](UndoStep step) { record = step.front(); };
  runner.resetAll = [&] { ResetChangedWindows(desktop, journal); };

  // One toggle writes exactly one journal entry, which is marked done once the change is made.
  EXPECT_TRUE(runner.Run(HotkeyAction::ToggleTopmost, target).changed);
  ASSERT_EQ(journal.contents().entries.size(), 1u);
  EXPECT_TRUE(journal.contents().entries[0].done);
  EXPECT_TRUE(desktop.At(target).exStyle & kWsExTopmost);
  // Handle 0 shows that reset-all does not need a foreground window.
  EXPECT_TRUE(runner.Run(HotkeyAction::ResetAll, 0).changed) << "needs no window in front";
  // The reset restores the window's extended style to 0 and empties the journal.
  EXPECT_EQ(desktop.At(target).exStyle, 0u);
  EXPECT_TRUE(journal.contents().entries.empty());
  EXPECT_STREQ(HotkeyActionName(HotkeyAction::ResetAll), "変更したウィンドウをすべて元に戻す");
  // Removes the temporary folder the journal wrote into.
  std::system(("rm -rf '" + folder + "'").c_str());
}

// Each key must print as its text and parse back to the same key. A key with no name prints as "#"
// plus two hex digits (0xE2 gives "#E2"), and an empty key gives empty text.
TEST(HotkeyTextTest, NamesReadBackAsTheSameHotkey) {
  struct Case {
    Hotkey key;
    const char* text;
  } const cases[] = {
      {{'1', kModControl | kModAlt}, "Ctrl+Alt+1"},
      {{0x70, kModShift}, "Shift+F1"},
      {{0x87, kModWin}, "Win+F24"},
      {{0x6B, kModControl}, "Ctrl+Num +"},
      {{0x65, kModControl | kModShift}, "Ctrl+Shift+Num 5"},
      {{0x26, kModWin | kModAlt}, "Alt+Win+Up"},
      {{0xE2, kModControl}, "Ctrl+#E2"},
      {{}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(HotkeyText(c.key), c.text);
    EXPECT_EQ(ParseHotkey(c.text), c.key);
  }
  // Parsing ignores case and surrounding spaces and returns the letter key as upper-case 'A'.
  EXPECT_EQ(ParseHotkey(" ctrl + alt + a "), (Hotkey{'A', kModControl | kModAlt}));
  // These are rejected: a missing key, a repeated modifier, an unknown modifier, an unknown key
  // name and a lone plus sign.
  for (const char* bad : {"Ctrl+", "Ctrl+Ctrl+A", "Hyper+A", "Ctrl+Nothing", "+"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseHotkey(bad).has_value());
  }
}

}  // namespace
}  // namespace pemka
