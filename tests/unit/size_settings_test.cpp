/*
 * Drives the main form's size section through the fixture and checks what the width and height
 * fields end up showing. Mode 0 is typed sizes, mode 1 is the resolution list and mode 2 is the
 * work-area pattern list, and each mode enables only its own inputs. A resolution row or a pattern
 * fills both fields. With the ratio box checked, typing in one field sets the other by the ratio,
 * with halves rounded to the even neighbour. When the fields disagree, checking the box asks which
 * field leads. NumberText formats every value the fields show.
 */
#include "adjustment/size_settings.h"

#include <gtest/gtest.h>

#include <limits>

#include "case_names.h"
#include "foundation/win_constants.h"
#include "main_form_fixture.h"

namespace pemka {
namespace {

using formkit::Color;

// Loaded with the defaults: resolution mode, first row, 640 × 480.
class SizeTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    // The base setup runs first and then the form is loaded, so every SizeTest sees the loaded
    // defaults. RatioTest derives from MainFormTest instead, because it must store an option
    // before loading.
    Load();
  }
  // UserSelect raises the option's click as a user would, so the mode's enabling and refilling
  // run.
  void Mode(int i) { form().option("optSelect(" + std::to_string(i) + ")").UserSelect(); }
  // Typed sizes with the 4:3 box checked; 640 × 480 asks nothing.
  void TypedWithRatio() {
    Mode(0);
    UserCheck("chkVGA", 1);
    // 640 × 480 already has the 4:3 ratio, so checking the box must raise no question. The ASSERT
    // stops the test if one did.
    ASSERT_TRUE(backend.messageBoxes.empty());
  }
  std::pair<std::string, std::string> Fields() { return {Text("txtWidth"), Text("txtHeight")}; }
  void SetFields(const char* width, const char* height) {
    form().textBox("txtWidth").SetText(width);
    form().textBox("txtHeight").SetText(height);
  }
  // Returns the enabled state and also checks that the back colour tracks it: window colour when
  // enabled, button face when disabled.
  bool ShowsEnabled(const char* name) {
    auto& c = form().control(name);
    EXPECT_EQ(c.backColor(), c.enabled() ? Color::Window() : Color::ButtonFace()) << name;
    return c.enabled();
  }
};

TEST_F(SizeTest, EachSizeModeEnablesOnlyItsOwnInputs) {
  // This order enters each mode after a different one, so no mode's enabling relies on which mode
  // came before it.
  for (int mode : {0, 2, 1}) {
    Mode(mode);
    EXPECT_EQ(ShowsEnabled("txtWidth"), mode == 0) << mode;
    EXPECT_EQ(ShowsEnabled("txtHeight"), mode == 0) << mode;
    // The ratio box is only checked for its enabled state; it has no back colour rule.
    EXPECT_EQ(Enabled("chkVGA"), mode == 0) << mode;
    EXPECT_EQ(ShowsEnabled("lstResolution"), mode == 1) << mode;
    EXPECT_EQ(ShowsEnabled("lstPattern"), mode == 2) << mode;
  }
}

TEST_F(SizeTest, AResolutionRowFillsBothFieldsAsItStands) {
  EXPECT_EQ(form().list("lstResolution").items(),
            (std::vector<std::string>{"VGA   640*480", "SVGA  800*600", "XGA   1024*768",
                                      "SXGA  1280*1024", "UXGA  1600*1200"}));
  const std::pair<std::string, std::string> rows[] = {
      {"640", "480"}, {"800", "600"}, {"1024", "768"}, {"1280", "1024"}, {"1600", "1200"}};
  // Visiting the rows out of order shows that each selection replaces both fields, whatever row
  // was selected before.
  for (int row : {4, 2, 1, 3, 0}) {
    form().list("lstResolution").UserSetListIndex(row);
    EXPECT_EQ(Fields(), rows[row]) << row;
  }
  // The ratio box never reshapes a row, not even 5:4, whichever way the row arrives.
  TypedWithRatio();
  // Row 3 is set without the user path. 1280 × 1024 is 5:4, yet the fields keep those values and
  // are not reshaped to 4:3 although the box is checked.
  form().list("lstResolution").SetListIndex(3);
  EXPECT_EQ(Fields(), (std::pair<std::string, std::string>{"1280", "1024"}));
  // Re-entering resolution mode refills the fields from the selected row, again without applying
  // the ratio.
  Mode(1);
  EXPECT_EQ(Fields(), (std::pair<std::string, std::string>{"1280", "1024"}));
  Mode(0);
  // Each emptied field turns into 0, so both fields read 0 before the box is cleared and checked
  // again.
  UserType("txtWidth", "");
  UserType("txtHeight", "");
  UserCheck("chkVGA", 0);
  UserCheck("chkVGA", 1);  // both fields 0: the selected row comes back
  EXPECT_EQ(Fields(), (std::pair<std::string, std::string>{"1280", "1024"}));
}

