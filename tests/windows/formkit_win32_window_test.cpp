// The form window: the window of each kind of control with its styles, tooltips, the keyboard
// path (default button, keyboard preview, Tab and arrow navigation through containers,
// mnemonics), the application pointer, pop-up menus, message boxes, and closing: handles
// released, a handler closing its own form, the last form ending the loop, the backend going
// first.

#include <thread>
#include <vector>

#include "foundation/win32/unique_handle.h"
#include "support/formkit_win32_fixture.h"

namespace pemka::formkit {
namespace {

using namespace win32_test;

TEST_F(FormkitWin32, EachKindIsItsStandardControlWithItsStyles) {
  Open();
  struct Case {
    const char* name;
    const wchar_t* cls;
    DWORD style;  // bits that must be set
    DWORD exStyle;
  } cases[] = {
      {"chkTop", L"Button", BS_3STATE | WS_TABSTOP, 0},
      {"opt(0)", L"Button", BS_RADIOBUTTON | WS_TABSTOP | WS_GROUP, 0},
      {"opt(1)", L"Button", BS_RADIOBUTTON, 0},
      {"txtWidth", L"Edit", ES_AUTOHSCROLL | ES_RIGHT | WS_TABSTOP, WS_EX_CLIENTEDGE},
      {"lstWindows", L"ListBox", LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE},
      {"cboSize", L"ComboBox", CBS_DROPDOWNLIST | WS_TABSTOP, 0},
      {"hscAlpha", L"ScrollBar", SBS_HORZ, 0},
      {"lblTitle", L"Static", SS_RIGHT | SS_NOTIFY, 0},
      {"cmdApply", L"Button", BS_PUSHBUTTON | WS_TABSTOP, 0},
      {"fraOptions", L"PemkaContainer", 0, WS_EX_CONTROLPARENT},
      {"picBox", L"PemkaContainer", 0, WS_EX_CONTROLPARENT | WS_EX_CLIENTEDGE},
      {"imgFinder", L"PemkaImage", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND h = W(c.name);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(lstrcmpiW(ClassOf(h).c_str(), c.cls), 0) << ClassOf(h).size();
    DWORD style = static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE));
    DWORD ex = static_cast<DWORD>(GetWindowLongW(h, GWL_EXSTYLE));
    EXPECT_EQ(style & c.style, c.style);
    EXPECT_EQ(ex & c.exStyle, c.exStyle);
    EXPECT_TRUE(style & WS_CHILD);
  }
  // A check box's kind in the low bits is exactly the three-state one (not the automatic one).
  EXPECT_EQ(GetWindowLongW(W("chkTop"), GWL_STYLE) & BS_TYPEMASK, BS_3STATE);
  // Tab reaches an option group at its chosen button, or its first while none is chosen.
  EXPECT_FALSE(GetWindowLongW(W("opt(1)"), GWL_STYLE) & WS_TABSTOP);
  form->option("opt(1)").SetValue(true);
  EXPECT_TRUE(GetWindowLongW(W("opt(1)"), GWL_STYLE) & WS_TABSTOP);
  EXPECT_FALSE(GetWindowLongW(W("opt(0)"), GWL_STYLE) & WS_TABSTOP);
  // Controls sit in their container.
  EXPECT_EQ(GetParent(W("chkTop")), W("fraOptions"));
  EXPECT_EQ(GetParent(W("imgFinder")), W("picBox"));
  EXPECT_EQ(GetParent(W("lstWindows")), window);
  EXPECT_EQ(TextOf(W("cmdApply")), L"適用(&A)");
  EXPECT_EQ(TextOf(window), L"テスト");
  // The form window stays hidden until the caller shows it.
  Form other("frmOther", backend);
  other.clientArea = {0, 0, 100, 50};
  HWND hidden = backend.CreateFormWindow(other, WS_OVERLAPPED | WS_CAPTION, 0);
  ASSERT_NE(hidden, nullptr);
  EXPECT_FALSE(IsWindowVisible(hidden));
  DestroyWindow(hidden);
}

// The text of the tool the tooltip window keeps for a control of the form.
std::wstring ToolText(HWND tip, HWND form, HWND control) {
  wchar_t text[80] = {};
  TOOLINFOW ti{};
  ti.cbSize = TTTOOLINFOW_V2_SIZE;
  ti.hwnd = form;
  ti.uId = reinterpret_cast<UINT_PTR>(control);
  ti.lpszText = text;
  SendMessageW(tip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&ti));
  return text;
}

