/*
 * Tests the window list tab against a fake desktop: which top-level windows are listed and in what
 * order, how rebuilds choose or keep the selection, the details panel, the auto-reload timer, 実行
 * and double click, the popup menu commands and the optional style marks. WindowListTest extends
 * MainFormTest. It adds fake windows to `desktop`, loads the form and opens the list tab, then
 * reads two parallel lists: lstWindows holds the row text and lstHWND holds each row's handle as
 * decimal text at the same index. Tests act only through user-level calls on controls. They then
 * check the controls, the calls recorded by `desktop` and the pointers, menus and message boxes
 * recorded by `backend`.
 */
#include "selection/window_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "adjustment/apply.h"
#include "case_names.h"
#include "foundation/win_constants.h"
#include "main_form_fixture.h"

namespace pemka {
namespace {

using formkit::Pointer;
using formkit::Property;

// Records what code changed on one control and passes it on to the backend.
class RecordingView final : public formkit::ControlView {
 public:
  // Wraps another view so the control's normal backend still gets every change. A null `next`
  // makes it record only.
  explicit RecordingView(formkit::ControlView* next) : next_(next) {}
  // One entry per Changed call, in arrival order, with repeats kept, so tests can count how often
  // a property changed.
  std::vector<Property> changes;
  void Changed(formkit::Control& control, Property property) override {
    changes.push_back(property);
    if (next_) next_->Changed(control, property);
  }