TEST_F(SizeTest, PatternsAreSharesOfTheWorkArea) {
  // The fifth case shows that a side is right minus left and bottom minus top: {0, 30, 1366, 768}
  // is 1366 × 738, so its quarter is 683 × 369. Rows 0 to 3 give half the width, half the height,
  // a quarter and the whole area. An odd side gives a .5 field, for example 739 / 2 = 369.5.
  struct Case {
    Rect workArea;
    int row;
    const char* width;
    const char* height;
  } cases[] = {
      {{0, 0, 1366, 738}, 0, "683", "738"},     {{0, 0, 1366, 738}, 1, "1366", "369"},
      {{0, 0, 1366, 738}, 2, "683", "369"},     {{0, 0, 1366, 738}, 3, "1366", "738"},
      {{0, 30, 1366, 768}, 2, "683", "369"},    {{0, 0, 1366, 739}, 1, "1366", "369.5"},
      {{0, 0, 1365, 739}, 2, "682.5", "369.5"},
  };
  EXPECT_EQ(
      form().list("lstPattern").items(),
      (std::vector<std::string>{"縦 2分の1", "横 2分の1", "全体の4分の1", "デスクトップの大きさ"}));
  TypedWithRatio();  // no ratio for a pattern either
  for (const Case& c : cases) {
    desktop.SetWorkArea(c.workArea);
    // Clearing the selection first means the user's row choice is always a change, even when
    // consecutive cases use the same row.
    form().list("lstPattern").SetListIndex(-1);
    Mode(2);
    form().list("lstPattern").UserSetListIndex(c.row);
    EXPECT_EQ(Fields(), (std::pair<std::string, std::string>{c.width, c.height})) << c.row;
    Mode(0);
  }
}

TEST_F(SizeTest, TheRatioFollowsATypedFieldRoundingHalvesToEven) {
  // Width to height multiplies by 3/4 and height to width by 4/3, with halves going to the even
  // neighbour. 1366 gives 1024.5 → 1024, 1002 gives 751.5 → 752 and 1006 gives 754.5 → 754. Height
  // 1024 gives 1365.33 → 1365, and 9999 gives 13332.
  struct Case {
    const char* field;
    const char* typed;
    const char* other;
  } cases[] = {{"txtWidth", "1366", "1024"},  {"txtWidth", "1002", "752"},
               {"txtWidth", "1006", "754"},   {"txtWidth", "800", "600"},
               {"txtHeight", "1024", "1365"}, {"txtHeight", "768", "1024"},
               {"txtHeight", "9999", "13332"}};
  TypedWithRatio();
  for (const Case& c : cases) {
    UserType(c.field, c.typed);
    // The field being typed in is never rewritten by the ratio; only the other one changes.
    EXPECT_EQ(Text(c.field), c.typed) << c.typed;
    EXPECT_EQ(Text(c.field == std::string("txtWidth") ? "txtHeight" : "txtWidth"), c.other)
        << c.typed;
  }
  // Without the box the other field stays.
  UserCheck("chkVGA", 0);
  // With the box clear, the height keeps the 9999 left by the last ratio case.
  UserType("txtWidth", "1280");
  EXPECT_EQ(Fields(), (std::pair<std::string, std::string>{"1280", "9999"}));
}

TEST_F(SizeTest, TheRatioFollowsEveryKeyTyped) {
  TypedWithRatio();
  std::vector<std::string> heights;
  // Each keystroke is a separate UserType of the growing text, and the height is recomputed every
  // time: 12 × 3/4 = 9 and 128 × 3/4 = 96.
  for (const char* typed : {"1", "12", "128", "1280"}) {
    UserType("txtWidth", typed);
    heights.push_back(Text("txtHeight"));
  }
  EXPECT_EQ(heights, (std::vector<std::string>{"1", "9", "96", "960"}));
}