TEST_F(FormkitWin32, ControlsWithATipAreTools) {
  Open();
  HWND tip = backend.TooltipOf(*form);
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(lstrcmpiW(ClassOf(tip).c_str(), TOOLTIPS_CLASSW), 0);
  EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 2);
  EXPECT_EQ(ToolText(tip, window, W("txtWidth")), L"幅");
}

// A tip changed while the form is shown reaches its tool; an emptied one takes the tool away.
TEST_F(FormkitWin32, AChangedTipReachesItsTool) {
  Open();
  HWND tip = backend.TooltipOf(*form);
  ASSERT_NE(tip, nullptr);
  auto toolText = [&] { return ToolText(tip, window, W("txtWidth")); };
  form->control("txtWidth").SetTooltip("横幅（ピクセル）");
  EXPECT_EQ(toolText(), L"横幅（ピクセル）");
  EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 2);
  form->control("txtWidth").SetTooltip("");
  EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
  form->control("txtWidth").SetTooltip("幅");
  EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 2);
  EXPECT_EQ(toolText(), L"幅");
}

BOOL CALLBACK TakeTooltip(HWND h, LPARAM data) {
  wchar_t name[64];
  GetClassNameW(h, name, 64);
  if (lstrcmpiW(name, TOOLTIPS_CLASSW) != 0) return TRUE;
  *reinterpret_cast<HWND*>(data) = h;
  return FALSE;
}

// The tooltip window of this thread, once one exists.
HWND FindTooltipOfThisThread() {
  HWND tip = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), TakeTooltip, reinterpret_cast<LPARAM>(&tip));
  return tip;
}

// The pointer resting on a control shows that control's tip: the control passes its mouse
// messages on to the form's tooltip window.
TEST_F(FormkitWin32, APointerRestingOnAControlShowsItsTip) {
  Open();
  HWND edit = W("txtWidth");
  RECT r;
  GetWindowRect(edit, &r);
  POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  SetCursorPos(at.x, at.y);
  ScreenToClient(edit, &at);
  PostMessageW(edit, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
  // The first move over the form makes the tooltip window; the tip shows once the pointer rests.
  ASSERT_TRUE(PumpUntil(
      backend, [&] { return FindTooltipOfThisThread() != nullptr; }, 5000));
  HWND tip = FindTooltipOfThisThread();
  ASSERT_TRUE(PumpUntil(
      backend, [&] { return IsWindowVisible(tip) != FALSE; }, 5000));
  EXPECT_EQ(backend.TooltipOf(*form), tip);
  wchar_t text[80] = {};
  TOOLINFOW ti{};
  ti.cbSize = TTTOOLINFOW_V2_SIZE;
  ti.lpszText = text;
  ASSERT_TRUE(SendMessageW(tip, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&ti)));
  EXPECT_EQ(reinterpret_cast<HWND>(ti.uId), edit);
  EXPECT_STREQ(text, L"幅");
}

TEST_F(FormkitWin32, EnterRunsTheDefaultButton) {
  Open();
  form->button("cmdApply").SetDefault(true);
  Focus("txtWidth");
  PressKey(VK_RETURN);
  EXPECT_EQ(runs["cmdApply"], 1);
  EXPECT_EQ(form->textBox("txtWidth").text(), "640");  // the edit got no line break
  // No default button: Enter runs nothing.
  form->button("cmdApply").SetDefault(false);
  PressKey(VK_RETURN);
  EXPECT_EQ(runs["cmdApply"], 1);
  // A disabled default button does not run.
  form->button("cmdApply").SetDefault(true);
  form->button("cmdApply").SetEnabled(false);
  PressKey(VK_RETURN);
  EXPECT_EQ(runs["cmdApply"], 1);
}