 private:
  formkit::ControlView* next_;
};

class WindowListTest : public MainFormTest {
 protected:
  // A window on top of the others.
  WindowHandle Add(const std::string& title, FakeWindow w = {.style = kResizable}) {
    // Callers give only the style; the title always comes from the argument.
    w.title = title;
    // An unset rect gets a default of 300 × 200 (350 − 50, 260 − 60), the size the first test
    // reads back in the panel.
    if (w.rect == Rect{}) w.rect = {50, 60, 350, 260};
    return desktop.Add(std::move(w));
  }
  // Load comes first because selecting the list tab is what builds the list from the desktop.
  void OpenListTab() {
    Load();
    tabs->UserSelect(kTabList);
  }
  formkit::ListControl& list() { return form().list("lstWindows"); }
  std::vector<std::string> Rows() { return list().items(); }
  // The hidden handle list, one decimal handle per row of lstWindows.
  std::vector<std::string> Handles() { return form().list("lstHWND").items(); }
  // Ordered title, width, height, state, matching the vectors the tests compare against.
  std::vector<std::string> Panel() {
    return {Text("lblWinTitle"), Text("lblWinWidth"), Text("lblWinHeight"), Text("lblWinMaxMin")};
  }
  // Calls the rebuild directly with a title to select, bypassing the timer and buttons, which keep
  // the selection by handle instead.
  void Reload(const std::string& select) { main->windowList().ReloadWindowList(select); }
  // The menu choice is scripted before the release because the popup opens on the right-button
  // (button 2) release and takes the scripted entry.
  void RightClickChoosing(const std::string& entry) {
    backend.ScriptMenuChoice(entry);
    list().UserMouseUp({.button = 2});
  }
};

// A window is listed only with some caption bits plus all four of system menu, thick frame,
// minimise and maximise box, and only if visible, not cloaked, titled and not a child.
TEST_F(WindowListTest, ListsTheVisibleResizableWindowsWithTitlesFromTheTopOfTheZOrder) {
  using namespace win;
  constexpr std::uint32_t four = kWsSysMenu | kWsThickFrame | kWsMinimizeBox | kWsMaximizeBox;
  struct Case {
    const char* title;
    FakeWindow window;
    bool listed;
  } cases[] = {
      {"border only", {.style = 0x00800000 | four}, true},
      {"dialog frame only", {.style = 0x00400000 | four}, true},
      {"no caption", {.style = four}, false},
      {"no system menu", {.style = kWsCaption | (four & ~kWsSysMenu)}, false},
      {"no thick frame", {.style = kWsCaption | (four & ~kWsThickFrame)}, false},
      {"no minimise box", {.style = kWsCaption | (four & ~kWsMinimizeBox)}, false},
      {"no maximise box", {.style = kWsCaption | (four & ~kWsMaximizeBox)}, false},
      {"hidden", {.style = kResizable, .visible = false}, false},
      {"cloaked", {.style = kResizable, .cloaked = true}, false},
      {"", {.style = kResizable}, false},
      {"child", {.style = kResizable | kWsChild, .parent = target}, false},
  };
  // Each Add puts the window on top, so listed cases are inserted at the front to get
  // top-to-bottom order.
  std::vector<std::string> rows, handles;
  for (const Case& c : cases) {
    WindowHandle h = Add(c.title, c.window);
    if (c.listed) {
      rows.insert(rows.begin(), c.title);
      handles.insert(handles.begin(), std::to_string(h));
    }
  }
  // The fixture's own window, created before any case, sits at the bottom of the Z order and is
  // always last.
  rows.push_back("メモ帳");
  handles.push_back(std::to_string(target));
  // The main window itself, even when it would qualify.
  desktop.At(self).style = kResizable;
  desktop.At(self).title = "Pemka v2.00";

  OpenListTab();
  EXPECT_EQ(Rows(), rows);
  EXPECT_EQ(Handles(), handles);
  // The first row is selected. It is "dialog frame only", the last listed case added, because the
  // unlisted ones after it never appear.
  EXPECT_EQ(list().listIndex(), 0);
  EXPECT_EQ(Panel(), (std::vector<std::string>{"dialog frame only", "300", "200", ""}));
}

// A title asked for in a rebuild and the row it should select.
struct SelectCase {
  const char* select;
  int index;  // in 端末, エディタ, ブラウザ, エディタ, メモ帳
};
// Makes gtest print the parameter as the quoted title, so "" is visible in failure output.
void PrintTo(const SelectCase& c, std::ostream* os) { *os << '"' << c.select << '"'; }
// "" selects row 0. エディタ selects row 1, the upper of its two windows.
const SelectCase kSelectCases[] = {{"", 0}, {"ブラウザ", 2}, {"エディタ", 1}, {"メモ帳", 4}};

class RebuildSelectionTest : public WindowListTest,
                             public ::testing::WithParamInterface<SelectCase> {};

// Runs each title twice: once when the windows are unchanged and once after a new window forces a
// full rebuild.
TEST_P(RebuildSelectionTest, ARebuildSelectsTheFirstEntryWithExactlyTheGivenTitle) {
  const SelectCase& c = GetParam();
  Add("エディタ");
  Add("ブラウザ");
  WindowHandle higher = Add("エディタ");
  Add("端末");
  OpenListTab();
  // The same windows: only the selection rule runs.
  list().SetListIndex(3);
  Reload(c.select);
  EXPECT_EQ(list().listIndex(), c.index) << c.select;
  // One more window on top: a full rebuild.
  list().SetListIndex(3);
  // The new window becomes row 0 and pushes every other row down by one.
  Add("最前面");
  Reload(c.select);
  // A named title moves one row down, for example エディタ from 1 to 2. An empty title picks the new
  // top window.
  int index = c.select[0] ? c.index + 1 : 0;
  EXPECT_EQ(list().listIndex(), index) << c.select;
  EXPECT_EQ(Text("lblWinTitle"), c.select[0] ? c.select : "最前面") << c.select;
  // The duplicate title case: the chosen row must hold the higher window's handle, the first match
  // from the top.
  if (c.index == 1) {
    EXPECT_EQ(Handles()[index], std::to_string(higher));
  }
}

INSTANTIATE_TEST_SUITE_P(Titles, RebuildSelectionTest, ::testing::ValuesIn(kSelectCases));

// A missing character, a trailing space and an extra character each fail the exact match.
TEST_F(WindowListTest, WithoutAMatchNothingIsSelectedAndThePanelKeepsWhatItShowed) {
  Add("エディタ");
  OpenListTab();
  ASSERT_EQ(Text("lblWinTitle"), "エディタ");
  for (const char* select : {"エディ", "エディタ ", "メモ帳x"}) {
    // Each pass adds a window so the reload is a full rebuild, not the unchanged-rows path.
    Add("other");
    Reload(select);
    EXPECT_EQ(list().listIndex(), -1) << select;
    EXPECT_EQ(Text("lblWinTitle"), "エディタ") << select;
    // The list still has rows, so 実行 stays enabled although nothing is selected.
    EXPECT_TRUE(Enabled("cmdExec"));
  }
}

TEST_F(WindowListTest, AnEmptyListDisablesTheListAndExecAndEmptiesThePanel) {
  OpenListTab();
  ASSERT_EQ(Text("lblWinTitle"), "メモ帳");
  // With the fixture's window gone nothing qualifies, so the rebuild yields an empty list.
  desktop.Destroy(target);
  Reload("メモ帳");
  EXPECT_EQ(list().count(), 0);
  EXPECT_EQ(form().list("lstHWND").count(), 0);
  EXPECT_FALSE(Enabled("lstWindows"));
  EXPECT_FALSE(Enabled("cmdExec"));
  EXPECT_EQ(Panel(), (std::vector<std::string>{"", "", "", ""}));

  // An empty title then selects the only row and re-enables both controls.
  Add("戻ってきた");
  Reload("");
  EXPECT_TRUE(Enabled("lstWindows"));
  EXPECT_TRUE(Enabled("cmdExec"));
  EXPECT_EQ(Text("lblWinTitle"), "戻ってきた");
}

TEST_F(WindowListTest, TheSelectedEntryShowsTitleSizeAndState) {
  WindowHandle zoomed = Add("最大化された");
  WindowHandle iconic = Add("最小化された");
  desktop.ShowWindow(zoomed, win::kSwShowMaximized);
  desktop.ShowWindow(iconic, win::kSwMinimize);
  OpenListTab();  // 最小化された, 最大化された, メモ帳
  struct Case {
    int index;
    std::vector<std::string> panel;
  } cases[] = {{2, {"メモ帳", "400", "300", ""}},
               {1, {"最大化された", "1366", "738", "最大化"}},
               {0, {"最小化された", "160", "28", "最小化"}}};
  for (const Case& c : cases) {
    // User selection alone does not rebuild, so the row order from opening holds.
    list().UserSetListIndex(c.index);
    EXPECT_EQ(Panel(), c.panel) << c.index;
  }
  // The row stays without a rebuild. Choosing it shows an empty title and a zero size for the gone
  // window.
  desktop.Destroy(target);
  list().UserSetListIndex(2);
  EXPECT_EQ(Panel(), (std::vector<std::string>{"", "0", "0", ""}));
}

// The timer runs only while the list tab is selected and the box is checked. Leaving either
// condition stops it.
TEST_F(WindowListTest, TheTimerRunsOnTheListTabWhileAutomaticReloadIsChecked) {
  Load();
  auto& timer = form().timer("Timer1");
  UserCheck("chkAutoReloadList", 1);
  EXPECT_FALSE(timer.enabled());  // the drag tab
  tabs->UserSelect(kTabList);
  EXPECT_TRUE(timer.enabled());
  UserCheck("chkAutoReloadList", 0);
  EXPECT_FALSE(timer.enabled());
  // Added while the timer is off, so nothing lists it until the box is checked again.
  WindowHandle added = Add("後から開いた");
  UserCheck("chkAutoReloadList", 1);  // starts the timer and rebuilds at once
  EXPECT_TRUE(timer.enabled());
  EXPECT_EQ(Rows(), (std::vector<std::string>{"後から開いた", "メモ帳"}));
  EXPECT_EQ(Text("lblWinTitle"), "メモ帳");  // kept by title

  // A tick follows the Z order and keeps the selection by title.
  list().UserSetListIndex(0);
  desktop.SetForegroundWindow(target);
  timer.Tick();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"メモ帳", "後から開いた"}));
  // The selection moved to row 1 with the same handle.
  EXPECT_EQ(Handles()[list().listIndex()], std::to_string(added));
  EXPECT_EQ(Text("lblWinTitle"), "後から開いた");
}