// The case empties field and then expects other to read otherAfter. Without the ratio that is the
// default 640 or 480. With the ratio it is 0, because 0 scaled by any ratio is 0.
struct EmptiedCase {
  const char* field;
  const char* other;
  bool ratio;
  const char* otherAfter;
};
// Gives gtest a readable description of a failing parameter.
void PrintTo(const EmptiedCase& c, std::ostream* os) {
  *os << c.field << (c.ratio ? " with the ratio" : "");
}
const EmptiedCase kEmptiedCases[] = {{"txtWidth", "txtHeight", false, "480"},
                                     {"txtWidth", "txtHeight", true, "0"},
                                     {"txtHeight", "txtWidth", false, "640"},
                                     {"txtHeight", "txtWidth", true, "0"}};

class EmptiedFieldTest : public SizeTest, public ::testing::WithParamInterface<EmptiedCase> {};

TEST_P(EmptiedFieldTest, AnEmptiedFieldBecomesASelectedZero) {
  const EmptiedCase& c = GetParam();
  Mode(0);
  // Checking with the default 640 × 480 asks nothing, so no answer is scripted.
  UserCheck("chkVGA", c.ratio);
  UserType(c.field, "");
  auto& box = form().textBox(c.field);
  EXPECT_EQ(box.text(), "0") << c.field << c.ratio;
  // The emptied field shows 0 with that one character selected, so the next key typed replaces it.
  EXPECT_EQ(box.selStart(), 0) << c.field << c.ratio;
  EXPECT_EQ(box.selLength(), 1) << c.field << c.ratio;
  EXPECT_EQ(Text(c.other), c.otherAfter) << c.field << c.ratio;
}

INSTANTIATE_TEST_SUITE_P(Fields, EmptiedFieldTest, ::testing::ValuesIn(kEmptiedCases),
                         [](const ::testing::TestParamInfo<EmptiedCase>& info) {
                           // The WithRatio or WithoutRatio suffix keeps the two cases per field
                           // distinct, because gtest needs unique names.
                           return CaseName(info.param.field) +
                                  (info.param.ratio ? "WithRatio" : "WithoutRatio");
                         });

constexpr int kNone = 0;
struct RatioBoxCase {
  const char* width;
  const char* height;
  // A case whose answer is kNone scripts nothing and expects no message box.
  int answer;  // kNone: no question
  const char* widthAfter;
  const char* heightAfter;
  // The check state expected after the click: 0 only when the question is cancelled.
  int box;
};
void PrintTo(const RatioBoxCase& c, std::ostream* os) {
  *os << c.width << "/" << c.height << " " << c.answer;
}
// 800 × 500 disagrees with 4:3. Yes keeps the width and sets 800 × 3/4 = 600. No keeps the height
// and sets 500 × 4/3 = 666.67 → 667. Cancel leaves both fields and clears the box. A zero field is
// filled from the other without a question, for example 600 × 4/3 = 800.
const RatioBoxCase kRatioBoxCases[] = {
    {"800", "600", kNone, "800", "600", 1},      {"800", "500", win::kIdYes, "800", "600", 1},
    {"800", "500", win::kIdNo, "667", "500", 1}, {"800", "500", win::kIdCancel, "800", "500", 0},
    {"0", "600", kNone, "800", "600", 1},        {"800", "0", kNone, "800", "600", 1},
};

class RatioBoxTest : public SizeTest, public ::testing::WithParamInterface<RatioBoxCase> {};

TEST_P(RatioBoxTest, CheckingTheRatioBoxAsksWhichFieldLeadsWhenTheyDisagree) {
  const RatioBoxCase& c = GetParam();
  Mode(0);
  SetFields(c.width, c.height);
  // The scripted reply goes to the next message box, and is only queued where a question is
  // expected.
  if (c.answer != kNone) backend.ScriptAnswers({c.answer});
  UserCheck("chkVGA", 1);
  EXPECT_EQ(Fields(), (std::pair<std::string, std::string>{c.widthAfter, c.heightAfter}))
      << c.width << "/" << c.height << " " << c.answer;
  EXPECT_EQ(Check("chkVGA"), c.box) << c.width << "/" << c.height << " " << c.answer;
  if (c.answer == kNone) {
    EXPECT_TRUE(backend.messageBoxes.empty()) << c.width << "/" << c.height;
    return;
  }
  // Exactly one question is asked, with Yes/No/Cancel buttons and a question icon, captioned with
  // the composed app title.
  ASSERT_EQ(backend.messageBoxes.size(), 1u);
  EXPECT_EQ(backend.messageBoxes[0].text,
            "幅を元に、比率を計算します。よろしいですか？\r\n\r\n"
            "※ [ いいえ(N) ]で、高さを元に比率計算します。");
  EXPECT_EQ(backend.messageBoxes[0].flags, win::kMbYesNoCancel | win::kMbIconQuestion);
  EXPECT_EQ(backend.messageBoxes[0].caption, "Pemka v2.00");
}

