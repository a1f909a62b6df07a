/*
 * Drives the window-adjusting apply and its undo through a fake desktop and a fake message
 * backend, then checks the exact log of desktop calls, the resulting rectangles and styles, the
 * undo record and the message boxes shown. Each fixture starts from the loaded main form and
 * clears the call log, so every expected call list begins with the apply under test. Parameter
 * tables cover show states, moves, size bases, notices and windows that stop answering. Several
 * tests run an apply and then an undo, because the undo reads the record that the apply left
 * behind.
 */
#include "adjustment/apply.h"

#include <gtest/gtest.h>

#include "adjustment/size_basis.h"
#include "adjustment/undo.h"
#include "adjustment/window_adjustment.h"
#include "case_names.h"
#include "foundation/option_value.h"
#include "foundation/win_constants.h"
#include "main_form_fixture.h"

namespace pemka {
namespace {

using namespace win;

// Flags for a SetWindowPos that only changes the z-order and shows the window. The size and
// position arguments are then zero and ignored, as in the keep-size apply and in the undo's
// topmost step.
constexpr std::uint32_t kZOrderOnly = kSwpNoSize | kSwpNoMove | kSwpShowWindow;

// Builds the translucency notice, whose first three lines are shared and whose last line names
// what cancelling stops. The apply passes its own cancel text and the undo passes another, so one
// helper covers both.
std::string NoticeText(const char* cancelLine) {
  return std::string(
             "現在ご利用の環境では、透明度はアンドゥできません。\r\n\r\n"
             "今後このメッセージを表示しない \t［\u3000はい(Y)\u3000］\r\n"
             "引き続きメッセージを表示する \t［\u3000いいえ(N)\u3000］\r\n") +
         cancelLine + "\t［\u3000キャンセル\u3000］";
}

// A call as the fake desktop logs it: Name(arg,arg,...).
template <typename... A>
std::string Call(const char* name, A... args) {
  // Each argument goes through std::to_string and gets a trailing comma, so handles, constants and
  // sizes all print as decimal numbers, just as the fake desktop logs them.
  std::string text = std::string(name) + "(";
  ((text += std::to_string(args) + ","), ...);
  // Every call in this file passes at least one argument, so the last character is a comma. For
  // example, Call("OpenIcon", 7) builds "OpenIcon(7," and ends as "OpenIcon(7)".
  text.back() = ')';
  return text;
}

// Loaded with the defaults and no warnings: resolution mode with 640 × 480, the drag tab. The
// target is a 400 × 300 window at (10, 10).
class ApplyTest : public MainFormTest {
 protected:
  // The order matters: warnings are suppressed before Load, so loading shows no box, and the log
  // is cleared after Load, so only calls made by the test remain.
  void SetUp() override {
    MainFormTest::SetUp();
    SuppressWarnings();
    Load();
    desktop.calls.clear();
  }
  // fromList selects the path taken from the window list rather than from the drag tab. The
  // restore tables below show it adds OpenIcon and SetForegroundWindow before the size.
  void Apply(WindowHandle h, bool fromList = false) {
    main->apply().ChangeWindowStyle(h, fromList);
  }
  // Undo goes through the button's click, so it also checks that the button is enabled and wired
  // to the undo.
  void Undo() { form().button("cmdUndo").UserClick(); }
  // The single undo record that the apply fills and the undo clears back to a default UndoInfo.
  const UndoInfo& Record() { return main->undo().udtUndo; }
  // Selecting the first option switches to typed sizes, so txtWidth and txtHeight take effect
  // instead of the resolution list.
  void Typed(const char* width, const char* height) {
    form().option("optSelect(0)").UserSelect();
    UserType("txtWidth", width);
    UserType("txtHeight", height);
  }
  // Translucency needs the check box on before the scroll bar's value counts as the level to
  // apply.
  void Level(int alpha) {
    UserCheck("chkTransparent", 1);
    form().scroll("hscLevel").UserSetValue(alpha);
  }
  std::uint32_t ExStyle(WindowHandle h) { return desktop.At(h).exStyle; }
};

// Runs the plain apply twice, once with "always on top" off and once with it on.
class ApplyOnTopTest : public ApplyTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ApplyOnTopTest, ANormalTargetIsResizedWhereItStandsAndRecorded) {
  const bool onTop = GetParam();
  SCOPED_TRACE(onTop);
  UserCheck("chkAlwaysTop", onTop);
  Apply(target);
  // Without a move option the window keeps its place, so only the size changes: 640 × 480 from the
  // default resolution, and HWND_TOP or HWND_TOPMOST depending on the box.
  EXPECT_EQ(desktop.calls,
            (std::vector<std::string>{Call("SetWindowPos", target, onTop ? kHwndTopmost : kHwndTop,
                                           0, 0, 640, 480, kSwpNoMove)}));
  // The origin stays at (10, 10), so the right and bottom edges become 10 + 640 = 650 and 10 + 480
  // = 490.
  EXPECT_EQ(desktop.GetWindowRect(target), (Rect{10, 10, 650, 490}));
  EXPECT_EQ((ExStyle(target) & kWsExTopmost) != 0, onTop);
  // The record holds the window as it was before the apply: 400 × 300 at (10, 10), shown normally
  // (show state 0).
  EXPECT_EQ(Record(), (UndoInfo{.hWnd = target,
                                .lngWidth = 400,
                                .lngHeight = 300,
                                .lngTop = 10,
                                .lngLeft = 10,
                                .lngShowState = 0}));
  EXPECT_TRUE(Enabled("cmdUndo"));
  EXPECT_TRUE(backend.messageBoxes.empty());
}

// The name generator turns the bool parameter into "On" or "Off" so the test names are readable.
INSTANTIATE_TEST_SUITE_P(AlwaysOnTop, ApplyOnTopTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "On" : "Off");
                         });

using Calls = std::vector<std::string>;

// One show state of the target before the apply, the path it came from, the calls expected before
// the resize, and what the record must keep.
struct RestoreCase {
  // The ShowWindow command used to put the target into its state before the apply.
  int show;
  bool fromList;
  Calls (*before)(WindowHandle target);  // the calls before the size
  // The show state the record must keep. The table uses 2 for maximised, 1 for minimised and 0 for
  // normal.
  int state;
  Rect recorded;  // the restored rectangle, whatever the window showed
};
// Lets gtest print a case by its show command and path instead of dumping raw bytes.
void PrintTo(const RestoreCase& c, std::ostream* os) { *os << c.show << " " << c.fromList; }
// A maximised target from the drop is only restored with ShowWindow. From the list, OpenIcon and
// SetForegroundWindow follow. A minimised or normal target from the list gets only OpenIcon and
// SetForegroundWindow. In every case the record keeps the restored 400 × 300 rectangle.
const RestoreCase kRestoreCases[] = {
    {kSwShowMaximized,
     false,
     [](WindowHandle t) { return Calls{Call("ShowWindow", t, kSwRestore)}; },
     2,
     {10, 10, 410, 310}},
    {kSwShowMaximized,
     true,
     [](WindowHandle t) {
       // From the list, the ShowWindow restore comes first, then the window is opened from its
       // icon and brought to the front, and only then is it sized.
       return Calls{Call("ShowWindow", t, kSwRestore), Call("OpenIcon", t),
                    Call("SetForegroundWindow", t)};
     },
     2,
     {10, 10, 410, 310}},
    {kSwMinimize,
     true,
     [](WindowHandle t) {
       return Calls{Call("OpenIcon", t), Call("SetForegroundWindow", t)};
     },
     1,
     {10, 10, 410, 310}},
    {kSwShowNormal,
     true,
     [](WindowHandle t) {
       return Calls{Call("OpenIcon", t), Call("SetForegroundWindow", t)};
     },
     0,
     {10, 10, 410, 310}},
};

