/*
 * Exercises the main form's switch boxes. Forced resize, always on top and transparency each ask a
 * yes/no warning while their EXCLAMATIONDIALOG key reads 0 at the click, and each enables the
 * controls that depend on it. Further tests cover the two mirrored size-stays boxes that lock the
 * size controls, the mutual exclusion of maximise and minimise and of the corner and centring
 * boxes, and the list reload that forced resize triggers. The level field and scroll bar follow
 * each other within 10 to 255. Each SwitchTest starts from a loaded form.
 */
#include "adjustment/style_switches.h"

#include <gtest/gtest.h>

#include "case_names.h"
#include "foundation/win_constants.h"
#include "main_form_fixture.h"

namespace pemka {
namespace {

using formkit::Color;

const char* const kCompulsionText =
    "この機能を使うと、ターゲットとなるウィンドウ/コントロールを、強引にサイズ変更します。\r\n"
    "そのため、ターゲットアプリケーションの動作に悪影響を及ぼす可能性があります。\r\n\r\n"
    "それでもこの機能を有効にしますか？";
const char* const kTransparentText =
    "この機能を使うと、Windows自体が非常に重くなることがあります。\r\n\r\n"
    "それでもこの機能を有効にしますか？";
const char* const kAlwaysTopText =
    "この機能を使うと、ターゲットウィンドウは、閉じられるまで常に前面に表示された状態になります。"
    "\r\nまた、Pemkaからこの設定を元に戻すことは出来ません。\r\n\r\n"
    "それでもこの機能を有効にしますか？";

// Loaded with the defaults: every warning wanted, resolution mode, the drag tab.
class SwitchTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    Load();
  }
  // Writes the option store directly, so the new value is what the next click reads.
  void Warn(const char* key, const char* value) { options.Set("EXCLAMATIONDIALOG", key, value); }
  bool ShowsEnabled(const char* name) {
    auto& c = form().control(name);
    EXPECT_EQ(c.backColor(), c.enabled() ? Color::Window() : Color::ButtonFace()) << name;
    return c.enabled();
  }

 public:
  // What each switch decides besides its own state.
  void ExpectAlwaysTopDependents(bool on) { EXPECT_EQ(Enabled("chkNoChangeWindowSize"), on); }
  // Transparency enables its level bar, its level field and the dummy size-stays box.
  void ExpectTransparentDependents(bool on) {
    EXPECT_EQ(Enabled("hscLevel"), on);
    EXPECT_EQ(ShowsEnabled("txtLevel"), on);
    EXPECT_EQ(Enabled("chkNoChangeWindowSize_Dummy"), on);
  }
  // Forced resize enables maximise and minimise, disables the corner and centring boxes, and sets
  // the state flag.
  void ExpectCompulsionDependents(bool on) {
    EXPECT_EQ(Enabled("chkMaxMin(0)"), on);
    EXPECT_EQ(Enabled("chkMaxMin(1)"), on);
    EXPECT_EQ(Enabled("chkMove0"), !on);
    EXPECT_EQ(Enabled("chkCentering"), !on);
    EXPECT_EQ(main->state().flgCompulsion, on);
  }
};

struct WarningCase {
  const char* box;
  const char* key;
  const char* text;
  // The helper checking this box's dependent controls, called through the fixture as
  // (this->*dependents)(on).
  void (SwitchTest::*dependents)(bool);
};
void PrintTo(const WarningCase& c, std::ostream* os) { *os << c.box; }
const WarningCase kWarningCases[] = {
    {"chkCompulsion", "COMPULSION", kCompulsionText, &SwitchTest::ExpectCompulsionDependents},
    {"chkAlwaysTop", "ALWAYSTOP", kAlwaysTopText, &SwitchTest::ExpectAlwaysTopDependents},
    {"chkTransparent", "TRANCEPARENT", kTransparentText, &SwitchTest::ExpectTransparentDependents},
};

class WarningTest : public SwitchTest, public ::testing::WithParamInterface<WarningCase> {};

TEST_P(WarningTest, EachWarningShowsWhileItsKeyReadsZeroAtTheClick) {
  const WarningCase& c = GetParam();
  SCOPED_TRACE(c.box);
  // No: the box stays clear and its dependents stay as for a clear box.
  backend.ScriptAnswers({win::kIdNo});
  UserCheck(c.box, 1);
  EXPECT_EQ(Check(c.box), 0);
  (this->*c.dependents)(false);
  // Yes.
  backend.ScriptAnswers({win::kIdYes});
  UserCheck(c.box, 1);
  EXPECT_EQ(Check(c.box), 1);
  (this->*c.dependents)(true);
  // Both answered clicks showed the same warning text, flags and caption.
  ASSERT_EQ(backend.messageBoxes.size(), 2u);
  for (const auto& box : backend.messageBoxes) {
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.flags, win::kMbYesNo | win::kMbIconWarning);
    EXPECT_EQ(box.caption, "Pemka v2.00");
  }
  UserCheck(c.box, 0);
  (this->*c.dependents)(false);
  // Turned off after the load: read at the click, so it takes effect at once.
  Warn(c.key, "1");
  // With the key at 1 the click checks the box with no question, so the box count stays at 2.
  UserCheck(c.box, 1);
  EXPECT_EQ(Check(c.box), 1);
  (this->*c.dependents)(true);
  EXPECT_EQ(backend.messageBoxes.size(), 2u);
  UserCheck(c.box, 0);
  // Back at 0, the next check asks again and adds a third box.
  Warn(c.key, "0");
  backend.ScriptAnswers({win::kIdYes});
  UserCheck(c.box, 1);
  EXPECT_EQ(backend.messageBoxes.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Boxes, WarningTest, ::testing::ValuesIn(kWarningCases),
                         [](const ::testing::TestParamInfo<WarningCase>& info) {
                           return CaseName(info.param.box);
                         });