TEST_F(FormkitWin32, KeyboardPreviewSeesKeysFirstAndLeavesThemToTheControl) {
  Open();
  struct Seen {
    int key, shift;
    std::pair<int, int> selection;
  };
  std::vector<Seen> seen;
  form->onKeyDown = [&](int key, int shift) {
    seen.push_back({key, shift, EditSelection(W("txtWidth"))});
  };
  Focus("txtWidth");
  SendMessageW(W("txtWidth"), EM_SETSEL, 3, 3);
  PressKey(VK_HOME);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].key, VK_HOME);
  EXPECT_EQ(seen[0].shift, 0);
  EXPECT_EQ(seen[0].selection, std::make_pair(3, 0));  // before the edit moved the caret
  EXPECT_EQ(EditSelection(W("txtWidth")), std::make_pair(0, 0));
  EXPECT_EQ(form->textBox("txtWidth").selStart(), 0);
  // A key that becomes a character is previewed and then typed (the loop translates it).
  PressKey('7');
  EXPECT_EQ(seen.back().key, '7');
  EXPECT_EQ(form->textBox("txtWidth").text(), "7640");
  // Keys in a control inside a container and in the form window itself are previewed too.
  Focus("chkTop");
  PressKey(VK_F5);
  EXPECT_EQ(seen.back().key, VK_F5);
  ::SetFocus(window);
  PressKey(VK_F6);
  EXPECT_EQ(seen.back().key, VK_F6);

  // The shift state comes from the keyboard state: Ctrl and Shift held.
  BYTE keys[256] = {}, saved[256] = {};
  GetKeyboardState(saved);
  keys[VK_SHIFT] = keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  Focus("txtWidth");
  PressKey(VK_F7);
  SetKeyboardState(saved);
  EXPECT_EQ(seen.back().key, VK_F7);
  EXPECT_EQ(seen.back().shift, 3);
}

// While the form holds the keys (a drag runs), the preview still sees every key and the focused
// control gets none: no typing, no mnemonics, no default button; once it lets go, keys reach the
// controls again.
TEST_F(FormkitWin32, HeldKeysReachThePreviewButNoControl) {
  Open();
  std::vector<int> seen;
  bool held = true;
  form->onKeyDown = [&](int key, int) { seen.push_back(key); };
  form->holdKeys = [&] { return held; };
  form->button("cmdApply").SetDefault(true);
  Focus("txtWidth");
  SendMessageW(W("txtWidth"), EM_SETSEL, 3, 3);
  for (UINT key : {UINT{'7'}, UINT{VK_RETURN}, UINT{VK_TAB}}) PressKey(key);
  PostMessageW(W("txtWidth"), WM_SYSKEYDOWN, 'A', 0x20000001);  // Alt+A, a mnemonic
  PostMessageW(W("txtWidth"), WM_SYSKEYUP, 'A', 0xE0000001);
  backend.DoEvents();
  EXPECT_EQ(seen, (std::vector<int>{'7', VK_RETURN, VK_TAB, 'A'}));
  EXPECT_EQ(form->textBox("txtWidth").text(), "640");
  EXPECT_EQ(runs["cmdApply"], 0);
  EXPECT_EQ(GetFocus(), W("txtWidth"));

  held = false;
  PressKey('7');
  EXPECT_EQ(form->textBox("txtWidth").text(), "6407");
}