class RestoreTest : public ApplyTest, public ::testing::WithParamInterface<RestoreCase> {};

// The fake desktop's call log is cleared after ShowWindow, so the expected list holds only the
// calls made by the apply.
TEST_P(RestoreTest, AMaximisedOrMinimisedTargetIsRestoredFirst) {
  const RestoreCase& c = GetParam();
  SCOPED_TRACE(::testing::Message() << c.show << " " << c.fromList);
  desktop.ShowWindow(target, c.show);
  desktop.calls.clear();
  Apply(target, c.fromList);
  auto expected = c.before(target);
  // Whatever the calls before it, the resize itself is always the same no-move SetWindowPos to 640
  // × 480.
  expected.push_back(Call("SetWindowPos", target, kHwndTop, 0, 0, 640, 480, kSwpNoMove));
  EXPECT_EQ(desktop.calls, expected);
  EXPECT_EQ(desktop.GetWindowRect(target), (Rect{10, 10, 650, 490}));
  // After the apply the window is neither maximised nor minimised, whatever state it started in.
  EXPECT_FALSE(desktop.IsZoomed(target) || desktop.IsIconic(target));
  EXPECT_EQ(Record().lngShowState, c.state);
  // The recorded width and height are added back to the left and top edges, so the test compares
  // the record as a rectangle.
  EXPECT_EQ((Rect{Record().lngLeft, Record().lngTop, Record().lngLeft + Record().lngWidth,
                  Record().lngTop + Record().lngHeight}),
            c.recorded);
}

INSTANTIATE_TEST_SUITE_P(ShowStates, RestoreTest, ::testing::ValuesIn(kRestoreCases));

// The max or min check box, the system command it should send, and how the fake desktop then shows
// the window.
struct SystemCommandCase {
  const char* box;
  std::uint32_t command;
  int reaction;  // the target's own handling of the command, as the fake desktop logs it
};
void PrintTo(const SystemCommandCase& c, std::ostream* os) { *os << c.box; }
// Box 0 maps to SC_MAXIMIZE and box 1 to SC_MINIMIZE. The target reacts with the matching
// ShowWindow, which the fake desktop logs as its own call.
const SystemCommandCase kSystemCommandCases[] = {{"chkMaxMin(0)", kScMaximize, kSwShowMaximized},
                                                 {"chkMaxMin(1)", kScMinimize, kSwMinimize}};

class SystemCommandTest : public ApplyTest,
                          public ::testing::WithParamInterface<SystemCommandCase> {};

// With chkCompulsion and a max or min box checked, the apply sends WM_SYSCOMMAND instead of
// sizing. It then sets only the layered style and alpha 128. The topmost bit is checked on the
// form but is not set on the window.
TEST_P(SystemCommandTest, MaximiseAndMinimiseUseTheSystemCommandAndKeepTranslucency) {
  const SystemCommandCase& c = GetParam();
  SCOPED_TRACE(c.box);
  UserCheck("chkCompulsion", 1);
  UserCheck(c.box, 1);
  UserCheck("chkAlwaysTop", 1);
  Level(128);
  Apply(target);
  // There is no SetWindowPos at all in this path. The extended style written is just WS_EX_LAYERED
  // because the target starts with no extended style.
  EXPECT_EQ(desktop.calls,
            (std::vector<std::string>{Call("SendMessage", target, kWmSysCommand, c.command),
                                      Call("ShowWindow", target, c.reaction),
                                      Call("SetWindowLongValue", target, kGwlExStyle, kWsExLayered),
                                      Call("SetLayeredWindowAttributes", target, 128, kLwaAlpha)}));
  EXPECT_EQ(desktop.IsZoomed(target), c.command == kScMaximize);
  EXPECT_EQ(desktop.IsIconic(target), c.command == kScMinimize);
  EXPECT_FALSE(ExStyle(target) & kWsExTopmost);
  EXPECT_EQ(desktop.At(target).layered->alpha, 128);
}

// CaseName turns a control name such as "chkMaxMin(0)" into a name gtest accepts.
INSTANTIATE_TEST_SUITE_P(Boxes, SystemCommandTest, ::testing::ValuesIn(kSystemCommandCases),
                         [](const ::testing::TestParamInfo<SystemCommandCase>& info) {
                           return CaseName(info.param.box);
                         });

// The typed 9999 × 9999 is far beyond the 1024 × 768 screen. It still raises no question, because
// keeping the size means no size is asked for. The only call is a z-order SetWindowPos with zero
// size and the topmost insert-after.
TEST_F(ApplyTest, KeepingTheSizeOnlyBringsTheTargetOnTopAndNeverWarns) {
  desktop.SetScreen({0, 0, 1024, 768});
  Typed("9999", "9999");
  UserCheck("chkAlwaysTop", 1);
  UserCheck("chkNoChangeWindowSize", 1);
  Apply(target);
  EXPECT_EQ(desktop.calls, (std::vector<std::string>{Call("SetWindowPos", target, kHwndTopmost, 0,
                                                          0, 0, 0, kZOrderOnly)}));
  EXPECT_EQ(desktop.GetWindowRect(target), (Rect{10, 10, 410, 310}));
  EXPECT_TRUE(ExStyle(target) & kWsExTopmost);
  EXPECT_TRUE(backend.messageBoxes.empty());
}

// The target starts topmost. The apply ORs WS_EX_LAYERED into the existing style instead of
// replacing it, and the record notes that the window was topmost and not layered.
TEST_F(ApplyTest, TranslucencyAddsTheLayeredStyleWithTheBarsLevel) {
  desktop.At(target).exStyle = kWsExTopmost;
  Level(128);
  Apply(target);
  EXPECT_EQ(desktop.calls,
            (std::vector<std::string>{
                Call("SetWindowPos", target, kHwndTop, 0, 0, 640, 480, kSwpNoMove),
                Call("SetWindowLongValue", target, kGwlExStyle, kWsExTopmost | kWsExLayered),
                Call("SetLayeredWindowAttributes", target, 128, kLwaAlpha)}));
  EXPECT_EQ(desktop.At(target).layered->alpha, 128);
  EXPECT_TRUE(Record().flgWasTopMost);
  EXPECT_FALSE(Record().flgWasLayered);
}

// The fake's read-back is available here, so a window already layered at 200 is recorded with that
// level for the undo to restore.
TEST_F(ApplyTest, ALayeredTargetIsRecordedWithTheLevelReadBack) {
  desktop.At(target).exStyle = kWsExLayered;
  desktop.SetLayeredWindowAttributes(target, 0, 200, kLwaAlpha);
  Apply(target);
  EXPECT_TRUE(Record().flgWasLayered);
  EXPECT_EQ(Record().intAlpha, 200);
}

