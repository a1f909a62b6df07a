// The user's actions reaching the models: each handler runs once and without echo, focus
// reports, the key filter, a selection asked for on focus outlasting the click, mouse reports.

#include <vector>

#include "formhelpers/input_helpers.h"
#include "support/formkit_win32_fixture.h"

namespace pemka::formkit {
namespace {

using namespace win32_test;

TEST_F(FormkitWin32, UserActionsRunHandlersOnceWithoutEcho) {
  Open();
  // Check box: a click toggles 0 and 1, also out of the greyed state.
  SendMessageW(W("chkTop"), BM_CLICK, 0, 0);
  EXPECT_EQ(form->check("chkTop").value(), 1);
  EXPECT_EQ(SendMessageW(W("chkTop"), BM_GETCHECK, 0, 0), BST_CHECKED);
  form->check("chkTop").SetValue(2);
  SendMessageW(W("chkTop"), BM_CLICK, 0, 0);
  EXPECT_EQ(form->check("chkTop").value(), 1);
  SendMessageW(W("chkTop"), BM_CLICK, 0, 0);
  EXPECT_EQ(form->check("chkTop").value(), 0);
  EXPECT_EQ(SendMessageW(W("chkTop"), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(runs["chkTop"], 4);

  // Option buttons: the model clears the others, the controls follow.
  SendMessageW(W("opt(0)"), BM_CLICK, 0, 0);
  SendMessageW(W("opt(1)"), BM_CLICK, 0, 0);
  SendMessageW(W("opt(1)"), BM_CLICK, 0, 0);
  EXPECT_FALSE(form->option("opt(0)").value());
  EXPECT_TRUE(form->option("opt(1)").value());
  EXPECT_EQ(SendMessageW(W("opt(0)"), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageW(W("opt(1)"), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(runs["opt(0)"], 1);
  EXPECT_EQ(runs["opt(1)"], 1);

  // A list row chosen by the user, with the list's own notification to its parent.
  auto& list = form->list("lstWindows");
  for (const char* row : {"a", "b", "c"}) list.AddItem(row);
  HWND lst = W("lstWindows");
  SendMessageW(lst, LB_SETCURSEL, 2, 0);
  SendMessageW(GetParent(lst), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(lst), LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(lst));
  EXPECT_EQ(list.listIndex(), 2);
  EXPECT_EQ(runs["lstWindows"], 1);
  int doubleClicks = 0;
  list.onDblClick = [&] { ++doubleClicks; };
  SendMessageW(GetParent(lst), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(lst), LBN_DBLCLK),
               reinterpret_cast<LPARAM>(lst));
  EXPECT_EQ(doubleClicks, 1);

  auto& combo = form->list("cboSize");
  combo.AddItem("x");
  combo.AddItem("y");
  HWND cbo = W("cboSize");
  SendMessageW(cbo, CB_SETCURSEL, 1, 0);
  SendMessageW(GetParent(cbo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(cbo), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(cbo));
  EXPECT_EQ(combo.listIndex(), 1);
  EXPECT_EQ(runs["cboSize"], 1);

  // Scroll bar messages move by the steps and stop at the ends.
  auto& bar = form->scroll("hscAlpha");
  HWND hsc = W("hscAlpha");
  auto scroll = [&](WORD code, WORD pos = 0) {
    SendMessageW(GetParent(hsc), WM_HSCROLL, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(hsc));
  };
  struct Step {
    WORD code, pos;
    int expected;
  } steps[] = {{SB_LINERIGHT, 0, 11}, {SB_PAGERIGHT, 0, 21},  {SB_LINELEFT, 0, 20},
               {SB_PAGELEFT, 0, 10},  {SB_LINELEFT, 0, 10},   {SB_THUMBPOSITION, 200, 200},
               {SB_RIGHT, 0, 255},    {SB_PAGERIGHT, 0, 255}, {SB_LEFT, 0, 10},
               {SB_ENDSCROLL, 0, 10}};
  int changes = 0, last = bar.value();
  for (const Step& s : steps) {
    scroll(s.code, s.pos);
    EXPECT_EQ(bar.value(), s.expected) << s.code;
    EXPECT_EQ(GetScrollPos(hsc, SB_CTL), s.expected) << s.code;
    if (s.expected != last) ++changes;
    last = s.expected;
  }
  EXPECT_EQ(runs["hscAlpha.change"], changes);

  // Typing reaches the edit through the message loop; one change per character, no echo.
  Focus("txtHeight");
  SendMessageW(W("txtHeight"), EM_SETSEL, 0, -1);
  Type(L"12");
  EXPECT_EQ(TextOf(W("txtHeight")), L"12");
  EXPECT_EQ(form->textBox("txtHeight").text(), "12");
  EXPECT_EQ(runs["txtHeight.change"], 2);
  EXPECT_EQ(form->textBox("txtHeight").selStart(), 2);

  // A change handler that rewrites the text from code runs once for the typed key and once for
  // its own change, and the control shows the rewritten text.
  auto& width = form->textBox("txtWidth");
  width.onChange = [&] {
    ++runs["txtWidth.change"];
    if (width.text().size() > 4) width.SetText(width.text().substr(0, 4));
  };
  Focus("txtWidth");
  SendMessageW(W("txtWidth"), EM_SETSEL, 3, 3);
  Type(L"99");
  EXPECT_EQ(width.text(), "6409");
  EXPECT_EQ(TextOf(W("txtWidth")), L"6409");
  EXPECT_EQ(runs["txtWidth.change"], 3);

  // Buttons and labels click.
  SendMessageW(W("cmdApply"), BM_CLICK, 0, 0);
  EXPECT_EQ(runs["cmdApply"], 1);
  SendMessageW(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(W("lblTitle")), STN_CLICKED),
               reinterpret_cast<LPARAM>(W("lblTitle")));
  EXPECT_EQ(runs["lblTitle"], 1);
}

TEST_F(FormkitWin32, FocusIsReportedToTheModels) {
  Open();
  Focus("cmdApply");
  std::vector<std::string> events;
  for (const char* n : {"txtWidth", "lstWindows", "chkTop"}) {
    form->control(n).onGotFocus = [&events, n] { events.push_back(std::string("+") + n); };
    form->control(n).onLostFocus = [&events, n] { events.push_back(std::string("-") + n); };
  }
  Focus("txtWidth");
  Focus("lstWindows");
  Focus("chkTop");
  EXPECT_EQ(events, (std::vector<std::string>{"+txtWidth", "-txtWidth", "+lstWindows",
                                              "-lstWindows", "+chkTop"}));
  EXPECT_TRUE(form->check("chkTop").focused());
  EXPECT_FALSE(form->textBox("txtWidth").focused());
}

TEST_F(FormkitWin32, KeyFilterSwallowsAndReplacesKeys) {
  Open();
  auto& box = form->textBox("txtHeight");
  box.onKeyPress = [](int& key) {
    if (key == 'x')
      key = '0';  // replaced
    else if (key < '0' || key > '9')
      key = 0;  // swallowed
  };
  Focus("txtHeight");
  SendMessageW(W("txtHeight"), EM_SETSEL, 0, -1);
  Type(L"a1");
  EXPECT_EQ(TextOf(W("txtHeight")), L"1");
  EXPECT_EQ(box.text(), "1");
  EXPECT_EQ(runs["txtHeight.change"], 1);
  Type(L"x");
  EXPECT_EQ(box.text(), "10");

  // The numeric filter of the helpers: letters never arrive, Backspace does.
  box.onKeyPress = [](int& key) { key = NumericKeyFilter(static_cast<std::int16_t>(key), true); };
  Type(L"b2\b");
  EXPECT_EQ(box.text(), "10");
}

TEST_F(FormkitWin32, SelectAllAskedOnFocusOutlastsTheClick) {
  Open();
  auto& box = form->textBox("txtHeight");
  box.onGotFocus = [&] { SelectAllText(box); };
  Focus("txtWidth");
  HWND edit = W("txtHeight");
  SendMessageW(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
  SendMessageW(edit, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(6, 4));
  SendMessageW(edit, WM_LBUTTONUP, 0, MAKELPARAM(6, 4));
  backend.DoEvents();
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(EditSelection(edit), std::make_pair(0, 3));
  EXPECT_EQ(box.selStart(), 0);
  EXPECT_EQ(box.selLength(), 3);
  // A click in a box that already has the focus places the caret as usual.
  SendMessageW(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 4));
  SendMessageW(edit, WM_LBUTTONUP, 0, MAKELPARAM(1, 4));
  EXPECT_EQ(EditSelection(edit).second, 0);
  EXPECT_EQ(box.selLength(), 0);
}

TEST_F(FormkitWin32, MouseOnImagesAndListsReachesTheModels) {
  Open();
  std::vector<std::string> events;
  auto record = [&](const char* what) {
    return [&events, what](const MouseEvent& e) {
      events.push_back(std::string(what) + " " + std::to_string(e.button) + " " +
                       std::to_string(e.shift) + " " + std::to_string(e.x) + "," +
                       std::to_string(e.y));
    };
  };
  auto& image = form->picture("imgFinder");
  image.onMouseDown = record("down");
  image.onMouseMove = record("move");
  image.onMouseUp = record("up");
  HWND img = W("imgFinder");
  SendMessageW(img, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(3, 4));
  backend.SetCapture(image);
  EXPECT_EQ(GetCapture(), img);
  SendMessageW(img, WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, MAKELPARAM(-5 & 0xFFFF, 40));
  SendMessageW(img, WM_LBUTTONUP, 0, MAKELPARAM(6, 7));
  backend.ReleaseCapture();
  EXPECT_EQ(GetCapture(), nullptr);
  SendMessageW(img, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(1, 1));
  EXPECT_EQ(events, (std::vector<std::string>{"down 1 1 3,4", "move 1 2 -5,40", "up 1 0 6,7",
                                              "down 2 0 1,1"}));
  EXPECT_EQ(runs["imgFinder"], 1);  // the left button's release clicked

  // A right click on a list tells the model and keeps the selection.
  auto& list = form->list("lstWindows");
  for (const char* row : {"a", "b", "c"}) list.AddItem(row);
  list.SetListIndex(0);
  list.onMouseUp = record("list up");
  events.clear();
  SendMessageW(W("lstWindows"), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 30));
  SendMessageW(W("lstWindows"), WM_RBUTTONUP, 0, MAKELPARAM(5, 30));
  EXPECT_EQ(events, (std::vector<std::string>{"list up 2 0 5,30"}));
  EXPECT_EQ(list.listIndex(), 0);
  EXPECT_EQ(SendMessageW(W("lstWindows"), LB_GETCURSEL, 0, 0), 0);
}

}  // namespace
}  // namespace pemka::formkit
