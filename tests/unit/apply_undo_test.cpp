#include "adjustment/apply.h"

#include <gtest/gtest.h>

#include "adjustment/undo.h"
#include "case_names.h"
#include "foundation/win_constants.h"
#include "main_form_fixture.h"

namespace pemka {
namespace {

using namespace win;

constexpr std::uint32_t kZOrderOnly = kSwpNoSize | kSwpNoMove | kSwpShowWindow;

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
  std::string text = std::string(name) + "(";
  ((text += std::to_string(args) + ","), ...);
  text.back() = ')';
  return text;
}

// Loaded with the defaults and no warnings: resolution mode with 640 × 480, the drag tab. The
// target is a 400 × 300 window at (10, 10).
class ApplyTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    SuppressWarnings();
    Load();
    desktop.calls.clear();
  }
  void Apply(WindowHandle h, bool fromList = false) {
    main->apply().ChangeWindowStyle(h, fromList);
  }
  void Undo() { form().button("cmdUndo").UserClick(); }
  const UndoInfo& Record() { return main->undo().udtUndo; }
  void Typed(const char* width, const char* height) {
    form().option("optSelect(0)").UserSelect();
    UserType("txtWidth", width);
    UserType("txtHeight", height);
  }
  void Level(int alpha) {
    UserCheck("chkTransparent", 1);
    form().scroll("hscLevel").UserSetValue(alpha);
  }
  std::uint32_t ExStyle(WindowHandle h) { return desktop.At(h).exStyle; }
};

class ApplyOnTopTest : public ApplyTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ApplyOnTopTest, ANormalTargetIsResizedWhereItStandsAndRecorded) {
  const bool onTop = GetParam();
  SCOPED_TRACE(onTop);
  UserCheck("chkAlwaysTop", onTop);
  Apply(target);
  EXPECT_EQ(desktop.calls,
            (std::vector<std::string>{Call("SetWindowPos", target, onTop ? kHwndTopmost : kHwndTop,
                                           0, 0, 640, 480, kSwpNoMove)}));
  EXPECT_EQ(desktop.GetWindowRect(target), (Rect{10, 10, 650, 490}));
  EXPECT_EQ((ExStyle(target) & kWsExTopmost) != 0, onTop);
  EXPECT_EQ(Record(), (UndoInfo{.hWnd = target,
                                .lngWidth = 400,
                                .lngHeight = 300,
                                .lngTop = 10,
                                .lngLeft = 10,
                                .lngShowState = 0}));
  EXPECT_TRUE(Enabled("cmdUndo"));
  EXPECT_TRUE(backend.messageBoxes.empty());
}

INSTANTIATE_TEST_SUITE_P(AlwaysOnTop, ApplyOnTopTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "On" : "Off");
                         });

using Calls = std::vector<std::string>;

