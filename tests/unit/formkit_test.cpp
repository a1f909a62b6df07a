/*
 * Tests the formkit control model against a headless backend that records message boxes and
 * answers them from a script. The fixture builds a small form from a layout table, attaches the
 * backend, and hooks each control's handler to a per-name run counter. Each test then compares the
 * value a setter reports with whether a handler ran. Separate tests cover the timer's interval
 * bounds, the backend's scripted answers, scaling of 96 dpi rectangles, and a contrast check for
 * text colours.
 */
#include <gtest/gtest.h>

#include "formkit/form.h"
#include "support/headless_backend.h"

namespace pemka::formkit {
namespace {

// A small form with one control of each kind whose handlers count their runs.
class ModelRules : public ::testing::Test {
 protected:
  HeadlessBackend backend;
  Form form{"frmTest", backend};
  // Handler runs keyed by control name; operator[] starts an unseen name at zero, so tests can
  // read counts for handlers that never ran.
  std::map<std::string, int> runs;

  void SetUp() override {
    // Each row gives a name, kind, container (nullptr for the form itself) and rectangle;
    // opt(0..2) share picContainer while optOther sits outside it, which the option test relies
    // on.
    static const LayoutRow table[] = {
        {"picContainer", Kind::PictureBox, nullptr, {364, 8, 345, 413}},
        {"chk", Kind::CheckBox, "picContainer", {8, 140, 157, 13}, "check"},
        {"opt(0)", Kind::OptionButton, "picContainer", {20, 40, 85, 13}},
        {"opt(1)", Kind::OptionButton, "picContainer", {20, 100, 97, 13}},
        {"opt(2)", Kind::OptionButton, "picContainer", {168, 100, 153, 13}},
        {"optOther", Kind::OptionButton, nullptr, {0, 0, 10, 10}},
        {"txt", Kind::TextBox, "picContainer", {24, 18, 33, 19}},
        {"lst", Kind::DropDownList, "picContainer", {12, 16, 117, 20}},
        {"hsc", Kind::HScrollBar, "picContainer", {20, 18, 165, 17}},
    };
    form.Build(table);
    backend.Attach(form);
    // n is captured by value, so each lambda counts under its own name; the names are string
    // literals and outlive the form.
    for (const char* n : {"chk", "opt(0)", "opt(1)", "opt(2)", "optOther", "lst"})
      form.control(n).onClick = [this, n] { ++runs[n]; };
    form.textBox("txt").onChange = [this] { ++runs["txt"]; };
    form.scroll("hsc").onChange = [this] { ++runs["hsc"]; };
    // The range is set after the handler is attached, yet the value pulled up to 10 counts no run,
    // as runs["hsc"] ending at 1 shows.
    form.scroll("hsc").SetRange(10, 255, 1, 10);
  }
};

TEST_F(ModelRules, CodeRunsTheHandlerOnlyWhenTheValueChanges) {
  auto& chk = form.check("chk");
  // The return tells whether the value was accepted, not whether it changed: 0 is accepted with no
  // run, a repeated 1 runs once, and 3 and -1 are refused and leave 2.
  EXPECT_TRUE(chk.SetValue(0));
  EXPECT_EQ(runs["chk"], 0);
  EXPECT_TRUE(chk.SetValue(1));
  EXPECT_TRUE(chk.SetValue(1));
  EXPECT_EQ(runs["chk"], 1);
  EXPECT_TRUE(chk.SetValue(2));
  EXPECT_EQ(runs["chk"], 2);
  EXPECT_FALSE(chk.SetValue(3));
  EXPECT_FALSE(chk.SetValue(-1));
  EXPECT_EQ(chk.value(), 2);

  // A text box is the exception: every write from code runs its change handler.
  auto& txt = form.textBox("txt");
  txt.SetText("640");
  txt.SetText("640");
  EXPECT_EQ(runs["txt"], 2);
  // A user write of the same text runs nothing; only the change to "64" brings the count to 3.
  txt.UserSetText("640");
  EXPECT_EQ(runs["txt"], 2);
  txt.UserSetText("64");
  EXPECT_EQ(runs["txt"], 3);

  auto& lst = form.list("lst");
  for (const char* row : {"a", "b", "c"}) lst.AddItem(row);
  EXPECT_TRUE(lst.SetListIndex(0));
  EXPECT_TRUE(lst.SetListIndex(0));
  EXPECT_EQ(runs["lst"], 1);
  // 3 is past the three rows and -2 is below -1, so both are refused; -1 clears the selection and
  // counts as a change.
  EXPECT_FALSE(lst.SetListIndex(3));
  EXPECT_FALSE(lst.SetListIndex(-2));
  EXPECT_TRUE(lst.SetListIndex(-1));
  EXPECT_EQ(runs["lst"], 2);
  lst.SetListIndex(2);
  lst.Clear();  // clearing resets the index without a click
  EXPECT_EQ(lst.listIndex(), -1);
  EXPECT_EQ(runs["lst"], 3);

  auto& hsc = form.scroll("hsc");
  EXPECT_EQ(hsc.value(), 10);  // the range pulls the value in
  EXPECT_TRUE(hsc.SetValue(255));
  EXPECT_TRUE(hsc.SetValue(255));
  // 256 and 9 fall outside 10..255 and are refused; of the two writes of 255 only the first runs
  // the handler.
  EXPECT_FALSE(hsc.SetValue(256));
  EXPECT_FALSE(hsc.SetValue(9));
  EXPECT_EQ(runs["hsc"], 1);
}

TEST_F(ModelRules, OptionButtonsOfOneContainerExcludeEachOther) {
  form.option("opt(1)").SetValue(true);
  // optOther belongs to another group, so setting it leaves opt(1) set and runs only optOther's
  // own handler.
  form.option("optOther").SetValue(true);
  EXPECT_EQ(runs["opt(1)"], 1);
  form.option("opt(2)").UserSelect();
  EXPECT_FALSE(form.option("opt(1)").value());
  EXPECT_TRUE(form.option("opt(2)").value());
  EXPECT_TRUE(form.option("optOther").value());  // another container's group
  EXPECT_EQ(form.option("opt(2)").group()->SelectedIndex(), 2);
  form.option("opt(2)").SetValue(true);
  EXPECT_EQ(runs["opt(2)"], 1);
  EXPECT_EQ(runs["opt(1)"], 1);  // a cleared button runs nothing
}

TEST_F(ModelRules, TextSetByCodePutsTheCaretAtTheEnd) {
  auto& txt = form.textBox("txt");
  txt.SetText("1280");
  EXPECT_EQ(txt.selStart(), 4);
  EXPECT_EQ(txt.selLength(), 0);
  // From position 2 in "1280" only two characters remain, so the length of 10 becomes 2.
  txt.SetSelection(2, 10);  // clamped to the text
  EXPECT_EQ(txt.selLength(), 2);
}

TEST_F(ModelRules, KeyPressHandlerDecidesTheKeyTheBoxReceives) {
  auto& txt = form.textBox("txt");
  EXPECT_EQ(txt.UserKeyPress('a'), 'a');
  // The key comes by reference; setting it to 0 makes UserKeyPress return 0, and other keys pass
  // through unchanged.
  txt.onKeyPress = [](int& key) {
    if (key == 'a') key = 0;
  };
  EXPECT_EQ(txt.UserKeyPress('a'), 0);
  EXPECT_EQ(txt.UserKeyPress('1'), '1');
}

TEST_F(ModelRules, ListRowsAddedInOneUpdateReachTheViewOnce) {
  struct CountingView : ControlView {
    int items = 0;
    // The bool adds 1 only for Items notifications.
    void Changed(Control&, Property p) override { items += p == Property::Items; }
  } view;
  auto& lst = form.list("lst");
  lst.AttachView(&view);
  // The Clear and 100 AddItem calls between BeginUpdate and EndUpdate reach the view as a single
  // Items change.
  lst.BeginUpdate();
  lst.Clear();
  for (int i = 0; i < 100; ++i) lst.AddItem(std::to_string(i));
  lst.EndUpdate();
  EXPECT_EQ(view.items, 1);
  EXPECT_EQ(lst.count(), 100);
}

TEST(Timer, RefusesIntervalsOutsideWhatItCanHoldAndTicksOnlyWhileRunning) {
  Timer t("Timer1");
  int ticks = 0;
  t.onTimer = [&] { ++ticks; };
  EXPECT_TRUE(t.SetInterval(500));
  // 65536 and -1 are refused and leave 500. Tick does nothing until the timer is enabled, and
  // interval 0 stops ticks even while enabled.
  EXPECT_FALSE(t.SetInterval(65536));
  EXPECT_FALSE(t.SetInterval(-1));
  EXPECT_EQ(t.interval(), 500);
  t.Tick();
  EXPECT_EQ(ticks, 0);
  t.SetEnabled(true);
  t.Tick();
  EXPECT_EQ(ticks, 1);
  EXPECT_TRUE(t.SetInterval(0));
  t.Tick();
  EXPECT_EQ(ticks, 1);
}

TEST(HeadlessBackend, AnswersMessageBoxesFromTheScriptAndRefusesSurprises) {
  HeadlessBackend backend;
  Form form("frmTest", backend);
  // One scripted answer, 7, serves the Yes/No box; the information-only OK box returns 1 without
  // it, and the third box, finding the script empty, throws and is not recorded.
  backend.ScriptAnswers({7});
  EXPECT_EQ(form.MsgBox("question", 0x4 | 0x20, "Pemka v2.00"), 7);
  EXPECT_EQ(form.MsgBox("note", 0x40, "Pemka v2.00"), 1);
  EXPECT_THROW(form.MsgBox("another question", 0x3, "Pemka v2.00"), std::logic_error);
  ASSERT_EQ(backend.messageBoxes.size(), 2u);
  EXPECT_EQ(backend.messageBoxes[0].text, "question");
  EXPECT_EQ(backend.messageBoxes[0].flags, 0x24u);
}

TEST(Layout, ScalesNinetySixDpiRectanglesWithMulDiv) {
  EXPECT_EQ(Scale({8, 8, 345, 373}, 96), (Rect96{8, 8, 345, 373}));
  // Each edge is multiplied by 144/96: 345 → 517.5 → 518, 373 → 559.5 → 560.
  EXPECT_EQ(Scale({8, 8, 345, 373}, 144), (Rect96{12, 12, 518, 560}));  // 517.5 rounds up
  EXPECT_EQ(Scale({717, 429, 0, 0}, 144), (Rect96{1076, 644, 0, 0}));
  EXPECT_EQ(Scale({33, 19, 0, 0}, 120), (Rect96{41, 24, 0, 0}));  // 41.25, 23.75
  EXPECT_EQ(MulDiv(-3, 3, 2), -5);                                // -4.5 away from zero
}

struct ContrastCase {
  std::uint32_t text, background;  // 0x00BBGGRR
  double ratio;
  bool readable;
};

TEST(Contrast, TheRatioOfLuminancesDecidesWhetherTextIsReadable) {
  // Black on white gives the full 21; readable holds at 10.5 and fails at 4.0, so the threshold
  // lies between them.
  const ContrastCase cases[] = {
      {0x000000, 0xFFFFFF, 21.0, true},
      {0xFFFFFF, 0x000000, 21.0, true},
      {0x808080, 0x808080, 1.0, false},
      {0xC00000, 0xF0F0F0, 10.5, true},  // the dark blue captions on the usual button face
      {0xC00000, 0x000000, 1.8, false},  // the same on a black scheme
      {0xFF0000, 0x000000, 2.4, false},  // the about dialog's blue on black
      {0x0000FF, 0xFFFFFF, 4.0, false},  // pure red on white, just short
  };
  for (const ContrastCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.text << " on " << c.background);
    // Expected ratios are rounded to one decimal, hence the 0.1 tolerance.
    EXPECT_NEAR(ContrastRatio(c.text, c.background), c.ratio, 0.1);
    EXPECT_EQ(ReadableOn(c.text, c.background), c.readable);
  }
}

}  // namespace
}  // namespace pemka::formkit