TEST_F(FormkitWin32, KeyboardNavigationGoesThroughContainers) {
  Open();
  Focus("opt(1)");
  PressKey(VK_TAB);
  EXPECT_EQ(GetFocus(), W("txtWidth"));
  // Entering a box by Tab selects its text.
  EXPECT_EQ(EditSelection(W("txtWidth")), std::make_pair(0, 3));
  Focus("txtHeight");
  PressKey(VK_TAB);
  EXPECT_EQ(GetFocus(), W("lstWindows"));  // out of the frame
  Focus("cmdApply");
  PressKey(VK_TAB);
  EXPECT_EQ(GetFocus(), W("chkTop"));  // round into the frame
  PressKey(VK_TAB);
  EXPECT_EQ(GetFocus(), W("opt(0)"));  // the group's first button while none is chosen

  // Arrow keys move the choice within the group, running its handler once.
  form->option("opt(0)").SetValue(true);
  runs.clear();
  Focus("opt(0)");
  PressKey(VK_DOWN);
  EXPECT_EQ(GetFocus(), W("opt(1)"));
  EXPECT_TRUE(form->option("opt(1)").value());
  EXPECT_EQ(SendMessageW(W("opt(1)"), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageW(W("opt(0)"), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(runs["opt(1)"], 1);
}

// Three option buttons with the second chosen, as the size modes open: the keyboard comes to
// the group at the chosen button, whether it was chosen before the window was made, before it
// was shown, or only once the window had given the group its first focus; a Space there keeps
// the choice.
TEST_F(FormkitWin32, AnOptionGroupTakesTheFocusAtItsChosenButton) {
  static const LayoutRow kGroup[] = {
      {"opt(0)", Kind::OptionButton, nullptr, {8, 8, 150, 17}, "数値指定(&N)"},
      {"opt(1)", Kind::OptionButton, nullptr, {8, 28, 150, 17}, "解像度指定(&R)"},
      {"opt(2)", Kind::OptionButton, nullptr, {8, 48, 150, 17}, "デスクトップ(&D)"},
      {"cmdClose", Kind::Button, nullptr, {8, 80, 100, 25}, "閉じる"},
  };
  enum class Chosen { BeforeTheWindow, BeforeShowing, AfterTheFirstFocus };
  for (Chosen when : {Chosen::BeforeTheWindow, Chosen::BeforeShowing, Chosen::AfterTheFirstFocus}) {
    SCOPED_TRACE("chosen " + std::to_string(static_cast<int>(when)));
    form = std::make_unique<Form>("frmGroup", backend);
    form->clientArea = {0, 0, 200, 120};
    form->Build(kGroup);
    std::map<std::string, int> chosen;
    for (const char* n : {"opt(0)", "opt(1)", "opt(2)"})
      form->option(n).onClick = [&chosen, n] { ++chosen[n]; };
    auto choose = [&] { form->option("opt(1)").SetValue(true); };
    if (when == Chosen::BeforeTheWindow) choose();
    window = backend.CreateFormWindow(*form, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0);
    ASSERT_NE(window, nullptr);
    if (when == Chosen::BeforeShowing) choose();
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    backend.DoEvents();
    if (when == Chosen::AfterTheFirstFocus) {
      EXPECT_EQ(GetFocus(), W("opt(0)"));  // nothing chosen yet: the group's first
      choose();
    }
    EXPECT_EQ(GetFocus(), W("opt(1)"));
    Focus("cmdClose");
    PressKey(VK_TAB);  // round into the group
    EXPECT_EQ(GetFocus(), W("opt(1)"));
    PressKey(VK_SPACE);
    EXPECT_TRUE(form->option("opt(1)").value());
    EXPECT_FALSE(form->option("opt(0)").value());
    EXPECT_EQ(SendMessageW(W("opt(0)"), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(W("opt(1)"), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(chosen, (std::map<std::string, int>{{"opt(1)", 1}}));
    DestroyWindow(window);
    window = nullptr;
  }
}

// Option buttons that lie over a frame created before them (as the main window's size modes lie
// over their panel) are raised above it; they keep the table's order in Z order, so the arrow
// keys, which the dialog manager walks in Z order, follow the order they are read in. A control
// over another raised one still lies above it.
TEST_F(FormkitWin32, ArrowKeysWalkRaisedOptionButtonsInTableOrder) {
  static const LayoutRow kRaised[] = {
      {"fraBack", Kind::Frame, nullptr, {0, 0, 300, 200}, "設定"},
      {"opt(0)", Kind::OptionButton, nullptr, {8, 20, 120, 17}, "数値指定(&N)"},
      {"opt(1)", Kind::OptionButton, nullptr, {8, 60, 120, 17}, "解像度指定(&R)"},
      {"opt(2)", Kind::OptionButton, nullptr, {140, 60, 150, 17}, "デスクトップ(&D)"},
      {"lblOver", Kind::Label, nullptr, {140, 20, 100, 30}, "over"},
      {"lblOverOver", Kind::Label, nullptr, {150, 30, 100, 30}, "over over"},
      {"cmdClose", Kind::Button, nullptr, {8, 210, 100, 25}, "閉じる"},
  };
  form = std::make_unique<Form>("frmRaised", backend);
  form->clientArea = {0, 0, 320, 250};
  form->Build(kRaised);
  form->option("opt(0)").SetValue(true);
  window = backend.CreateFormWindow(*form, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0);
  ASSERT_NE(window, nullptr);
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  backend.DoEvents();

  auto zIndex = [&](const char* name) {
    int i = 0;
    for (HWND h = GetWindow(window, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT), ++i)
      if (h == W(name)) return i;
    return -1;
  };
  EXPECT_LT(zIndex("opt(0)"), zIndex("opt(1)"));
  EXPECT_LT(zIndex("opt(1)"), zIndex("opt(2)"));
  EXPECT_LT(zIndex("opt(2)"), zIndex("fraBack"));
  EXPECT_LT(zIndex("lblOverOver"), zIndex("lblOver"));
  EXPECT_LT(zIndex("lblOver"), zIndex("fraBack"));

  Focus("opt(0)");
  ASSERT_EQ(GetFocus(), W("opt(0)"));
  struct Step {
    WORD key;
    const char* to;
  } const steps[] = {{VK_DOWN, "opt(1)"}, {VK_DOWN, "opt(2)"}, {VK_DOWN, "opt(0)"},
                     {VK_UP, "opt(2)"},   {VK_UP, "opt(1)"},   {VK_RIGHT, "opt(2)"},
                     {VK_LEFT, "opt(1)"}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.to);
    PressKey(step.key);
    EXPECT_EQ(GetFocus(), W(step.to));
    EXPECT_TRUE(form->option(step.to).value());
  }
  DestroyWindow(window);
  window = nullptr;
}

TEST_F(FormkitWin32, MnemonicsClickButtonsAndEnterContainers) {
  Open();
  auto alt = [&](wchar_t letter) {
    HWND focus = GetFocus();
    // The loop's TranslateMessage makes the WM_SYSCHAR.
    PostMessageW(focus, WM_SYSKEYDOWN, static_cast<WPARAM>(towupper(letter)), 0x20000001);
    PostMessageW(focus, WM_SYSKEYUP, static_cast<WPARAM>(towupper(letter)), 0xE0000001);
    backend.DoEvents();
  };
  Focus("lstWindows");
  alt(L'a');
  EXPECT_EQ(runs["cmdApply"], 1);
  alt(L's');  // the frame's caption: the first control inside it
  EXPECT_EQ(GetFocus(), W("chkTop"));
}

TEST_F(FormkitWin32, ApplicationPointerShowsOverEveryWindow) {
  Open();
  HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
  HWND edit = W("txtWidth");
  auto askCursor = [&](HWND h) {
    return SendMessageW(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h),
                        MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  };
  form->SetAppPointer(Pointer::Hourglass);
  for (HWND h : {edit, W("fraOptions"), W("imgFinder"), W("lstWindows"), window}) {
    EXPECT_TRUE(askCursor(h));
    EXPECT_EQ(GetCursor(), wait);
  }
  form->SetAppPointer(Pointer::Default);
  askCursor(edit);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_IBEAM));

  // A control's own pointer (a cursor resource; the arrow where the program has none).
  HCURSOR hand = LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(103));
  if (!hand) hand = LoadCursorW(nullptr, IDC_ARROW);
  form->control("txtWidth").SetMouseIcon(103);
  EXPECT_TRUE(askCursor(edit));
  EXPECT_EQ(GetCursor(), hand);
  askCursor(W("txtHeight"));
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_IBEAM));
  // The application's pointer wins over the control's.
  form->SetAppPointer(Pointer::Hourglass);
  askCursor(edit);
  EXPECT_EQ(GetCursor(), wait);
  form->SetAppPointer(Pointer::Default);
  form->control("txtWidth").SetMouseIcon(0);
  askCursor(edit);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_IBEAM));
}

