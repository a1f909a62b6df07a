// The whole way through Pemka with the keyboard alone, as a user who cannot use the mouse goes
// it: every setting of the main window set and read back, a window chosen from the list, the
// apply and its undo read back in the target's own process, and both dialogs opened and closed.
// Keys only; the one exception is bringing Pemka back to the front when the apply, the undo or a
// closed dialog left the target as the foreground window, which the system's Alt+Tab does for a
// user (there is no window manager under the test display to do it).
#include <algorithm>

#include "dialogs/options_dialog.h"
#include "pemka_fixture.h"

namespace pemka::e2e {
namespace {

class KeyboardOnlyTest : public PemkaTest {
 protected:
  // Presses Tab (or Shift+Tab) until the control has the focus; false after 60 presses, with
  // the windows the focus went round in error_.
  bool TabTo(const MainWindow& form, std::string_view name, bool backwards = false) {
    const HWND control = form.Control(name);
    error_ = std::string(name) + ": ";
    if (!control) return (error_ += "no such control"), false;
    for (int i = 0; i < 60; ++i) {
      if (Focused(form) == control) return true;
      const HWND before = Focused(form);
      if (!(backwards ? PressKeys({VK_SHIFT, VK_TAB}) : PressKeys({VK_TAB})))
        return (error_ += "the keys did not go in"), false;
      WaitUntil([&] { return Focused(form) != before; }, Millis(1000));
      error_ += Narrow(ClassName(Focused(form))) + " ";
    }
    return Focused(form) == control;
  }
  std::string error_;
  static HWND Focused(const MainWindow& form) {
    GUITHREADINFO info{sizeof info};
    return GetGUIThreadInfo(GetWindowThreadProcessId(form.hwnd(), nullptr), &info) ? info.hwndFocus
                                                                                   : nullptr;
  }
  // Keys, then waits until the condition holds; where the keys went in error_ when it does not.
  bool Keys(std::initializer_list<WORD> keys, const std::function<bool()>& then) {
    return (PressKeys(keys) && WaitUntil(then, kActionTimeout)) || Where();
  }
  // A warning or question of Pemka's answered Yes with Enter, its default button.
  bool ConfirmWarning() {
    HWND box = WaitForMessageBox(pemka_->Pid(), kMainTitle);
    if (!box) return false;
    return PressKeys({VK_RETURN}) &&
           WaitUntil([&] { return !IsWindow(box) || !IsWindowVisible(box); }, kActionTimeout);
  }
  bool Checked(const char* name) { return main_->Checked(name); }
  int ComboRow(const char* name) {
    DWORD_PTR row = static_cast<DWORD_PTR>(CB_ERR);
    SendMessageTimeoutW(main_->Control(name), CB_GETCURSEL, 0, 0, SMTO_ABORTIFHUNG, 2000, &row);
    return static_cast<int>(row);
  }
  // A visible top-level window of Pemka's other than the main window with this caption.
  HWND FindForm(const std::wstring& caption) {
    for (HWND hwnd : TopLevelWindowsOf(pemka_->Pid(), true))
      if (hwnd != main_->hwnd() && WindowTitle(hwnd) == caption &&
          ClassName(hwnd).rfind(L"PemkaForm", 0) == 0)
        return hwnd;
    return nullptr;
  }
  HWND WaitForForm(const std::wstring& caption) {
    HWND found = nullptr;
    WaitUntil([&] { return (found = FindForm(caption)) != nullptr; }, kActionTimeout);
    return found;
  }
  // A closed dialog may leave the foreground to the window behind Pemka (the target): the user's
  // Alt+Tab brings Pemka back, as after the apply (nothing happens when Pemka is in front).
  bool BackToPemka() { return main_->Activate(); }
  // Keys pressed right after Pemka came to the front may still reach the window that was in front
  // before (the display moves its keyboard focus a moment later). Keys whose effect shows once it
  // arrives are pressed again until it does, at most three times; Esc first on a second try takes
  // away a menu they may have opened in the other window.
  bool KeysOnceInFront(std::initializer_list<WORD> keys, const std::function<bool()>& then) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (attempt && !PressKeys({VK_ESCAPE})) return false;
      if (PressKeys(keys) && WaitUntil(then, Millis(2500))) return true;
    }
    return Where();
  }
  // Says in error_ where the keys went; false.
  bool Where() {
    HWND front = GetForegroundWindow();
    error_ = "the foreground is \"" + Narrow(WindowTitle(front)) + "\" (" +
             Narrow(ClassName(front)) + "), the focus on a " + Narrow(ClassName(Focused(*main_)));
    return false;
  }
  // Whether Pemka's window thread is in a menu's loop (the system menu opened by keyboard).
  bool InMenu() {
    GUITHREADINFO info{sizeof info};
    return GetGUIThreadInfo(GetWindowThreadProcessId(main_->hwnd(), nullptr), &info) &&
           (info.flags & GUI_INMENUMODE);
  }
  bool Gone(HWND hwnd) {
    return WaitUntil([&] { return !IsWindow(hwnd) || !IsWindowVisible(hwnd); }, kActionTimeout);
  }
};

