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

void ShowInPanel(formkit::Form& form, WindowSystem& windows, WindowHandle h, const Rect& r) {
  form.control("lblWinTitle").SetText(GetWindowTitle(windows, h));
  form.control("lblWinWidth").SetText(std::to_string(r.right - r.left));
  form.control("lblWinHeight").SetText(std::to_string(r.bottom - r.top));
  form.control("lblWinMaxMin").SetText(GetWindowStateText(windows, h));
}

void ClearInfoPanel(formkit::Form& form) {
  for (const char* label : {"lblWinTitle", "lblWinWidth", "lblWinHeight", "lblWinMaxMin"})
    form.control(label).SetText("");
}

}  // namespace pemka
