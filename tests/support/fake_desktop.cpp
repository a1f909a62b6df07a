/*
 * An in-memory desktop that stands in for the window system in tests. Windows live in a map keyed
 * by handle, and Z order is kept in separate lists, front first: one for top-level windows and one
 * per parent for its children. Queries only read stored fields. Calls that change a window are
 * logged, may use up its budget of answers and then report it as not answering, refuse windows of
 * higher integrity, and only then edit it. restoreRect follows the rectangle while the window is
 * neither maximised nor minimised, so restoring puts it back; monitors default to one built from
 * screen_ and workArea_ until SetMonitors replaces them.
 */
#include "support/fake_desktop.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/monitors.h"
#include "foundation/win_constants.h"

namespace pemka {

using namespace win;

namespace {
// Half-open test: the right and bottom edges are outside, so x = 100 misses a rectangle spanning 0
// to 100.
bool Contains(const Rect& r, Point p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}
std::string HandleText(WindowHandle h) { return std::to_string(h); }
}  // namespace

FakeDesktop::FakeDesktop() = default;

FakeWindow* FakeDesktop::Find(WindowHandle h) {
  auto it = windows_.find(h);
  return it == windows_.end() ? nullptr : &it->second;
}

// Throws std::out_of_range for a handle that names no window, unlike Find, which returns null.
FakeWindow& FakeDesktop::At(WindowHandle h) {
  auto* w = Find(h);
  if (!w) throw std::out_of_range("no such fake window");
  return *w;
}

std::vector<WindowHandle>& FakeDesktop::Siblings(WindowHandle h) {
  WindowHandle parent = windows_.at(h).parent;
  return parent ? children_[parent] : topLevel_;
}

// Handles come from next_ in steps of 4. restoreRect starts as the given rect, so a restore before
// any move returns the window there, and the new window goes to the front of its siblings.
WindowHandle FakeDesktop::Add(FakeWindow window) {
  WindowHandle h = next_;
  next_ += 4;
  window.restoreRect = window.rect;
  windows_[h] = std::move(window);
  BringToTop(h);
  return h;
}

// The caller chooses the handle here; next_ is left as it is.
void FakeDesktop::AddWithHandle(WindowHandle h, FakeWindow window) {
  window.restoreRect = window.rect;
  windows_[h] = std::move(window);
  BringToTop(h);
}

// Moves h to the front of its siblings. A non-topmost top-level window is placed after the leading
// run of topmost ones: with [T1, T2, A, B], where only T1 and T2 are topmost, bringing B up gives
// [T1, T2, B, A]. Children and topmost windows go to the very front.
void FakeDesktop::BringToTop(WindowHandle h) {
  auto& list = Siblings(h);
  list.erase(std::remove(list.begin(), list.end(), h), list.end());
  auto pos = list.begin();
  if (!windows_[h].parent && !(windows_[h].exStyle & kWsExTopmost)) {
    while (pos != list.end() && (windows_[*pos].exStyle & kWsExTopmost)) ++pos;
  }
  list.insert(pos, h);
}

// Destroys children first, looping over a copy because each recursive call erases that child from
// children_[h]. The window leaves its sibling list before its map entry goes, since Siblings reads
// windows_. An unknown or dead handle does nothing.
void FakeDesktop::Destroy(WindowHandle h) {
  if (!Alive(h)) return;
  for (WindowHandle child : std::vector<WindowHandle>(children_[h])) Destroy(child);
  children_.erase(h);
  auto& list = Siblings(h);
  list.erase(std::remove(list.begin(), list.end(), h), list.end());
  windows_.erase(h);
  if (foreground_ == h) foreground_ = 0;
}

// Hit test: the first visible window in front-to-back order whose rect holds p wins, then the
// search goes down into that window's children the same way, and the deepest hit is returned. Only
// each window's own visible flag is checked, and child rects are compared as stored.
WindowHandle FakeDesktop::WindowFromPoint(Point p) {
  Log("WindowFromPoint(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")");
  const std::vector<WindowHandle>* list = &topLevel_;
  WindowHandle found = 0;
  for (;;) {
    WindowHandle hit = 0;
    for (WindowHandle h : *list) {
      const FakeWindow& w = windows_[h];
      if (w.visible && Contains(w.rect, p)) {
        hit = h;
        break;
      }
    }
    // Where no window is, the desktop window is.
    if (!hit) return found ? found : kDesktop;
    found = hit;
    list = &children_[hit];
  }
}

// Returns the parent for a child window and the owner otherwise; 0 when the handle is unknown.
WindowHandle FakeDesktop::GetParent(WindowHandle h) {
  auto* w = Find(h);
  if (!w) return 0;
  return w->parent ? w->parent : w->owner;
}

// kGwChild also answers for unknown handles, since children_[h] makes an empty list, and the
// desktop's first child is the front top-level window. The other relations walk the sibling list,
// where first means front; any other relation value gives 0.
WindowHandle FakeDesktop::GetWindow(WindowHandle h, unsigned relation) {
  if (relation == kGwChild) {
    const auto& list = h == kDesktop ? topLevel_ : children_[h];
    return list.empty() ? 0 : list.front();
  }
  auto* w = Find(h);
  if (!w) return 0;
  if (relation == kGwOwner) return w->owner;
  const auto& list = Siblings(h);
  auto it = std::find(list.begin(), list.end(), h);
  switch (relation) {
    case kGwHwndFirst:
      return list.front();
    case kGwHwndLast:
      return list.back();
    case kGwHwndNext:
      return (it + 1) == list.end() ? 0 : *(it + 1);
    case kGwHwndPrev:
      return it == list.begin() ? 0 : *(it - 1);
  }
  return 0;
}

// Searches top-level windows only, front to back, and returns the first exact title match.
WindowHandle FakeDesktop::FindWindowByTitle(const std::string& title) {
  Log("FindWindow(" + title + ")");
  for (WindowHandle h : topLevel_)
    if (windows_[h].title == title) return h;
  return 0;
}

// A hidden ancestor hides the window. The walk stops when Find receives a parent of 0 and returns
// null.
bool FakeDesktop::IsWindowVisible(WindowHandle h) {
  for (auto* w = Find(h); w; w = Find(w->parent))
    if (!w->visible) return false;
  return Alive(h);
}

// The desktop counts as another process's window; an unknown handle does not.
bool FakeDesktop::BelongsToOtherProcess(WindowHandle h) {
  if (h == kDesktop) return true;
  auto* w = Find(h);
  return w && w->foreign;
}

bool FakeDesktop::IsCloaked(WindowHandle h) {
  auto* w = Find(h);
  return w && w->cloaked;
}

bool FakeDesktop::IsHungAppWindow(WindowHandle h) {
  auto* w = Find(h);
  return w && w->hung;
}

// The desktop's rect is screen_, the primary monitor's area after SetMonitors; an unknown handle
// gives an empty Rect.
Rect FakeDesktop::GetWindowRect(WindowHandle h) {
  if (h == kDesktop) return screen_;
  auto* w = Find(h);
  return w ? w->rect : Rect{};
}

// Visibility is stored apart from the style bits, so reading the style merges the visible bit back
// in, the reverse of SetWindowLongValue. Any index other than style or extended style reads 0.
std::int32_t FakeDesktop::GetWindowLongValue(WindowHandle h, int index) {
  auto* w = Find(h);
  if (!w) return 0;
  std::uint32_t style = w->style;
  if (w->visible) style |= kWsVisible;
  if (index == kGwlStyle) return static_cast<std::int32_t>(style);
  if (index == kGwlExStyle) return static_cast<std::int32_t>(w->exStyle);
  return 0;
}

std::string FakeDesktop::GetWindowTextUtf8(WindowHandle h) {
  auto* w = Find(h);
  return w ? w->title : std::string();
}

std::string FakeDesktop::GetClassNameUtf8(WindowHandle h) {
  if (h == kDesktop) return "#32769";
  auto* w = Find(h);
  return w ? w->className : std::string();
}

bool FakeDesktop::IsZoomed(WindowHandle h) {
  auto* w = Find(h);
  return w && w->zoomed;
}

bool FakeDesktop::IsIconic(WindowHandle h) {
  auto* w = Find(h);
  return w && w->iconic;
}

namespace {

Rect Inside(const Rect& r, const Rect& insets) {
  return {r.left + insets.left, r.top + insets.top, r.right - insets.right,
          r.bottom - insets.bottom};
}

// The client area's distances from the sides at a window width: the menu bar may need a row more.
Rect ClientInsetsAt(const FakeWindow& w, std::int32_t width) {
  // Example: with a top inset of 30, menuWrapWidth 400 and menuRowHeight 20, the top inset is 50
  // at width 350 and 30 at width 400. A menuWrapWidth of 0 means the menu never wraps.
  Rect insets = w.clientInsets;
  if (w.menuWrapWidth && width < w.menuWrapWidth) insets.top += w.menuRowHeight;
  return insets;
}

// The size the window takes when asked for cx x cy.
Point Fit(const FakeWindow& w, std::int32_t cx, std::int32_t cy) {
  // A limit of 0 means none. The maximum is applied after the minimum, so it wins when the two
  // conflict. The grid step rounds down so that the client size is a multiple of clientGrid: cx
  // 405 with side insets of 8 and a grid of 10 gives a client of 389, remainder 9, so cx becomes
  // 396. This can take the size below minSize.
  if (w.minSize.x) cx = std::max(cx, w.minSize.x);
  if (w.minSize.y) cy = std::max(cy, w.minSize.y);
  if (w.maxSize.x) cx = std::min(cx, w.maxSize.x);
  if (w.maxSize.y) cy = std::min(cy, w.maxSize.y);
  if (w.clientGrid > 0) {
    const Rect in = ClientInsetsAt(w, cx);
    cx -= (cx - in.left - in.right) % w.clientGrid;
    cy -= (cy - in.top - in.bottom) % w.clientGrid;
  }
  return {cx, cy};
}

}  // namespace

// No frame is reported when frameInsets are absent or the window is minimised.
std::optional<Rect> FakeDesktop::GetVisibleFrame(WindowHandle h) {
  auto* w = Find(h);
  if (!w || !w->frameInsets || w->iconic) return std::nullopt;
  return Inside(w->rect, *w->frameInsets);
}

std::optional<Rect> FakeDesktop::GetClientArea(WindowHandle h) {
  auto* w = Find(h);
  if (!w) return std::nullopt;
  // A minimised window reports an empty client area at its rect's corner.
  if (w->iconic) return Rect{w->rect.left, w->rect.top, w->rect.left, w->rect.top};
  return Inside(w->rect, ClientInsetsAt(*w, w->rect.Width()));
}

bool FakeDesktop::IsOfHigherIntegrity(WindowHandle h) {
  auto* w = Find(h);
  return w && w->higherIntegrity;
}

// answersChanges is a budget of change calls the window answers. When it reaches 0 the window
// becomes hung and stays hung: with a budget of 2, the third call hangs it. With no budget, only
// the hung flag decides.
bool FakeDesktop::Answers(FakeWindow& w) {
  if (w.answersChanges) {
    if (*w.answersChanges == 0)
      w.hung = true;
    else
      --*w.answersChanges;
  }
  return !w.hung;
}

// Calls on foreign windows made outside a deadline (inDeadline_ unset) are also kept in
// changesWithoutDeadline. The call is logged before the window is looked up, so failed calls
// appear too.
void FakeDesktop::LogChange(WindowHandle h, std::string call) {
  auto* w = Find(h);
  if (w && w->foreign && !inDeadline_) changesWithoutDeadline.push_back(call);
  Log(std::move(call));
}

// Only reads the hung flag and uses up no budget.
CallResult FakeDesktop::CheckAnswering(WindowHandle h) {
  auto* w = Find(h);
  if (!w) return CallStatus::Failed;
  return !w->hung ? CallStatus::Done : CallStatus::NotAnswering;
}

// Order: log, fail on an unknown handle, use up an answer (even for a higher-integrity window),
// then refuse higher integrity. A move keeps the size; a resize goes through Fit and is anchored
// at the possibly new top-left. A window that refuses topmost still moves to the front for topmost
// requests. Any other insertAfter value leaves Z order alone. A maximised or minimised window
// keeps its restore place.
CallResult FakeDesktop::SetWindowPos(WindowHandle h, std::intptr_t insertAfter, std::int32_t x,
                                     std::int32_t y, std::int32_t cx, std::int32_t cy,
                                     std::uint32_t flags) {
  LogChange(h, "SetWindowPos(" + HandleText(h) + "," + std::to_string(insertAfter) + "," +
                   std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(cx) + "," +
                   std::to_string(cy) + "," + std::to_string(flags) + ")");
  auto* w = Find(h);
  if (!w) return false;
  if (!Answers(*w)) return CallStatus::NotAnswering;
  if (w->higherIntegrity) return false;
  if (!(flags & kSwpNoMove)) {
    w->rect = {x, y, x + w->rect.Width(), y + w->rect.Height()};
  }
  if (!(flags & kSwpNoSize)) {
    const Point size = Fit(*w, cx, cy);
    w->rect.right = w->rect.left + size.x;
    w->rect.bottom = w->rect.top + size.y;
  }
  if (!(flags & kSwpNoZOrder)) {
    if (!w->refusesTopmost) {
      if (insertAfter == kHwndTopmost) w->exStyle |= kWsExTopmost;
      if (insertAfter == kHwndNoTopmost) w->exStyle &= ~kWsExTopmost;
    }
    if (insertAfter == kHwndTop || insertAfter == kHwndTopmost || insertAfter == kHwndNoTopmost)
      BringToTop(h);
  }
  if (flags & kSwpShowWindow) w->visible = true;
  if (flags & kSwpHideWindow) w->visible = false;
  if (!w->zoomed && !w->iconic) w->restoreRect = w->rect;
  return true;
}

// For a child window, x and y are taken from the parent's top-left, which is stored in screen
// coordinates; other windows use screen coordinates directly. The repaint flag is ignored and Z
// order does not change.
CallResult FakeDesktop::MoveWindow(WindowHandle h, std::int32_t x, std::int32_t y, std::int32_t cx,
                                   std::int32_t cy, bool) {
  LogChange(h, "MoveWindow(" + HandleText(h) + "," + std::to_string(x) + "," + std::to_string(y) +
                   "," + std::to_string(cx) + "," + std::to_string(cy) + ")");
  auto* w = Find(h);
  if (!w) return false;
  if (!Answers(*w)) return CallStatus::NotAnswering;
  if (w->higherIntegrity) return false;
  Point origin;
  if (auto* parent = Find(w->parent)) origin = {parent->rect.left, parent->rect.top};
  const Point size = Fit(*w, cx, cy);
  w->rect = {origin.x + x, origin.y + y, origin.x + x + size.x, origin.y + y + size.y};
  if (!w->zoomed && !w->iconic) w->restoreRect = w->rect;
  return true;
}

// Relative to the window rect's corner, not to the client area.
Point FakeDesktop::ScreenToClient(WindowHandle h, Point screen) {
  auto* w = Find(h);
  if (!w) return screen;
  return {screen.x - w->rect.left, screen.y - w->rect.top};
}

// A normal window keeps its rect; only a maximised or minimised one returns to restoreRect.
void FakeDesktop::Restore(FakeWindow& w) {
  if (w.zoomed || w.iconic) w.rect = w.restoreRect;
  w.zoomed = false;
  w.iconic = false;
}

CallResult FakeDesktop::ShowWindow(WindowHandle h, int command) {
  LogChange(h, "ShowWindow(" + HandleText(h) + "," + std::to_string(command) + ")");
  auto* w = Find(h);
  if (!w) return false;
  if (!Answers(*w)) return CallStatus::NotAnswering;
  if (w->higherIntegrity) return false;
  Show(*w, command);
  return true;
}

// restoreRect is saved only from the normal state, so a window minimised and then maximised still
// restores to its first place. Minimising parks the window at -32000,-32000 with a size of 160 ×
// 28. Any other command just shows it.
void FakeDesktop::Show(FakeWindow& window, int command) {
  FakeWindow* w = &window;
  switch (command) {
    case kSwHide:
      w->visible = false;
      break;
    case kSwShowMinimized:
    case kSwMinimize:
      if (!w->zoomed && !w->iconic) w->restoreRect = w->rect;
      w->iconic = true;
      w->zoomed = false;
      w->rect = {-32000, -32000, -32000 + 160, -32000 + 28};
      w->visible = true;
      break;
    case kSwShowMaximized:
      if (!w->zoomed && !w->iconic) w->restoreRect = w->rect;
      w->zoomed = true;
      w->iconic = false;
      // Fills the work area of the monitor holding the window's normal place, not its current
      // rect.
      w->rect = MonitorOfRect(w->restoreRect).work;
      w->visible = true;
      break;
    case kSwRestore:
    case kSwShowNormal:
      Restore(*w);
      w->visible = true;
      break;
    default:
      w->visible = true;
  }
}

// Fails for a window that is not minimised.
CallResult FakeDesktop::OpenIcon(WindowHandle h) {
  LogChange(h, "OpenIcon(" + HandleText(h) + ")");
  auto* w = Find(h);
  if (!w) return false;
  if (!Answers(*w)) return CallStatus::NotAnswering;
  if (w->higherIntegrity || !w->iconic) return false;
  Restore(*w);
  return true;
}

// Not logged as a change and takes no answer, but still refuses higher-integrity windows. Only a
// top-level window is raised.
bool FakeDesktop::SetForegroundWindow(WindowHandle h) {
  Log("SetForegroundWindow(" + HandleText(h) + ")");
  if (!Alive(h) || windows_[h].higherIntegrity) return false;
  foreground_ = h;
  if (!windows_[h].parent) BringToTop(h);
  return true;
}

CallResult FakeDesktop::SetWindowLongValue(WindowHandle h, int index, std::int32_t value) {
  LogChange(h, "SetWindowLongValue(" + HandleText(h) + "," + std::to_string(index) + "," +
                   std::to_string(value) + ")");
  auto* w = Find(h);
  if (!w) return false;
  if (!Answers(*w)) return CallStatus::NotAnswering;
  if (w->higherIntegrity) return false;
  // The visible bit moves from the style value into the visible flag.
  if (index == kGwlStyle) {
    w->style = static_cast<std::uint32_t>(value) & ~kWsVisible;
    w->visible = (static_cast<std::uint32_t>(value) & kWsVisible) != 0;
  } else if (index == kGwlExStyle) {
    auto exStyle = static_cast<std::uint32_t>(value);
    // A window refusing layering keeps its current layered bit whatever the value says. Dropping
    // that bit discards the stored layered attributes.
    if (w->refusesLayered) exStyle = (exStyle & ~kWsExLayered) | (w->exStyle & kWsExLayered);
    w->exStyle = exStyle;
    if (!(w->exStyle & kWsExLayered)) w->layered.reset();
  }
  return true;
}

// Logged as a WM_SYSCOMMAND message. A window that ignores system commands reports success with no
// effect, and unmapped commands also succeed without doing anything. Show is called directly, so
// the inner step uses up no second answer.
CallResult FakeDesktop::SystemCommand(WindowHandle h, std::uint32_t command) {
  LogChange(h, "SendMessage(" + HandleText(h) + "," + std::to_string(kWmSysCommand) + "," +
                   std::to_string(command) + ")");
  auto* w = Find(h);
  if (!w) return false;
  if (!Answers(*w)) return CallStatus::NotAnswering;
  if (w->higherIntegrity) return false;
  if (w->ignoresSystemCommands) return true;
  const int show = command == kScMaximize   ? kSwShowMaximized
                   : command == kScMinimize ? kSwMinimize
                   : command == kScRestore  ? kSwRestore
                                            : -1;
  // The window's own handling of the command, logged as it makes it.
  if (show >= 0) {
    Log("ShowWindow(" + HandleText(h) + "," + std::to_string(show) + ")");
    Show(*w, show);
  }
  return true;
}

// Returns no result for an unknown, hung or higher-integrity window; the last two parameters are
// ignored. The message itself uses up no answer, but the WM_SYSCOMMAND branch goes through
// ShowWindow, which is logged as a change and may do so. Every other case returns 0.
std::optional<std::intptr_t> FakeDesktop::SendMessageBounded(WindowHandle h, std::uint32_t message,
                                                             std::uintptr_t wParam, std::intptr_t,
                                                             std::uint32_t) {
  Log("SendMessage(" + HandleText(h) + "," + std::to_string(message) + "," +
      std::to_string(wParam) + ")");
  auto* w = Find(h);
  if (!w || w->hung || w->higherIntegrity) return std::nullopt;
  switch (message) {
    case kWmDestroy:
      if (w->diesOnDestroy) Destroy(h);
      break;
    case kWmClose:
      if (w->closesOnClose) Destroy(h);
      break;
    case kWmSysCommand:
      if (wParam == kScMaximize) ShowWindow(h, kSwShowMaximized);
      if (wParam == kScMinimize) ShowWindow(h, kSwMinimize);
      if (wParam == kScRestore) ShowWindow(h, kSwRestore);
      break;
  }
  return 0;
}

CallResult FakeDesktop::SetLayeredWindowAttributes(WindowHandle h, std::uint32_t colorKey,
                                                   std::uint8_t alpha, std::uint32_t flags) {
  LogChange(h, "SetLayeredWindowAttributes(" + HandleText(h) + "," + std::to_string(alpha) + "," +
                   std::to_string(flags) + ")");
  auto* w = Find(h);
  // Fails while layeredFunctions_ is off; the window must already carry the layered extended
  // style.
  if (!layeredFunctions_ || !w) return false;
  if (!Answers(*w)) return CallStatus::NotAnswering;
  if (w->higherIntegrity || !(w->exStyle & kWsExLayered)) return false;
  w->layered = LayeredAttributes{colorKey, alpha, flags};
  return true;
}

std::optional<LayeredAttributes> FakeDesktop::GetLayeredWindowAttributes(WindowHandle h) {
  auto* w = Find(h);
  if (!CanReadTranslucency() || !w || !(w->exStyle & kWsExLayered)) return std::nullopt;
  // Can still be nullopt for a layered window whose attributes were never set.
  return w->layered;
}

std::vector<Rect> FakeDesktop::GetMonitorWorkAreas() {
  // An explicit list of work areas overrides the one derived from the monitors.
  if (!monitorWorkAreas_.empty()) return monitorWorkAreas_;
  std::vector<Rect> areas;
  for (const Monitor& m : GetMonitors()) areas.push_back(m.work);
  return areas;
}

std::vector<Monitor> FakeDesktop::GetMonitors() {
  // With no monitors set, the desktop has a single primary monitor built from screen_ and
  // workArea_.
  if (monitors_.empty()) return {Monitor{screen_, workArea_, true}};
  return monitors_;
}

void FakeDesktop::SetMonitors(std::vector<Monitor> monitors) {
  monitors_ = std::move(monitors);
  if (monitors_.empty()) return;
  // The last monitor flagged primary wins, or the first one if none is flagged. Copying its area
  // into screen_ and workArea_ keeps the desktop rect and the fallback monitor in line. An empty
  // list leaves both unchanged.
  const Monitor* primary = &monitors_.front();
  for (const Monitor& m : monitors_)
    if (m.primary) primary = &m;
  workArea_ = primary->work;
  screen_ = primary->area;
}

Monitor FakeDesktop::MonitorOfRect(const Rect& r) {
  // Falls back to the primary monitor when the rect lies on none.
  return pemka::MonitorOfRect(r, GetMonitors()).value_or(Monitor{screen_, workArea_, true});
}

std::optional<Monitor> FakeDesktop::MonitorOfWindow(WindowHandle h) {
  auto* w = Find(h);
  if (!w) return std::nullopt;
  // A minimised window is judged by its restore place, since its parked rect at -32000 lies on no
  // monitor.
  return MonitorOfRect(w->iconic ? w->restoreRect : w->rect);
}

}  // namespace pemka