// The first apply sets a known record (the 400 × 300 original) so the test can show that a refused
// apply leaves it untouched.
TEST_F(ApplyTest, ASizeBeyondTheScreenAsksFirst) {
  desktop.SetScreen({0, 0, 1024, 768});
  Apply(target);  // 640 × 480: the record that a refusal keeps
  const UndoInfo before = Record();
  desktop.calls.clear();
  // Index 3 of the resolution list is the size that the warning then reports as 1280*1024, larger
  // than the 1024 × 768 screen.
  form().list("lstResolution").UserSetListIndex(3);
  backend.ScriptAnswers({kIdNo});
  Apply(target);
  ASSERT_EQ(backend.messageBoxes.size(), 1u);
  EXPECT_EQ(backend.messageBoxes[0].text,
            "現在の画面解像度よりも大きいウィンドウサイズにしようとしています。\r\n\r\n"
            "    現在の解像度：\t1024*768\r\n"
            "    変更サイズ：\t1280*1024\r\n\r\n"
            "ウィンドウサイズを変更してよろしいですか？");
  EXPECT_EQ(backend.messageBoxes[0].flags, kMbYesNo | kMbIconWarning);
  EXPECT_EQ(backend.messageBoxes[0].caption, "Pemka v2.00");
  // Answering No cancels before any desktop call, and the record from the earlier apply stays as
  // it was.
  EXPECT_TRUE(desktop.calls.empty());
  EXPECT_EQ(Record(), before);

  // Answering Yes goes ahead: 1280 × 1024 from (10, 10) gives {10, 10, 1290, 1034}.
  backend.ScriptAnswers({kIdYes});
  Apply(target);
  EXPECT_EQ(desktop.GetWindowRect(target), (Rect{10, 10, 1290, 1034}));
  // The record keeps the size before this apply, 640 wide from the first apply, not the original
  // 400.
  EXPECT_EQ(Record().lngWidth, 640);
}

// The comparison is strict in each dimension: 1024 × 768 on a 1024 × 768 screen passes without a
// question, while one pixel more in either width or height warns.
TEST_F(ApplyTest, OnlyASizeBeyondTheScreenWarns) {
  desktop.SetScreen({0, 0, 1024, 768});
  struct Case {
    const char* width;
    const char* height;
    bool warns;
  } cases[] = {{"1024", "768", false}, {"1025", "768", true}, {"1024", "769", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "*" << c.height);
    backend.messageBoxes.clear();
    desktop.calls.clear();
    Typed(c.width, c.height);
    // Only the warning cases get a scripted No. A warning case therefore ends with no desktop
    // call, and a quiet case applies at once.
    if (c.warns) backend.ScriptAnswers({kIdNo});
    Apply(target);
    EXPECT_EQ(backend.messageBoxes.size(), c.warns ? 1u : 0u);
    EXPECT_EQ(desktop.calls.empty(), c.warns);
  }
}

// A move check box, the work area, the typed width, and where the top-left corner of the window
// must end up.
struct MoveCase {
  const char* box;
  Rect workArea;
  const char* width;
  int x, y;
};
void PrintTo(const MoveCase& c, std::ostream* os) {
  *os << c.box << " " << c.workArea.top << " " << c.width;
}
// For centring, x is left + (width of work area - width of window) / 2 and y likewise. For 1366
// wide and 800 typed: (1366 - 800) / 2 = 283. For 738 high and 600 tall: (738 - 600) / 2 = 69, and
// 30 + 69 = 99 when the area starts at 30. For 801: 565 / 2 = 282.5 becomes 282, halves going to
// the even neighbour. chkMove0 puts the window at the area's top-left corner, including a negative
// one on a monitor to the left.
const MoveCase kMoveCases[] = {
    {"chkCentering", {0, 0, 1366, 738}, "800", 283, 69},
    {"chkCentering", {0, 30, 1366, 768}, "800", 283, 99},
    {"chkCentering", {0, 0, 1366, 738}, "801", 282, 69},
    {"chkMove0", {0, 30, 1366, 768}, "800", 0, 30},
    {"chkMove0", {-1366, 0, 0, 738}, "800", -1366, 0},
};

class MoveTest : public ApplyTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveTest, MovesToTheCornerOrTheCentreOfTheWorkArea) {
  const MoveCase& c = GetParam();
  SCOPED_TRACE(::testing::Message() << c.box << " " << c.workArea.top << " " << c.width);
  // The work area decides where the window goes. The width comes from the table and the height is
  // always 600.
  desktop.SetWorkArea(c.workArea);
  Typed(c.width, "600");
  UserCheck(c.box, 1);
  Apply(target);
  int w = std::stoi(c.width);
  // The size is set first with a no-move SetWindowPos, and the move follows as a separate
  // MoveWindow with the same size.
  EXPECT_EQ(desktop.calls, (std::vector<std::string>{
                               Call("SetWindowPos", target, kHwndTop, 0, 0, w, 600, kSwpNoMove),
                               Call("MoveWindow", target, c.x, c.y, w, 600)}));
  EXPECT_EQ(desktop.GetWindowRect(target), (Rect{c.x, c.y, c.x + w, c.y + 600}));
}

INSTANTIATE_TEST_SUITE_P(WorkAreas, MoveTest, ::testing::ValuesIn(kMoveCases));

// Closed between the list's rebuild and 実行: nothing visible happens, the record holds the
// window with an all-zero rectangle and the undo is offered, which then says the window is gone.
TEST_F(ApplyTest, AWindowThatIsGoneIsRecordedWithAZeroRectangleAndTheUndoSaysSo) {
  // The handle is destroyed before the apply but is still passed as if it had been chosen from the
  // list.
  desktop.Destroy(target);
  Apply(target, true);
  EXPECT_TRUE(backend.messageBoxes.empty());
  const UndoInfo record = Record();
  EXPECT_EQ(record.hWnd, target);
  EXPECT_EQ(record.lngWidth, 0);
  EXPECT_EQ(record.lngHeight, 0);
  EXPECT_EQ(record.lngTop, 0);
  EXPECT_EQ(record.lngLeft, 0);
  EXPECT_EQ(record.lngShowState, 0);
  // The undo button is enabled even though the record's rectangle is all zeros. The undo only
  // finds out that the window is gone when it runs.
  ASSERT_TRUE(Enabled("cmdUndo"));
  Undo();
  ASSERT_EQ(backend.messageBoxes.size(), 1u);
  EXPECT_EQ(backend.messageBoxes[0].text, "アンドゥ対象のウィンドウが見つかりませんでした");
}

// Covers three states in turn: an empty list, a list with no selection, and a valid selection.
// Exec must do nothing until an entry is selected.
TEST_F(ApplyTest, ExecNeedsASelectedEntry) {
  auto& list = form().list("lstWindows");
  desktop.Destroy(target);
  tabs->UserSelect(kTabList);
  // With the target destroyed and no other window, the list is empty and clicking Exec has nothing
  // to act on.
  ASSERT_EQ(list.count(), 0);
  form().button("cmdExec").UserClick();
  // A window added after the list was built shows up only after Reload and switching tabs.
  WindowHandle late = desktop.Add({.title = "後から", .style = kResizable});
  form().button("cmdReload").UserClick();
  tabs->UserSelect(kTabDrag);
  tabs->UserSelect(kTabList);
  ASSERT_EQ(list.count(), 1);
  // SetListIndex without "User" clears the selection without acting as a user click, so Exec then
  // runs with index -1.
  list.SetListIndex(-1);
  desktop.calls.clear();
  form().button("cmdExec").UserClick();
  EXPECT_TRUE(desktop.calls.empty());
  // Nothing was applied, so the record is still a default UndoInfo and the undo button stays off.
  EXPECT_EQ(Record(), UndoInfo{});
  EXPECT_FALSE(Enabled("cmdUndo"));
  list.UserSetListIndex(0);
  form().button("cmdExec").UserClick();
  // Once the entry is selected, Exec applies to the window added later and records it.
  EXPECT_EQ(Record().hWnd, late);
}