TEST_F(KeyboardOnlyTest, PickSetApplyUndoAndBothDialogsWithTheKeyboardAlone) {
  StartTargets();
  HWND target = Open("resizable at 40 50 400 300", "キーボードだけで変える窓");
  // A first start: the warnings are on, the drag tab and the resolution mode are shown.
  ASSERT_NE(StartPemka(), nullptr);
  ASSERT_TRUE(main_->Activate());
  const MainWindow& m = *main_;

  // The drag tab's own settings: forced resize (with its warning), maximise and minimise.
  ASSERT_EQ(main_->SelectedTab(), 0);
  ASSERT_TRUE(PressKeys({VK_MENU, 'C'}));
  ASSERT_TRUE(ConfirmWarning()) << "the forced-resize warning";
  ASSERT_TRUE(WaitUntil([&] { return Checked("chkCompulsion"); }, kActionTimeout));
  ASSERT_TRUE(Keys({VK_MENU, 'X'}, [&] { return Checked("chkMaxMin(0)"); })) << error_;
  ASSERT_TRUE(TabTo(m, "chkMaxMin(1)")) << error_;
  ASSERT_TRUE(Keys({VK_SPACE}, [&] { return Checked("chkMaxMin(1)") && !Checked("chkMaxMin(0)"); }))
      << error_;
  // Unchecked, the size controls come back through the size mode, which runs the forced-resize
  // box's click again while it is checked: its warning once more.
  ASSERT_TRUE(Keys({VK_SPACE}, [&] { return !Checked("chkMaxMin(1)"); })) << error_;
  ASSERT_TRUE(ConfirmWarning()) << "the forced-resize warning, again";
  ASSERT_TRUE(Keys({VK_MENU, 'C'}, [&] { return !Checked("chkCompulsion"); })) << error_;

  // The list tab; the list keeps refreshing itself while the settings are made.
  ASSERT_TRUE(Keys({VK_CONTROL, VK_TAB}, [&] { return main_->SelectedTab() == 1; })) << error_;
  ASSERT_GE(main_->WaitForListed(target), 0);
  ASSERT_TRUE(Keys({VK_MENU, 'P'}, [&] { return Checked("chkAutoReloadList"); })) << error_;
  ASSERT_TRUE(Keys({VK_MENU, 'P'}, [&] { return !Checked("chkAutoReloadList"); })) << error_;

  // The three size modes with their values, ending in the typed size kept at 4:3.
  ASSERT_TRUE(Checked("optSelect(1)"));
  ASSERT_TRUE(TabTo(m, "lstResolution")) << error_;
  const int resolution = ComboRow("lstResolution");
  ASSERT_TRUE(Keys({VK_DOWN}, [&] { return ComboRow("lstResolution") == resolution + 1; }))
      << error_;
  ASSERT_TRUE(TabTo(m, "optSelect(1)", true)) << error_;
  ASSERT_TRUE(Keys({VK_DOWN}, [&] { return Checked("optSelect(2)"); })) << error_;
  ASSERT_TRUE(TabTo(m, "lstPattern")) << error_;
  const int pattern = ComboRow("lstPattern");
  ASSERT_TRUE(Keys({VK_DOWN}, [&] { return ComboRow("lstPattern") == pattern + 1; })) << error_;
  ASSERT_TRUE(Keys({VK_MENU, 'N'}, [&] { return Checked("optSelect(0)"); })) << error_;
  // The ratio asks which value it starts from: Enter, its default, the width.
  ASSERT_TRUE(PressKeys({VK_MENU, 'V'}));
  ASSERT_TRUE(ConfirmWarning()) << "the ratio's question";
  ASSERT_TRUE(WaitUntil([&] { return Checked("chkVGA"); }, kActionTimeout));
  ASSERT_TRUE(TabTo(m, "txtWidth")) << error_;
  ASSERT_TRUE(TypeText(L"640"));
  ASSERT_TRUE(WaitUntil([&] { return main_->Text("txtWidth") == "640"; }, kActionTimeout));
  ASSERT_TRUE(TabTo(m, "txtHeight")) << error_;  // leaving the width brings the height to 4:3
  EXPECT_TRUE(WaitUntil([&] { return main_->Text("txtHeight") == "480"; }, kActionTimeout))
      << main_->Text("txtHeight");

  // The moves: the corner, then the centre (which clears the corner).
  ASSERT_TRUE(Keys({VK_MENU, 'M'}, [&] { return Checked("chkMove0"); })) << error_;
  ASSERT_TRUE(Keys({VK_MENU, 'I'}, [&] { return Checked("chkCentering") && !Checked("chkMove0"); }))
      << error_;

  // Always on top with its warning, and the size-stays box it opens, turned on and off again.
  ASSERT_TRUE(PressKeys({VK_MENU, 'H'}));
  ASSERT_TRUE(ConfirmWarning()) << "the always-on-top warning";
  ASSERT_TRUE(WaitUntil([&] { return Checked("chkAlwaysTop"); }, kActionTimeout));
  ASSERT_TRUE(Keys({VK_MENU, 'W'}, [&] { return Checked("chkNoChangeWindowSize"); })) << error_;
  ASSERT_TRUE(Keys({VK_MENU, 'W'}, [&] { return !Checked("chkNoChangeWindowSize"); })) << error_;

  // Translucency with its warning; the level by the scroll bar's keys, then typed.
  ASSERT_TRUE(PressKeys({VK_MENU, 'T'}));
  ASSERT_TRUE(ConfirmWarning()) << "the translucency warning";
  ASSERT_TRUE(WaitUntil([&] { return Checked("chkTransparent"); }, kActionTimeout));
  ASSERT_TRUE(TabTo(m, "hscLevel")) << error_;
  ASSERT_TRUE(Keys({VK_PRIOR}, [&] { return main_->Text("txtLevel") == "245"; }))
      << main_->Text("txtLevel");
  ASSERT_TRUE(TabTo(m, "txtLevel")) << error_;
  ASSERT_TRUE(TypeText(L"200"));
  ASSERT_TRUE(WaitUntil([&] { return main_->Text("txtLevel") == "200"; }, kActionTimeout));
  ASSERT_TRUE(Keys({VK_MENU, 'Y'}, [&] { return Checked("chkNoChangeWindowSize_Dummy"); }))
      << error_;
  ASSERT_TRUE(Keys({VK_MENU, 'Y'}, [&] { return !Checked("chkNoChangeWindowSize_Dummy"); }))
      << error_;

  // The window from the list: its row reached with the arrow keys.
  const int row = main_->RowOf(target);
  ASSERT_GE(row, 0);
  ASSERT_TRUE(TabTo(m, "lstWindows")) << error_;
  ASSERT_TRUE(Keys({VK_HOME}, [&] { return main_->SelectedRow("lstWindows") == 0; })) << error_;
  for (int i = 0; i < row; ++i) {
    ASSERT_TRUE(Keys({VK_DOWN}, [&] { return main_->SelectedRow("lstWindows") == i + 1; }))
        << error_;
  }
  ASSERT_EQ(main_->SelectedRow("lstWindows"), main_->RowOf(target));

  // Apply: 640 x 480 in the middle of the work area, on top, at level 200.
  ASSERT_TRUE(PressKeys({VK_MENU, 'E'}));
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const RECT centred = MakeRect(work.left + (work.right - work.left - 640) / 2,
                                work.top + (work.bottom - work.top - 480) / 2, 640, 480);
  EXPECT_TRUE(WaitForState(target,
                           [&](const TargetState& s) {
                             return SameRect(s.rect, centred) && (s.exStyle & WS_EX_TOPMOST) &&
                                    s.alpha == 200;
                           }))
      << RectText(StateOf(target).rect) << " alpha " << StateOf(target).alpha;

  // Back to Pemka (Alt+Tab for the user), and undo with Ctrl+Z.
  ASSERT_TRUE(BackToPemka());
  ASSERT_TRUE(WaitUntil([&] { return main_->Enabled("cmdUndo"); }, kActionTimeout));
  ASSERT_TRUE(KeysOnceInFront({VK_CONTROL, 'Z'}, [&] { return !main_->Enabled("cmdUndo"); }))
      << error_;
  EXPECT_TRUE(WaitForState(target, [&](const TargetState& s) {
    return SameRect(s.rect, MakeRect(40, 50, 400, 300)) && !(s.exStyle & WS_EX_TOPMOST);
  })) << RectText(StateOf(target).rect);
  // The undo brought the target forward again: back to Pemka as after the apply.
  ASSERT_TRUE(BackToPemka());

  // The options dialog by its access key: a warning switched off by Space, Esc cancels (nothing
  // is written); opened again, Enter sets it.
  HWND dialog = nullptr;
  auto optionsOpen = [&] { return (dialog = FindForm(L"オプション")) != nullptr; };
  ASSERT_TRUE(KeysOnceInFront({VK_MENU, 'O'}, optionsOpen)) << error_;
  MainWindow options(dialog, OptionsDialogControls());
  ASSERT_TRUE(TabTo(options, "chkNoExclamation(0)")) << error_;
  ASSERT_TRUE(Keys({VK_SPACE}, [&] { return options.Checked("chkNoExclamation(0)"); })) << error_;
  ASSERT_TRUE(PressKeys({VK_ESCAPE}));
  ASSERT_TRUE(Gone(dialog));
  EXPECT_EQ(IniValue(OptionIni(), "EXCLAMATIONDIALOG", "COMPULSION"), "0");
  ASSERT_TRUE(BackToPemka());
  ASSERT_TRUE(KeysOnceInFront({VK_MENU, 'O'}, optionsOpen)) << error_;
  MainWindow again(dialog, OptionsDialogControls());
  ASSERT_TRUE(TabTo(again, "chkNoExclamation(0)")) << error_;
  ASSERT_TRUE(Keys({VK_SPACE}, [&] { return again.Checked("chkNoExclamation(0)"); })) << error_;
  ASSERT_TRUE(PressKeys({VK_RETURN}));
  ASSERT_TRUE(Gone(dialog));
  EXPECT_EQ(IniValue(OptionIni(), "EXCLAMATIONDIALOG", "COMPULSION"), "1");

  // The about dialog from the system menu (Alt+Space, then A); Enter closes it.
  ASSERT_TRUE(BackToPemka());
  HWND about = nullptr;
  for (int attempt = 0; attempt < 3 && !about; ++attempt) {
    // A menu that took the key too early is closed first (Esc leaves the about dialog open).
    if (attempt) {
      ASSERT_TRUE(PressKeys({VK_ESCAPE}) && PressKeys({VK_ESCAPE}));
    }
    if (!KeysOnceInFront({VK_MENU, VK_SPACE}, [&] { return InMenu(); })) continue;
    ASSERT_TRUE(PressKeys({'A'}));
    WaitUntil([&] { return (about = FindForm(kMainTitle)) != nullptr; }, Millis(3000));
  }
  ASSERT_NE(about, nullptr);
  ASSERT_TRUE(PressKeys({VK_RETURN}));
  EXPECT_TRUE(Gone(about));
  EXPECT_TRUE(pemka_->Running());
}

}  // namespace
}  // namespace pemka::e2e