struct RestoreCase {
  int show;
  bool fromList;
  Calls (*before)(WindowHandle target);  // the calls before the size
  int state;
  Rect recorded;  // the restored rectangle, whatever the window showed
};
void PrintTo(const RestoreCase& c, std::ostream* os) { *os << c.show << " " << c.fromList; }
const RestoreCase kRestoreCases[] = {
    {kSwShowMaximized,
     false,
     [](WindowHandle t) { return Calls{Call("ShowWindow", t, kSwRestore)}; },
     2,
     {10, 10, 410, 310}},
    {kSwShowMaximized,
     true,
     [](WindowHandle t) {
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

TEST_P(RestoreTest, AMaximisedOrMinimisedTargetIsRestoredFirst) {
  const RestoreCase& c = GetParam();
  SCOPED_TRACE(::testing::Message() << c.show << " " << c.fromList);
  desktop.ShowWindow(target, c.show);
  desktop.calls.clear();
  Apply(target, c.fromList);
  auto expected = c.before(target);
  expected.push_back(Call("SetWindowPos", target, kHwndTop, 0, 0, 640, 480, kSwpNoMove));
  EXPECT_EQ(desktop.calls, expected);
  EXPECT_EQ(desktop.GetWindowRect(target), (Rect{10, 10, 650, 490}));
  EXPECT_FALSE(desktop.IsZoomed(target) || desktop.IsIconic(target));
  EXPECT_EQ(Record().lngShowState, c.state);
  EXPECT_EQ((Rect{Record().lngLeft, Record().lngTop, Record().lngLeft + Record().lngWidth,
                  Record().lngTop + Record().lngHeight}),
            c.recorded);
}

INSTANTIATE_TEST_SUITE_P(ShowStates, RestoreTest, ::testing::ValuesIn(kRestoreCases));

struct SystemCommandCase {
  const char* box;
  std::uint32_t command;
  int reaction;  // the target's own handling of the command, as the fake desktop logs it
};
void PrintTo(const SystemCommandCase& c, std::ostream* os) { *os << c.box; }
const SystemCommandCase kSystemCommandCases[] = {{"chkMaxMin(0)", kScMaximize, kSwShowMaximized},
                                                 {"chkMaxMin(1)", kScMinimize, kSwMinimize}};

class SystemCommandTest : public ApplyTest,
                          public ::testing::WithParamInterface<SystemCommandCase> {};

TEST_P(SystemCommandTest, MaximiseAndMinimiseUseTheSystemCommandAndKeepTranslucency) {
  const SystemCommandCase& c = GetParam();
  SCOPED_TRACE(c.box);
  UserCheck("chkCompulsion", 1);
  UserCheck(c.box, 1);
  UserCheck("chkAlwaysTop", 1);
  Level(128);
  Apply(target);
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

INSTANTIATE_TEST_SUITE_P(Boxes, SystemCommandTest, ::testing::ValuesIn(kSystemCommandCases),
                         [](const ::testing::TestParamInfo<SystemCommandCase>& info) {
                           return CaseName(info.param.box);
                         });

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

TEST_F(ApplyTest, ALayeredTargetIsRecordedWithTheLevelReadBack) {
  desktop.At(target).exStyle = kWsExLayered;
  desktop.SetLayeredWindowAttributes(target, 0, 200, kLwaAlpha);
  Apply(target);
  EXPECT_TRUE(Record().flgWasLayered);
  EXPECT_EQ(Record().intAlpha, 200);
}

TEST_F(ApplyTest, ASizeBeyondTheScreenAsksFirst) {
  desktop.SetScreen({0, 0, 1024, 768});
  Apply(target);  // 640 × 480: the record that a refusal keeps
  const UndoInfo before = Record();
  desktop.calls.clear();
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
  EXPECT_TRUE(desktop.calls.empty());
  EXPECT_EQ(Record(), before);

  backend.ScriptAnswers({kIdYes});
  Apply(target);
  EXPECT_EQ(desktop.GetWindowRect(target), (Rect{10, 10, 1290, 1034}));
  EXPECT_EQ(Record().lngWidth, 640);
}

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
    if (c.warns) backend.ScriptAnswers({kIdNo});
    Apply(target);
    EXPECT_EQ(backend.messageBoxes.size(), c.warns ? 1u : 0u);
    EXPECT_EQ(desktop.calls.empty(), c.warns);
  }
}

struct MoveCase {
  const char* box;
  Rect workArea;
  const char* width;
  int x, y;
};
void PrintTo(const MoveCase& c, std::ostream* os) {
  *os << c.box << " " << c.workArea.top << " " << c.width;
}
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
  desktop.SetWorkArea(c.workArea);
  Typed(c.width, "600");
  UserCheck(c.box, 1);
  Apply(target);
  int w = std::stoi(c.width);
  EXPECT_EQ(desktop.calls, (std::vector<std::string>{
                               Call("SetWindowPos", target, kHwndTop, 0, 0, w, 600, kSwpNoMove),
                               Call("MoveWindow", target, c.x, c.y, w, 600)}));
  EXPECT_EQ(desktop.GetWindowRect(target), (Rect{c.x, c.y, c.x + w, c.y + 600}));
}

INSTANTIATE_TEST_SUITE_P(WorkAreas, MoveTest, ::testing::ValuesIn(kMoveCases));

// Closed between the list's rebuild and 実行: nothing visible happens, the record holds the
// window with an all-zero rectangle and the undo is offered, which then says the window is gone.
TEST_F(ApplyTest, AWindowThatIsGoneIsRecordedWithAZeroRectangleAndTheUndoSaysSo) {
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
  ASSERT_TRUE(Enabled("cmdUndo"));
  Undo();
  ASSERT_EQ(backend.messageBoxes.size(), 1u);
  EXPECT_EQ(backend.messageBoxes[0].text, "アンドゥ対象のウィンドウが見つかりませんでした");
}

TEST_F(ApplyTest, ExecNeedsASelectedEntry) {
  auto& list = form().list("lstWindows");
  desktop.Destroy(target);
  tabs->UserSelect(kTabList);
  ASSERT_EQ(list.count(), 0);
  form().button("cmdExec").UserClick();
  WindowHandle late = desktop.Add({.title = "後から", .style = kResizable});
  form().button("cmdReload").UserClick();
  tabs->UserSelect(kTabDrag);
  tabs->UserSelect(kTabList);
  ASSERT_EQ(list.count(), 1);
  list.SetListIndex(-1);
  desktop.calls.clear();
  form().button("cmdExec").UserClick();
  EXPECT_TRUE(desktop.calls.empty());
  EXPECT_EQ(Record(), UndoInfo{});
  EXPECT_FALSE(Enabled("cmdUndo"));
  list.UserSetListIndex(0);
  form().button("cmdExec").UserClick();
  EXPECT_EQ(Record().hWnd, late);
}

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
  int answer;
  const char* written;  // nullptr: nothing written
  bool goesAhead;
};
void PrintTo(const NoticeCase& c, std::ostream* os) { *os << AnswerName(c.answer); }
const NoticeCase kNoticeCases[] = {{kIdYes, "DIALOG/NOSHOWUNDOERR=True", true},
                                   {kIdNo, "DIALOG/NOSHOWUNDOERR=False", true},
                                   {kIdCancel, nullptr, false}};
