// The target information panel: title, outer size and maximised/minimised state of the window
// about to become the target, with what it carries (on top, translucent, click-through).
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
// What the window carries that Pemka can change and take back, whoever set it: "常に前面",
// "半透明", "クリック透過", joined by "・"; empty for none.
std::string StyleMarks(WindowSystem& windows, WindowHandle h);
// The window list's row: the title, followed by the marks where there are any.
std::string WindowRowText(WindowSystem& windows, WindowHandle h, const std::string& title);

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