// The test case name, the field that gets the bad text, the text itself, and the error expected
// for that field.
struct NotANumberCase {
  const char* name;
  const char* field;
  const char* text;
  const char* message;
};
void PrintTo(const NotANumberCase& c, std::ostream* os) { *os << c.name; }
// A size beyond what a window can have (a stored WIDTH=99999999999) is refused like text: it is
// never converted.
const NotANumberCase kNotANumberCases[] = {
    {"WidthText", "txtWidth", "12a", "ウィンドウの幅が数値ではありません"},
    {"HeightText", "txtHeight", "x", "ウィンドウの高さが数値ではありません"},
    {"WidthBeyond32Bits", "txtWidth", "99999999999", "ウィンドウの幅が数値ではありません"},
    {"HeightBelow32Bits", "txtHeight", "-3000000000", "ウィンドウの高さが数値ではありません"}};

class NotANumberTest : public ApplyTest, public ::testing::WithParamInterface<NotANumberCase> {};

// The text is entered the way a paste would be, so the field holds characters that a number-only
// field would not let through when typed.
TEST_P(NotANumberTest, ExecRefusesAFieldThatIsNotANumber) {
  const NotANumberCase& c = GetParam();
  SCOPED_TRACE(c.field);
  tabs->UserSelect(kTabList);
  form().option("optSelect(0)").UserSelect();
  UserType(c.field, c.text);  // pasted
  desktop.calls.clear();
  form().button("cmdExec").UserClick();
  ASSERT_EQ(backend.messageBoxes.size(), 1u);
  EXPECT_EQ(backend.messageBoxes[0].text, c.message);
  EXPECT_EQ(backend.messageBoxes[0].flags, kMbOk | kMbIconError);
  EXPECT_EQ(backend.messageBoxes[0].caption, "Pemka v2.00");
  // After the error the focus goes back to the field that failed, so the user can correct it at
  // once.
  EXPECT_EQ(backend.focused, &form().control(c.field));
  EXPECT_TRUE(desktop.calls.empty());
  EXPECT_FALSE(Enabled("cmdUndo"));
}

INSTANTIATE_TEST_SUITE_P(Fields, NotANumberTest, ::testing::ValuesIn(kNotANumberCases),
                         [](const ::testing::TestParamInfo<NotANumberCase>& info) {
                           return std::string(info.param.name);
                         });

// The answer to the notice, what it writes to the settings, and whether the change goes ahead.
struct NoticeCase {
  // The scripted reply to the Yes/No/Cancel notice.
  int answer;
  const char* written;  // nullptr: nothing written
  // Whether the apply or undo continues after the reply.
  bool goesAhead;
};
void PrintTo(const NoticeCase& c, std::ostream* os) { *os << AnswerName(c.answer); }
// Yes stores the flag as True and continues. No stores False and continues. Cancel stores nothing
// and stops.
const NoticeCase kNoticeCases[] = {{kIdYes, "DIALOG/NOSHOWUNDOERR=True", true},
                                   {kIdNo, "DIALOG/NOSHOWUNDOERR=False", true},
                                   {kIdCancel, nullptr, false}};
// Shared by the apply and undo notice suites, so both name their cases after the reply.
std::string NoticeCaseName(const ::testing::TestParamInfo<NoticeCase>& info) {
  return AnswerName(info.param.answer);
}

class ApplyNoticeTest : public ApplyTest, public ::testing::WithParamInterface<NoticeCase> {};

// The notice appears only for a target that is already layered while the desktop cannot read its
// level back. The first apply, to a target that is not layered, therefore shows no box.
TEST_P(ApplyNoticeTest, ANoticeWhereTheLevelCannotBeReadBack) {
  const NoticeCase& c = GetParam();
  SCOPED_TRACE(c.answer);
  WindowHandle layered = desktop.Add(
      {.title = "半透明", .style = kResizable, .exStyle = kWsExLayered, .rect = {0, 0, 100, 100}});
  desktop.SetLayeredWindowAttributes(layered, 0, 200, kLwaAlpha);
  desktop.SetReadTranslucencyAvailable(false);
  // This plain apply also sets the record that a cancelled notice must leave in place.
  Apply(target);  // not layered: no notice
  ASSERT_TRUE(backend.messageBoxes.empty());
  const UndoInfo before = Record();
  desktop.calls.clear();
  options.writes.clear();
  backend.ScriptAnswers({c.answer});
  Apply(layered);
  ASSERT_EQ(backend.messageBoxes.size(), 1u);
  EXPECT_EQ(backend.messageBoxes[0].text, NoticeText("スタイル変更処理をキャンセルする "));
  EXPECT_EQ(backend.messageBoxes[0].flags, kMbYesNoCancel | kMbIconWarning);
  EXPECT_EQ(backend.messageBoxes[0].caption, "Pemka v2.00");
  EXPECT_EQ(options.writes,
            c.written ? std::vector<std::string>{c.written} : std::vector<std::string>{});
  // The flag in the main state follows the answer, and it is true only after Yes.
  EXPECT_EQ(main->state().flgNoShowUndoErr, c.answer == kIdYes);
  EXPECT_EQ(desktop.calls.empty(), !c.goesAhead);
  if (c.goesAhead) {
    EXPECT_EQ(Record().hWnd, layered);
    EXPECT_TRUE(Record().flgWasLayered);
    // The level could not be read, so the record keeps 0 as the alpha even though the window was
    // layered at 200.
    EXPECT_EQ(Record().intAlpha, 0);  // nothing read back
  } else {
    EXPECT_EQ(Record(), before);
  }
  // Once told not to show it, it stays away.
  if (c.answer != kIdYes) backend.ScriptAnswers({kIdCancel});
  Apply(layered);
  // After Yes the second apply shows no notice, so the count stays at 1. Otherwise the notice
  // comes back, making 2.
  EXPECT_EQ(backend.messageBoxes.size(), c.answer == kIdYes ? 1u : 2u);
}

INSTANTIATE_TEST_SUITE_P(Answers, ApplyNoticeTest, ::testing::ValuesIn(kNoticeCases),
                         NoticeCaseName);

class UndoTest : public ApplyTest {};

// The undo runs in a fixed order: move back, clear topmost with a z-order-only call, show normal,
// then write back the original extended style (0 here). Writing the style removes the layered
// style that the apply added.
TEST_F(UndoTest, PutsTheWindowBackInOrderAndOnlyOnce) {
  UserCheck("chkAlwaysTop", 1);
  Level(128);
  UserCheck("chkCentering", 1);
  Apply(target);
  ASSERT_TRUE(ExStyle(target) & kWsExTopmost);
  desktop.calls.clear();
  Undo();
  EXPECT_EQ(desktop.calls,
            (std::vector<std::string>{
                Call("MoveWindow", target, 10, 10, 400, 300),
                Call("SetWindowPos", target, kHwndNoTopmost, 0, 0, 0, 0, kZOrderOnly),
                Call("ShowWindow", target, kSwShowNormal),
                Call("SetWindowLongValue", target, kGwlExStyle, 0)}));
  EXPECT_EQ(desktop.GetWindowRect(target), (Rect{10, 10, 410, 310}));
  EXPECT_EQ(ExStyle(target), 0u);
  EXPECT_FALSE(desktop.At(target).layered);
  EXPECT_FALSE(Enabled("cmdUndo"));
  // A finished undo clears the record, so the key-down after it finds nothing and makes no desktop
  // call.
  EXPECT_EQ(Record(), UndoInfo{});

  desktop.calls.clear();
  main->KeyDown('Z', 2);
  EXPECT_TRUE(desktop.calls.empty());
}

// The ShowWindow used to put the target into its state before the apply, and the command the undo
// must send to bring it back.
struct ShowStateCase {
  int show;
  int command;
};
void PrintTo(const ShowStateCase& c, std::ostream* os) { *os << c.show; }
// A maximised window comes back with SW_SHOWMAXIMIZED. One minimised with SW_MINIMIZE comes back
// with SW_SHOWMINIMIZED.
const ShowStateCase kShowStateCases[] = {{kSwShowMaximized, kSwShowMaximized},
                                         {kSwMinimize, kSwShowMinimized}};