TEST_F(FormkitWin32, PopupMenuRunsTheChosenEntry) {
  Open();
  std::vector<std::string> chosen;
  Menu menu{"mnuList", "", {}};
  menu.entries.push_back({"mnuCopy", "コピー", false, [&] { chosen.push_back("copy"); }});
  menu.entries.push_back({"mnuSep", "", true, nullptr});
  menu.entries.push_back({"mnuClose", "閉じる", false, [&] { chosen.push_back("close"); }});
  form->AddMenu(menu);
  // A helper finds the open menu and chooses its last entry with the keyboard.
  std::thread chooser([owner = window] {
    for (int i = 0; i < 300; ++i) {
      HWND popup = FindWindowW(L"#32768", nullptr);
      if (popup && IsWindowVisible(popup)) {
        for (UINT vk : {VK_UP, VK_RETURN}) {
          PostMessageW(owner, WM_KEYDOWN, vk, 1);
          PostMessageW(owner, WM_KEYUP, vk, 0xC0000001);
        }
        return;
      }
      Sleep(10);
    }
  });
  form->PopupMenu(form->menu("mnuList"));
  chooser.join();
  EXPECT_EQ(chosen, std::vector<std::string>{"close"});
  int menus = win32::LiveHandles(win32::HandleKind::Menu);
  EXPECT_EQ(menus, 0);
}

