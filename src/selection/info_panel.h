// The target information panel: title, outer size and maximised/minimised state of the window
// about to become the target.
#pragma once

#include <string>

#include "formkit/form.h"
#include "foundation/window_system.h"

namespace pemka {

// The title through the Unicode entry points, so a title in any script shows as it is; empty
// for a window that has gone.
std::string GetWindowTitle(WindowSystem& windows, WindowHandle h);
// "最大化", "最小化" or empty.
std::string GetWindowStateText(WindowSystem& windows, WindowHandle h);

// The four labels of the panel.
struct InfoPanel {
  formkit::Label& lblWinTitle;
  formkit::Label& lblWinWidth;
  formkit::Label& lblWinHeight;
  formkit::Label& lblWinMaxMin;
};

// Shows h in the four labels; r is h's window rectangle as the caller read it.
void ShowInPanel(const InfoPanel& panel, WindowSystem& windows, WindowHandle h, const Rect& r);
void ClearInfoPanel(const InfoPanel& panel);

}  // namespace pemka