// The box is checked on the drag tab and the window added before switching, so opening the tab
// starts the timer and lists 別の窓, メモ帳.
TEST_F(WindowListTest, AfterTheSelectedWindowClosedTheRefreshKeepsNothingSelected) {
  Load();
  UserCheck("chkAutoReloadList", 1);
  WindowHandle other = Add("別の窓");
  tabs->UserSelect(kTabList);
  auto& timer = form().timer("Timer1");
  ASSERT_TRUE(timer.enabled());
  list().UserSetListIndex(1);
  ASSERT_EQ(Text("lblWinTitle"), "メモ帳");
  desktop.Destroy(target);
  // Repeated ticks must not fall back to another row once the chosen window is gone.
  for (int tick = 0; tick < 3; ++tick) {
    timer.Tick();
    EXPECT_EQ(list().listIndex(), -1) << "tick " << tick;
  }
  EXPECT_EQ(Rows(), std::vector<std::string>{"別の窓"});
  // Nothing is applied to a window nobody chose.
  desktop.calls.clear();
  form().button("cmdExec").UserClick();
  // rfind at position 0 is a prefix test: no call of any SetWindowPos form reached the desktop.
  EXPECT_TRUE(std::none_of(desktop.calls.begin(), desktop.calls.end(),
                           [](const std::string& c) { return c.rfind("SetWindowPos", 0) == 0; }));
  // Once the user selects again, the refresh keeps that selection.
  list().UserSetListIndex(0);
  timer.Tick();
  EXPECT_EQ(Handles()[list().listIndex()], std::to_string(other));
}

