// The main window's controls: containers, 96-dpi rectangles, texts, tooltips and looks, and the
// typed references through which the rest of the program reaches them.
#pragma once

#include <span>

#include "adjustment/settings_controls.h"
#include "formkit/form.h"
#include "selection/window_list.h"

namespace pemka {

inline constexpr int kMainClientWidth = 717;
inline constexpr int kMainClientHeight = 429;
// With the row of the next-monitor and click-through boxes (fra(10)) below the settings side.
inline constexpr int kMainClientHeightWithMore = 482;

std::span<const formkit::LayoutRow> MainWindowControls();

// Creates every control of the table on `form`, with the window's own properties, its timer
// and its pop-up menu.
void BuildMainWindow(formkit::Form& form);

// The main window's controls by name and kind, bound once after BuildMainWindow.
struct MainControls {
  // The two ways of picking, on a tab strip: [0] is fraSelType(1) (drag and drop), [1] is
  // fraSelType(2) (the window list).
  formkit::Picture& picTab;
  formkit::ControlArray<formkit::Label, 2> fraSelType;
  formkit::Picture& picDrag;
  formkit::Picture& imgTarget;
  formkit::Label& lblKaisetsu;
  formkit::CheckBox& chkAutoReloadList;
  formkit::Button& cmdReload;
  formkit::Picture& picButton;
  formkit::Picture& picContainer;
  formkit::ControlArray<formkit::Label, 2> lblCaption;
  formkit::Picture& imgIcon;
  formkit::Button& cmdOption;
  formkit::Timer& Timer1;
  // The list page with the information panel, and the settings side.
  WindowListControls list;
  SettingsControls settings;
};

MainControls BindMainControls(const formkit::Form& form);

// Shows or hides the row of the two more boxes, the window growing below the rest for it.
void ShowMoreSwitchesRow(formkit::Form& form, bool shown);

// The explanation under the drag icon, set at load.
extern const char* const kKaisetsuText;

}  // namespace pemka