class UndoShowStateTest : public UndoTest, public ::testing::WithParamInterface<ShowStateCase> {};

TEST_P(UndoShowStateTest, TheRecordedShowStateComesBack) {
  const ShowStateCase& c = GetParam();
  SCOPED_TRACE(c.show);
  desktop.ShowWindow(target, c.show);
  // From the list, the apply first restores the window. The record keeps the state from before
  // that restore.
  Apply(target, true);
  desktop.calls.clear();
  main->KeyDown('Z', 2);
  // Without topmost or translucency there is no style step, so the undo makes three calls: the
  // move, the z-order call and the show, which comes last.
  ASSERT_EQ(desktop.calls.size(), 3u);
  EXPECT_EQ(desktop.calls[2], Call("ShowWindow", target, c.command));
  EXPECT_EQ(desktop.IsZoomed(target), c.show == kSwShowMaximized);
  EXPECT_EQ(desktop.IsIconic(target), c.show == kSwMinimize);
}

INSTANTIATE_TEST_SUITE_P(ShowStates, UndoShowStateTest, ::testing::ValuesIn(kShowStateCases));

// A target that was topmost and layered at 200 keeps both after the undo. The z-order call uses
// HWND_TOPMOST, and the level is restored by SetLayeredWindowAttributes without rewriting the
// style.
TEST_F(UndoTest, TopmostAndLevelThatWereThereStay) {
  desktop.At(target).exStyle = kWsExTopmost | kWsExLayered;
  desktop.SetLayeredWindowAttributes(target, 0, 200, kLwaAlpha);
  Level(128);
  Apply(target);
  ASSERT_EQ(desktop.At(target).layered->alpha, 128);
  desktop.calls.clear();
  Undo();
  EXPECT_EQ(desktop.calls, (std::vector<std::string>{
                               Call("MoveWindow", target, 10, 10, 400, 300),
                               Call("SetWindowPos", target, kHwndTopmost, 0, 0, 0, 0, kZOrderOnly),
                               Call("ShowWindow", target, kSwShowNormal),
                               Call("SetLayeredWindowAttributes", target, 200, kLwaAlpha)}));
  EXPECT_EQ(ExStyle(target), kWsExTopmost | kWsExLayered);
  EXPECT_EQ(desktop.At(target).layered->alpha, 200);
}

// When the recorded window no longer exists, the undo shows a warning, makes no desktop call,
// drops the record and turns the button off.
TEST_F(UndoTest, AWindowThatHasGoneIsReportedAndTheRecordDropped) {
  Apply(target);
  desktop.Destroy(target);
  desktop.calls.clear();
  Undo();
  ASSERT_EQ(backend.messageBoxes.size(), 1u);
  EXPECT_EQ(backend.messageBoxes[0].text, "アンドゥ対象のウィンドウが見つかりませんでした");
  EXPECT_EQ(backend.messageBoxes[0].flags, kMbOk | kMbIconWarning);
  EXPECT_EQ(backend.messageBoxes[0].caption, "Pemka v2.00");
  EXPECT_TRUE(desktop.calls.empty());
  EXPECT_EQ(Record(), UndoInfo{});
  EXPECT_FALSE(Enabled("cmdUndo"));
}

class UndoNoticeTest : public UndoTest, public ::testing::WithParamInterface<NoticeCase> {};

// The notice comes from the undo because read-back is switched off only after the apply, so the
// apply itself saw the level.
TEST_P(UndoNoticeTest, ANoticeWhereTheLevelCannotBeReadBack) {
  const NoticeCase& c = GetParam();
  SCOPED_TRACE(c.answer);
  Level(128);
  Apply(target);
  const UndoInfo before = Record();
  desktop.SetReadTranslucencyAvailable(false);
  desktop.calls.clear();
  options.writes.clear();
  backend.ScriptAnswers({c.answer});
  Undo();
  ASSERT_EQ(backend.messageBoxes.size(), 1u);
  EXPECT_EQ(backend.messageBoxes[0].text, NoticeText("アンドゥをキャンセルする "));
  EXPECT_EQ(backend.messageBoxes[0].flags, kMbYesNoCancel | kMbIconWarning);
  EXPECT_EQ(options.writes,
            c.written ? std::vector<std::string>{c.written} : std::vector<std::string>{});
  EXPECT_EQ(main->state().flgNoShowUndoErr, c.answer == kIdYes);
  // If the undo goes ahead, the 400 × 300 rectangle is back. On Cancel the applied 640 × 480
  // stays, and so do the record and the enabled button.
  EXPECT_EQ(desktop.GetWindowRect(target),
            (c.goesAhead ? Rect{10, 10, 410, 310} : Rect{10, 10, 650, 490}));
  EXPECT_EQ(Enabled("cmdUndo"), !c.goesAhead);
  EXPECT_EQ(Record(), c.goesAhead ? UndoInfo{} : before);
}

INSTANTIATE_TEST_SUITE_P(Answers, UndoNoticeTest, ::testing::ValuesIn(kNoticeCases),
                         NoticeCaseName);

// The child sits at screen {30, 40, 130, 70} inside the target at (10, 10). With chkCompulsion it
// can be resized to 200 × 50 in place.
TEST_F(UndoTest, AChildControlGoesBackToItsPlaceInItsParent) {
  WindowHandle child = desktop.Add(
      {.title = "", .style = kWsChild | kWsVisible, .rect = {30, 40, 130, 70}, .parent = target});
  UserCheck("chkCompulsion", 1);
  Typed("200", "50");
  Apply(child);
  EXPECT_EQ(desktop.GetWindowRect(child), (Rect{30, 40, 230, 90}));
  desktop.calls.clear();
  Undo();
  // The undo moves a child in its parent's coordinates: 30 - 10 = 20 and 40 - 10 = 30, with the
  // original 100 × 30 size.
  EXPECT_EQ(desktop.calls[0], Call("MoveWindow", child, 20, 30, 100, 30));
  EXPECT_EQ(desktop.GetWindowRect(child), (Rect{30, 40, 130, 70}));
}

// ---------------------------------------------------------------------------------------------
// Size bases: the typed size as the whole window, the visible frame or the client area.

// A window as today's desktops draw it: invisible borders of 7 pixels left, right and below,
// a caption and frame around the client area.
constexpr Rect kFrameInsets{7, 0, 7, 7};
// Space from the window rectangle to the client area: 8 on each side, 31 at the top and 8 at the
// bottom. Across, the client is 16 narrower and down 39 shorter than the window.
constexpr Rect kClientInsets{8, 31, 8, 8};

class BasisTest : public ApplyTest {
 protected:
  // Each basis test starts from a 400 × 300 window at (100, 100) with both insets and a typed 800
  // × 600. The restore rectangle matches, so restoring a maximised or minimised target returns it
  // there.
  void SetUp() override {
    ApplyTest::SetUp();
    FakeWindow& w = desktop.At(target);
    w.rect = w.restoreRect = {100, 100, 500, 400};
    w.frameInsets = kFrameInsets;
    w.clientInsets = kClientInsets;
    Typed("800", "600");
    desktop.calls.clear();
    program.extensions.sizeReport = true;  // as with a basis stored; the tests set the basis
  }
  // Measures the target through the same basis function the apply uses, so the tests check sizes
  // in the basis that was asked for.
  Rect Measured(SizeBasis basis) { return *BasisRect(desktop, target, basis); }
};

