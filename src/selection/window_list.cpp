#include "selection/window_list.h"

#include <charconv>
#include <vector>

#include "foundation/win_constants.h"
#include "selection/info_panel.h"

namespace pemka {

bool HasResizableStyle(std::uint32_t style) {
  constexpr std::uint32_t all =
      win::kWsSysMenu | win::kWsThickFrame | win::kWsMinimizeBox | win::kWsMaximizeBox;
  return (style & win::kWsCaption) != 0 && (style & all) == all;
}

WindowList::WindowList(const WindowListControls& controls, formkit::FormServices& ui,
                       WindowSystem& windows, const ProgramState& program)
    : c_(controls), ui_(ui), windows_(windows), program_(program) {}

void WindowList::Wire() {
  auto& list = c_.lstWindows;
  list.onDblClick = [this] {
    if (execClick) execClick();
  };
  // While the list has the focus Enter runs cmdExec; once the focus leaves, it no longer does.
  list.onGotFocus = [this] { c_.cmdExec.SetDefault(true); };
  list.onLostFocus = [this] { c_.cmdExec.SetDefault(false); };
  list.onMouseUp = [this](const formkit::MouseEvent& e) {
    if (e.button == 2) ui_.PopupMenu(c_.mPopup);
  };
  c_.mSetForeground.onClick = [this] { BringToFront(); };
  c_.mCloseWindow.onClick = [this] { ForceClose(); };
}

bool IsOfferedWindow(WindowSystem& windows, WindowHandle h, WindowVerdicts* verdicts) {
  if (!windows.IsWindowVisible(h)) return false;
  auto style = static_cast<std::uint32_t>(windows.GetWindowLongValue(h, win::kGwlStyle));
  // Windows the system keeps out of view without hiding them are not offered either, nor the
  // shell's or Pemka's own.
  if (!HasResizableStyle(style) || windows.IsCloaked(h)) return false;
  return verdicts ? verdicts->Of(windows, h).CanBeTarget() : CanBeTarget(windows, h);
}

bool WindowList::IsCandidate(WindowHandle h) {
  return h != self_ && IsOfferedWindow(windows_, h, &verdicts_);
}

void WindowList::Refresh() {
  const auto& list = c_.lstWindows;
  if (list.listIndex() >= 0 || list.count() == 0)
    ReloadKeepingSelection();
  else
    Rebuild({});
}

void WindowList::ReloadWindowList(const std::string& select) { Rebuild({.title = select}); }

void WindowList::ReloadKeepingSelection() {
  if (WindowHandle selected = SelectedHandle())
    Rebuild({.window = selected});
  else
    ReloadWindowList("");
}

void WindowList::DropGoneSelection() {
  Rebuild({.window = SelectedHandle()});
  ClearInfoPanel(c_.panel);
}

void WindowList::Rebuild(const Selection& select) {
  std::vector<std::string> titles, handles;
  std::vector<WindowHandle> walked;
  WindowHandle first = windows_.GetWindow(self_ ? self_ : windows_.GetDesktopWindow(),
                                          self_ ? win::kGwHwndFirst : win::kGwChild);
  // Bounded against a Z order that keeps changing under the walk.
  int guard = 0;
  for (WindowHandle p = first; p && guard < 100000;
       p = windows_.GetWindow(p, win::kGwHwndNext), ++guard) {
    walked.push_back(p);
    if (!IsCandidate(p)) continue;
    std::string title = GetWindowTitle(windows_, p);
    if (title.empty()) continue;
    // With the marks on: marked when it is on top, translucent or lets clicks through, whoever
    // made it so.
    titles.push_back(WindowRowText(windows_, p, title, program_.extensions.styleMarks));
    handles.push_back(std::to_string(p));
  }

  verdicts_.KeepOnly(walked);

  auto& list = c_.lstWindows;
  auto& hidden = c_.lstHWND;
  // The same windows in the same order: the rows stay as they are (no flicker, the scroll
  // position kept) and only the selection rule runs again.
  bool unchanged = !titles.empty() && titles == list.items() && handles == hidden.items();
  if (!unchanged) {
    list.BeginUpdate();
    hidden.BeginUpdate();
    list.Clear();
    hidden.Clear();
    for (size_t i = 0; i < titles.size(); ++i) {
      list.AddItem(titles[i]);
      hidden.AddItem(handles[i]);
    }
    hidden.EndUpdate();
    list.EndUpdate();
    bool filled = list.count() > 0;
    c_.cmdExec.SetEnabled(filled);
    list.SetEnabled(filled);
    if (!filled) {
      ClearInfoPanel(c_.panel);
      return;
    }
  }

  // No title: nothing is to be selected, unless a window is; an empty one: the first row.
  const auto& title = select.title;
  int index = title && title->empty() ? 0 : -1;
  for (int i = 0; title && index < 0 && i < list.count(); ++i)
    if (list.List(i) == *title) index = i;
  const std::string window = std::to_string(select.window);
  for (int i = 0; select.window && index < 0 && i < hidden.count(); ++i)
    if (hidden.List(i) == window) index = i;
  if (index != list.listIndex())
    list.SetListIndex(index);
  else if (index >= 0)
    ListClick();  // selected again: the panel shows the window as it is now
}

WindowHandle WindowList::SelectedHandle() const {
  const auto& list = c_.lstWindows;
  if (list.listIndex() < 0) return 0;
  std::string text = c_.lstHWND.List(list.listIndex());
  // Read back as the same unsigned type it was written from: a 64-bit handle may have its top
  // bit set.
  WindowHandle value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

std::string WindowList::SelectedTitle() const {
  const auto& list = c_.lstWindows;
  return list.List(list.listIndex());
}

void WindowList::ListClick() {
  const auto& list = c_.lstWindows;
  if (!list.enabled() || list.listIndex() < 0) return;
  WindowHandle h = SelectedHandle();
  ShowInPanel(c_.panel, windows_, h, windows_.GetWindowRect(h), program_.extensions.styleMarks);
}

void WindowList::BringToFront() {
  WindowHandle h = SelectedHandle();
  if (!h) return;
  windows_.OpenIcon(h);
  windows_.SetForegroundWindow(h);
}

void WindowList::ForceClose() {
  WindowHandle h = SelectedHandle();
  if (!h) return;
  ui_.SetAppPointer(formkit::Pointer::Hourglass);
  // Each message is handled before the next is sent; a window that stops answering is given
  // up at the first message that runs out of time, so the user waits one bound at most.
  for (std::uint32_t message : {win::kWmDestroy, win::kWmNcDestroy, win::kWmClose}) {
    if (!windows_.SendMessageBounded(h, message, 0, 0, kForeignMessageTimeoutMs) &&
        windows_.IsWindow(h))
      break;
  }
  ReloadWindowList("");
  ui_.SetAppPointer(formkit::Pointer::Default);
}

}  // namespace pemka
