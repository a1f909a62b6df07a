// The window hook on real windows: each hooked window keeps its own previous procedure, the
// program's activation and the system menu's entries reach the actions, every message still
// reaches the window, and the entries sit in front of the standard ones of the system menu.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "foundation/utf16_text.h"
#include "mainwindow/system_menu.h"
#include "mainwindow/win32/window_hook_win32.h"

namespace pemka {
namespace {

// What the windows' own procedures and the hook's actions saw, in order.
std::vector<std::string> journal;

constexpr UINT kEcho = WM_APP + 1;  // answered by the window's own procedure with ~wParam

std::string Describe(const char* who, UINT message, WPARAM wParam) {
  switch (message) {
    case WM_ACTIVATEAPP:
      return std::string(who) + " activateapp " + std::to_string(wParam);
    case WM_SYSCOMMAND:
      return std::string(who) + " syscommand " + std::to_string(wParam & 0xFFF0);
    case kEcho:
      return std::string(who) + " echo " + std::to_string(wParam);
  }
  return {};
}

// Two different window procedures, so a hook that forwards to the wrong one shows.
template <char Who>
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const char who[] = {Who, '\0'};
  std::string line = Describe(who, message, wParam);
  if (!line.empty()) journal.push_back(line);
  // All bits of the result are used, so a result cut to 32 bits shows on 64-bit.
  if (message == kEcho) return ~static_cast<LRESULT>(wParam);
  return DefWindowProcW(window, message, wParam, lParam);
}

const wchar_t* ClassFor(WNDPROC proc, const wchar_t* name) {
  WNDCLASSW wc{};
  if (!GetClassInfoW(GetModuleHandleW(nullptr), name, &wc)) {
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = name;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    RegisterClassW(&wc);
  }
  return name;
}

HWND CreateRecordingWindow(char who, int x) {
  WNDPROC proc = who == 'A' ? RecordingProc<'A'> : RecordingProc<'B'>;
  const wchar_t* name = who == 'A' ? L"PemkaHookTestA" : L"PemkaHookTestB";
  return CreateWindowExW(0, ClassFor(proc, name), name, WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, 40,
                         300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

WNDPROC ProcedureOf(HWND window) {
  return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
}

// Lets posted messages run until the condition holds or the time is up.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 3000) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

void Pump() {
  PumpUntil([] { return false; }, 100);
}

bool Contains(const std::string& line) {
  for (const std::string& l : journal)
    if (l == line) return true;
  return false;
}

std::wstring W(const std::string& utf8) {
  std::u16string text = ToUtf16(utf8);
  return std::wstring(text.begin(), text.end());
}

class WindowHookTest : public ::testing::Test {
 protected:
  HWND a = nullptr;
  HWND b = nullptr;
  // Held by the actions, so a test can see when the hook has let go of them.
  std::shared_ptr<int> token = std::make_shared<int>(0);

  void SetUp() override {
    journal.clear();
    a = CreateRecordingWindow('A', 40);
    b = CreateRecordingWindow('B', 380);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    InsertSystemMenuEntries(a, "Pemka");
    Pump();
    journal.clear();
  }
  void TearDown() override {
    for (HWND w : {a, b})
      if (IsWindow(w)) DestroyWindow(w);
    Pump();
  }

  // Actions that write "<tag> <action>" into the journal; the menu lives on window a.
  HookActions Actions(const std::string& tag) {
    HookActions actions;
    auto t = token;
    actions.activateApp = [tag, t] { journal.push_back(tag + " activateApp"); };
    actions.showOptions = [tag, t] { journal.push_back(tag + " showOptions"); };
    actions.showPresets = [tag, t] { journal.push_back(tag + " showPresets"); };
    actions.showAbout = [tag, t] { journal.push_back(tag + " showAbout"); };
    actions.showReadme = [tag, t] { journal.push_back(tag + " showReadme"); };
    actions.resetAll = [tag, t] { journal.push_back(tag + " resetAll"); };
    actions.showExtensions = [tag, t] { journal.push_back(tag + " showExtensions"); };
    actions.menuWindow = a;
    return actions;
  }

  UINT EntryCommand(unsigned position) const {
    return GetMenuItemID(GetSystemMenu(a, FALSE), static_cast<int>(position));
  }
};

TEST_F(WindowHookTest, TwoWindowsEachForwardToTheirOwnProcedureAndGetItBackOnRemoval) {
  WNDPROC procA = ProcedureOf(a);
  WNDPROC procB = ProcedureOf(b);
  ASSERT_NE(procA, procB);
  ASSERT_TRUE(InstallHook(a, Actions("hookA")));
  ASSERT_TRUE(InstallHook(b, Actions("hookB")));
  EXPECT_TRUE(HasHook(a));
  EXPECT_TRUE(HasHook(b));
  EXPECT_NE(ProcedureOf(a), procA);
  // The windows stay Unicode windows.
  EXPECT_TRUE(IsWindowUnicode(a));
  EXPECT_TRUE(IsWindowUnicode(b));

  // Each result is the window's own procedure's, whole.
  EXPECT_EQ(SendMessageW(a, kEcho, 7, 0), ~static_cast<LRESULT>(7));
  EXPECT_EQ(SendMessageW(b, kEcho, 9, 0), ~static_cast<LRESULT>(9));
  SendMessageW(a, WM_ACTIVATEAPP, TRUE, 0);
  SendMessageW(b, WM_ACTIVATEAPP, TRUE, 0);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"A echo 7", "B echo 9", "hookA activateApp",
                                      "A activateapp 1", "hookB activateApp", "B activateapp 1"}));