// Which move, if any, the apply performs after sizing.
enum class Move { None, Corner, Centre };
struct BasisCase {
  SizeBasis basis;
  int show;  // how the target is shown before the apply (from the list)
  Move move;
};
void PrintTo(const BasisCase& c, std::ostream* os) {
  *os << static_cast<int>(c.basis) << "/" << c.show << "/" << static_cast<int>(c.move);
}
// Crosses three bases, three show states and three moves into 27 cases.
std::vector<BasisCase> AllBasisCases() {
  std::vector<BasisCase> cases;
  for (SizeBasis basis : {SizeBasis::Window, SizeBasis::VisibleFrame, SizeBasis::ClientArea})
    for (int show : {kSwShowNormal, kSwShowMaximized, kSwMinimize})
      for (Move move : {Move::None, Move::Corner, Move::Centre})
        cases.push_back({basis, show, move});
  return cases;
}

class BasisMatrixTest : public BasisTest, public ::testing::WithParamInterface<BasisCase> {};

// Whatever the basis and the target's state, the basis measures exactly the typed size, a move
// places the frame the user sees (the window rectangle in the window basis), and the undo puts
// back exactly what was there.
TEST_P(BasisMatrixTest, TheBasisGetsTheTypedSizeTheMovePlacesTheFrameAndTheUndoIsExact) {
  const BasisCase& c = GetParam();
  program.sizeBasis = c.basis;
  desktop.SetWorkArea({0, 30, 1366, 768});
  if (c.move == Move::Corner) UserCheck("chkMove0", 1);
  if (c.move == Move::Centre) UserCheck("chkCentering", 1);
  desktop.ShowWindow(target, c.show);
  // The window is copied before the apply, with its show flags and restore rectangle, so the undo
  // can be compared field by field.
  const FakeWindow before = desktop.At(target);
  Apply(target, true);

  EXPECT_FALSE(desktop.IsZoomed(target) || desktop.IsIconic(target));
  const Rect measured = Measured(c.basis);
  EXPECT_EQ(measured.Width(), 800);
  EXPECT_EQ(measured.Height(), 600);
  // Moves place the visible frame, except in the window basis, where the window rectangle itself
  // is placed.
  const Rect placed =
      Measured(c.basis == SizeBasis::Window ? SizeBasis::Window : SizeBasis::VisibleFrame);
  const Rect window = desktop.GetWindowRect(target);
  if (c.move == Move::None) {
    EXPECT_EQ(window.left, 100);
    EXPECT_EQ(window.top, 100);
  } else if (c.move == Move::Corner) {
    EXPECT_EQ(placed.left, 0);
    EXPECT_EQ(placed.top, 30);
  } else {
    // Centred with halves to the even neighbour, as in the window basis.
    EXPECT_EQ(placed.left, static_cast<int>(RoundHalfEven(683 - placed.Width() / 2.0)));
    EXPECT_EQ(placed.top, static_cast<int>(RoundHalfEven(399 - placed.Height() / 2.0)));
  }
  EXPECT_TRUE(backend.notices.empty());

  // The undo has to bring back the rectangle, both show flags and the restore rectangle, so a
  // maximised target comes back maximised over its old restore position.
  Undo();
  const FakeWindow& after = desktop.At(target);
  EXPECT_EQ(after.rect, before.rect);
  EXPECT_EQ(after.zoomed, before.zoomed);
  EXPECT_EQ(after.iconic, before.iconic);
  EXPECT_EQ(after.restoreRect, before.restoreRect);
}

INSTANTIATE_TEST_SUITE_P(BasesStatesMoves, BasisMatrixTest, ::testing::ValuesIn(AllBasisCases()));

// A size as large as 32 bits hold (from option.ini, the larger-than-screen question answered
// yes) with the margins of each basis added: the system is asked for a size it accepts, no more
// than the largest window size, and nothing overflows on the way.
TEST_F(BasisTest, AHugeSizeIsClampedToWhatTheSystemAcceptsInEveryBasis) {
  // Both sizes are near the 32-bit limit, so adding a basis's margins would pass it. The apply
  // must keep each width and height it sends between 0 and kLargestWindowSize.
  for (SizeBasis basis : {SizeBasis::Window, SizeBasis::VisibleFrame, SizeBasis::ClientArea}) {
    SCOPED_TRACE(static_cast<int>(basis));
    program.sizeBasis = basis;
    for (const char* huge : {"2147483647", "2147483600"}) {
      Typed(huge, huge);
      desktop.calls.clear();
      // Yes answers the larger-than-screen question so the apply goes ahead.
      backend.ScriptAnswers({kIdYes});
      Apply(target);
      int sized = 0;
      for (const std::string& call : desktop.calls) {
        if (call.rfind("SetWindowPos(", 0) != 0) continue;
        // SetWindowPos(h,after,x,y,cx,cy,flags)
        std::vector<long long> args;
        // Each parsed argument starts after '(' or a comma. std::stoll stops at the next comma or
        // ')', and the loop ends after the last argument, which has no comma after it.
        for (size_t at = call.find('(') + 1; at < call.size(); at = call.find(',', at) + 1) {
          args.push_back(std::stoll(call.substr(at)));
          if (call.find(',', at) == std::string::npos) break;
        }
        ASSERT_EQ(args.size(), 7u) << call;
        // Z-order-only calls carry no size, so only calls that resize are checked and counted.
        if (args[6] & kSwpNoSize) continue;
        ++sized;
        EXPECT_GE(args[4], 0) << call;
        EXPECT_LE(args[4], kLargestWindowSize) << call;
        EXPECT_GE(args[5], 0) << call;
        EXPECT_LE(args[5], kLargestWindowSize) << call;
      }
      EXPECT_GE(sized, 1);
      // Undoing after each apply returns the target to its starting size before the next huge
      // value.
      Undo();
    }
  }
}

TEST_F(BasisTest, TheWindowRectangleGrowsByWhatLiesBetweenItAndTheBasis) {
  // The window grows by the margins of the basis. Visible frame: 800 + 7 + 7 = 814 wide and 600 +
  // 0 + 7 = 607 tall. Client area: 800 + 8 + 8 = 816 wide and 600 + 31 + 8 = 639 tall. The window
  // basis takes 800 × 600 as it is.
  const std::pair<SizeBasis, Rect> cases[] = {
      {SizeBasis::Window, {100, 100, 900, 700}},
      {SizeBasis::VisibleFrame, {100, 100, 914, 707}},
      {SizeBasis::ClientArea, {100, 100, 916, 739}},
  };
  for (const auto& [basis, expected] : cases) {
    SCOPED_TRACE(static_cast<int>(basis));
    // The rectangle is reset on each round so that every basis starts from the same 400 × 300
    // window.
    desktop.At(target).rect = {100, 100, 500, 400};
    desktop.calls.clear();
    program.sizeBasis = basis;
    Apply(target);
    EXPECT_EQ(desktop.calls, (Calls{Call("SetWindowPos", target, kHwndTop, 0, 0, expected.Width(),
                                         expected.Height(), kSwpNoMove)}));
    EXPECT_EQ(desktop.GetWindowRect(target), expected);
  }
}

// Without a visible frame reported (no composition) the visible-frame basis is the window's.
TEST_F(BasisTest, WithoutAReportedFrameTheVisibleFrameIsTheWindowRectangle) {
  // With no frame insets the visible frame equals the window rectangle, so the centred window is
  // exactly 800 × 600.
  desktop.At(target).frameInsets.reset();
  program.sizeBasis = SizeBasis::VisibleFrame;
  UserCheck("chkCentering", 1);
  Apply(target);
  EXPECT_EQ(desktop.GetWindowRect(target), (Rect{283, 69, 1083, 669}));
}