TEST_F(FormkitWin32, MessageBoxReturnsTheAnswer) {
  Open();
  std::thread answerer([] {
    for (int i = 0; i < 300; ++i) {
      HWND box = FindWindowW(L"#32770", L"確認");
      if (box) {
        PostMessageW(box, WM_COMMAND, IDNO, 0);
        return;
      }
      Sleep(10);
    }
  });
  int answer = form->MsgBox("保存しますか?", MB_YESNO | MB_ICONQUESTION, "確認");
  answerer.join();
  EXPECT_EQ(answer, IDNO);
}

TEST_F(FormkitWin32, DestroyingTheFormReleasesItsHandles) {
  using win32::HandleKind;
  using win32::LiveHandles;
  int fonts = LiveHandles(HandleKind::Font), brushes = LiveHandles(HandleKind::Brush);
  int windows = LiveHandles(HandleKind::Window);
  Open();
  // The tooltip and the notice balloon have no owner: the form destroys them itself.
  HWND tip = backend.TooltipOf(*form);
  form->ShowNotice(form->control("cmdApply"), "", "知らせ");
  HWND balloon = backend.NoticeOf(*form);
  EXPECT_EQ(LiveHandles(HandleKind::Window), windows + 2);
  // Colours are painted through cached brushes.
  form->control("lblTitle").SetBackColor(Color::Rgb(1, 2, 3));
  HDC dc = GetDC(window);
  for (const char* n : {"lblTitle", "chkTop", "txtWidth"})
    SendMessageW(GetParent(W(n)), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(W(n)));
  ReleaseDC(window, dc);
  UpdateWindow(window);
  EXPECT_EQ(LiveHandles(HandleKind::Font), fonts + 2);  // the form's font and a bold one
  EXPECT_GE(LiveHandles(HandleKind::Brush), brushes + 1);
  int closing = 0;
  form->onQueryUnload = [&] { ++closing; };
  SendMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(closing, 1);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(backend.WindowOf(*form), nullptr);
  EXPECT_EQ(backend.WindowOf(form->control("chkTop")), nullptr);
  EXPECT_EQ(LiveHandles(HandleKind::Font), fonts);
  EXPECT_EQ(LiveHandles(HandleKind::Brush), brushes);
  EXPECT_FALSE(IsWindow(tip));
  EXPECT_FALSE(IsWindow(balloon));
  EXPECT_EQ(LiveHandles(HandleKind::Window), windows);
  // The models outlive the windows and no longer reach them.
  form->check("chkTop").SetValue(1);
  form->textBox("txtWidth").SetText("1");
}