  // Removing one hook leaves the other in place.
  RemoveHook(a);
  EXPECT_EQ(ProcedureOf(a), procA);
  EXPECT_FALSE(HasHook(a));
  EXPECT_TRUE(HasHook(b));
  journal.clear();
  SendMessageW(a, WM_ACTIVATEAPP, FALSE, 0);
  SendMessageW(b, WM_ACTIVATEAPP, FALSE, 0);
  EXPECT_EQ(journal,
            (std::vector<std::string>{"A activateapp 0", "hookB activateApp", "B activateapp 0"}));
  RemoveHook(b);
  EXPECT_EQ(ProcedureOf(b), procB);
  // The actions (and what they hold) are let go.
  EXPECT_EQ(token.use_count(), 1);

  // Removing again, or from a window that never had the hook, changes nothing.
  RemoveHook(a);
  RemoveHook(nullptr);
  EXPECT_EQ(ProcedureOf(a), procA);
  EXPECT_FALSE(InstallHook(nullptr, Actions("none")));
}

TEST_F(WindowHookTest, ActivateAppInEitherDirectionRunsTheActionAndReachesTheWindow) {
  ASSERT_TRUE(InstallHook(a, Actions("hook")));
  for (WPARAM active : {WPARAM{TRUE}, WPARAM{FALSE}}) {
    SCOPED_TRACE("wParam " + std::to_string(active));
    journal.clear();
    SendMessageW(a, WM_ACTIVATEAPP, active, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"hook activateApp",
                                                 "A activateapp " + std::to_string(active)}));
  }
}

TEST_F(WindowHookTest, EntriesStandInFrontOfTheStandardOnesInOrder) {
  HMENU fresh = GetSystemMenu(b, FALSE);
  ASSERT_NE(fresh, nullptr);
  int standard = GetMenuItemCount(fresh);
  HMENU menu = GetSystemMenu(a, FALSE);
  ASSERT_NE(menu, nullptr);
  std::vector<SystemMenuEntry> entries = SystemMenuEntries("Pemka");
  ASSERT_EQ(GetMenuItemCount(menu), standard + static_cast<int>(entries.size()));
  for (const SystemMenuEntry& entry : entries) {
    SCOPED_TRACE("position " + std::to_string(entry.position));
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID;
    ASSERT_TRUE(GetMenuItemInfoW(menu, entry.position, TRUE, &info));
    EXPECT_EQ((info.fType & MFT_SEPARATOR) != 0, entry.separator);
    if (entry.separator) continue;
    EXPECT_EQ(info.wID, entry.id);
    wchar_t text[128] = {};
    GetMenuStringW(menu, entry.position, text, 128, MF_BYPOSITION);
    EXPECT_EQ(std::wstring(text), W(entry.text));
  }
  // The menu as the user sees it, by position: the five entries Pemka always had (options, a
  // line, about, README, a line), then the entries of what it does beyond them and a line.
  const struct {
    const wchar_t* text;  // nullptr: a line
  } kSeen[] = {{L"オプション(&O)"},
               {nullptr},
               {L"Pemka について(&A)"},
               {L"READMEを表示(&R)"},
               {nullptr},
               {L"プリセットとホットキー(&P)"},
               {L"変更したウィンドウをすべて元に戻す(&Z)"},
               {L"拡張設定(&E)"},
               {nullptr}};
  ASSERT_EQ(entries.size(), std::size(kSeen));
  std::set<UINT> commands;
  for (unsigned position = 0; position < std::size(kSeen); ++position) {
    SCOPED_TRACE("seen at " + std::to_string(position));
    const bool line = kSeen[position].text == nullptr;
    EXPECT_EQ((GetMenuState(menu, position, MF_BYPOSITION) & MF_SEPARATOR) != 0, line);
    if (line) continue;
    wchar_t text[128] = {};
    GetMenuStringW(menu, position, text, 128, MF_BYPOSITION);
    EXPECT_EQ(std::wstring(text), kSeen[position].text);
    // Each entry its own command, apart from the system's own.
    const UINT command = GetMenuItemID(menu, static_cast<int>(position));
    EXPECT_TRUE(commands.insert(command).second) << command;
    EXPECT_LT(command, 0xF000u);
  }
  // The standard entries follow, unchanged and in their order.
  for (int i = 0; i < standard; ++i) {
    EXPECT_EQ(GetMenuItemID(menu, static_cast<int>(entries.size()) + i), GetMenuItemID(fresh, i))
        << "standard entry " << i;
  }
  EXPECT_EQ(GetMenuItemID(menu, static_cast<int>(entries.size())), static_cast<UINT>(SC_RESTORE));
  EXPECT_EQ(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) & MF_SEPARATOR, 0u);

  // A window without a menu is left alone.
  InsertSystemMenuEntries(nullptr, "Pemka");
}

