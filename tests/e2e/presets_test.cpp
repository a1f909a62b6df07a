// Presets and hotkeys against the real Pemka.exe and the targets program: a hotkey typed on the
// X server (xdotool) sizes the foreground window exactly in each basis and the undo hotkey
// restores it; the translucency and topmost hotkeys; a hotkey on a window that does not answer
// leaves Pemka taking clicks and says so; a key another program holds is named at the start;
// the notification area (closing to it, a hotkey and its menu while the main window is closed,
// the task bar restarting, a second start, quitting); --preset; the presets dialog from the
// system menu, used by keyboard and mouse, and the file it writes.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <chrono>
#include <thread>

#include "driver/desktop.h"
#include "driver/files.h"
#include "driver/input.h"
#include "driver/main_window.h"
#include "driver/unix_process.h"
#include "driver/wait.h"
#include "pemka_fixture.h"
#include "presets/layouts_dialog.h"
#include "presets/preset_file.h"
#include "presets/presets_dialog.h"

namespace pemka::e2e {
namespace {

constexpr wchar_t kResidentClass[] = L"PemkaResident";
constexpr UINT kIconMessage = WM_APP + 1;  // the icon's mouse messages, as Pemka asks for them
constexpr UINT kIconId = 1;

// Three presets of 640 x 400, one per basis, each in the corner of the work area, and the
// actions' keys.
const char* const kPresetsText =
    "; presets for the tests\r\n"
    "[Pemka]\r\n"
    "version=1\r\n"
    "close_to_tray=0\r\n"
    "hotkey_more_translucent=Ctrl+Alt+Down\r\n"
    "hotkey_less_translucent=Ctrl+Alt+Up\r\n"
    "hotkey_topmost=Ctrl+Alt+T\r\n"
    "hotkey_undo=Ctrl+Alt+Z\r\n"
    "[Preset]\r\nname=窓 640\r\nsize_mode=0\r\nwidth=640\r\nheight=400\r\nbasis=0\r\n"
    "move=corner\r\nhotkey=Ctrl+Alt+1\r\n"
    "[Preset]\r\nname=枠 640\r\nsize_mode=0\r\nwidth=640\r\nheight=400\r\nbasis=1\r\n"
    "move=corner\r\nhotkey=Ctrl+Alt+2\r\n"
    "[Preset]\r\nname=中身 640\r\nsize_mode=0\r\nwidth=640\r\nheight=400\r\nbasis=2\r\n"
    "move=corner\r\nhotkey=Ctrl+Alt+3\r\n";

RECT ClientOnScreen(HWND h) {
  RECT r{};
  GetClientRect(h, &r);
  MapWindowPoints(h, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

RECT WorkArea() {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

// Whether the shell holds an icon of the window: a change of an icon it does not have fails.
bool ShellHasIcon(HWND owner) {
  NOTIFYICONDATAW data{};
  data.cbSize = sizeof data;
  data.hWnd = owner;
  data.uID = kIconId;
  return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}

// A window of the test's own that holds a global hotkey, as another program would.
class KeyHolder {
 public:
  KeyHolder(UINT modifiers, UINT key) {
    hwnd_ = CreateWindowExW(0, L"STATIC", L"holder", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    held_ = hwnd_ && RegisterHotKey(hwnd_, 1, modifiers, key);
  }
  ~KeyHolder() {
    if (held_) UnregisterHotKey(hwnd_, 1);
    if (hwnd_) DestroyWindow(hwnd_);
  }
  bool held() const { return held_; }

 private:
  HWND hwnd_ = nullptr;
  bool held_ = false;
};

// Each test of this suite starts its own targets program: one leaves a window of it hung.
class PresetsTest : public PemkaTest {
 protected:
  void SetUp() override {
    PemkaTest::SetUp();
    StartTargets();
  }

  std::wstring PresetsPath() { return JoinPath(session_.Folder(), L"presets.txt"); }
  bool WritePresets(std::string_view text) { return WriteFileBytes(PresetsPath(), text); }
  std::optional<PresetBook> PresetsOnDisk() {
    auto bytes = ReadFileBytes(PresetsPath());
    if (!bytes) return std::nullopt;
    return ReadPresetText(*bytes).book;
  }

  // Pemka's hidden window that receives its hotkeys and the icon's messages.
  HWND Resident() {
    for (HWND hwnd : TopLevelWindowsOf(pemka_->Pid(), false))
      if (ClassName(hwnd) == kResidentClass) return hwnd;
    return nullptr;
  }

  // Types the keys on the X server, as a keyboard does ("ctrl+alt+1"); true once `done` holds.
  bool XKey(const std::string& keys, const std::function<bool()>& done) {
    return RunUnixShell("xdotool key --clearmodifiers " + keys, done, kActionTimeout);
  }

  // The target in front, then the keys; true once its state satisfies the condition, read
  // through the system.
  template <typename Condition>
  bool HotkeyOn(HWND target, const std::string& keys, Condition condition) {
    if (!BringToFront(target)) {
      ADD_FAILURE() << "the target did not come to the front";
      return false;
    }
    return XKey(keys, [&] { return condition(SeenFromOutside(target)); });
  }

  static TargetState SeenFromOutside(HWND h) {
    TargetState s;
    s.alive = IsWindow(h) != FALSE;
    GetWindowRect(h, &s.rect);
    s.exStyle = static_cast<DWORD>(GetWindowLongPtrW(h, GWL_EXSTYLE));
    BYTE alpha = 0;
    DWORD flags = 0;
    if ((s.exStyle & WS_EX_LAYERED) && GetLayeredWindowAttributes(h, nullptr, &alpha, &flags) &&
        (flags & LWA_ALPHA))
      s.alpha = alpha;
    return s;
  }

  bool NoticeShown(std::wstring_view part, Millis timeout = kActionTimeout) {
    return WaitUntil(
        [&] {
          for (const std::wstring& text : ShownTooltipTexts(pemka_->Pid()))
            if (text.find(part) != std::wstring::npos) return true;
          return false;
        },
        timeout);
  }
};

struct BasisCase {
  const char* name;
  const char* keys;
  // The size the basis measures, read by the system.
  RECT (*measure)(HWND target);
};
void PrintTo(const BasisCase& c, std::ostream* os) { *os << c.name; }

RECT WindowRectOf(HWND h) {
  RECT r{};
  GetWindowRect(h, &r);
  return r;
}

// Under Wine no desktop composer draws invisible borders: the visible frame is the window
// rectangle there.
const BasisCase kBases[] = {{"Window", "ctrl+alt+1", WindowRectOf},
                            {"VisibleFrame", "ctrl+alt+2", WindowRectOf},
                            {"ClientArea", "ctrl+alt+3", ClientOnScreen}};

// Suites of their own that share one targets program: no window of it hangs.
class HotkeyBasisTest : public WithSharedTargets<PresetsTest>,
                        public testing::WithParamInterface<BasisCase> {};

TEST_P(HotkeyBasisTest, AHotkeySizesTheForegroundWindowExactlyAndTheUndoHotkeyRestoresIt) {
  ASSERT_TRUE(WritePresets(kPresetsText));
  HWND target = Open("menubar at 200 150 300 240", "プリセットの窓");
  ASSERT_NE(StartPemka(ListTabSettings()), nullptr);
  const RECT before = StateOf(target).rect;
  const RECT work = WorkArea();
  RECT got{}, frame{};
  // The size first, then the move into the corner (the window's visible frame, whatever the
  // basis measures).
  EXPECT_TRUE(HotkeyOn(target, GetParam().keys,
                       [&](const TargetState&) {
                         got = GetParam().measure(target);
                         frame = WindowRectOf(target);
                         return got.right - got.left == 640 && got.bottom - got.top == 400 &&
                                frame.left == work.left && frame.top == work.top;
                       }))
      << "measured " << RectText(got) << ", frame " << RectText(frame);
  EXPECT_TRUE(main_->Enabled("cmdUndo")) << "the main window's undo holds the change";

  EXPECT_TRUE(HotkeyOn(target, "ctrl+alt+z", [&](const TargetState& s) {
    return SameRect(s.rect, before);
  })) << RectText(StateOf(target).rect);
  EXPECT_TRUE(WaitUntil([&] { return !main_->Enabled("cmdUndo"); }, kActionTimeout));
}

INSTANTIATE_TEST_SUITE_P(Bases, HotkeyBasisTest, testing::ValuesIn(kBases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PresetsTest, TheTranslucencyAndTopmostHotkeysChangeTheForegroundWindow) {
  ASSERT_TRUE(WritePresets(kPresetsText));
  HWND target = Open("resizable at 200 150 300 240", "透明にする窓");
  ASSERT_NE(StartPemka(ListTabSettings()), nullptr);
  EXPECT_TRUE(
      HotkeyOn(target, "ctrl+alt+Down", [](const TargetState& s) { return s.alpha == 230; }));
  EXPECT_TRUE(
      HotkeyOn(target, "ctrl+alt+Down", [](const TargetState& s) { return s.alpha == 205; }));
  EXPECT_TRUE(HotkeyOn(target, "ctrl+alt+Up", [](const TargetState& s) { return s.alpha == 230; }));
  EXPECT_TRUE(HotkeyOn(target, "ctrl+alt+t",
                       [](const TargetState& s) { return (s.exStyle & WS_EX_TOPMOST) != 0; }));
  EXPECT_TRUE(HotkeyOn(target, "ctrl+alt+t",
                       [](const TargetState& s) { return (s.exStyle & WS_EX_TOPMOST) == 0; }));
  // The undo takes back the last change: on top again.
  EXPECT_TRUE(HotkeyOn(target, "ctrl+alt+z",
                       [](const TargetState& s) { return (s.exStyle & WS_EX_TOPMOST) != 0; }));
  EXPECT_EQ(StateOf(target).alpha, 230);
}

// Pemka's own window in front: nothing changes, and the notice says why.
TEST_F(PresetsTest, AHotkeyOnPemkasOwnWindowChangesNothingAndSaysWhy) {
  ASSERT_TRUE(WritePresets(kPresetsText));
  ASSERT_NE(StartPemka(ListTabSettings()), nullptr);
  const RECT before = WindowRectOf(main_->hwnd());
  ASSERT_TRUE(main_->Activate());
  EXPECT_TRUE(XKey("ctrl+alt+1", [&] { return NoticeShown(L"自身のウィンドウ", Millis(50)); }));
  EXPECT_TRUE(SameRect(WindowRectOf(main_->hwnd()), before));
  EXPECT_FALSE(main_->Enabled("cmdUndo"));
}

// The target's thread stops pumping messages; the hotkey gives up on it after the answer probe,
// so Pemka takes a real click long before the target answers again, changes nothing and says so.
TEST_F(PresetsTest, AHotkeyOnAWindowThatDoesNotAnswerReturnsAtOnceAndSaysSo) {
  ASSERT_TRUE(WritePresets(kPresetsText));
  HWND target = Open("resizable at 200 150 300 240", "応答しない窓");
  ASSERT_NE(StartPemka(ListTabSettings()), nullptr);
  const RECT before = StateOf(target).rect;
  ASSERT_TRUE(BringToFront(target));
  constexpr Millis kHang{12000};
  ASSERT_TRUE(targets_.Hang(target, kHang));
  const auto start = std::chrono::steady_clock::now();
  // The keys go in through the system's input (under Wine an X key event would wait for the
  // hung window's thread, which owns the X focus).
  ASSERT_TRUE(PressKeys({VK_CONTROL, VK_MENU, '1'}));
  ASSERT_TRUE(NoticeShown(L"応答しません"));
  // A real click on Pemka is answered while the target still hangs.
  const bool was = main_->Checked("chkMove0");
  ASSERT_TRUE(main_->Click("chkMove0")) << main_->Error();
  ASSERT_TRUE(WaitUntil([&] { return main_->Checked("chkMove0") != was; }, kActionTimeout));
  const auto took = std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now() - start);
  std::printf("[   INFO   ] hotkey on a hung window, notice and a click answered in %lld ms\n",
              static_cast<long long>(took.count()));
  EXPECT_LT(took, kHang) << "Pemka waited for the hung window";
  EXPECT_TRUE(SameRect(WindowRectOf(target), before));
  EXPECT_FALSE(main_->Enabled("cmdUndo"));
}

// A key another program holds is named when Pemka starts; the other keys work.
// The whole targets program is stopped (SIGSTOP), as a stopped or swapped-out program is; the
// preset's hotkey goes in through the system's input (an X key event would wait for the stopped
// process, which holds the X focus under Wine, and reach Pemka only once it goes on). Pemka says
// within the apply's bound that the window does not answer, records nothing, and once the program
// goes on nothing arrives: the window stays as it was.
TEST_F(PresetsTest, AHotkeyOnAStoppedProgramSaysSoAtOnceAndNothingArrivesLater) {
  if (UnixPathOf(L"C:\\").empty()) GTEST_SKIP() << "not under Wine: no Unix process to stop";
  ASSERT_TRUE(WritePresets(kPresetsText));
  HWND target = Open("resizable at 200 150 300 240", "止められる窓");
  ASSERT_NE(target, nullptr);
  ASSERT_NE(StartPemka(ListTabSettings()), nullptr);
  const RECT before = WindowRectOf(target);
  ASSERT_TRUE(BringToFront(target));
  const std::optional<long> pid = FindUnixProcess(targets_.Tag());
  ASSERT_TRUE(pid.has_value()) << "no Unix process with " << targets_.Tag();
  ASSERT_TRUE(SignalUnixProcess(*pid, "STOP"));
  const auto start = std::chrono::steady_clock::now();
  const bool pressed = PressKeys({VK_CONTROL, VK_MENU, '1'});
  const bool told = pressed && NoticeShown(L"応答しません");
  const auto took = std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now() - start);
  ASSERT_TRUE(SignalUnixProcess(*pid, "CONT"));
  ASSERT_TRUE(pressed);
  EXPECT_TRUE(told) << "no notice while the program was stopped";
  std::printf("[   INFO   ] hotkey on a stopped program, notice in %lld ms\n",
              static_cast<long long>(took.count()));
  EXPECT_LT(took, Millis(10000)) << "Pemka waited for the stopped program";
  EXPECT_FALSE(main_->Enabled("cmdUndo")) << "a change that was not made is recorded";
  // The program goes on: once it answers, the window is as it was, and still so 2 s later.
  EXPECT_TRUE(WaitUntil(
      [&] {
        DWORD_PTR ignored = 0;
        return SendMessageTimeoutW(target, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 200, &ignored) != 0;
      },
      kActionTimeout));
  EXPECT_TRUE(SameRect(WindowRectOf(target), before));
  Sleep(2000);  // the assertion: nothing arrives behind the user's back
  EXPECT_TRUE(SameRect(WindowRectOf(target), before))
      << "the preset arrived after the program went on";
  EXPECT_FALSE(main_->Enabled("cmdUndo"));
}

TEST_F(PresetsTest, AKeyAnotherProgramHoldsIsNamedAtTheStart) {
  KeyHolder holder(MOD_CONTROL | MOD_ALT, '2');
  ASSERT_TRUE(holder.held());
  ASSERT_TRUE(WritePresets(kPresetsText));
  HWND target = Open("resizable at 200 150 300 240", "ほかのキーの窓");
  ASSERT_NE(StartPemka(ListTabSettings()), nullptr);
  EXPECT_TRUE(NoticeShown(L"Ctrl+Alt+2(プリセット「枠 640」)"));
  EXPECT_TRUE(HotkeyOn(target, "ctrl+alt+1",
                       [](const TargetState& s) { return s.rect.right - s.rect.left == 640; }));
}

TEST_F(PresetsTest, ThePresetArgumentAppliesAPresetOfTheFile) {
  ASSERT_TRUE(WritePresets(kPresetsText));
  HWND target = Open("menubar at 200 150 300 240", "引数の窓");
  auto run = [&](const std::wstring& preset) {
    ChildProcess process;
    const std::wstring line = L"--title \"引数の窓\" --preset \"" + preset + L"\"";
    EXPECT_TRUE(process.Start(session_.ExePath(), line, {.workingDir = session_.Folder()}))
        << process.Error();
    EXPECT_TRUE(process.WaitForExit(kActionTimeout));
    return process.ExitCode().value_or(0xFFFFFFFF);
  };
  EXPECT_EQ(run(L"中身 640"), 0u);
  const RECT client = ClientOnScreen(target);
  EXPECT_EQ(client.right - client.left, 640);
  EXPECT_EQ(client.bottom - client.top, 400);
  EXPECT_EQ(run(L"ない"), 2u);
  EXPECT_EQ(ReadFileBytes(PresetsPath()).value_or(""), kPresetsText) << "never written";
}

// A bad value costs its line only: the presets and the other keys work, the lines are named in
// a notice, a hotkey without Ctrl or Alt is not registered (typing its letter changes nothing),
// and the file stays as it was, nothing set aside.
TEST_F(PresetsTest, ABadLineOfThePresetsFileIsNamedAndTheRestWorks) {
  std::string text = kPresetsText;
  text.replace(text.find("hotkey_undo=Ctrl+Alt+Z"), 22, "hotkey_undo=Ctrl+Alt+Banana");
  text.replace(text.find("hotkey_topmost=Ctrl+Alt+T"), 25, "hotkey_topmost=A");
  ASSERT_TRUE(WritePresets(text));
  HWND target = Open("resizable at 200 150 300 240", "一行だけの窓");
  ASSERT_NE(StartPemka(ListTabSettings()), nullptr);
  EXPECT_TRUE(NoticeShown(L"8行目：hotkey_undo=Ctrl+Alt+Banana"));
  EXPECT_TRUE(NoticeShown(L"7行目：hotkey_topmost=A"));
  EXPECT_TRUE(HotkeyOn(target, "ctrl+alt+1",
                       [](const TargetState& s) { return s.rect.right - s.rect.left == 640; }));
  EXPECT_TRUE(
      HotkeyOn(target, "ctrl+alt+Down", [](const TargetState& s) { return s.alpha == 230; }));
  // The letter alone reaches the target as any typing does; it never makes it topmost (the
  // next hotkey, taken after it, tells that it has been handled).
  ASSERT_TRUE(XKey("a", [] { return true; }));
  ASSERT_TRUE(
      HotkeyOn(target, "ctrl+alt+Down", [](const TargetState& s) { return s.alpha == 205; }));
  EXPECT_EQ(StateOf(target).exStyle & WS_EX_TOPMOST, 0u);
  EXPECT_EQ(ReadFileBytes(PresetsPath()).value_or(""), text);
  EXPECT_FALSE(ReadFileBytes(PresetsPath() + L".damaged").has_value());
}

// The notification area: with close_to_tray=1, closing the main window runs its closing (the
// settings are written) and leaves the icon; a hotkey still works; the icon comes back when the
// task bar restarts; its menu applies a preset to the window that was in front and opens Pemka;
// a second start opens the main window; the menu's quit ends Pemka and takes the icon away.
TEST_F(PresetsTest, ClosedToTheNotificationAreaPemkaKeepsItsHotkeysAndItsMenu) {
  std::string text = kPresetsText;
  text.replace(text.find("close_to_tray=0"), 15, "close_to_tray=1");
  ASSERT_TRUE(WritePresets(text));
  HWND target = Open("resizable at 200 150 300 240", "通知領域の窓");
  ASSERT_NE(StartPemka(ListTabSettings()), nullptr);
  HWND resident = Resident();
  ASSERT_NE(resident, nullptr);
  EXPECT_FALSE(ShellHasIcon(resident)) << "no icon while the main window is open";

  ASSERT_TRUE(PostMessageW(main_->hwnd(), WM_CLOSE, 0, 0));
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(main_->hwnd()); }, kActionTimeout));
  EXPECT_TRUE(WaitUntil([&] { return ShellHasIcon(resident); }, kActionTimeout));
  EXPECT_FALSE(pemka_->WaitForExit(Millis(500))) << "Pemka ended";
  EXPECT_TRUE(IniValue(OptionIni(), "WINDOW", "TOP").has_value())
      << "the closing wrote its settings";
  EXPECT_EQ(WindowTitle(resident), kMainTitle);

  // A hotkey while the main window is closed, and its undo.
  const RECT before = StateOf(target).rect;
  EXPECT_TRUE(HotkeyOn(target, "ctrl+alt+1",
                       [](const TargetState& s) { return s.rect.right - s.rect.left == 640; }));
  EXPECT_TRUE(HotkeyOn(target, "ctrl+alt+z",
                       [&](const TargetState& s) { return SameRect(s.rect, before); }));

  // The task bar restarts: it has forgotten every icon, and Pemka's comes back.
  NOTIFYICONDATAW gone{};
  gone.cbSize = sizeof gone;
  gone.hWnd = resident;
  gone.uID = kIconId;
  ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &gone));
  EXPECT_FALSE(ShellHasIcon(resident));
  PostMessageW(resident, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  EXPECT_TRUE(WaitUntil([&] { return ShellHasIcon(resident); }, kActionTimeout));

  // The icon's menu (a right click on the icon): the second preset applies to the window in
  // front. Its rows: open, the three presets, pause, quit.
  ASSERT_TRUE(BringToFront(target));
  ASSERT_TRUE(PostMessageW(resident, kIconMessage, kIconId, WM_RBUTTONUP));
  ASSERT_NE(WaitForPopupMenu(pemka_->Pid()), nullptr);
  ASSERT_TRUE(PressKeys({VK_DOWN}) && PressKeys({VK_DOWN}) && PressKeys({VK_DOWN}) &&
              PressKeys({VK_RETURN}));
  EXPECT_TRUE(WaitForState(target, [](const TargetState& s) {
    return s.rect.right - s.rect.left == 640 && s.rect.left == WorkArea().left;
  })) << RectText(StateOf(target).rect);

  // A second start opens the main window of the first and ends.
  ChildProcess* second = session_.Start();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->WaitForExit(kStartTimeout));
  // The hidden window that took the hand-over stays hidden; the window with the title is the
  // main window.
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(resident); }, kActionTimeout));
  HWND reopened = session_.WaitForMainWindow(*pemka_);
  ASSERT_NE(reopened, nullptr) << "the main window did not open again";
  ASSERT_NE(reopened, resident);
  EXPECT_TRUE(WaitUntil([&] { return !ShellHasIcon(resident); }, kActionTimeout));
  main_.emplace(reopened);
  // The change made from the menu while the main window was closed is the reopened window's
  // undo: its button offers it, and the undo hotkey (the undo button's action) takes it back.
  EXPECT_TRUE(WaitUntil([&] { return main_->Enabled("cmdUndo"); }, kActionTimeout))
      << "the undo button is off after the reopening";
  EXPECT_TRUE(HotkeyOn(target, "ctrl+alt+z", [&](const TargetState& s) {
    return SameRect(s.rect, before);
  })) << RectText(WindowRectOf(target));

  // Closed again; the menu's Open shows the main window, its quit ends Pemka.
  ASSERT_TRUE(PostMessageW(reopened, WM_CLOSE, 0, 0));
  ASSERT_TRUE(WaitUntil([&] { return ShellHasIcon(resident); }, kActionTimeout));
  ASSERT_TRUE(PostMessageW(resident, kIconMessage, kIconId, WM_RBUTTONUP));
  ASSERT_NE(WaitForPopupMenu(pemka_->Pid()), nullptr);
  ASSERT_TRUE(PressKeys({'O'}));
  reopened = session_.WaitForMainWindow(*pemka_);
  ASSERT_NE(reopened, nullptr);
  ASSERT_TRUE(PostMessageW(reopened, WM_CLOSE, 0, 0));
  ASSERT_TRUE(WaitUntil([&] { return ShellHasIcon(resident); }, kActionTimeout));
  ASSERT_TRUE(PostMessageW(resident, kIconMessage, kIconId, WM_RBUTTONUP));
  ASSERT_NE(WaitForPopupMenu(pemka_->Pid()), nullptr);
  ASSERT_TRUE(PressKeys({'X'}));
  EXPECT_TRUE(pemka_->WaitForExit(kStartTimeout)) << "the menu's quit did not end Pemka";
  EXPECT_FALSE(ShellHasIcon(resident));
}

