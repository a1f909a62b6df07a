// The options, extensions and about dialogs, the system menu's entries and README, against the real
// Pemka.exe: opened from their controls and from the system menu by keyboard, used as a user
// would, with option.ini and the main window's state read back.
#include <gtest/gtest.h>

#include "dialogs/about_dialog.h"
#include "dialogs/extensions_dialog.h"
#include "dialogs/options_dialog.h"
#include "driver/desktop.h"
#include "driver/files.h"
#include "driver/ini_text.h"
#include "driver/input.h"
#include "driver/main_window.h"
#include "driver/wait.h"
#include "e2e_config.h"
#include "pemka_fixture.h"

namespace pemka::e2e {
namespace {

bool Topmost(HWND hwnd) { return (GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

class DialogsTest : public WithSharedTargets<PemkaTest> {
 protected:
  // A visible top-level window of Pemka's other than the main window with this caption.
  HWND WaitForDialog(const std::wstring& caption, Millis timeout = kActionTimeout) {
    HWND found = nullptr;
    WaitUntil(
        [&] {
          for (HWND hwnd : TopLevelWindowsOf(pemka_->Pid(), true)) {
            if (hwnd != main_->hwnd() && WindowTitle(hwnd) == caption &&
                ClassName(hwnd).rfind(L"PemkaForm", 0) == 0) {
              found = hwnd;
              return true;
            }
          }
          return false;
        },
        timeout);
    return found;
  }
  bool WaitGone(HWND hwnd) {
    return WaitUntil([&] { return !IsWindow(hwnd) || !IsWindowVisible(hwnd); }, kActionTimeout);
  }
  // Opens the main window's system menu by keyboard and chooses the entry with this access key.
  bool SystemMenuKey(WORD key) {
    return main_->Activate() && PressKeys({VK_MENU, VK_SPACE}) && WaitForPopupMenu(pemka_->Pid()) &&
           PressKeys({key});
  }
  HWND OpenOptionsByButton() {
    if (!main_->Click("cmdOption")) return nullptr;
    return WaitForDialog(L"オプション");
  }
  // The extensions dialog, from the system menu's entry after the ones Pemka always had.
  HWND OpenExtensionsByMenu() {
    if (!SystemMenuKey('E')) return nullptr;
    return WaitForDialog(L"拡張設定");
  }
};

TEST_F(DialogsTest, OptionsSetWritesTheKeysAndMakesTheMainWindowTopmost) {
  ASSERT_NE(StartPemka(ListTabSettings()), nullptr);
  HWND dialog = OpenOptionsByButton();
  ASSERT_NE(dialog, nullptr) << main_->Error();
  MainWindow options(dialog, OptionsDialogControls());
  EXPECT_EQ(options.Text("chkAlwaysOnTop"), "Pemka を常に前面に表示(&F)");
  ASSERT_TRUE(options.SetChecked("chkAlwaysOnTop", true)) << options.Error();
  ASSERT_TRUE(options.TypeInto("txtReloadSec", L"05")) << options.Error();
  ASSERT_TRUE(options.Click("cmdSet")) << options.Error();
  ASSERT_TRUE(WaitGone(dialog));
  EXPECT_TRUE(WaitUntil([&] { return Topmost(main_->hwnd()); }, kActionTimeout));
  std::string ini = OptionIni();
  EXPECT_EQ(IniValue(ini, "APP", "ALWAYSONTOP"), "1");
  EXPECT_EQ(IniValue(ini, "AUTORELOAD", "RELOADSECOND"), "05");
  EXPECT_EQ(IniValue(ini, "BORDER", "BORDER_WIDTH"), "2");
  EXPECT_EQ(IniValue(ini, "BORDER", "BORDER_COLOR"), "&HFF");
  EXPECT_EQ(IniValue(ini, "EXCLAMATIONDIALOG", "COMPULSION"), "1");
}

TEST_F(DialogsTest, AnIntervalOf61IsRefusedAndTheDialogStaysOpen) {
  ASSERT_NE(StartPemka(ListTabSettings()), nullptr);
  HWND dialog = OpenOptionsByButton();
  ASSERT_NE(dialog, nullptr) << main_->Error();
  MainWindow options(dialog, OptionsDialogControls());
  ASSERT_TRUE(options.TypeInto("txtReloadSec", L"61")) << options.Error();
  ASSERT_TRUE(options.Click("cmdSet")) << options.Error();
  HWND box = WaitForMessageBox(pemka_->Pid(), kMainTitle);
  ASSERT_NE(box, nullptr);
  EXPECT_NE(MessageBoxText(box).find("定期更新秒数は 1秒～60秒 の範囲で指定してください"),
            std::string::npos)
      << MessageBoxText(box);
  EXPECT_TRUE(AnswerMessageBox(box, IDOK));
  EXPECT_TRUE(IsWindowVisible(dialog));
  EXPECT_EQ(IniValue(OptionIni(), "AUTORELOAD", "RELOADSECOND"), "1") << "nothing written";
}

TEST_F(DialogsTest, OptionsFromTheSystemMenuByKeyboardAndEscCancels) {
  ASSERT_NE(StartPemka(ListTabSettings()), nullptr);
  ASSERT_TRUE(SystemMenuKey('O'));
  HWND dialog = WaitForDialog(L"オプション");
  ASSERT_NE(dialog, nullptr);
  MainWindow options(dialog, OptionsDialogControls());
  ASSERT_TRUE(options.SetChecked("chkAlwaysOnTop", true)) << options.Error();
  ASSERT_TRUE(PressKeys({VK_ESCAPE}));
  ASSERT_TRUE(WaitGone(dialog));
  EXPECT_EQ(IniValue(OptionIni(), "APP", "ALWAYSONTOP"), "0");
  EXPECT_FALSE(Topmost(main_->hwnd()));
}

// The extensions dialog's size basis group: chosen by its access key, stored on Set and shown again
// at the next opening; a click moves the choice and Esc leaves the file as it was.
TEST_F(DialogsTest, TheSizeBasisChosenByItsAccessKeyIsStoredAndShownAgain) {
  ASSERT_NE(StartPemka(ListTabSettings()), nullptr);
  HWND dialog = OpenExtensionsByMenu();
  ASSERT_NE(dialog, nullptr) << main_->Error();
  MainWindow options(dialog, ExtensionsDialogControls());
  EXPECT_TRUE(options.Checked("optSizeBasis(0)")) << "no key: the whole window";
  ASSERT_TRUE(BringToFront(dialog));
  ASSERT_TRUE(PressKeys({VK_MENU, 'L'}));
  ASSERT_TRUE(WaitUntil([&] { return options.Checked("optSizeBasis(2)"); }, kActionTimeout));
  EXPECT_FALSE(options.Checked("optSizeBasis(0)"));
  ASSERT_TRUE(options.Click("cmdSet")) << options.Error();
  ASSERT_TRUE(WaitGone(dialog));
  EXPECT_EQ(IniValue(OptionIni(), "APP", "SIZE_BASIS"), "2");

  dialog = OpenExtensionsByMenu();
  ASSERT_NE(dialog, nullptr) << main_->Error();
  MainWindow again(dialog, ExtensionsDialogControls());
  EXPECT_TRUE(again.Checked("optSizeBasis(2)"));
  EXPECT_FALSE(again.Checked("optSizeBasis(0)"));
  EXPECT_FALSE(again.Checked("optSizeBasis(1)"));
  ASSERT_TRUE(again.Click("optSizeBasis(1)")) << again.Error();
  ASSERT_TRUE(WaitUntil([&] { return again.Checked("optSizeBasis(1)"); }, kActionTimeout));
  EXPECT_FALSE(again.Checked("optSizeBasis(2)"));
  ASSERT_TRUE(PressKeys({VK_ESCAPE}));
  ASSERT_TRUE(WaitGone(dialog));
  EXPECT_EQ(IniValue(OptionIni(), "APP", "SIZE_BASIS"), "2") << "Esc writes nothing";
}

// The extensions dialog's work area of the moves and patterns and the ratio box's ratio, chosen by
// their access keys (the ratio's list one step down): stored, shown again, and the main window's
// box names the ratio at once.
TEST_F(DialogsTest, TheWorkAreaAndTheRatioAreStoredShownAgainAndNamedByTheRatioBox) {
  ASSERT_NE(StartPemka(ListTabSettings()), nullptr);
  EXPECT_EQ(main_->Text("chkVGA"), "4：3比率に自動計算(&V)");
  HWND dialog = OpenExtensionsByMenu();
  ASSERT_NE(dialog, nullptr) << main_->Error();
  MainWindow options(dialog, ExtensionsDialogControls());
  EXPECT_TRUE(options.Checked("optWorkArea(0)")) << "no key: the primary monitor";
  EXPECT_EQ(options.Text("cmbRatio"), "4：3");
  ASSERT_TRUE(BringToFront(dialog));
  ASSERT_TRUE(PressKeys({VK_MENU, 'G'}));
  ASSERT_TRUE(WaitUntil([&] { return options.Checked("optWorkArea(1)"); }, kActionTimeout));
  ASSERT_TRUE(PressKeys({VK_MENU, 'R'}));
  ASSERT_TRUE(
      WaitUntil([&] { return options.Focus() == options.Control("cmbRatio"); }, kActionTimeout));
  ASSERT_TRUE(PressKeys({VK_DOWN}));
  ASSERT_TRUE(WaitUntil([&] { return options.Text("cmbRatio") == "16：9"; }, kActionTimeout));
  ASSERT_TRUE(options.Click("cmdSet")) << options.Error();
  ASSERT_TRUE(WaitGone(dialog));
  const std::string ini = OptionIni();
  EXPECT_EQ(IniValue(ini, "APP", "WORKAREA_MONITOR"), "1") << ini;
  EXPECT_EQ(IniValue(ini, "APP", "VGA_RATIO"), "1") << ini;
  EXPECT_TRUE(WaitUntil([&] { return main_->Caption("chkVGA") == "16：9比率に自動計算(&V)"; },
                        kActionTimeout))
      << main_->Caption("chkVGA");

  dialog = OpenExtensionsByMenu();
  ASSERT_NE(dialog, nullptr) << main_->Error();
  MainWindow again(dialog, ExtensionsDialogControls());
  EXPECT_TRUE(again.Checked("optWorkArea(1)"));
  EXPECT_FALSE(again.Checked("optWorkArea(0)"));
  EXPECT_EQ(again.Text("cmbRatio"), "16：9");
  ASSERT_TRUE(BringToFront(dialog));
  ASSERT_TRUE(PressKeys({VK_ESCAPE}));
  ASSERT_TRUE(WaitGone(dialog));
}

// The two more boxes, switched on in the extensions dialog: the main window grows by their row
// at once and they show; switched off, it is as designed again and the key says so.
TEST_F(DialogsTest, TheTwoMoreBoxesComeAndGoWithTheWindowsRoom) {
  ASSERT_NE(StartPemka(ListTabSettings()), nullptr);
  const int dpi = static_cast<int>(GetDpiForWindow(main_->hwnd()));
  auto clientHeight = [&] {
    RECT client{};
    GetClientRect(main_->hwnd(), &client);
    return client.bottom;
  };
  EXPECT_EQ(clientHeight(), MulDiv(429, dpi, 96));
  EXPECT_FALSE(main_->Visible("chkNextMonitor"));
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "on" : "off");
    HWND dialog = OpenExtensionsByMenu();
    ASSERT_NE(dialog, nullptr);
    MainWindow extensions(dialog, ExtensionsDialogControls());
    ASSERT_TRUE(extensions.SetChecked("chkMoreSwitches", on)) << extensions.Error();
    ASSERT_TRUE(extensions.Click("cmdSet")) << extensions.Error();
    ASSERT_TRUE(WaitGone(dialog));
    EXPECT_TRUE(WaitUntil([&] { return clientHeight() == MulDiv(on ? 482 : 429, dpi, 96); },
                          kActionTimeout))
        << clientHeight();
    EXPECT_EQ(main_->Visible("chkNextMonitor"), on);
    EXPECT_EQ(main_->Visible("chkClickThrough"), on);
    EXPECT_EQ(IniValue(OptionIni(), "APP", "MORE_SWITCHES"), on ? "1" : "0");
  }
}

// Set in the options dialog and in the extensions dialog, untouched, adds no key of the
// extensions: the file stays what a start with nothing configured leaves.
TEST_F(DialogsTest, AnUntouchedSetAddsNoKeyOfTheExtensions) {
  ASSERT_NE(StartPemka(ListTabSettings()), nullptr);
  HWND dialog = OpenOptionsByButton();
  ASSERT_NE(dialog, nullptr) << main_->Error();
  MainWindow options(dialog, OptionsDialogControls());
  ASSERT_TRUE(options.Click("cmdSet")) << options.Error();
  ASSERT_TRUE(WaitGone(dialog));
  dialog = OpenExtensionsByMenu();
  ASSERT_NE(dialog, nullptr);
  MainWindow extensions(dialog, ExtensionsDialogControls());
  EXPECT_EQ(extensions.Text("txtUndoDepth"), "1");
  ASSERT_TRUE(extensions.Click("cmdSet")) << extensions.Error();
  ASSERT_TRUE(WaitGone(dialog));
  std::string ini = OptionIni();
  EXPECT_EQ(IniValue(ini, "APP", "TRANC_LEVEL"), "255") << "Set has written";
  for (const char* key : {"SIZE_BASIS", "WORKAREA_MONITOR", "VGA_RATIO", "UNDO_DEPTH",
                          "STYLE_MARKS", "MORE_SWITCHES", "DROP_ON_CONTENT"})
    EXPECT_EQ(IniValue(ini, "APP", key), std::nullopt) << key << "\n" << ini;
}

TEST_F(DialogsTest, AboutFromTheIconKeepsTheMainCaptionIgnoresEscAndClosesWithItsButton) {
  ASSERT_NE(StartPemka(With(ListTabSettings(), "APP", "ALWAYSONTOP", "1")), nullptr);
  ASSERT_TRUE(WaitUntil([&] { return Topmost(main_->hwnd()); }, kActionTimeout));
  ASSERT_TRUE(main_->Click("imgIcon")) << main_->Error();
  HWND dialog = WaitForDialog(kMainTitle);
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(Topmost(main_->hwnd())) << "not topmost while the dialog is open";
  MainWindow about(dialog, AboutDialogControls());
  EXPECT_EQ(about.Text("lblApp(0)"), "Pemka");
  EXPECT_EQ(about.Text("lblApp(1)"), "Version " PEMKA_VERSION_TEXT);
  ASSERT_TRUE(BringToFront(dialog));
  ASSERT_TRUE(PressKeys({VK_ESCAPE}));
  Sleep(300);  // the assertion: the dialog does not close meanwhile
  EXPECT_TRUE(IsWindowVisible(dialog)) << "Esc leaves the about dialog open";
  ASSERT_TRUE(about.Click("cmdClose")) << about.Error();
  ASSERT_TRUE(WaitGone(dialog));
  EXPECT_TRUE(WaitUntil([&] { return Topmost(main_->hwnd()); }, kActionTimeout));
}

TEST_F(DialogsTest, AboutFromTheSystemMenu) {
  ASSERT_NE(StartPemka(ListTabSettings()), nullptr);
  ASSERT_TRUE(SystemMenuKey('A'));
  HWND dialog = WaitForDialog(kMainTitle);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(PressKeys({VK_RETURN}));  // the close button is the default one
  EXPECT_TRUE(WaitGone(dialog));
}

// The dialog's close box on the screen: the point of its caption where the window answers
// HTCLOSE; {-1, -1} when none is found.
POINT CloseBoxOf(HWND dialog) {
  RECT r{};
  GetWindowRect(dialog, &r);
  for (LONG y = r.top + 2; y < r.top + 40; y += 2) {
    for (LONG x = r.right - 2; x > r.right - 80; x -= 2) {
      DWORD_PTR hit = 0;
      if (SendMessageTimeoutW(dialog, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_ABORTIFHUNG, 1000,
                              &hit) &&
          hit == HTCLOSE)
        return {x, y};
    }
  }
  return {-1, -1};
}

// Every way of closing each dialog hands the keyboard back to Pemka's main window, though another
// program's window stands next in Z order: Pemka is in front, and the next key reaches it.
enum class CloseWay { kEsc, kCancel, kSet, kCloseBox, kAltF4, kCloseButton, kAltX, kEnter };
enum class Dialog { kOptions, kAbout, kExtensions };
struct DialogCloseCase {
  const char* name;
  Dialog dialog;
  CloseWay way;
};
void PrintTo(const DialogCloseCase& c, std::ostream* os) { *os << c.name; }

class DialogCloseTest : public DialogsTest, public testing::WithParamInterface<DialogCloseCase> {};

TEST_P(DialogCloseTest, TheMainWindowIsActiveAfterwards) {
  const DialogCloseCase& c = GetParam();
  StartTargets();
  ASSERT_NE(Open("resizable at 20 20 900 700", "後ろの窓"), nullptr);
  ASSERT_NE(StartPemka(ListTabSettings()), nullptr);
  ASSERT_TRUE(main_->Activate());
  ASSERT_FALSE(main_->Checked("chkMove0"));
  HWND dialog = nullptr;
  if (c.dialog == Dialog::kAbout) {
    ASSERT_TRUE(main_->Click("imgIcon")) << main_->Error();
    dialog = WaitForDialog(kMainTitle);
  } else if (c.dialog == Dialog::kExtensions) {
    dialog = OpenExtensionsByMenu();
  } else {
    dialog = OpenOptionsByButton();
  }
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == dialog; }, kActionTimeout));
  MainWindow form(dialog, c.dialog == Dialog::kAbout        ? AboutDialogControls()
                          : c.dialog == Dialog::kExtensions ? ExtensionsDialogControls()
                                                            : OptionsDialogControls());
  switch (c.way) {
    case CloseWay::kEsc:
      ASSERT_TRUE(PressKeys({VK_ESCAPE}));
      break;
    case CloseWay::kCancel:
      ASSERT_TRUE(form.Click("cmdCancel")) << form.Error();
      break;
    case CloseWay::kSet:
      ASSERT_TRUE(form.Click("cmdSet")) << form.Error();
      break;
    case CloseWay::kCloseButton:
      ASSERT_TRUE(form.Click("cmdClose")) << form.Error();
      break;
    case CloseWay::kCloseBox: {
      const POINT box = CloseBoxOf(dialog);
      ASSERT_NE(box.x, -1) << "no close box";
      ASSERT_TRUE(ClickAt(box));
      break;
    }
    case CloseWay::kAltF4:
      ASSERT_TRUE(PressKeys({VK_MENU, VK_F4}));
      break;
    case CloseWay::kAltX:
      ASSERT_TRUE(PressKeys({VK_MENU, 'X'}));
      break;
    case CloseWay::kEnter:
      ASSERT_TRUE(PressKeys({VK_RETURN}));
      break;
  }
  ASSERT_TRUE(WaitGone(dialog));
  EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == main_->hwnd(); }, kActionTimeout))
      << "in front: " << Narrow(WindowTitle(GetForegroundWindow()));
  // Alt+M, the access key of デスクトップの左上に移動(&M), typed with no click in between.
  ASSERT_TRUE(PressKeys({VK_MENU, 'M'}));
  EXPECT_TRUE(WaitUntil([&] { return main_->Checked("chkMove0"); }, kActionTimeout))
      << "the key did not reach Pemka";
}