TEST_F(FormkitWin32, TheEndOfTheSessionRunsTheClosingOnce) {
  Open();
  int closing = 0;
  form->onQueryUnload = [&] { ++closing; };
  // The session may end: the form does not object. Then it is cancelled after all.
  EXPECT_NE(SendMessageW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), 0);
  SendMessageW(window, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
  EXPECT_EQ(closing, 0);
  EXPECT_TRUE(IsWindow(window));
  // It ends: the closing runs then, and a close that still comes does not run it again.
  SendMessageW(window, WM_QUERYENDSESSION, 0, 0);
  SendMessageW(window, WM_ENDSESSION, TRUE, 0);
  EXPECT_EQ(closing, 1);
  SendMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(closing, 1);
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(FormkitWin32, AHandlerThatClosesItsOwnFormEndsTheActionSafely) {
  struct Case {
    const char* what;
    std::function<void(const std::function<void()>& close)> arrange;
    std::function<void()> act;
  } cases[] = {
      {"check box click", [&](auto close) { form->check("chkTop").onClick = close; },
       [&] { SendMessageW(W("chkTop"), BM_CLICK, 0, 0); }},
      {"option button click", [&](auto close) { form->option("opt(1)").onClick = close; },
       [&] { SendMessageW(W("opt(1)"), BM_CLICK, 0, 0); }},
      {"typed text", [&](auto close) { form->textBox("txtWidth").onChange = close; },
       [&] {
         ::SetFocus(W("txtWidth"));
         Type(L"12");
       }},
      {"key filter",
       [&](auto close) { form->textBox("txtWidth").onKeyPress = [close](int&) { close(); }; },
       [&] {
         ::SetFocus(W("txtWidth"));
         Type(L"1");
       }},
      {"focus gained", [&](auto close) { form->textBox("txtHeight").onGotFocus = close; },
       [&] { ::SetFocus(W("txtHeight")); }},
      {"list row chosen",
       [&](auto close) {
         form->list("lstWindows").AddItem("a");
         form->list("lstWindows").onClick = close;
       },
       [&] {
         HWND lst = W("lstWindows");
         SendMessageW(lst, LB_SETCURSEL, 0, 0);
         SendMessageW(GetParent(lst), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(lst), LBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(lst));
       }},
      {"mouse released on an image",
       [&](auto close) { form->picture("imgFinder").onMouseUp = [close](auto&) { close(); }; },
       [&] {
         SendMessageW(W("imgFinder"), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 4));
         SendMessageW(W("imgFinder"), WM_LBUTTONUP, 0, MAKELPARAM(3, 4));
       }},
      {"keyboard preview", [&](auto close) { form->onKeyDown = [close](int, int) { close(); }; },
       [&] {
         ::SetFocus(W("txtWidth"));
         PressKey(VK_F5);
       }},
      {"closing asked", [&](auto close) { form->onQueryUnload = close; },
       [&] { SendMessageW(window, WM_CLOSE, 0, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form = std::make_unique<Form>("frmTest", backend);
    Open();
    c.arrange([this] { backend.DestroyFormWindow(*form); });
    c.act();
    backend.DoEvents();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(backend.WindowOf(*form), nullptr);
    window = nullptr;
  }
}

TEST_F(FormkitWin32, ClosingTheLastFormEndsTheMessageLoop) {
  backend.SetQuitOnLastWindow(true);
  Open();
  Form second("frmSecond", backend);
  second.clientArea = {0, 0, 200, 100};
  HWND other = backend.CreateFormWindow(second, WS_OVERLAPPED | WS_CAPTION, 0);
  ASSERT_NE(other, nullptr);
  DestroyWindow(window);
  EXPECT_FALSE(TakeQuitMessage());  // one form is left
  SendMessageW(other, WM_CLOSE, 0, 0);
  EXPECT_TRUE(TakeQuitMessage());
}

TEST_F(FormkitWin32, DoEventsLeavesTheQuitMessageToTheLoop) {
  Open();
  int ticks = 0;
  PostQuitMessage(7);
  PostMessageW(window, WM_NULL, 0, 0);
  form->DoEvents();
  form->DoEvents();
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_EQ(ticks, 0);
}

TEST(FormkitWin32Lifetime, BackendGoingFirstLeavesTheGoneModelsAlone) {
  int fonts = win32::LiveHandles(win32::HandleKind::Font);
  HWND window = nullptr;
  {
    Win32Backend backend(GetModuleHandleW(nullptr));
    backend.SetQuitOnLastWindow(false);
    auto form = std::make_unique<Form>("frmGone", backend);
    form->clientArea = {0, 0, 717, 429};
    form->Build(kTable);
    int lostFocus = 0;
    form->control("txtWidth").onLostFocus = [&] { ++lostFocus; };
    window = backend.CreateFormWindow(*form, WS_OVERLAPPED | WS_CAPTION, 0);
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_SHOW);
    ::SetFocus(backend.WindowOf(form->control("txtWidth")));
    form.reset();  // the models go while their window is still open
    EXPECT_EQ(lostFocus, 0);
  }
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(win32::LiveHandles(win32::HandleKind::Font), fonts);
  TakeQuitMessage();
}

}  // namespace
}  // namespace pemka::formkit
