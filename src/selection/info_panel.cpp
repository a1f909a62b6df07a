#include "selection/info_panel.h"

#include <optional>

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
  // Layered is not yet translucent: a window may be layered and drawn fully opaque. A level that
  // cannot be read (a window that draws itself per pixel) says nothing either.
  if (exStyle & win::kWsExLayered) {
    const std::optional<LayeredAttributes> level = windows.GetLayeredWindowAttributes(h);
    if (level && (level->flags & win::kLwaAlpha) && level->alpha < 255) add("半透明");
  }
  if (exStyle & win::kWsExTransparent) add("クリック透過");
  return marks;
}

std::string WindowRowText(WindowSystem& windows, WindowHandle h, const std::string& title,
                          bool marks) {
  if (!marks) return title;
  const std::string shown = StyleMarks(windows, h);
  return shown.empty() ? title : title + "\u3000［" + shown + "］";
}

namespace {

// The state label's room to the frame's inner edge with the marks on.
constexpr int kStateLabelWithMarks = 81;

}  // namespace

void ShowMarksRoom(const InfoPanel& panel, bool marks) {
  formkit::Rect96 r = kStateLabel;
  if (marks) r.width = kStateLabelWithMarks;
  if (!(panel.lblWinMaxMin.bounds() == r)) panel.lblWinMaxMin.SetBounds(r);
  if (!marks && panel.lblWinMaxMin.tooltip() != kStateTip) panel.lblWinMaxMin.SetTooltip(kStateTip);
}

void ShowInPanel(const InfoPanel& panel, WindowSystem& windows, WindowHandle h, const Rect& r,
                 bool marks) {
  panel.lblWinTitle.SetText(GetWindowTitle(windows, h));
  panel.lblWinWidth.SetText(std::to_string(r.right - r.left));
  panel.lblWinHeight.SetText(std::to_string(r.bottom - r.top));
  std::string state = GetWindowStateText(windows, h);
  if (marks) {
    if (const std::string shown = StyleMarks(windows, h); !shown.empty())
      state += (state.empty() ? "" : "・") + shown;
    // The whole text, however narrow the label.
    const std::string tip = state.empty() ? kStateTip : state;
    if (panel.lblWinMaxMin.tooltip() != tip) panel.lblWinMaxMin.SetTooltip(tip);
  }
  panel.lblWinMaxMin.SetText(state);
}

void ClearInfoPanel(const InfoPanel& panel) {
  for (formkit::Label* label :
       {&panel.lblWinTitle, &panel.lblWinWidth, &panel.lblWinHeight, &panel.lblWinMaxMin})
    label->SetText("");
}

}  // namespace pemka