INSTANTIATE_TEST_SUITE_P(Sizes, RatioBoxTest, ::testing::ValuesIn(kRatioBoxCases));

TEST_F(SizeTest, LeavingAFieldRewritesItsNumber) {
  Mode(0);
  // The leading zero stays while typing; leaving the field rewrites it from its number.
  UserType("txtWidth", "0800");
  UserLeave("txtWidth");
  EXPECT_EQ(Text("txtWidth"), "800");
  UserType("txtHeight", "abc");  // pasted: left for the user to correct
  UserLeave("txtHeight");
  EXPECT_EQ(Text("txtHeight"), "abc");

  UserType("txtHeight", "600");
  UserCheck("chkVGA", 1);
  // With the ratio on, typing 0640 already sets the height to 480, and leaving rewrites only the
  // width to 640.
  UserType("txtWidth", "0640");
  UserLeave("txtWidth");
  EXPECT_EQ(Fields(), (std::pair<std::string, std::string>{"640", "480"}));
}

// The fields' text is what "%.0f" (whole values) and "%.1f" (the rest) print into 64 bytes: the
// exact value rounded to the digits shown, a tie to the even digit.
TEST(NumberTextTest, WholeValuesHaveNoFractionTheRestOneRoundedDecimal) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-0.0, "-0"},
      {683, "683"},
      {682.5, "682.5"},
      {-2.5, "-2.5"},
      {0.05, "0.1"},  // the double lies just above 0.05
      {0.15, "0.1"},  // and this one just below 0.15
      {0.95, "0.9"},
      {99.95, "100.0"},  // the tenth carries into the whole part
      {9.96, "10.0"},
      {0.25, "0.2"},  // exact ties go to the even tenth
      {0.75, "0.8"},
      {1.25, "1.2"},
      {-0.25, "-0.2"},
      {-0.04, "-0.0"},
      {-0.05, "-0.1"},
      {0.0039, "0.0"},
      {1e-300, "0.0"},
      {-1e-300, "-0.0"},
      {4503599627370495.5, "4503599627370495.5"},
      {9007199254740992.0, "9007199254740992"},
      {18446744073709549568.0, "18446744073709549568"},  // the largest below 2^64
      {18446744073709551616.0, "18446744073709551616"},
      {1e20, "100000000000000000000"},
      {-1e22, "-10000000000000000000000"},
      // Cut at 63 characters, as the 64-byte buffer cut them.
      {1e300, "100000000000000005250476025520442024870446858110815915491585411"},
      {-1e300, "-10000000000000000525047602552044202487044685811081591549158541"},
      {std::numeric_limits<double>::max(),
       "179769313486231570814527423731704356798070567525844996598917476"},
      {inf, "inf"},
      {-inf, "-inf"},
      {nan, "nan"},
      {-nan, "nan"},
  };
  // The expected text is streamed on failure because several inputs, such as the two NaNs, look
  // alike in gtest's value output.
  for (const Case& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.text;
}

TEST_F(SizeTest, ThePatternModeTakesAwayForcedResize) {
  SuppressWarnings();
  UserCheck("chkCompulsion", 1);
  // Maximise and minimise become enabled only once forced resize is checked.
  ASSERT_TRUE(Enabled("chkMaxMin(0)"));
  Mode(2);
  EXPECT_FALSE(Enabled("chkCompulsion"));
  EXPECT_FALSE(Enabled("chkMaxMin(0)"));
  EXPECT_FALSE(Enabled("chkMaxMin(1)"));
  Mode(0);
  EXPECT_TRUE(Enabled("chkCompulsion"));
  EXPECT_TRUE(Enabled("chkMaxMin(0)"));
  EXPECT_TRUE(Enabled("chkMaxMin(1)"));
  // Leaving pattern mode for resolution mode gives the box back too, not only typed mode.
  Mode(2);
  Mode(1);
  EXPECT_TRUE(Enabled("chkCompulsion"));

  // While the size stays as it is, no size mode gives the box back.
  UserCheck("chkAlwaysTop", 1);
  // With always-on-top and the size-stays box both checked, the mode options are disabled, so
  // SizeModeClick is called directly instead of through a user click.
  UserCheck("chkNoChangeWindowSize", 1);
  for (int mode : {0, 1}) {
    main->size().SizeModeClick(mode);
    EXPECT_FALSE(Enabled("chkCompulsion")) << mode;
  }
}

