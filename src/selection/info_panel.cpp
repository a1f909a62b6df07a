#include "selection/info_panel.h"

#include "foundation/win_constants.h"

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

std::string StyleMarks(WindowSystem& windows, WindowHandle h) {
  const auto exStyle = static_cast<std::uint32_t>(windows.GetWindowLongValue(h, win::kGwlExStyle));
  std::string marks;
  auto add = [&marks](const char* mark) {
    marks += (marks.empty() ? "" : "・") + std::string(mark);
  };
  if (exStyle & win::kWsExTopmost) add("常に前面");
  if (exStyle & win::kWsExLayered) add("半透明");
  if (exStyle & win::kWsExTransparent) add("クリック透過");
  return marks;
}

std::string WindowRowText(WindowSystem& windows, WindowHandle h, const std::string& title) {
  const std::string marks = StyleMarks(windows, h);
  return marks.empty() ? title : title + "\u3000［" + marks + "］";
}

void ShowInPanel(const InfoPanel& panel, WindowSystem& windows, WindowHandle h, const Rect& r) {
  panel.lblWinTitle.SetText(GetWindowTitle(windows, h));
  panel.lblWinWidth.SetText(std::to_string(r.right - r.left));
  panel.lblWinHeight.SetText(std::to_string(r.bottom - r.top));
  std::string state = GetWindowStateText(windows, h);
  if (const std::string marks = StyleMarks(windows, h); !marks.empty())
    state += (state.empty() ? "" : "・") + marks;
  panel.lblWinMaxMin.SetText(state);
}

void ClearInfoPanel(const InfoPanel& panel) {
  for (formkit::Label* label :
       {&panel.lblWinTitle, &panel.lblWinWidth, &panel.lblWinHeight, &panel.lblWinMaxMin})
    label->SetText("");
}

}  // namespace pemka