// The refresh, the reload button and the refresh box keep the selection by the window itself: a
// window that closes leaves nothing selected even when another one has its title, and a window
// whose title changed stays selected.
class KeepSelectionTest : public WindowListTest, public ::testing::WithParamInterface<const char*> {
 protected:
  // Three routes to a rebuild. The box is unchecked first because it is already checked, and
  // checking it again rebuilds at once.
  void Rebuild() {
    const std::string way = GetParam();
    if (way == "timer") {
      form().timer("Timer1").Tick();
    } else if (way == "reload button") {
      form().button("cmdReload").UserClick();
    } else {
      UserCheck("chkAutoReloadList", 0);
      UserCheck("chkAutoReloadList", 1);
    }
  }
};

// The twin is added after the target, so the rows are twin, target and row 1 is the target.
TEST_P(KeepSelectionTest, TheSelectionFollowsTheWindowNotItsTitle) {
  desktop.At(target).title = "(無題) - メモ帳";
  WindowHandle twin = Add("(無題) - メモ帳");  // above the first one
  OpenListTab();
  UserCheck("chkAutoReloadList", 1);
  list().UserSetListIndex(1);
  ASSERT_EQ(main->windowList().SelectedHandle(), target);

  // Only the title changes. A rebuild keeping by title would lose the selection, but keeping by
  // handle shows the new title.
  desktop.At(target).title = "名前を付けた - メモ帳";
  Rebuild();
  EXPECT_EQ(main->windowList().SelectedHandle(), target) << "renamed, still the same window";
  EXPECT_EQ(Text("lblWinTitle"), "名前を付けた - メモ帳");

  // The duplicate title is restored before the target closes, so the twin's matching title could
  // be mistaken for it.
  desktop.At(target).title = "(無題) - メモ帳";
  Rebuild();
  desktop.Destroy(target);
  Rebuild();
  EXPECT_EQ(list().listIndex(), -1) << "the other window of that title is nobody's choice";
  EXPECT_EQ(Handles(), std::vector<std::string>{std::to_string(twin)});
  desktop.calls.clear();
  form().button("cmdExec").UserClick();
  EXPECT_TRUE(std::none_of(desktop.calls.begin(), desktop.calls.end(),
                           [](const std::string& c) { return c.rfind("SetWindowPos", 0) == 0; }));
}