// The ratio the options chose (stored as APP/VGA_RATIO): the box names it, and the other field
// follows a typed one by that ratio with the same rounding. 4:3 keeps the box's own texts.
struct RatioCase {
  const char* name;
  const char* stored;  // nullptr: no such key
  const char* caption;
  const char* width;
  const char* heightFromIt;
  const char* height;
  const char* widthFromIt;
  const char* agreeing;  // a width and height that ask nothing: "WxH"
};
void PrintTo(const RatioCase& c, std::ostream* os) { *os << c.name; }
const RatioCase kRatioCases[] = {
    {"Absent", nullptr, "4：3比率に自動計算(&V)", "1366", "1024", "768", "1024", "800x600"},
    {"Unknown", "6", "4：3比率に自動計算(&V)", "1006", "754", "768", "1024", "800x600"},
    {"Wide", "1", "16：9比率に自動計算(&V)", "1000", "562", "1080", "1920", "1920x1080"},
    {"Sixteen10", "2", "16：10比率に自動計算(&V)", "1366", "854", "1050", "1680", "1280x800"},
    {"UltraWide", "3", "21：9比率に自動計算(&V)", "1000", "429", "1080", "2520", "2520x1080"},
    {"Upright", "4", "9：16比率に自動計算(&V)", "540", "960", "1000", "562", "1080x1920"},
    {"Square", "5", "1：1比率に自動計算(&V)", "777", "777", "123", "123", "500x500"},
};

class RatioTest : public MainFormTest, public ::testing::WithParamInterface<RatioCase> {};

TEST_P(RatioTest, TheBoxNamesTheChosenRatioAndTheFieldsFollowIt) {
  const RatioCase& c = GetParam();
  if (c.stored) options.Set("APP", "VGA_RATIO", c.stored);
  // The tooltip read before Load is the box's own 4:3 text, kept for comparison.
  const std::string tip43 = form().check("chkVGA").tooltip();
  Load();
  EXPECT_EQ(Text("chkVGA"), c.caption);
  const std::string tip = form().check("chkVGA").tooltip();
  // A caption starting with 4：3 keeps the box's own tooltip. Any other caption gets a tooltip
  // built from the caption's text before 比率.
  if (std::string(c.caption).rfind("4：3", 0) == 0) {
    EXPECT_EQ(tip, tip43);
  } else {
    EXPECT_EQ(tip, std::string("入力された値から、縦横比が自動的に") +
                       std::string(c.caption).substr(0, std::string(c.caption).find("比率")) +
                       "になるように数値を計算します。");
  }
  // A pair that already has the ratio asks nothing when the box is checked.
  form().option("optSelect(0)").UserSelect();
  const std::string agreeing = c.agreeing;
  // The agreeing pair is split at its x into the width and height texts.
  form().textBox("txtWidth").SetText(agreeing.substr(0, agreeing.find('x')));
  form().textBox("txtHeight").SetText(agreeing.substr(agreeing.find('x') + 1));
  UserCheck("chkVGA", 1);
  EXPECT_TRUE(backend.messageBoxes.empty());
  UserType("txtWidth", c.width);
  EXPECT_EQ(Text("txtHeight"), c.heightFromIt);
  UserType("txtHeight", c.height);
  EXPECT_EQ(Text("txtWidth"), c.widthFromIt);

  // Another pair asks which field leads.
  UserCheck("chkVGA", 0);
  // A height of 1 disagrees with every case's width, so checking the box asks. One box in total
  // shows that the agreeing pair asked nothing.
  form().textBox("txtHeight").SetText("1");
  backend.ScriptAnswers({win::kIdCancel});
  UserCheck("chkVGA", 1);
  EXPECT_EQ(backend.messageBoxes.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Stored, RatioTest, ::testing::ValuesIn(kRatioCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The options change the ratio while the main window is open: the box follows, and back at 4:3
// it has its own texts again.
TEST_F(SizeTest, TheBoxFollowsARatioChangedWhileTheWindowIsOpen) {
  // Captured at 4:3 so that both texts can be compared after returning to it.
  const std::string caption = Text("chkVGA"), tip = form().check("chkVGA").tooltip();
  program.ratio = AspectRatio::R21x9;
  // ShowRatio is called by hand after program.ratio changes, standing for the options changing it
  // while the window is open.
  main->size().ShowRatio();
  EXPECT_EQ(Text("chkVGA"), "21：9比率に自動計算(&V)");
  program.ratio = AspectRatio::R4x3;
  main->size().ShowRatio();
  EXPECT_EQ(Text("chkVGA"), caption);
  EXPECT_EQ(form().check("chkVGA").tooltip(), tip);
}

}  // namespace
}  // namespace pemka