// At the new width the menu bar no longer needs its second row: the client area is measured
// again and the height corrected once.
TEST_F(BasisTest, AMenuBarThatUnwrapsAtTheNewWidthIsCorrectedOnce) {
  // The fake's menu bar takes a second 20-pixel row while the window is narrower than 900.
  FakeWindow& w = desktop.At(target);
  w.menuWrapWidth = 900;
  w.menuRowHeight = 20;
  program.sizeBasis = SizeBasis::ClientArea;
  Typed("1000", "600");
  desktop.calls.clear();
  Apply(target);
  // The first call is measured at the current 400 width, with a wrapped menu: 1000 + 16 = 1016
  // wide and 600 + 39 + 20 = 659 tall. At 1016 the menu fits in one row and the client gains 20,
  // so one correction to 639 follows. That correction uses no z-order change and no activation.
  EXPECT_EQ(desktop.calls,
            (Calls{Call("SetWindowPos", target, kHwndTop, 0, 0, 1016, 659, kSwpNoMove),
                   Call("SetWindowPos", target, kHwndTop, 0, 0, 1016, 639,
                        kSwpNoMove | kSwpNoZOrder | kSwpNoActivate)}));
  // Client area: 100 + 8 = 108 left and 100 + 31 = 131 top, with exactly 1000 × 600.
  EXPECT_EQ(Measured(SizeBasis::ClientArea), (Rect{108, 131, 1108, 731}));
  EXPECT_TRUE(backend.notices.empty());
}

// A target's own limits, and the notice expected beside the undo button when the size it took
// differs from the size asked.
struct ReportCase {
  const char* name;
  SizeBasis basis;
  Point minSize, maxSize;
  // Client sizes snap down to multiples of this step. A value of 0 means no grid.
  int grid;
  const char* title;
  const char* text;  // nullptr: no notice
};
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }
// With a minimum width of 1024, 1024 × 600 is reported. With a maximum window of 700 × 500, the
// visible frame is 700 - 14 = 686 by 500 - 7 = 493. A 14-pixel grid gives 57 × 14 = 798 and 42 ×
// 14 = 588. The title names the basis except in the window basis.
const ReportCase kReportCases[] = {
    {"Taken", SizeBasis::Window, {}, {}, 0, nullptr, nullptr},
    {"TakenInTheClientArea", SizeBasis::ClientArea, {}, {}, 0, nullptr, nullptr},
    {"OwnMinimum",
     SizeBasis::Window,
     {1024, 0},
     {},
     0,
     "指定どおりのサイズになりませんでした",
     "要求 800×600 → 実際 1024×600"},
    {"OwnMaximum",
     SizeBasis::VisibleFrame,
     {},
     {700, 500},
     0,
     "指定どおりのサイズになりませんでした（見える枠）",
     "要求 800×600 → 実際 686×493"},
    {"CharacterGrid",
     SizeBasis::ClientArea,
     {},
     {},
     14,
     "指定どおりのサイズになりませんでした（クライアント領域）",
     "要求 800×600 → 実際 798×588"},
};

class ReportTest : public BasisTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ReportTest, ASizeTheTargetDidNotTakeIsToldBesideTheUndoButton) {
  const ReportCase& c = GetParam();
  FakeWindow& w = desktop.At(target);
  w.minSize = c.minSize;
  w.maxSize = c.maxSize;
  w.clientGrid = c.grid;
  program.sizeBasis = c.basis;
  // A size that was not taken is reported as a notice attached to cmdUndo, never as a message box,
  // and the undo stays available.
  Apply(target);
  EXPECT_TRUE(backend.messageBoxes.empty());
  EXPECT_TRUE(Enabled("cmdUndo"));
  if (!c.text) {
    EXPECT_TRUE(backend.notices.empty());
    return;
  }
  EXPECT_EQ(backend.notices, (std::vector<formkit::RecordedNotice>{{"cmdUndo", c.title, c.text}}));
}

INSTANTIATE_TEST_SUITE_P(Targets, ReportTest, ::testing::ValuesIn(kReportCases),
                         [](const ::testing::TestParamInfo<ReportCase>& info) {
                           return std::string(info.param.name);
                         });

// With no size basis stored the undo button says nothing beside it, whatever size was taken.
TEST_F(BasisTest, WithNoBasisStoredASizeNotTakenIsNotTold) {
  // The size report is turned off here, so a window widened to its 1024 minimum is changed and
  // recorded without any notice.
  program.extensions.sizeReport = false;
  desktop.At(target).minSize = {1024, 0};
  Apply(target);
  EXPECT_EQ(desktop.At(target).rect.Width(), 1024);
  EXPECT_TRUE(backend.messageBoxes.empty());
  EXPECT_TRUE(backend.notices.empty());
  EXPECT_TRUE(Enabled("cmdUndo"));
}

// No size was asked (kept, maximised), or the window cannot tell (hung): nothing is reported.
TEST_F(BasisTest, NothingIsReportedWhereNoSizeWasAskedOrTheTargetDoesNotAnswer) {
  // Three applies, none of which should report. The first keeps the size, the second maximises by
  // system command, and the third goes to a target that is restored first and then hangs.
  desktop.At(target).minSize = {1024, 0};
  UserCheck("chkNoChangeWindowSize", 1);
  Apply(target);
  UserCheck("chkNoChangeWindowSize", 0);
  UserCheck("chkCompulsion", 1);
  UserCheck("chkMaxMin(0)", 1);
  Apply(target);
  UserCheck("chkMaxMin(0)", 0);
  desktop.ShowWindow(target, kSwRestore);
  desktop.At(target).hung = true;
  Apply(target);
  EXPECT_TRUE(backend.notices.empty());
}

// A window of a program with higher rights refuses every change: one message says why, nothing
// is changed or recorded, and the undo of the previous apply stays as it was.
TEST_F(BasisTest, AWindowWithHigherRightsIsRefusedWithOneMessageAndNoRecord) {
  // An apply to another window first leaves a record and an enabled undo, which the refused apply
  // must not touch.
  WindowHandle other = desktop.Add({.title = "other", .style = kResizable, .rect = {0, 0, 50, 50}});
  Apply(other);
  const UndoInfo previous = Record();
  desktop.At(target).higherIntegrity = true;
  desktop.calls.clear();
  UserCheck("chkAlwaysTop", 1);
  Level(100);
  Apply(target, true);
  ASSERT_EQ(backend.messageBoxes.size(), 1u);
  // The text comes from HigherRightsMessage with the program name. Nothing reaches the desktop, so
  // the target keeps {100, 100, 500, 400}.
  EXPECT_EQ(backend.messageBoxes[0].text, HigherRightsMessage("Pemka"));
  EXPECT_EQ(backend.messageBoxes[0].caption, "Pemka v2.00");
  EXPECT_EQ(backend.messageBoxes[0].flags, kMbOk | kMbIconWarning);
  EXPECT_TRUE(desktop.calls.empty());
  EXPECT_EQ(Record(), previous);
  EXPECT_TRUE(Enabled("cmdUndo"));
  EXPECT_EQ(desktop.GetWindowRect(target), (Rect{100, 100, 500, 400}));
  EXPECT_TRUE(backend.notices.empty());
}

// --- A window that does not answer ------------------------------------------------------------