std::string NoticeCaseName(const ::testing::TestParamInfo<NoticeCase>& info) {
  return AnswerName(info.param.answer);
}

class ApplyNoticeTest : public ApplyTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(ApplyNoticeTest, ANoticeWhereTheLevelCannotBeReadBack) {
  const NoticeCase& c = GetParam();
  SCOPED_TRACE(c.answer);
  WindowHandle layered = desktop.Add(
      {.title = "半透明", .style = kResizable, .exStyle = kWsExLayered, .rect = {0, 0, 100, 100}});
  desktop.SetLayeredWindowAttributes(layered, 0, 200, kLwaAlpha);
  desktop.SetReadTranslucencyAvailable(false);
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
  EXPECT_EQ(main->state().flgNoShowUndoErr, c.answer == kIdYes);
  EXPECT_EQ(desktop.calls.empty(), !c.goesAhead);
  if (c.goesAhead) {
    EXPECT_EQ(Record().hWnd, layered);
    EXPECT_TRUE(Record().flgWasLayered);
    EXPECT_EQ(Record().intAlpha, 0);  // nothing read back
  } else {
    EXPECT_EQ(Record(), before);
  }
  // Once told not to show it, it stays away.
  if (c.answer != kIdYes) backend.ScriptAnswers({kIdCancel});
  Apply(layered);
  EXPECT_EQ(backend.messageBoxes.size(), c.answer == kIdYes ? 1u : 2u);
}

INSTANTIATE_TEST_SUITE_P(Answers, ApplyNoticeTest, ::testing::ValuesIn(kNoticeCases),
                         NoticeCaseName);

class UndoTest : public ApplyTest {};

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
  EXPECT_EQ(Record(), UndoInfo{});

  desktop.calls.clear();
  main->KeyDown('Z', 2);
  EXPECT_TRUE(desktop.calls.empty());
}

struct ShowStateCase {
  int show;
  int command;
};
void PrintTo(const ShowStateCase& c, std::ostream* os) { *os << c.show; }
const ShowStateCase kShowStateCases[] = {{kSwShowMaximized, kSwShowMaximized},
                                         {kSwMinimize, kSwShowMinimized}};

class UndoShowStateTest : public UndoTest, public ::testing::WithParamInterface<ShowStateCase> {};

TEST_P(UndoShowStateTest, TheRecordedShowStateComesBack) {
  const ShowStateCase& c = GetParam();
  SCOPED_TRACE(c.show);
  desktop.ShowWindow(target, c.show);
  Apply(target, true);
  desktop.calls.clear();
  main->KeyDown('Z', 2);
  ASSERT_EQ(desktop.calls.size(), 3u);
  EXPECT_EQ(desktop.calls[2], Call("ShowWindow", target, c.command));
  EXPECT_EQ(desktop.IsZoomed(target), c.show == kSwShowMaximized);
  EXPECT_EQ(desktop.IsIconic(target), c.show == kSwMinimize);
}

INSTANTIATE_TEST_SUITE_P(ShowStates, UndoShowStateTest, ::testing::ValuesIn(kShowStateCases));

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
  EXPECT_EQ(desktop.GetWindowRect(target),
            (c.goesAhead ? Rect{10, 10, 410, 310} : Rect{10, 10, 650, 490}));
  EXPECT_EQ(Enabled("cmdUndo"), !c.goesAhead);
  EXPECT_EQ(Record(), c.goesAhead ? UndoInfo{} : before);
}

INSTANTIATE_TEST_SUITE_P(Answers, UndoNoticeTest, ::testing::ValuesIn(kNoticeCases),
                         NoticeCaseName);

TEST_F(UndoTest, AChildControlGoesBackToItsPlaceInItsParent) {
  WindowHandle child = desktop.Add(
      {.title = "", .style = kWsChild | kWsVisible, .rect = {30, 40, 130, 70}, .parent = target});
  UserCheck("chkCompulsion", 1);
  Typed("200", "50");
  Apply(child);
  EXPECT_EQ(desktop.GetWindowRect(child), (Rect{30, 40, 230, 90}));
  desktop.calls.clear();
  Undo();
  EXPECT_EQ(desktop.calls[0], Call("MoveWindow", child, 20, 30, 100, 30));
  EXPECT_EQ(desktop.GetWindowRect(child), (Rect{30, 40, 130, 70}));
}

}  // namespace
}  // namespace pemka