TEST_F(SwitchTest, ClearingForcedResizeClearsMaximiseAndMinimise) {
  SuppressWarnings();
  UserCheck("chkCompulsion", 1);
  UserCheck("chkMaxMin(1)", 1);
  UserCheck("chkCompulsion", 0);
  EXPECT_EQ(Check("chkMaxMin(0)"), 0);
  EXPECT_EQ(Check("chkMaxMin(1)"), 0);
  ExpectCompulsionDependents(false);
  EXPECT_TRUE(Enabled("optSelect(1)"));
  EXPECT_TRUE(ShowsEnabled("lstResolution"));
}

TEST_F(SwitchTest, ForcedResizeReloadsTheListOnTheListTabOnly) {
  SuppressWarnings();
  auto& list = form().list("lstWindows");
  tabs->UserSelect(kTabList);
  ASSERT_EQ(list.count(), 1);
  desktop.Add({.title = "後から開いた", .style = kResizable});
  // While flgLoading is set the click leaves the list alone. Once it is cleared, the click reloads
  // the list and the window added later appears.
  main->state().flgLoading = true;
  main->switches().CompulsionClick();
  EXPECT_EQ(list.count(), 1);
  main->state().flgLoading = false;
  main->switches().CompulsionClick();
  EXPECT_EQ(list.items(), (std::vector<std::string>{"後から開いた", "メモ帳"}));

  // On the drag tab the check does not reload, so the second added window is not listed.
  tabs->UserSelect(kTabDrag);
  desktop.Add({.title = "もう一つ", .style = kResizable});
  UserCheck("chkCompulsion", 1);
  EXPECT_EQ(list.count(), 2);
}

TEST_F(SwitchTest, TheSizeStaysBoxesCopyEachOtherAndHoldTheSizeControls) {
  SuppressWarnings();
  form().list("lstResolution").UserSetListIndex(2);
  UserCheck("chkCompulsion", 1);
  UserCheck("chkAlwaysTop", 1);
  UserCheck("chkTransparent", 1);
  struct Case {
    const char* clicked;
    const char* copy;
  } cases[] = {{"chkNoChangeWindowSize", "chkNoChangeWindowSize_Dummy"},
               {"chkNoChangeWindowSize_Dummy", "chkNoChangeWindowSize"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clicked);
    // Checking either box checks its copy, disables every mode option and size input, and clears
    // and disables forced resize.
    UserCheck(c.clicked, 1);
    EXPECT_EQ(Check(c.copy), 1);
    for (const char* name : {"optSelect(0)", "optSelect(1)", "optSelect(2)"})
      EXPECT_FALSE(Enabled(name)) << name;
    for (const char* name : {"txtWidth", "txtHeight", "lstResolution", "lstPattern"})
      EXPECT_FALSE(ShowsEnabled(name)) << name;
    EXPECT_EQ(Check("chkCompulsion"), 0);
    EXPECT_FALSE(Enabled("chkCompulsion"));
    ExpectCompulsionDependents(false);

    // A stray width makes the refill visible: 1024 comes from the XGA row selected at the start.
    form().textBox("txtWidth").SetText("1");
    UserCheck(c.clicked, 0);
    EXPECT_EQ(Check(c.copy), 0);
    for (const char* name : {"optSelect(0)", "optSelect(1)", "optSelect(2)"})
      EXPECT_TRUE(Enabled(name)) << name;
    // The resolution mode's click ran again: its list is back and its row refilled the fields.
    EXPECT_TRUE(ShowsEnabled("lstResolution"));
    EXPECT_FALSE(ShowsEnabled("txtWidth"));
    EXPECT_FALSE(ShowsEnabled("lstPattern"));
    EXPECT_EQ(Text("txtWidth"), "1024");
    EXPECT_TRUE(Enabled("chkCompulsion"));
    EXPECT_EQ(Check("chkCompulsion"), 0);
    // Forced resize is checked again so that the second pass starts from the same state.
    UserCheck("chkCompulsion", 1);
  }
}