struct EntryCase {
  unsigned position;
  const char* action;
};
const EntryCase kEntryCases[] = {
    {kMenuOptionsPosition, "showOptions"}, {kMenuAboutPosition, "showAbout"},
    {kMenuReadmePosition, "showReadme"},   {kMenuPresetsPosition, "showPresets"},
    {kMenuResetPosition, "resetAll"},      {kMenuExtensionsPosition, "showExtensions"}};

TEST_F(WindowHookTest, EachEntryChosenRunsItsActionThenReachesTheWindow) {
  // The hook on the main window (which holds the menu) and on another window of the program.
  ASSERT_TRUE(InstallHook(a, Actions("hookA")));
  ASSERT_TRUE(InstallHook(b, Actions("hookB")));
  for (const EntryCase& c : kEntryCases) {
    UINT command = EntryCommand(c.position);
    std::string seen = " syscommand " + std::to_string(command);
    // As the system posts it: by mouse with the point, by keyboard with 0; the low four bits
    // are the system's and do not count.
    for (LPARAM lParam : {MAKELPARAM(60, 50), LPARAM{0}}) {
      for (WPARAM low : {WPARAM{0}, WPARAM{3}}) {
        SCOPED_TRACE(std::string(c.action) + " lParam " + std::to_string(lParam) + " low " +
                     std::to_string(low));
        journal.clear();
        PostMessageW(a, WM_SYSCOMMAND, command | low, lParam);
        PostMessageW(b, WM_SYSCOMMAND, command | low, lParam);
        EXPECT_TRUE(PumpUntil([] { return journal.size() >= 4; }));
        EXPECT_EQ(journal,
                  (std::vector<std::string>{"hookA " + std::string(c.action), "A" + seen,
                                            "hookB " + std::string(c.action), "B" + seen}));
      }
    }
  }
}

TEST_F(WindowHookTest, EntriesChosenFromTheOpenedSystemMenuRunTheirActions) {
  ASSERT_TRUE(InstallHook(a, Actions("hook")));
  SetForegroundWindow(a);
  Pump();
  struct KeyCase {
    wchar_t key;
    unsigned position;
    const char* action;
  };
  for (KeyCase c : {KeyCase{L'o', kMenuOptionsPosition, "showOptions"},
                    KeyCase{L'p', kMenuPresetsPosition, "showPresets"},
                    KeyCase{L'a', kMenuAboutPosition, "showAbout"},
                    KeyCase{L'r', kMenuReadmePosition, "showReadme"},
                    KeyCase{L'z', kMenuResetPosition, "resetAll"},
                    KeyCase{L'e', kMenuExtensionsPosition, "showExtensions"}}) {
    SCOPED_TRACE(c.action);
    journal.clear();
    // Alt+Space opens the system menu and runs its menu loop until an entry is chosen. The
    // access key comes from another thread once the menu is shown (a key waiting before would
    // be read against the menu bar); should the entry not be chosen, the menu is ended.
    std::atomic<bool> chosen{false};
    std::thread user([&] {
      for (int i = 0; i < 250; ++i) {
        HWND popup = FindWindowW(L"#32768", nullptr);
        if (popup && IsWindowVisible(popup)) break;
        Sleep(20);
      }
      PostMessageW(a, WM_CHAR, c.key, 1);
      for (int i = 0; i < 250 && !chosen; ++i) Sleep(20);
      if (!chosen) EndMenu();
    });
    SendMessageW(a, WM_SYSCOMMAND, SC_KEYMENU, L' ');
    std::string seen = "A syscommand " + std::to_string(EntryCommand(c.position));
    EXPECT_TRUE(PumpUntil([&] { return Contains(seen); }));
    chosen = true;
    user.join();
    EXPECT_TRUE(Contains("hook " + std::string(c.action)));
  }
}