// The third argument turns each route string into the test name.
INSTANTIATE_TEST_SUITE_P(Ways, KeepSelectionTest,
                         ::testing::Values("timer", "reload button", "refresh box"),
                         [](const auto& info) { return CaseName(info.param); });

// With the refresh off the rows of closed windows stay. 実行 on one says the window is gone,
// records nothing (the undo stays off) and drops the row.
TEST_F(WindowListTest, ExecOnAWindowThatHasGoneSaysSoAndDropsItsRow) {
  // Its rect is checked at the end to show 実行 did not fall through to another window.
  WindowHandle other = Add("別の窓", {.style = kResizable, .rect = {0, 0, 100, 100}});
  OpenListTab();  // 別の窓, メモ帳
  list().UserSetListIndex(1);
  desktop.Destroy(target);
  // Moving away and back re-reads the panel for the now missing window.
  list().UserSetListIndex(0);
  list().UserSetListIndex(1);  // chosen again: the panel has nothing to show
  desktop.calls.clear();
  form().button("cmdExec").UserClick();
  ASSERT_EQ(backend.messageBoxes.size(), 1u);
  EXPECT_EQ(backend.messageBoxes[0].text, kTargetNotFound);
  // One OK-only warning box, and the undo record keeps a zero handle.
  EXPECT_EQ(backend.messageBoxes[0].flags, win::kMbOk | win::kMbIconWarning);
  EXPECT_FALSE(Enabled("cmdUndo")) << "nothing to undo";
  EXPECT_EQ(main->undo().udtUndo.hWnd, 0u);
  EXPECT_EQ(Rows(), std::vector<std::string>{"別の窓"});
  // The row is removed and nothing is selected. The remaining window is left untouched.
  EXPECT_EQ(list().listIndex(), -1);
  EXPECT_EQ(Panel(), (std::vector<std::string>{"", "", "", ""}));
  EXPECT_EQ(desktop.GetWindowRect(other), (Rect{0, 0, 100, 100}));
  // A double click takes the same road.
  list().UserSetListIndex(0);
  desktop.Destroy(other);
  // The second failure shows its own box and empties the list.
  list().UserDblClick();
  EXPECT_EQ(backend.messageBoxes.size(), 2u);
  EXPECT_EQ(list().count(), 0);
  EXPECT_FALSE(Enabled("cmdUndo"));
}

// The reload button leaves an empty list empty, yet still shows the hourglass and then the default
// pointer.
TEST_F(WindowListTest, ReloadRebuildsOnlyAListThatHasEntries) {
  desktop.Destroy(target);
  OpenListTab();
  ASSERT_EQ(list().count(), 0);
  Add("後から開いた");
  backend.pointers.clear();
  form().button("cmdReload").UserClick();
  EXPECT_EQ(list().count(), 0);
  EXPECT_EQ(backend.pointers, (std::vector<Pointer>{Pointer::Hourglass, Pointer::Default}));

  tabs->UserSelect(kTabDrag);
  // Switching tabs rebuilds even an empty list, so the list now has a row and the next reload
  // works.
  tabs->UserSelect(kTabList);  // the tab switch rebuilds
  Add("もう一つ");
  backend.pointers.clear();
  form().button("cmdReload").UserClick();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"もう一つ", "後から開いた"}));
  EXPECT_EQ(backend.pointers, (std::vector<Pointer>{Pointer::Hourglass, Pointer::Default}));
}

