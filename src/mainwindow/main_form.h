// frmMain: the program's one main window. Its load sequence builds the tab strip and restores
// every setting, its closing sequence saves them; it sees every key first (Esc cancels a drag,
// Ctrl+Z undoes) and switches the two ways of picking when a tab is clicked.
#pragma once

#include <functional>
#include <memory>

#include "adjustment/apply.h"
#include "adjustment/size_settings.h"
#include "adjustment/style_switches.h"
#include "adjustment/undo.h"
#include "formkit/form.h"
#include "foundation/app.h"
#include "foundation/option_file.h"
#include "foundation/window_system.h"
#include "foundation/main_state.h"
#include "mainwindow/tab_strip.h"
#include "selection/window_list.h"

namespace pemka {

inline constexpr int kMainClientWidth = 717;
inline constexpr int kMainClientHeight = 429;
inline constexpr int kTabDrag = 1;
inline constexpr int kTabList = 2;

// Reactions that other parts of the program supply (the drag picker, the system menu and window
// hook, the dialogs). Each may be left empty.
struct MainHooks {
  std::function<void(const formkit::MouseEvent&)> pickerMouseUp;
  std::function<void()> insertSystemMenu;
  std::function<void()> installHook;
  std::function<void()> removeHook;
  std::function<void()> showAbout;
  std::function<void()> showOptions;
};

class MainForm {
 public:
  using TabStripFactory = std::function<std::unique_ptr<TabStrip>()>;

  MainForm(ProgramState& program, OptionFile& options, WindowSystem& windows,
           formkit::FormBackend& backend, TabStripFactory makeTabStrip);

  formkit::Form& form() { return form_; }
  MainState& state() { return state_; }
  TabStrip* tabStrip() { return tabStrip_.get(); }
  SizeSettings& size() { return size_; }
  StyleSwitches& switches() { return switches_; }
  WindowList& windowList() { return windowList_; }
  Undo& undo() { return undo_; }
  Apply& apply() { return apply_; }
  MainHooks hooks;

  // 1/1440 inch per pixel of the window's screen (15 at 96 dots per inch).
  int twipsPerPixel = 15;

  // The load sequence. `self` is the main window's own handle; it is shown by the time Load
  // returns except for the final making-visible, which `show` does.
  void Load(WindowHandle self, const std::function<void()>& show = {});
  // The closing sequence; it never refuses.
  void QueryUnload();
  // The key handling (keyboard preview); shift: 1 Shift, 2 Ctrl, 4 Alt.
  void KeyDown(int keyCode, int shift);
  // The key handling with no shift keys: the window hook and the highlight frame call it.
  void Escape(int keyCode) { KeyDown(keyCode, 0); }
  // The tab switch reaction.
  void TabClick();
  // Empties the four labels of the target information panel.
  void ClearPanel();

 private:
  void BuildControls();
  bool RestorePosition();
  void ApplyOpacity();
  void WriteDefaults();
  bool ReadBorder();
  bool SetTimerInterval();
  bool RestoreCheck(const char* box, const char* key);
  bool RestoreTab();
  bool RestoreSizeMode();
  bool RestoreCheckBoxes();
  bool RestoreTopMost();
  bool RestoreSizeValues();

  ProgramState& program_;
  OptionFile& options_;
  WindowSystem& windows_;
  formkit::Form form_;
  TabStripFactory makeTabStrip_;
  std::unique_ptr<TabStrip> tabStrip_;
  MainState state_;
  SizeSettings size_;
  StyleSwitches switches_;
  WindowList windowList_;
  Undo undo_;
  Apply apply_;
  WindowHandle self_ = 0;
};

}  // namespace pemka
