// The target information panel: title, outer size and maximised/minimised state of the window
// about to become the target; with the marks switched on (the extensions dialog), also what it
// carries (on top, translucent, click-through).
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
// "半透明" (a level below 255 read back: a layered window drawn opaque is not translucent),
// "クリック透過", joined by "・"; empty for none.
std::string StyleMarks(WindowSystem& windows, WindowHandle h);
// The window list's row: the title, followed by the marks where there are any and `marks` is on;
// the title alone otherwise.
std::string WindowRowText(WindowSystem& windows, WindowHandle h, const std::string& title,
                          bool marks);

// The state label's place in the panel's frame, as the main window's layout puts it.
inline constexpr formkit::Rect96 kStateLabel{240, 42, 57, 17};
// The state label's own tooltip.
inline constexpr const char* kStateTip =
    "ターゲットウィンドウが最大化、最小化されているかを表示します。";

// The four labels of the panel.
struct InfoPanel {
  formkit::Label& lblWinTitle;
  formkit::Label& lblWinWidth;
  formkit::Label& lblWinHeight;
  formkit::Label& lblWinMaxMin;
};

// Shows h in the four labels; r is h's window rectangle as the caller read it. With `marks` the
// state label also names the marks, and its tooltip holds the whole text, which the label may
// be too narrow for.
void ShowInPanel(const InfoPanel& panel, WindowSystem& windows, WindowHandle h, const Rect& r,
                 bool marks);
// The state label's look for the marks on or off: wider (to the frame's edge) and with its
// tooltip following the text while they are on; the 57 pixels and the fixed tooltip otherwise.
void ShowMarksRoom(const InfoPanel& panel, bool marks);
void ClearInfoPanel(const InfoPanel& panel);

}  // namespace pemka