TEST_F(WindowListTest, DoubleClickAndExecApplyToTheSelectedWindow) {
  WindowHandle other = Add("別の窓", {.style = kResizable, .rect = {0, 0, 100, 100}});
  OpenListTab();  // 別の窓, メモ帳; the size fields hold 640 × 480
  list().UserSetListIndex(1);
  list().UserDblClick();
  // The target keeps left and top at 10 and takes the 640 × 480 size: 650 − 10 and 490 − 10.
  EXPECT_EQ(desktop.GetWindowRect(target), (Rect{10, 10, 650, 490}));
  EXPECT_EQ(desktop.GetWindowRect(other), (Rect{0, 0, 100, 100}));
  list().UserSetListIndex(0);
  form().button("cmdExec").UserClick();
  // 実行 on the other window keeps its origin at 0, 0 and applies the same size.
  EXPECT_EQ(desktop.GetWindowRect(other), (Rect{0, 0, 640, 480}));
}

TEST_F(WindowListTest, TheListsFocusMakesExecTheDefaultButton) {
  OpenListTab();
  auto& exec = form().button("cmdExec");
  list().UserFocusChanged(true);
  EXPECT_TRUE(exec.isDefault());
  list().UserFocusChanged(false);
  EXPECT_FALSE(exec.isDefault());
}

// Row 1 is the fixture's window beneath 上の窓. The release must neither move the selection nor
// reload the panel.
TEST_F(WindowListTest, TheRightButtonReleaseOpensTheMenuWithoutChangingTheSelection) {
  Add("上の窓");
  OpenListTab();
  list().UserSetListIndex(1);
  // The left button (1) opens no menu.
  list().UserMouseUp({.button = 1});
  EXPECT_TRUE(backend.menusShown.empty());
  list().UserMouseUp({.button = 2, .x = 5, .y = 3});
  EXPECT_EQ(backend.menusShown, (std::vector<std::string>{"mPopup"}));
  EXPECT_EQ(list().listIndex(), 1);
  EXPECT_EQ(Text("lblWinTitle"), "メモ帳");
}

// The window is minimised first so the icon must be opened before activation.
TEST_F(WindowListTest, BringToFrontOpensTheIconThenActivates) {
  Add("上の窓");
  desktop.ShowWindow(target, win::kSwMinimize);
  OpenListTab();
  list().UserSetListIndex(1);
  desktop.calls.clear();
  RightClickChoosing("mSetForeground");
  const std::string h = std::to_string(target);
  // Exactly these two calls, in this order, and nothing else reaches the desktop.
  EXPECT_EQ(desktop.calls,
            (std::vector<std::string>{"OpenIcon(" + h + ")", "SetForegroundWindow(" + h + ")"}));
  EXPECT_FALSE(desktop.IsIconic(target));
  EXPECT_EQ(desktop.foreground(), target);
}

// On 64-bit systems a handle may come sign-extended, with the top bit set.
TEST_F(WindowListTest, AHandleWithTheTopBitSetSurvivesItsDecimalText) {
  OpenListTab();
  auto& hidden = form().list("lstHWND");
  // Only the hidden list is replaced, so the selected row 0 now maps to this one handle text.
  hidden.Clear();
  hidden.AddItem("18446744071562067968");  // 0xFFFFFFFF80000000
  desktop.calls.clear();
  RightClickChoosing("mSetForeground");
  // The text must parse as a full unsigned 64-bit value, not be clamped or wrapped to a smaller
  // type.
  EXPECT_EQ(main->windowList().SelectedHandle(), WindowHandle{0xFFFFFFFF80000000u});
  EXPECT_EQ(desktop.calls, (std::vector<std::string>{"OpenIcon(18446744071562067968)",
                                                     "SetForegroundWindow(18446744071562067968)"}));
}