const DialogCloseCase kDialogCloses[] = {
    {"OptionsEsc", Dialog::kOptions, CloseWay::kEsc},
    {"OptionsCancel", Dialog::kOptions, CloseWay::kCancel},
    {"OptionsSet", Dialog::kOptions, CloseWay::kSet},
    {"OptionsCloseBox", Dialog::kOptions, CloseWay::kCloseBox},
    {"OptionsAltF4", Dialog::kOptions, CloseWay::kAltF4},
    {"ExtensionsEsc", Dialog::kExtensions, CloseWay::kEsc},
    {"ExtensionsSet", Dialog::kExtensions, CloseWay::kSet},
    {"AboutCloseButton", Dialog::kAbout, CloseWay::kCloseButton},
    {"AboutAltX", Dialog::kAbout, CloseWay::kAltX},
    {"AboutEnter", Dialog::kAbout, CloseWay::kEnter},
    {"AboutCloseBox", Dialog::kAbout, CloseWay::kCloseBox},
    {"AboutAltF4", Dialog::kAbout, CloseWay::kAltF4},
};

INSTANTIATE_TEST_SUITE_P(Ways, DialogCloseTest, testing::ValuesIn(kDialogCloses),
                         [](const testing::TestParamInfo<DialogCloseCase>& info) {
                           return std::string(info.param.name);
                         });