TEST_F(WindowHookTest, OtherCommandsOnlyPassThroughAndCloseDestroysTheWindow) {
  ASSERT_TRUE(InstallHook(a, Actions("hook")));
  SendMessageW(a, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(a));
  SendMessageW(a, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsIconic(a));
  SendMessageW(a, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(a));
  EXPECT_EQ(journal, (std::vector<std::string>{"A syscommand " + std::to_string(SC_MINIMIZE),
                                               "A syscommand " + std::to_string(SC_RESTORE),
                                               "A syscommand " + std::to_string(SC_CLOSE)}));
  // The destroyed window's hook let go of its actions.
  EXPECT_EQ(token.use_count(), 1);
}

TEST_F(WindowHookTest, ActionsMayReenterRemoveOrReplaceTheHookWhileTheyRun) {
  WNDPROC procA = ProcedureOf(a);
  HookActions actions = Actions("hook");
  UINT about = EntryCommand(kMenuAboutPosition);
  // The options action runs a modal loop of its own, as a dialog does: messages to the hooked
  // window arrive inside it. Then it takes the hook off and returns.
  actions.showOptions = [this, about, t = token] {
    journal.push_back("options begin");
    PostMessageW(a, WM_SYSCOMMAND, about, 0);
    PostMessageW(a, WM_ACTIVATEAPP, TRUE, 0);
    PumpUntil([] { return Contains("A activateapp 1"); });
    RemoveHook(a);
    SendMessageW(a, WM_ACTIVATEAPP, FALSE, 0);
    journal.push_back("options end");
  };
  ASSERT_TRUE(InstallHook(a, actions));
  actions = {};  // the hook holds its own copy
  SendMessageW(a, WM_SYSCOMMAND, EntryCommand(kMenuOptionsPosition), 0);
  EXPECT_EQ(journal, (std::vector<std::string>{
                         "options begin", "hook showAbout", "A syscommand " + std::to_string(about),
                         "hook activateApp", "A activateapp 1", "A activateapp 0", "options end",
                         "A syscommand " + std::to_string(EntryCommand(kMenuOptionsPosition))}));
  EXPECT_FALSE(HasHook(a));
  EXPECT_EQ(ProcedureOf(a), procA);
  EXPECT_EQ(token.use_count(), 1);

  // An action that installs the hook anew: the message in progress still reaches the window,
  // the following ones see the new actions, and the old ones are let go.
  HookActions replacing = Actions("old");
  replacing.showReadme = [this, t = token] {
    journal.push_back("old showReadme");
    InstallHook(a, Actions("new"));
  };
  ASSERT_TRUE(InstallHook(a, replacing));
  replacing = {};
  journal.clear();
  SendMessageW(a, WM_SYSCOMMAND, EntryCommand(kMenuReadmePosition), 0);
  SendMessageW(a, WM_ACTIVATEAPP, TRUE, 0);
  EXPECT_EQ(journal, (std::vector<std::string>{
                         "old showReadme",
                         "A syscommand " + std::to_string(EntryCommand(kMenuReadmePosition)),
                         "new activateApp", "A activateapp 1"}));
  RemoveHook(a);
  EXPECT_EQ(ProcedureOf(a), procA);
  EXPECT_EQ(token.use_count(), 1);
}

TEST_F(WindowHookTest, AWindowDestroyedWhileItsActionRunsIsCleanedUp) {
  HookActions actions = Actions("hook");
  actions.showAbout = [this, t = token] {
    journal.push_back("about");
    DestroyWindow(a);
  };
  ASSERT_TRUE(InstallHook(a, actions));
  actions = {};
  SendMessageW(a, WM_SYSCOMMAND, EntryCommand(kMenuAboutPosition), 0);
  EXPECT_FALSE(IsWindow(a));
  EXPECT_EQ(journal.front(), "about");
  EXPECT_EQ(token.use_count(), 1);
}

}  // namespace
}  // namespace pemka