// One force-close target: its fake window's behaviour, the messages expected in order, and whether
// it should still exist afterwards.
struct CloseCase {
  const char* name;
  FakeWindow window;
  std::vector<std::uint32_t> messages;
  bool survives;
};
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }
// Copied to namespace scope so the table below can use the fixture's constant outside a member.
constexpr std::uint32_t kResizable = MainFormTest::kResizable;
// The FakeWindow flags decide whether the window goes away. A hung window gets only the first
// message before the close gives up.
const CloseCase kCloseCases[] = {
    {"dies on destroy", {.style = kResizable}, {2, 130, 16}, false},
    {"closes on close", {.style = kResizable, .diesOnDestroy = false}, {2, 130, 16}, false},
    {"ignores all",
     {.style = kResizable, .diesOnDestroy = false, .closesOnClose = false},
     {2, 130, 16},
     true},
    {"hung", {.style = kResizable, .hung = true}, {2}, true},
};

class ForceCloseTest : public WindowListTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ForceCloseTest, ForceCloseSendsTheThreeMessagesAndGivesUpOnAHungWindow) {
  const CloseCase& c = GetParam();
  WindowHandle victim = Add("閉じる窓", c.window);
  Add("一番上");
  OpenListTab();  // 一番上, 閉じる窓, メモ帳
  list().UserSetListIndex(1);
  desktop.calls.clear();
  backend.pointers.clear();
  RightClickChoosing("mCloseWindow");
  std::vector<std::string> sent;
  for (std::uint32_t m : c.messages)
    sent.push_back("SendMessage(" + std::to_string(victim) + "," + std::to_string(m) + ",0)");
  EXPECT_EQ(desktop.calls, sent) << c.name;
  EXPECT_EQ(desktop.Alive(victim), c.survives) << c.name;
  // The list is rebuilt after the close, dropping the row unless the window survived.
  EXPECT_EQ(list().count(), c.survives ? 3 : 2) << c.name;
  // Every case ends on row 0, the top window, even when the victim survives.
  EXPECT_EQ(list().listIndex(), 0) << c.name;
  EXPECT_EQ(Text("lblWinTitle"), "一番上") << c.name;
  EXPECT_EQ(backend.pointers, (std::vector<Pointer>{Pointer::Hourglass, Pointer::Default}))
      << c.name;
}

INSTANTIATE_TEST_SUITE_P(Targets, ForceCloseTest, ::testing::ValuesIn(kCloseCases),
                         [](const ::testing::TestParamInfo<CloseCase>& info) {
                           return CaseName(info.param.name);
                         });

// With no selected row neither command calls the desktop or changes the pointer.
TEST_F(WindowListTest, TheMenuCommandsNeedASelectedEntry) {
  OpenListTab();
  list().SetListIndex(-1);
  desktop.calls.clear();
  backend.pointers.clear();
  RightClickChoosing("mSetForeground");
  RightClickChoosing("mCloseWindow");
  EXPECT_TRUE(desktop.calls.empty());
  EXPECT_TRUE(backend.pointers.empty());
  EXPECT_TRUE(desktop.Alive(target));
}

// The view records property changes so the test can show that unchanged rows are never re-filled.
TEST_F(WindowListTest, ARebuildWithNothingChangedKeepsTheRowsAndRunsTheSelectionAgain) {
  Add("上の窓");
  OpenListTab();
  RecordingView view(&backend);
  list().AttachView(&view);
  list().UserSetListIndex(1);
  // A size change only, so titles and order stay the same and the rows are kept.
  desktop.At(target).rect = {10, 10, 210, 110};  // a size change only

  Reload("メモ帳");
  EXPECT_EQ(list().listIndex(), 1);
  // The selection rule still re-reads the panel: 200 × 100 from 210 − 10 and 110 − 10.
  EXPECT_EQ(Panel(), (std::vector<std::string>{"メモ帳", "200", "100", ""}));
  Reload("");
  EXPECT_EQ(list().listIndex(), 0);
  EXPECT_EQ(Text("lblWinTitle"), "上の窓");
  Reload("none");
  EXPECT_EQ(list().listIndex(), -1);
  // No match clears the selection but leaves the panel as it was.
  EXPECT_EQ(Text("lblWinTitle"), "上の窓");
  for (Property p : view.changes) EXPECT_NE(p, Property::Items);

  Add("新しい窓");
  Reload("");
  // The new window forces exactly one refill of the items.
  EXPECT_EQ(std::count(view.changes.begin(), view.changes.end(), Property::Items), 1);
}

}  // namespace
}  // namespace pemka