struct TitleQuery {
  const std::wstring* part;
  HWND found = nullptr;
};

BOOL CALLBACK MatchTitle(HWND hwnd, LPARAM param) {
  auto& q = *reinterpret_cast<TitleQuery*>(param);
  if (IsWindowVisible(hwnd) && WindowTitle(hwnd).find(*q.part) != std::wstring::npos) {
    q.found = hwnd;
    return FALSE;
  }
  return TRUE;
}

// A visible top-level window of any program whose title holds the text; nullptr when none.
HWND FindTitled(const std::wstring& part) {
  TitleQuery query{&part};
  EnumWindows(MatchTitle, reinterpret_cast<LPARAM>(&query));
  return query.found;
}

TEST_F(DialogsTest, ReadmeFromTheSystemMenuOpensTheFile) {
  ASSERT_NE(StartPemka(ListTabSettings()), nullptr);
  ASSERT_TRUE(SystemMenuKey('R'));
  HWND viewer = nullptr;
  EXPECT_TRUE(
      WaitUntil([&] { return (viewer = FindTitled(L"README")) != nullptr; }, kActionTimeout))
      << "no window shows README.TXT";
  EXPECT_EQ(WaitForMessageBox(pemka_->Pid(), L"エラー", Millis(300)), nullptr);
  // The viewer is ours to end: it was started for this test.
  if (viewer) {
    DWORD pid = ProcessOf(viewer);
    if (HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid)) {
      TerminateProcess(process, 0);
      WaitForSingleObject(process, 5000);
      CloseHandle(process);
    }
  }
}

