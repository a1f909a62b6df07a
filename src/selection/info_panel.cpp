#include "selection/info_panel.h"

namespace pemka {

std::string GetWindowTitle(WindowSystem& windows, WindowHandle h) {
  std::string title = windows.GetWindowTextUtf8(h);
  // The title as read, without any NUL character.
  std::string out;
  for (char c : title)
    if (c != '\0') out += c;
  return out;
}

std::string GetWindowStateText(WindowSystem& windows, WindowHandle h) {
  if (windows.IsZoomed(h)) return "最大化";
  if (windows.IsIconic(h)) return "最小化";
  return "";
}

void ShowInPanel(const InfoPanel& panel, WindowSystem& windows, WindowHandle h, const Rect& r) {
  panel.lblWinTitle.SetText(GetWindowTitle(windows, h));
  panel.lblWinWidth.SetText(std::to_string(r.right - r.left));
  panel.lblWinHeight.SetText(std::to_string(r.bottom - r.top));
  panel.lblWinMaxMin.SetText(GetWindowStateText(windows, h));
}

void ClearInfoPanel(const InfoPanel& panel) {
  for (formkit::Label* label :
       {&panel.lblWinTitle, &panel.lblWinWidth, &panel.lblWinHeight, &panel.lblWinMaxMin})
    label->SetText("");
}

}  // namespace pemka