namespace pemka {
namespace {

// With nothing configured a row is the window's title and the state label says only maximised or
// minimised, whatever the window carries. With the marks switched on, windows on top,
// translucent (a level below 255 read back) or letting clicks through are marked in their rows
// and in the panel, whoever made them so: a layered window drawn opaque, or one whose level
// cannot be read, is not translucent. The state label's tooltip then holds the whole text.
TEST_F(WindowListTest, RowsAndThePanelMarkWhatAWindowCarriesOnlyWithTheMarksOn) {
  using namespace win;
  struct Case {
    std::uint32_t exStyle;
    int level;  // read back; -1: none to read
    const char* marks;
  } const cases[] = {
      {0, -1, ""},
      {kWsExTopmost, -1, "常に前面"},
      {kWsExLayered, 128, "半透明"},
      {kWsExLayered, 255, ""},
      {kWsExLayered, -1, ""},
      {kWsExLayered | kWsExTransparent, 200, "半透明・クリック透過"},
      {kWsExTopmost | kWsExLayered | kWsExTransparent, 10, "常に前面・半透明・クリック透過"},
  };
  // Runs twice, first without and then with the marks option, re-running the fixture's SetUp at
  // the start of each pass.
  for (const bool marksOn : {false, true}) {
    SCOPED_TRACE(marksOn ? "marks on" : "nothing configured");
    SetUp();
    // Set before OpenListTab so the form loads with it.
    if (marksOn) options.Set("APP", "STYLE_MARKS", "1");
    // Removes the fixture's window so the list holds exactly the case windows.
    desktop.Destroy(target);
    std::map<std::string, std::string> marksOf;  // by title
    for (const Case& c : cases) {
      // Titles 窓0, 窓1, … are unique because each case adds one map entry.
      const std::string title = "窓" + std::to_string(marksOf.size());
      FakeWindow w{.style = kResizable, .exStyle = c.exStyle};
      // A level of −1 leaves `layered` unset, so there is nothing to read back.
      if (c.level >= 0) w.layered = LayeredAttributes{0, static_cast<std::uint8_t>(c.level), 2};
      Add(title, w);
      marksOf[title] = c.marks;
    }
    OpenListTab();
    ASSERT_EQ(list().count(), static_cast<int>(marksOf.size()));
    // Rows are matched by the title shown in the panel because the Z order reverses the insertion
    // order.
    for (int i = 0; i < list().count(); ++i) {
      list().UserSetListIndex(i);
      const std::string title = Text("lblWinTitle");
      const std::string& marks = marksOf.at(title);
      const bool shown = marksOn && !marks.empty();
      EXPECT_EQ(list().List(i), shown ? title + "\u3000［" + marks + "］" : title);
      EXPECT_EQ(Panel()[3], marksOn ? marks : "") << title;
      EXPECT_EQ(form().label("lblWinMaxMin").tooltip(), shown ? marks : kStateTip) << title;
      // The state label is wider whenever marks are on, even for rows with nothing to mark.
      EXPECT_EQ(form().label("lblWinMaxMin").bounds().width, marksOn ? 81 : 57);
    }
  }
}

}  // namespace
}  // namespace pemka