// Without close_to_tray the closing ends Pemka as always, hotkeys or not.
TEST_F(PresetsTest, WithoutTheSwitchClosingEndsPemka) {
  ASSERT_TRUE(WritePresets(kPresetsText));
  ASSERT_NE(StartPemka(ListTabSettings()), nullptr);
  EXPECT_TRUE(ClosePemka());
}

class PresetsDialogE2ETest : public WithSharedTargets<PresetsTest> {
 protected:
  HWND WaitForDialog(const wchar_t* title = L"プリセットとホットキー") {
    HWND found = nullptr;
    WaitUntil(
        [&] {
          found = FindVisibleWindow(pemka_->Pid(), title);
          return found != nullptr;
        },
        kActionTimeout);
    return found;
  }
  // The layouts dialog, opened with the presets dialog's button.
  HWND OpenLayouts(const MainWindow& presets) {
    return presets.Click("cmdLayouts") ? WaitForDialog(L"レイアウト") : nullptr;
  }
  HWND OpenFromSystemMenu() {
    if (!main_->Activate() || !PressKeys({VK_MENU, VK_SPACE}) || !WaitForPopupMenu(pemka_->Pid()) ||
        !PressKeys({'P'}))
      return nullptr;
    return WaitForDialog();
  }
};

// Saved from the panel, renamed, reordered, one deleted, a hotkey pressed into its field, Set:
// the file holds exactly that, and the new hotkey works at once.
TEST_F(PresetsDialogE2ETest, SaveRenameReorderDeleteAndAHotkeyAreWrittenAndTheKeyWorks) {
  HWND target = Open("resizable at 200 150 300 240", "ダイアログの窓");
  ASSERT_NE(StartPemka(ListTabSettings(500, 300)), nullptr);
  HWND dialog = OpenFromSystemMenu();
  ASSERT_NE(dialog, nullptr);
  MainWindow d(dialog, PresetsDialogControls());
  EXPECT_TRUE(d.Rows("lstPresets").empty());

  for (const wchar_t* name : {L"一つ目", L"二つ目", L"消すもの"}) {
    ASSERT_TRUE(d.TypeInto("txtName", name)) << d.Error();
    ASSERT_TRUE(d.Click("cmdAdd")) << d.Error();
  }
  ASSERT_TRUE(WaitUntil([&] { return d.Rows("lstPresets").size() == 3; }, kActionTimeout));
  ASSERT_TRUE(d.Click("cmdDelete")) << d.Error();
  ASSERT_TRUE(d.ClickRow("lstPresets", 1)) << d.Error();
  ASSERT_TRUE(d.TypeInto("txtName", L"録画 🎬")) << d.Error();
  ASSERT_TRUE(d.Click("cmdRename")) << d.Error();
  ASSERT_TRUE(d.Click("cmdUp")) << d.Error();
  // The hotkey field takes the keys pressed in it (Pemka's own hotkeys are off meanwhile).
  ASSERT_TRUE(d.Click("hkyPreset")) << d.Error();
  ASSERT_TRUE(PressKeys({VK_CONTROL, VK_MENU, '4'}));
  ASSERT_TRUE(WaitUntil(
      [&] {
        auto rows = d.Rows("lstPresets");
        return rows.size() == 2 && rows[0] == "録画 🎬\tCtrl+Alt+4";
      },
      kActionTimeout))
      << (d.Rows("lstPresets").empty() ? "" : d.Rows("lstPresets")[0]);
  EXPECT_EQ(d.Rows("lstPresets")[1], "一つ目");
  ASSERT_TRUE(d.Click("cmdSet")) << d.Error();
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }, kActionTimeout));

  auto book = PresetsOnDisk();
  ASSERT_TRUE(book.has_value()) << ReadFileBytes(PresetsPath()).value_or("(no file)");
  ASSERT_EQ(book->presets.size(), 2u);
  EXPECT_EQ(book->presets[0].name, "録画 🎬");
  EXPECT_EQ(book->presets[0].hotkey, (Hotkey{'4', kModControl | kModAlt}));
  EXPECT_EQ(book->presets[0].width, "500");
  EXPECT_EQ(book->presets[1].name, "一つ目");
  EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == main_->hwnd(); }, kActionTimeout))
      << "the focus is back on the main window";

  EXPECT_TRUE(HotkeyOn(target, "ctrl+alt+4", [](const TargetState& s) {
    return s.rect.right - s.rect.left == 500 && s.rect.bottom - s.rect.top == 300;
  }));
}