// Always on top and translucency 128 on the 400 × 300 target, after an apply to another window.
// A window that does not answer at all, or stops at its first change, is told at once and keeps
// what it was, and the other window's record stays; one that stops after a change keeps its
// record of before, says it stopped partway, and its undo brings it back once it answers again.
struct StoppingCase {
  // A target that stops answering partway, and what the test expects afterwards.
  const char* name;
  bool fromList;
  bool hung;                          // does not answer at all
  // Each desktop change asked of the window counts against this number. Once it is used up,
  // further changes find the window not answering.
  std::optional<int> answersChanges;  // answers this many changes, then stops
  const char* message;
  // Whether the record is replaced by one for this target, or left on the other window's apply.
  bool recorded;
  Rect rect;  // the target afterwards
  bool topmost;
  bool layered;
};
void PrintTo(const StoppingCase& c, std::ostream* os) { *os << c.name; }
// Zero changes answered, or only the list's OpenIcon answered, means nothing was made. The window
// keeps its rectangle and the record is not replaced. One change (two from the list) leaves the
// window resized and topmost. Two changes also give it the layered style. No level is set in any
// case.
const StoppingCase kStoppingCases[] = {
    {"NotAnsweringDrop",
     false,
     true,
     {},
     kNotAnsweringMessage,
     false,
     {10, 10, 410, 310},
     false,
     false},
    {"NotAnsweringList",
     true,
     true,
     {},
     kNotAnsweringMessage,
     false,
     {10, 10, 410, 310},
     false,
     false},
    {"StopsAtTheFirstChange",
     false,
     false,
     0,
     kNotAnsweringMessage,
     false,
     {10, 10, 410, 310},
     false,
     false},
    // From the list, opening the window from its icon comes first and counts as a change asked.
    {"StopsAtTheSizeFromTheList",
     true,
     false,
     1,
     kNotAnsweringMessage,
     false,
     {10, 10, 410, 310},
     false,
     false},
    {"StopsAfterTheSize",
     false,
     false,
     1,
     kStoppedAnsweringMessage,
     true,
     {10, 10, 650, 490},
     true,
     false},
    {"StopsAfterTheSizeFromTheList",
     true,
     false,
     2,
     kStoppedAnsweringMessage,
     true,
     {10, 10, 650, 490},
     true,
     false},
    {"StopsAfterTheStyle",
     false,
     false,
     2,
     kStoppedAnsweringMessage,
     true,
     {10, 10, 650, 490},
     true,
     true},
};

class StoppingTest : public ApplyTest, public ::testing::WithParamInterface<StoppingCase> {};

TEST_P(StoppingTest, TheUserIsToldAndOnlyWhatWasMadeIsRecorded) {
  const StoppingCase& c = GetParam();
  // Two steps kept (the extensions dialog's depth), so the change before is still there after.
  main->undo().SetDepth(2);
  WindowHandle other = desktop.Add({.title = "other", .style = kResizable, .rect = {0, 0, 50, 50}});
  Apply(other);
  const UndoInfo previous = Record();
  UserCheck("chkAlwaysTop", 1);
  Level(128);
  FakeWindow& w = desktop.At(target);
  w.hung = c.hung;
  w.answersChanges = c.answersChanges;
  Apply(target, c.fromList);

  ASSERT_EQ(backend.messageBoxes.size(), 1u);
  EXPECT_EQ(backend.messageBoxes[0].text, c.message);
  EXPECT_EQ(backend.messageBoxes[0].flags, kMbOk | kMbIconWarning);
  EXPECT_EQ(backend.messageBoxes[0].caption, "Pemka v2.00");
  EXPECT_TRUE(backend.notices.empty());
  EXPECT_EQ(desktop.GetWindowRect(target), c.rect);
  EXPECT_EQ((ExStyle(target) & kWsExTopmost) != 0, c.topmost);
  EXPECT_EQ((ExStyle(target) & kWsExLayered) != 0, c.layered);
  // Even where the layered style was set, the alpha call never happened, so the fake has no level
  // stored.
  EXPECT_FALSE(desktop.At(target).layered) << "no level was set";
  EXPECT_TRUE(Enabled("cmdUndo"));
  // No change may be left waiting on the fake desktop without a deadline after the apply gives up.
  EXPECT_TRUE(desktop.changesWithoutDeadline.empty());
  if (!c.recorded) {
    EXPECT_EQ(Record(), previous);
    return;
  }
  // The record is the target before the apply, even though only part of the change went through.
  EXPECT_EQ(Record(), (UndoInfo{.hWnd = target,
                                .lngWidth = 400,
                                .lngHeight = 300,
                                .lngTop = 10,
                                .lngLeft = 10,
                                .lngShowState = 0}));
  // Answering again: the undo brings back what the window was.
  w.hung = false;
  // The limit is cleared so the fake answers every change again.
  w.answersChanges.reset();
  Undo();
  // The undo succeeds without a new box, so the count stays at the one from the apply.
  EXPECT_EQ(backend.messageBoxes.size(), 1u);
  EXPECT_EQ(desktop.GetWindowRect(target), (Rect{10, 10, 410, 310}));
  EXPECT_EQ(ExStyle(target), 0u);
  // The change of the other window before it is the next undo, and the last.
  EXPECT_EQ(Record(), previous);
  ASSERT_TRUE(Enabled("cmdUndo"));
  // The second undo reaches the other window's record, puts it back at 50 × 50, and then no step
  // is left.
  Undo();
  EXPECT_EQ(desktop.GetWindowRect(other), (Rect{0, 0, 50, 50}));
  EXPECT_FALSE(Enabled("cmdUndo"));
}

INSTANTIATE_TEST_SUITE_P(Stops, StoppingTest, ::testing::ValuesIn(kStoppingCases),
                         [](const ::testing::TestParamInfo<StoppingCase>& info) {
                           return std::string(info.param.name);
                         });

// An undo of a window that does not answer (at all, or from its second call on) says so and
// keeps the record; the next undo, once the window answers, puts everything back.
TEST_F(UndoTest, AWindowThatDoesNotAnswerKeepsItsRecordForALaterTry) {
  // An empty optional means the window is hung from the start. The value 1 means it answers the
  // undo's first call, the move, and then stops.
  for (std::optional<int> answers : {std::optional<int>{}, std::optional<int>{1}}) {
    SCOPED_TRACE(answers ? "stops after the move" : "does not answer");
    UserCheck("chkAlwaysTop", 1);
    Apply(target);
    const UndoInfo record = Record();
    FakeWindow& w = desktop.At(target);
    w.hung = !answers;
    w.answersChanges = answers;
    backend.messageBoxes.clear();
    Undo();
    ASSERT_EQ(backend.messageBoxes.size(), 1u);
    EXPECT_EQ(backend.messageBoxes[0].text, kUndoNotAnswering);
    EXPECT_EQ(backend.messageBoxes[0].flags, kMbOk | kMbIconWarning);
    // A failed undo keeps the record and the button, and the target stays topmost because the
    // z-order step never ran.
    EXPECT_EQ(Record(), record);
    EXPECT_TRUE(Enabled("cmdUndo"));
    EXPECT_TRUE(ExStyle(target) & kWsExTopmost);

    w.hung = false;
    w.answersChanges.reset();
    // Once the window answers again, the same record undoes everything. The box count stays at 1,
    // and the next round starts from an empty record.
    Undo();
    EXPECT_EQ(backend.messageBoxes.size(), 1u);
    EXPECT_EQ(desktop.GetWindowRect(target), (Rect{10, 10, 410, 310}));
    EXPECT_FALSE(ExStyle(target) & kWsExTopmost);
    EXPECT_FALSE(Enabled("cmdUndo"));
    EXPECT_TRUE(desktop.changesWithoutDeadline.empty());
  }
}

}  // namespace
}  // namespace pemka