TEST_F(SwitchTest, MaximiseAndMinimiseExcludeEachOtherAndHoldTheSizeControls) {
  SuppressWarnings();
  UserCheck("chkCompulsion", 1);
  // Maximise or minimise disables the resolution option and its list, and checking one clears the
  // other.
  UserCheck("chkMaxMin(0)", 1);
  EXPECT_FALSE(Enabled("optSelect(1)"));
  EXPECT_FALSE(ShowsEnabled("lstResolution"));
  UserCheck("chkMaxMin(1)", 1);
  EXPECT_EQ(Check("chkMaxMin(0)"), 0);
  EXPECT_FALSE(Enabled("optSelect(1)"));
  EXPECT_FALSE(ShowsEnabled("lstResolution"));
  UserCheck("chkMaxMin(0)", 1);
  EXPECT_EQ(Check("chkMaxMin(1)"), 0);
  EXPECT_FALSE(Enabled("optSelect(1)"));
  UserCheck("chkMaxMin(0)", 0);
  EXPECT_TRUE(Enabled("optSelect(1)"));
  EXPECT_TRUE(ShowsEnabled("lstResolution"));
}

// The answer to the second question, the one about forced resize.
const int kCompulsionAnswers[] = {win::kIdYes, win::kIdNo};

class CompulsionAgainTest : public SwitchTest, public ::testing::WithParamInterface<int> {};

TEST_P(CompulsionAgainTest, ClearingMaximiseAsksAboutForcedResizeAgainWhileItsWarningIsWanted) {
  const int answer = GetParam();
  SCOPED_TRACE(answer);
  // This Yes answers the warning for checking forced resize. The scripted answer below answers the
  // second question, which comes when maximise is cleared.
  backend.ScriptAnswers({win::kIdYes});
  UserCheck("chkCompulsion", 1);
  UserCheck("chkMaxMin(0)", 1);
  backend.ScriptAnswers({answer});
  UserCheck("chkMaxMin(0)", 0);
  ASSERT_EQ(backend.messageBoxes.size(), 2u);
  EXPECT_EQ(backend.messageBoxes[1].text, kCompulsionText);
  // Forced resize ends checked only on Yes; on No it is cleared along with its dependents. The
  // resolution option comes back either way.
  bool on = answer == win::kIdYes;
  EXPECT_EQ(Check("chkCompulsion"), on);
  EXPECT_EQ(Check("chkMaxMin(0)"), 0);
  EXPECT_EQ(Check("chkMaxMin(1)"), 0);
  ExpectCompulsionDependents(on);
  EXPECT_TRUE(Enabled("optSelect(1)"));
}

INSTANTIATE_TEST_SUITE_P(Answers, CompulsionAgainTest, ::testing::ValuesIn(kCompulsionAnswers),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return AnswerName(info.param);
                         });

TEST_F(SwitchTest, MoveToTheCornerAndCentringExcludeEachOther) {
  UserCheck("chkMove0", 1);
  UserCheck("chkCentering", 1);
  EXPECT_EQ(Check("chkMove0"), 0);
  UserCheck("chkMove0", 1);
  EXPECT_EQ(Check("chkCentering"), 0);
  // Clearing the corner box does not check centring back.
  UserCheck("chkMove0", 0);
  EXPECT_EQ(Check("chkCentering"), 0);
}

TEST_F(SwitchTest, TheLevelFieldAndBarFollowEachOther) {
  auto& bar = form().scroll("hscLevel");
  // Moving the bar writes its value into the field at once.
  bar.UserSetValue(100);
  EXPECT_EQ(Text("txtLevel"), "100");

  // A typed value under 10 does not move the bar. Leaving the field raises it to 10 and rewrites
  // the field.
  UserType("txtLevel", "5");
  EXPECT_EQ(bar.value(), 100);
  UserLeave("txtLevel");
  EXPECT_EQ(Text("txtLevel"), "10");
  EXPECT_EQ(bar.value(), 10);

  std::vector<int> values;
  // Typed text that is in range moves the bar at once. 3 is below 10 and leaves the bar at 10, 30
  // moves it, and 300 is above 255 and leaves it at 30.
  for (const char* typed : {"3", "30", "300"}) {
    UserType("txtLevel", typed);
    values.push_back(bar.value());
  }
  EXPECT_EQ(values, (std::vector<int>{10, 30, 30}));
  EXPECT_EQ(Text("txtLevel"), "300");
  UserLeave("txtLevel");
  EXPECT_EQ(Text("txtLevel"), "255");
  EXPECT_EQ(bar.value(), 255);

  // Empty, non-numeric, over-large or sign-only text leaves the bar at 255 after leaving the
  // field.
  for (const char* typed : {"", "abc", "1e9", "-"}) {
    UserType("txtLevel", typed);
    UserLeave("txtLevel");
    EXPECT_EQ(bar.value(), 255) << typed;
  }
}

}  // namespace
}  // namespace pemka