// A key another program holds is named the moment it is pressed into the field; Esc writes
// nothing.
TEST_F(PresetsDialogE2ETest, AKeyAnotherProgramHoldsIsNamedWhenSetAndEscWritesNothing) {
  KeyHolder holder(MOD_CONTROL | MOD_ALT, VK_F11);
  ASSERT_TRUE(holder.held());
  ASSERT_TRUE(WritePresets(kPresetsText));
  ASSERT_NE(StartPemka(ListTabSettings()), nullptr);
  HWND dialog = OpenFromSystemMenu();
  ASSERT_NE(dialog, nullptr);
  MainWindow d(dialog, PresetsDialogControls());
  EXPECT_EQ(d.Rows("lstPresets").size(), 3u);
  // A key another program holds never reaches a window (the system turns it into that
  // program's hotkey message), so the field is given it as the field itself tells a typed key:
  // its value, then EN_CHANGE to the dialog.
  HWND field = d.Control("hkyPreset");
  ASSERT_NE(field, nullptr);
  SendMessageW(field, HKM_SETHOTKEY, MAKEWORD(VK_F11, HOTKEYF_CONTROL | HOTKEYF_ALT), 0);
  SendMessageW(GetParent(field), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(field), EN_CHANGE),
               reinterpret_cast<LPARAM>(field));
  EXPECT_TRUE(NoticeShown(L"Ctrl+Alt+F11 は他のプログラムが使っている"));
  ASSERT_TRUE(BringToFront(dialog));
  ASSERT_TRUE(PressKeys({VK_ESCAPE}));
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }, kActionTimeout));
  EXPECT_EQ(ReadFileBytes(PresetsPath()).value_or(""), kPresetsText);
  EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == main_->hwnd(); }, kActionTimeout));
}

