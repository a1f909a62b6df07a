// frmMain: the program's one main window. Its load sequence builds the tab strip and restores
// every setting, its closing sequence saves them; it sees every key first (Esc cancels a drag,
// Ctrl+Z undoes) and switches the two ways of picking when a tab is clicked.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "adjustment/apply.h"
#include "adjustment/settings_panel.h"
#include "adjustment/undo.h"
#include "formkit/form.h"
#include "foundation/app.h"
#include "foundation/main_state.h"
#include "foundation/option_file.h"
#include "foundation/window_system.h"
#include "mainwindow/main_layout.h"
#include "mainwindow/tab_strip.h"
#include "selection/drag_picker.h"
#include "selection/window_list.h"

namespace pemka {

inline constexpr int kTabDrag = 1;
inline constexpr int kTabList = 2;

// Reactions that other parts of the program supply (the drag picker, the system menu and window
// hook, the dialogs). Each may be left empty.
struct MainHooks {
  std::function<void()> insertSystemMenu;
  std::function<void()> installHook;
  std::function<void()> removeHook;
  std::function<void()> showAbout;
  std::function<void()> showOptions;
};

// A value the main window keeps in option.ini: written by the closing, read back by one phase
// of the load.
struct StoredSetting {
  enum class Holds { WindowTop, WindowLeft, Tab, SizeMode, Text, ListRow, Check };
  enum class Phase { Position, ListRefresh, Tab, SizeMode, Switches, SizeValue };
  const char* section;
  const char* key;
  Holds holds;
  Phase phase;
  formkit::Control* control = nullptr;  // Text, ListRow and Check
  int sizeMode = -1;                    // SizeValue: the size mode the value belongs to
};

class MainForm {
 public:
  using TabStripFactory = std::function<std::unique_ptr<TabStrip>()>;

  MainForm(ProgramState& program, OptionFile& options, WindowSystem& windows,
           formkit::FormBackend& backend, TabStripFactory makeTabStrip);

  formkit::Form& form() { return form_; }
  const MainControls& controls() const { return c_; }
  MainState& state() { return state_; }
  TabStrip* tabStrip() { return tabStrip_.get(); }
  SizeSettings& size() { return settings_.size(); }
  StyleSwitches& switches() { return settings_.switches(); }
  WindowList& windowList() { return windowList_; }
  Undo& undo() { return undo_; }
  Apply& apply() { return apply_; }
  DragPicker& picker() { return picker_; }
  // Makes the highlight frame of a drag (none: the drag shows no outline).
  FrameFactory makeFrame;
  // The values of option.ini that the closing writes, in the order it writes them.
  const std::vector<StoredSetting>& storedSettings() const { return stored_; }
  MainHooks hooks;

  // 1/1440 inch per pixel of the window's screen (15 at 96 dots per inch).
  int twipsPerPixel = 15;

  // The load sequence. `self` is the main window's own handle; it is shown by the time Load
  // returns except for the final making-visible, which `show` does.
  void Load(WindowHandle self, const std::function<void()>& show = {});
  // The closing sequence; it never refuses.
  void QueryUnload();
  // The key handling (keyboard preview); shift is a sum of formkit::kShiftKey, kCtrlKey, kAltKey.
  // Esc runs Escape whatever shift keys are held; Ctrl+Z alone undoes.
  void KeyDown(int keyCode, int shift);
  // A drag in progress ends without applying anything and the information panel empties. The
  // window hook runs it at every change of the active application.
  void Escape();
  // The tab switch reaction.
  void TabClick();
  // Empties the four labels of the target information panel.
  void ClearPanel();
  // The window follows program.extensions: the undo's depth, the marks of the list and the panel,
  // the row of the two more boxes (and the room for it), the ratio box's caption.
  void FollowExtensions();

 private:
  void Wire();
  // cmdReload: the list is built again, keeping the selected title.
  void ReloadList();
  // cmdExec, a double click or Enter on the list: the selected window gets the settings.
  void ExecSelected();
  void CreateTabStrip();
  void KeepOnScreen();
  void ApplyOpacity();
  void WriteDefaults();
  bool ReadBorder();
  bool SetTimerInterval();
  bool RestoreTopMost();
  bool RestoreSizeValues();
  // Restores the settings of one phase in table order; the first that fails ends the phase.
  bool Restore(StoredSetting::Phase phase);
  bool Restore(const StoredSetting& s);
  std::string Save(const StoredSetting& s);

  ProgramState& program_;
  OptionFile& options_;
  WindowSystem& windows_;
  formkit::Form form_;
  MainControls c_;
  TabStripFactory makeTabStrip_;
  std::unique_ptr<TabStrip> tabStrip_;
  MainState state_;
  SettingsPanel settings_;
  WindowList windowList_;
  Undo undo_;
  Apply apply_;
  DragPicker picker_;
  std::vector<StoredSetting> stored_;
  WindowHandle self_ = 0;
};

}  // namespace pemka