TEST_F(DialogsTest, AMissingReadmeIsReported) {
  ASSERT_TRUE(DeleteFileW(JoinPath(session_.Folder(), L"README.TXT").c_str()));
  ASSERT_NE(StartPemka(ListTabSettings()), nullptr);
  ASSERT_TRUE(SystemMenuKey('R'));
  HWND box = WaitForMessageBox(pemka_->Pid(), L"エラー");
  ASSERT_NE(box, nullptr);
  EXPECT_NE(MessageBoxText(box).find("ファイルが見つかりません。"), std::string::npos)
      << MessageBoxText(box);
  EXPECT_TRUE(AnswerMessageBox(box, IDOK));
}

TEST_F(DialogsTest, SwitchingToAnotherApplicationAndBackEmptiesThePanel) {
  StartTargets();
  HWND target = Open("resizable", "パネルの窓");
  ASSERT_NE(target, nullptr);
  ASSERT_NE(StartPemka(ListTabSettings()), nullptr);
  int row = main_->WaitForListed(target);
  ASSERT_GE(row, 0);
  ASSERT_TRUE(main_->ClickRow("lstWindows", row)) << main_->Error();
  ASSERT_TRUE(
      WaitUntil([&] { return main_->Text("lblWinTitle") == "パネルの窓"; }, kActionTimeout));
  ASSERT_TRUE(BringToFront(target));
  EXPECT_TRUE(WaitUntil([&] { return main_->Text("lblWinTitle").empty(); }, kActionTimeout));
}

}  // namespace
}  // namespace pemka::e2e