// The hotkey fields of both dialogs leave the dialogs' own keys to the dialogs: Alt with a
// caption's letter works that control and the field keeps its key, Shift+Tab leaves a field
// with its key, and a key the dialog allows still becomes the field's.
TEST_F(PresetsDialogE2ETest, TheHotkeyFieldsTakeNoKeyTheDialogUses) {
  std::string text = kPresetsText;
  text += "[Layout]\r\nname=配置\r\nhotkey=Ctrl+Alt+8\r\n[LayoutWindow]\r\nprogram=x.exe\r\n";
  ASSERT_TRUE(WritePresets(text));
  ASSERT_NE(StartPemka(ListTabSettings()), nullptr);
  HWND dialog = OpenFromSystemMenu();
  ASSERT_NE(dialog, nullptr);
  MainWindow d(dialog, PresetsDialogControls());
  ASSERT_TRUE(d.ClickRow("lstPresets", 0)) << d.Error();
  auto shown = [](HWND field) { return LOWORD(SendMessageW(field, HKM_GETHOTKEY, 0, 0)); };
  auto keyOf = [](WORD vk, BYTE modifiers) { return MAKEWORD(vk, modifiers); };
  const BYTE ctrlAlt = HOTKEYF_CONTROL | HOTKEYF_ALT;
  HWND field = d.Control("hkyPreset");
  ASSERT_NE(field, nullptr);

  // Alt+G: the label 操作(&G) sends the focus to the actions' list.
  ASSERT_TRUE(d.Click("hkyPreset")) << d.Error();
  ASSERT_TRUE(PressKeys({VK_MENU, 'G'}));
  EXPECT_TRUE(WaitUntil([&] { return d.Focus() == d.Control("cmbAction"); }, kActionTimeout));
  EXPECT_EQ(d.Rows("lstPresets").at(0), "窓 640\tCtrl+Alt+1");
  EXPECT_EQ(shown(field), keyOf('1', ctrlAlt));

  // Shift+Tab out of the field.
  ASSERT_TRUE(d.Click("hkyPreset")) << d.Error();
  ASSERT_TRUE(PressKeys({VK_SHIFT, VK_TAB}));
  EXPECT_TRUE(WaitUntil([&] { return d.Focus() != field; }, kActionTimeout));
  EXPECT_EQ(d.Rows("lstPresets").at(0), "窓 640\tCtrl+Alt+1");
  EXPECT_EQ(shown(field), keyOf('1', ctrlAlt));

  // A key the dialog allows is the field's.
  ASSERT_TRUE(d.Click("hkyPreset")) << d.Error();
  ASSERT_TRUE(PressKeys({VK_CONTROL, VK_MENU, '7'}));
  EXPECT_TRUE(WaitUntil([&] { return d.Rows("lstPresets").at(0) == "窓 640\tCtrl+Alt+7"; },
                        kActionTimeout));

  // The layouts dialog's field: Alt+N goes to the name, Shift+Tab leaves the key.
  HWND layouts = OpenLayouts(d);
  ASSERT_NE(layouts, nullptr) << d.Error();
  MainWindow l(layouts, LayoutsDialogControls());
  HWND layoutField = l.Control("hkyLayout");
  ASSERT_NE(layoutField, nullptr);
  ASSERT_TRUE(l.Click("hkyLayout")) << l.Error();
  ASSERT_TRUE(PressKeys({VK_MENU, 'N'}));
  EXPECT_TRUE(WaitUntil([&] { return l.Focus() == l.Control("txtLayoutName"); }, kActionTimeout));
  ASSERT_TRUE(l.Click("hkyLayout")) << l.Error();
  ASSERT_TRUE(PressKeys({VK_SHIFT, VK_TAB}));
  EXPECT_TRUE(WaitUntil([&] { return l.Focus() != layoutField; }, kActionTimeout));
  EXPECT_EQ(l.Rows("lstLayouts").at(0), "配置\tCtrl+Alt+8");
  EXPECT_EQ(shown(layoutField), keyOf('8', ctrlAlt));
  ASSERT_TRUE(PressKeys({VK_ESCAPE}));
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(layouts); }, kActionTimeout));

  // Alt+S in the action's field is the Set button: the dialog writes and closes.
  ASSERT_TRUE(d.Click("hkyAction")) << d.Error();
  ASSERT_TRUE(PressKeys({VK_MENU, 'S'}));
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }, kActionTimeout));
  auto book = PresetsOnDisk();
  ASSERT_TRUE(book.has_value());
  EXPECT_EQ(book->presets.at(0).hotkey, (Hotkey{'7', kModControl | kModAlt}));
  EXPECT_EQ(book->key(HotkeyAction::MoreTranslucent), (Hotkey{VK_DOWN, kModControl | kModAlt}));
  EXPECT_TRUE(book->key(HotkeyAction::ResetAll).empty());
  ASSERT_EQ(book->layouts.size(), 1u);
  EXPECT_EQ(book->layouts[0].hotkey, (Hotkey{'8', kModControl | kModAlt}));
}

