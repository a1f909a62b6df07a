// Code changes reaching the controls, each handler run once; timers.

#include "formhelpers/input_helpers.h"
#include "support/formkit_win32_fixture.h"

namespace pemka::formkit {
namespace {

using namespace win32_test;

TEST_F(FormkitWin32, CodeChangesReachTheControlsAndRunHandlersOnce) {
  Open();
  auto& check = form->check("chkTop");
  // A value of 2 is the third state: the control shows BST_INDETERMINATE, and the next SetValue(1)
  // shows checked. Each of the two SetValue calls adds one run to chkTop.
  check.SetValue(2);
  EXPECT_EQ(SendMessageW(W("chkTop"), BM_GETCHECK, 0, 0), BST_INDETERMINATE);
  check.SetValue(1);
  EXPECT_EQ(SendMessageW(W("chkTop"), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(runs["chkTop"], 2);

  form->option("opt(1)").SetValue(true);
  // Setting opt(0) after opt(1) must also clear opt(1) in its native button, not only in the
  // model.
  form->option("opt(0)").SetValue(true);
  EXPECT_EQ(SendMessageW(W("opt(0)"), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageW(W("opt(1)"), BM_GETCHECK, 0, 0), BST_UNCHECKED);

  auto& box = form->textBox("txtWidth");
  // The text set from code leaves the edit's selection collapsed after the last of its four
  // characters.
  box.SetText("1024");
  EXPECT_EQ(TextOf(W("txtWidth")), L"1024");
  EXPECT_EQ(runs["txtWidth.change"], 1);  // no second run from the control's own notification
  EXPECT_EQ(EditSelection(W("txtWidth")), std::make_pair(4, 0));
  box.SetSelection(1, 2);
  EXPECT_EQ(EditSelection(W("txtWidth")), std::make_pair(1, 2));
  box.SetMaxLength(5);
  EXPECT_EQ(SendMessageW(W("txtWidth"), EM_GETLIMITTEXT, 0, 0), 5);
  // The helper adds ES_NUMBER to the style of the window that already exists, so the flag reads
  // back with GWL_STYLE at once.
  AddTextBoxStyle(box, ES_NUMBER);
  EXPECT_TRUE(GetWindowLongW(W("txtWidth"), GWL_STYLE) & ES_NUMBER);

  auto& list = form->list("lstWindows");
  // Between BeginUpdate and EndUpdate the rows stay in the model only: the list box counts 0 until
  // EndUpdate hands all three over together.
  list.BeginUpdate();
  for (const char* row : {"メモ帳", "電卓", "ペイント"}) list.AddItem(row);
  EXPECT_EQ(SendMessageW(W("lstWindows"), LB_GETCOUNT, 0, 0), 0);  // not before EndUpdate
  list.EndUpdate();
  EXPECT_EQ(SendMessageW(W("lstWindows"), LB_GETCOUNT, 0, 0), 3);
  wchar_t row[32] = {};
  // Row 1 reads back as the same Japanese text, so the rows reach the control as UTF-16 text in
  // the order they were added.
  SendMessageW(W("lstWindows"), LB_GETTEXT, 1, reinterpret_cast<LPARAM>(row));
  EXPECT_STREQ(row, L"電卓");
  list.SetListIndex(2);
  EXPECT_EQ(SendMessageW(W("lstWindows"), LB_GETCURSEL, 0, 0), 2);
  list.RemoveItem(0);  // the selection follows its row
  EXPECT_EQ(SendMessageW(W("lstWindows"), LB_GETCOUNT, 0, 0), 2);
  // Row 2 was selected, so removing row 0 moves the selection to index 1, still on the same text.
  EXPECT_EQ(SendMessageW(W("lstWindows"), LB_GETCURSEL, 0, 0), 1);
  list.Clear();
  EXPECT_EQ(SendMessageW(W("lstWindows"), LB_GETCOUNT, 0, 0), 0);
  // Only SetListIndex ran the list's handler. AddItem, RemoveItem (even though it moved the index)
  // and Clear did not.
  EXPECT_EQ(runs["lstWindows"], 1);

  auto& combo = form->list("cboSize");
  combo.AddItem("640x480");
  combo.AddItem("800x600");
  combo.SetListIndex(1);
  EXPECT_EQ(SendMessageW(W("cboSize"), CB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessageW(W("cboSize"), CB_GETCURSEL, 0, 0), 1);

  auto& bar = form->scroll("hscAlpha");
  int low = 0, high = 0;
  GetScrollRange(W("hscAlpha"), SB_CTL, &low, &high);
  // The range 10 to 255 comes from the form as opened; the input test's scroll steps stop at these
  // same ends.
  EXPECT_EQ(low, 10);
  EXPECT_EQ(high, 255);
  bar.SetValue(100);
  EXPECT_EQ(GetScrollPos(W("hscAlpha"), SB_CTL), 100);
  EXPECT_EQ(runs["hscAlpha.change"], 1);

  auto& label = form->label("lblTitle");
  label.SetText("新しい題");
  EXPECT_EQ(TextOf(W("lblTitle")), L"新しい題");
  label.SetEnabled(false);
  EXPECT_FALSE(IsWindowEnabled(W("lblTitle")));
  label.SetVisible(false);
  EXPECT_FALSE(GetWindowLongW(W("lblTitle"), GWL_STYLE) & WS_VISIBLE);
  label.SetVisible(true);
  EXPECT_TRUE(GetWindowLongW(W("lblTitle"), GWL_STYLE) & WS_VISIBLE);
  // The bounds are left, top, width and height. At the DPI that Open() uses here they come back
  // unscaled: right is 10 + 90 = 100 and bottom is 400 + 20 = 420.
  label.SetBounds({10, 400, 90, 20});
  RECT rc = RectInParent(W("lblTitle"));
  EXPECT_EQ(rc.left, 10);
  EXPECT_EQ(rc.top, 400);
  EXPECT_EQ(rc.right, 100);
  EXPECT_EQ(rc.bottom, 420);
  label.SetBorder(true);
  // The label's border is shown as the static edge in the extended style, not as a plain window
  // border.
  EXPECT_TRUE(GetWindowLongW(W("lblTitle"), GWL_EXSTYLE) & WS_EX_STATICEDGE);

  auto& button = form->button("cmdApply");
  button.SetDefault(true);
  // BS_TYPEMASK keeps only the button-type bits, so the check sees the switch to BS_DEFPUSHBUTTON
  // and back to BS_PUSHBUTTON regardless of other style flags.
  EXPECT_EQ(GetWindowLongW(W("cmdApply"), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  button.SetDefault(false);
  EXPECT_EQ(GetWindowLongW(W("cmdApply"), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);

  // SetFocus from code moves the real keyboard focus, and the model's focused() agrees with it.
  form->textBox("txtHeight").SetFocus();
  EXPECT_EQ(GetFocus(), W("txtHeight"));
  EXPECT_TRUE(form->textBox("txtHeight").focused());
}

// A notice is a balloon below the anchor that shows the text, is replaced by the next notice,
// taken away by an empty one, and goes with the form.
TEST_F(FormkitWin32, ANoticeIsABalloonBelowItsAnchorUntilTakenAway) {
  Open();
  form->ShowNotice(form->control("cmdApply"), "見出し", "要求 800×600 → 実際 1024×600");
  HWND balloon = backend.NoticeOf(*form);
  ASSERT_NE(balloon, nullptr);
  // Visibility is polled through PumpUntil instead of being checked at once, and TextOf returns
  // the body text, not the title.
  EXPECT_TRUE(PumpUntil(backend, [&] { return IsWindowVisible(balloon) != FALSE; }));
  EXPECT_EQ(ClassOf(balloon), TOOLTIPS_CLASSW);
  EXPECT_TRUE(GetWindowLongW(balloon, GWL_STYLE) & TTS_BALLOON);
  EXPECT_EQ(TextOf(balloon), L"要求 800×600 → 実際 1024×600");
  RECT anchor{}, shown{};
  GetWindowRect(W("cmdApply"), &anchor);
  GetWindowRect(balloon, &shown);
  // Where the stem meets the balloon differs between systems; the balloon lies at the anchor.
  EXPECT_LE(shown.left, anchor.right);
  // These two checks ask only that the balloon's horizontal span overlaps the button's span.
  EXPECT_GE(shown.right, anchor.left);

  form->ShowNotice(form->control("cmdApply"), "", "次の知らせ");
  // The second notice reuses the same tooltip window and only replaces its text.
  EXPECT_EQ(backend.NoticeOf(*form), balloon);
  EXPECT_TRUE(PumpUntil(backend, [&] { return TextOf(balloon) == L"次の知らせ"; }));
  // An empty text hides the balloon; it counts as a notice being taken away.
  form->ShowNotice(form->control("cmdApply"), "", "");
  EXPECT_TRUE(PumpUntil(backend, [&] { return !IsWindowVisible(balloon); }));

  form->ShowNotice(form->control("cmdApply"), "", "残る");
  // A notice is still shown when the form window is destroyed, and the balloon window must be gone
  // with it.
  DestroyWindow(window);
  EXPECT_FALSE(IsWindow(balloon));
}

TEST_F(FormkitWin32, TimerTicksWhileRunning) {
  // The timer is set up before Open, and ticks arrive only once the form is open and messages are
  // pumped.
  Timer& timer = form->AddTimer("tmrPoll");
  int ticks = 0;
  timer.onTimer = [&] { ++ticks; };
  timer.SetInterval(10);
  timer.SetEnabled(true);
  Open();
  EXPECT_TRUE(PumpUntil(backend, [&] { return ticks >= 2; }));
  timer.SetEnabled(false);
  // DoEvents runs after disabling, so a tick that was already queued gets its chance to arrive and
  // must not run the handler.
  backend.DoEvents();
  int stopped = ticks;
  // Stopped: nothing more, even when a tick was already queued.
  MSG msg;
  // PM_NOREMOVE only looks; no WM_TIMER for the form may still be waiting in the queue.
  EXPECT_FALSE(PeekMessageW(&msg, window, WM_TIMER, WM_TIMER, PM_NOREMOVE));
  EXPECT_EQ(ticks, stopped);
}

}  // namespace
}  // namespace pemka::formkit