// A layout saved in the layouts dialog (its OK) is in the file at once: Esc in the presets
// dialog afterwards does not take it back.
TEST_F(PresetsDialogE2ETest, ALayoutSavedInTheLayoutsDialogOutlastsEscInThePresetsDialog) {
  Open("resizable at 200 150 300 240", "配置の窓");
  ASSERT_NE(StartPemka(ListTabSettings()), nullptr);
  HWND dialog = OpenFromSystemMenu();
  ASSERT_NE(dialog, nullptr);
  MainWindow d(dialog, PresetsDialogControls());
  HWND layouts = OpenLayouts(d);
  ASSERT_NE(layouts, nullptr) << d.Error();
  MainWindow l(layouts, LayoutsDialogControls());
  ASSERT_TRUE(l.TypeInto("txtLayoutName", L"仕事")) << l.Error();
  ASSERT_TRUE(l.Click("cmdCapture")) << l.Error();
  ASSERT_TRUE(WaitUntil([&] { return l.Rows("lstLayouts").size() == 1; }, kActionTimeout));
  ASSERT_TRUE(l.Click("cmdOk")) << l.Error();
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(layouts); }, kActionTimeout));
  ASSERT_TRUE(BringToFront(dialog));
  ASSERT_TRUE(PressKeys({VK_ESCAPE}));
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }, kActionTimeout));
  auto book = PresetsOnDisk();
  ASSERT_TRUE(book.has_value()) << ReadFileBytes(PresetsPath()).value_or("(no file)");
  ASSERT_EQ(book->layouts.size(), 1u);
  EXPECT_EQ(book->layouts[0].name, "仕事");
  bool found = false;
  for (const LayoutWindow& w : book->layouts[0].windows) found = found || w.title == "配置の窓";
  EXPECT_TRUE(found) << "the target's window is in the layout";
}

}  // namespace
}  // namespace pemka::e2e
