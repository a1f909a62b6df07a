#include "formkit/win32/win32_backend.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "formkit/win32/child_windows.h"
#include "formkit/win32/form_state.h"
#include "foundation/win32/dpi_win32.h"

namespace pemka::formkit {

using namespace win32_detail;

// One tooltip window for the form, a tool for each control that has a tip. It has no owner: a
// tooltip owned by the form keeps the form out of the always-on-top band under Wine (the form's
// SetWindowPos(HWND_TOPMOST) succeeds and changes nothing). The form destroys it.
void FormState::EnsureTooltip() {
  if (tooltip || !hwnd || tooltipFailed) return;
  tooltip = win32::Adopt<win32::UniqueWindow>(
      CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                      WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, impl->instance, nullptr));
  if (!tooltip) {
    tooltipFailed = true;
    return;
  }
  SendMessageW(tooltip.get(), TTM_SETMAXTIPWIDTH, 0, MulDiv(400, dpi, 96));
  for (auto& cs : controls) UpdateTooltip(*cs);
}

void FormState::UpdateTooltip(const ControlState& cs) {
  if (!tooltip || !cs.hwnd) return;
  TOOLINFOW ti{};
  ti.cbSize = TTTOOLINFOW_V2_SIZE;
  // No TTF_SUBCLASS: the controls' procedures relay their mouse messages themselves.
  ti.uFlags = TTF_IDISHWND;
  ti.hwnd = hwnd;
  ti.uId = reinterpret_cast<UINT_PTR>(cs.hwnd);
  SendMessageW(tooltip.get(), TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  if (cs.model->tooltip().empty()) return;
  std::wstring tip = Wide(cs.model->tooltip());
  ti.lpszText = tip.data();
  SendMessageW(tooltip.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
}
using win32::Adopt;

namespace {

// Shift state as the handlers see it: 1 Shift, 2 Ctrl, 4 Alt.
int KeyShiftState() {
  return (GetKeyState(VK_SHIFT) < 0 ? 1 : 0) | (GetKeyState(VK_CONTROL) < 0 ? 2 : 0) |
         (GetKeyState(VK_MENU) < 0 ? 4 : 0);
}

// The form's tab control: the first shown and enabled one among its windows.
BOOL CALLBACK FindTabControl(HWND h, LPARAM found) {
  wchar_t cls[32] = {};
  GetClassNameW(h, cls, 32);
  if (lstrcmpiW(cls, WC_TABCONTROLW) != 0 || !IsWindowVisible(h) || !IsWindowEnabled(h))
    return TRUE;
  *reinterpret_cast<HWND*>(found) = h;
  return FALSE;
}

// The keys that turn the tabs of a form, as everywhere on Windows: Ctrl+Tab and Ctrl+PageDown
// one tab on, Ctrl+Shift+Tab and Ctrl+PageUp one back. 0 for any other key.
int TabStepOf(const MSG& msg) {
  if (msg.message != WM_KEYDOWN || GetKeyState(VK_CONTROL) >= 0 || GetKeyState(VK_MENU) < 0)
    return 0;
  switch (msg.wParam) {
    case VK_TAB:
      return GetKeyState(VK_SHIFT) < 0 ? -1 : 1;
    case VK_NEXT:
      return 1;
    case VK_PRIOR:
      return -1;
    default:
      return 0;
  }
}

// Selects the tab `step` away, round at the ends, and tells the control's parent as a click on
// that tab would: it is about to change (the parent may refuse), then it has changed. When the
// change hid the focused control (the system then leaves the focus on the form window, or on
// the hidden one), the tab control takes the focus.
void TurnTab(HWND tab, int step) {
  const int count = static_cast<int>(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0));
  if (count < 2) return;
  const int current = static_cast<int>(SendMessageW(tab, TCM_GETCURSEL, 0, 0));
  const int next = ((current < 0 ? 0 : current) + step + count) % count;
  HWND parent = GetParent(tab);
  NMHDR header{tab, static_cast<UINT_PTR>(GetDlgCtrlID(tab)), static_cast<UINT>(TCN_SELCHANGING)};
  if (SendMessageW(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header)) ||
      !IsWindow(tab))
    return;
  SendMessageW(tab, TCM_SETCURSEL, static_cast<WPARAM>(next), 0);
  header.code = static_cast<UINT>(TCN_SELCHANGE);
  SendMessageW(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
  HWND focus = GetFocus();
  if (IsWindow(tab) && IsWindowVisible(tab) &&
      (!focus || focus == GetAncestor(tab, GA_ROOT) || !IsWindowVisible(focus)))
    ::SetFocus(tab);
}

}  // namespace

Win32Backend::Win32Backend(HINSTANCE instance) : impl_(std::make_unique<BackendShared>()) {
  impl_->instance = instance ? instance : GetModuleHandleW(nullptr);
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&icc);
  impl_->RegisterControlClasses();
}

Win32Backend::~Win32Backend() {
  impl_->quitOnLastWindow = false;
  for (auto& [hwnd, s] : impl_->byWindow) s->orphan = true;
  while (!impl_->byWindow.empty()) {
    HWND h = impl_->byWindow.begin()->first;
    size_t before = impl_->byWindow.size();
    DestroyWindow(h);
    if (impl_->byWindow.size() == before) impl_->byWindow.erase(h);
  }
}

HWND Win32Backend::CreateFormWindow(Form& form, DWORD style, DWORD exStyle, HWND owner) {
  if (HWND existing = WindowOf(form)) return existing;
  const wchar_t* cls = impl_->FormClass(form.icon);
  if (!cls) return nullptr;
  auto state = std::make_shared<FormState>();
  FormState* s = state.get();
  s->self = std::move(state);  // the window owns it from here
  s->impl = impl_.get();
  s->form = &form;
  FormState::Guard guard(s);
  std::wstring caption = Wide(form.caption);
  HWND hwnd = CreateWindowExW(exStyle, cls, caption.c_str(), style & ~WS_VISIBLE, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                              impl_->instance, s);
  if (!hwnd) {
    // No window owns the state (one that was destroyed while being created has let it go).
    if (guard.alive()) s->self.reset();
    return nullptr;
  }
  impl_->byForm[&form] = s;
  impl_->byWindow[hwnd] = s;
  impl_->lastForm = hwnd;
  s->dpi = impl_->dpiOverride ? impl_->dpiOverride : win32::WindowDpi(hwnd);
  s->SizeClientArea();

  UINT nextId = kFirstControlId;
  for (const auto& control : form.controls()) {
    Control& c = *control;
    auto cs = std::make_unique<ControlState>();
    cs->model = &c;
    cs->kind = &TraitsOf(c.kind());
    cs->form = s;
    cs->id = nextId++;
    HWND parent = hwnd;
    if (c.container()) {
      ControlState* up = s->Find(*c.container());
      if (up && up->hwnd) parent = up->hwnd;
    }
    const KindTraits& kind = *cs->kind;
    // The standard controls are subclassed; the program's own classes get their state at once.
    const bool subclass = !kind.ownClass;
    const ChildWindow w = ChildWindowOf(c, s->dpi);
    ControlState* raw = cs.get();
    s->controls.push_back(std::move(cs));
    HWND h =
        CreateWindowExW(w.exStyle, w.windowClass, w.text.c_str(), w.style, w.x, w.y, w.width,
                        w.height, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(raw->id)),
                        impl_->instance, subclass ? nullptr : raw);
    if (!h) {
      DestroyWindow(hwnd);
      return nullptr;
    }
    raw->hwnd = h;
    if (subclass) {
      SetWindowLongPtrW(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(raw));
      SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ControlProc));
    }
    s->byModel[&c] = raw;
    s->byWindow[h] = raw;
    s->byId[raw->id] = raw;
    s->SetControlFont(*raw, FALSE);
    if (c.autoSize()) s->Place(*raw);
    if (kind.setUp) kind.setUp(*s, *raw);
    c.AttachView(s);
  }

  // A control that overlaps one created before it in the same container lies above it (the
  // page frames over the tab strip, the option buttons on their frames' edges). Only these are
  // raised, so the tab order keeps following the table elsewhere. The dialog manager walks Tab
  // and the arrow keys of a group in Z order, so the raised controls keep the table's order
  // among themselves too (raised one by one in table order, each would land above the one
  // before, and the option buttons' arrow keys would walk their group backwards), except that
  // one still lies above an earlier raised one it overlaps.
  auto overlapping = [](const ControlState& a, const ControlState& b) {
    if (a.model->container() != b.model->container()) return false;
    const Rect96 &r = a.model->bounds(), &q = b.model->bounds();
    return r.x < q.x + q.width && q.x < r.x + r.width && r.y < q.y + q.height &&
           q.y < r.y + r.height;
  };
  std::vector<const ControlState*> raised;  // the new top of the Z order, topmost first
  for (size_t i = 0; i < s->controls.size(); ++i) {
    const ControlState& later = *s->controls[i];
    bool overlaps = false;
    for (size_t j = 0; j < i && !overlaps; ++j) overlaps = overlapping(later, *s->controls[j]);
    if (!overlaps) continue;
    auto above = std::find_if(raised.begin(), raised.end(),
                              [&](const ControlState* r) { return overlapping(later, *r); });
    raised.insert(above, &later);
  }
  for (auto it = raised.rbegin(); it != raised.rend(); ++it)
    SetWindowPos((*it)->hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  // The tooltip window is made when the pointer first moves over the form (EnsureTooltip): a
  // start that nobody points at spares its tools.

  // The focus shows from the start, also for a form opened with the mouse (FormProc keeps it so).
  SendMessageW(hwnd, WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);

  UINT_PTR timerId = 1;
  for (const auto& timer : form.timers()) {
    s->timerIds[timer.get()] = timerId++;
    timer->AttachView(s);
    s->TimerChanged(*timer);
  }
  return hwnd;
}

HWND Win32Backend::WindowOf(const Control& control) const {
  for (auto& [form, s] : impl_->byForm)
    if (ControlState* cs = s->Find(control)) return cs->hwnd;
  return nullptr;
}

HWND Win32Backend::WindowOf(const Form& form) const {
  auto it = impl_->byForm.find(&form);
  return it == impl_->byForm.end() ? nullptr : it->second->hwnd;
}

int Win32Backend::DpiOf(const Form& form) const {
  auto it = impl_->byForm.find(&form);
  return it == impl_->byForm.end() ? 96 : it->second->dpi;
}

HWND Win32Backend::TooltipOf(const Form& form) const {
  auto it = impl_->byForm.find(&form);
  if (it == impl_->byForm.end()) return nullptr;
  it->second->EnsureTooltip();
  return it->second->tooltip.get();
}

void Win32Backend::UpdateCaption(Form& form) {
  if (HWND h = WindowOf(form)) SetWindowTextW(h, Wide(form.caption).c_str());
}

void Win32Backend::DestroyFormWindow(Form& form) {
  auto it = impl_->byForm.find(&form);
  if (it == impl_->byForm.end() || !it->second->hwnd) return;
  FormState::Guard guard(it->second);
  if (!guard.alive()) return;
  guard->ReleaseModalOwner();
  DestroyWindow(guard->hwnd);
}

void Win32Backend::SetDpiOverride(int dpi) { impl_->dpiOverride = dpi; }

void Win32Backend::SetFormDpi(Form& form, int dpi) {
  auto it = impl_->byForm.find(&form);
  if (it == impl_->byForm.end() || dpi <= 0) return;
  FormState::Guard guard(it->second);
  if (guard.alive()) guard->Relayout(dpi, nullptr);
}

void Win32Backend::ClientAreaChanged(Form& form) {
  auto it = impl_->byForm.find(&form);
  if (it == impl_->byForm.end() || !it->second->hwnd) return;
  FormState::Guard guard(it->second);
  if (guard.alive()) guard->SizeClientArea();
}

void Win32Backend::SetQuitOnLastWindow(bool quit) { impl_->quitOnLastWindow = quit; }

bool Win32Backend::PreTranslateMessage(MSG& msg) {
  HWND formWindow = nullptr;
  {
    FormState::Guard guard(impl_->FormOfWindow(msg.hwnd));
    if (!guard.alive()) return false;
    formWindow = guard->hwnd;
    const bool keyDown = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    if (keyDown) {
      // Keyboard preview: the form sees the key first and leaves it to the control.
      Form& form = *guard->form;
      if (form.onKeyDown) form.onKeyDown(static_cast<int>(msg.wParam), KeyShiftState());
      if (!guard.alive()) return true;
    }
    // Held keys go no further than the preview: neither translated into characters nor given to
    // the dialog manager or the control (a key up too, so a lone Alt opens no menu).
    const bool key = keyDown || msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP ||
                     msg.message == WM_CHAR || msg.message == WM_SYSCHAR;
    const Form& form = *guard->form;
    if (key && form.holdKeys && form.holdKeys()) return true;
  }
  if (!IsWindow(formWindow) || !IsWindow(msg.hwnd)) return true;
  // Ctrl+Tab and its kin turn the form's tabs; the dialog manager would take Ctrl+Tab for Tab.
  if (const int step = TabStepOf(msg)) {
    HWND tab = nullptr;
    EnumChildWindows(formWindow, FindTabControl, reinterpret_cast<LPARAM>(&tab));
    if (tab) {
      TurnTab(tab, step);
      return true;
    }
  }
  const bool arrow = msg.message == WM_KEYDOWN && (msg.wParam == VK_UP || msg.wParam == VK_DOWN ||
                                                   msg.wParam == VK_LEFT || msg.wParam == VK_RIGHT);
  const bool outer = impl_->arrowKey;
  if (arrow) impl_->arrowKey = true;
  bool handled = IsDialogMessageW(formWindow, &msg) != FALSE;
  impl_->arrowKey = outer;
  return handled;
}

int Win32Backend::ShowMessageBox(const std::string& text, std::uint32_t flags,
                                 const std::string& caption) {
  HWND owner = GetActiveWindow();
  if (!owner || !impl_->FormOfWindow(owner)) owner = impl_->lastForm;
  if (owner && !IsWindow(owner)) owner = nullptr;
  return ::MessageBoxW(owner, Wide(text).c_str(), Wide(caption).c_str(), flags);
}

void Win32Backend::SetAppPointer(Pointer p, int resourceId) {
  impl_->appPointer = p;
  impl_->appPointerId = resourceId;
  if (p != Pointer::Default) {
    SetCursor(impl_->CursorFor(p, resourceId));
    return;
  }
  // Back to each window's own pointer: ask the window under the mouse, if it is the program's.
  POINT pt{};
  GetCursorPos(&pt);
  HWND over = WindowFromPoint(pt);
  DWORD process = 0;
  if (over) GetWindowThreadProcessId(over, &process);
  if (!over || process != GetCurrentProcessId()) return;
  LRESULT hit = SendMessageW(over, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
  SendMessageW(over, WM_SETCURSOR, reinterpret_cast<WPARAM>(over),
               MAKELPARAM(static_cast<WORD>(hit), WM_MOUSEMOVE));
}

void Win32Backend::DoEvents() {
  MSG msg;
  // Bounded: a message that posts itself again does not keep the caller here.
  for (int i = 0; i < 100000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    if (msg.message == WM_QUIT) {
      // The message loop is the one to end.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (!PreTranslateMessage(msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
}

void Win32Backend::PopupMenu(Form& form, Menu& menu) {
  HWND owner = WindowOf(form);
  if (!owner) return;
  UINT choice = 0;
  {
    auto popup = Adopt<win32::UniqueMenu>(CreatePopupMenu());
    if (!popup) return;
    UINT id = 1;
    for (const MenuEntry& e : menu.entries) {
      if (e.separator)
        AppendMenuW(popup.get(), MF_SEPARATOR, 0, nullptr);
      else
        AppendMenuW(popup.get(), MF_STRING, id, Wide(e.caption).c_str());
      ++id;
    }
    POINT pt{};
    GetCursorPos(&pt);
    // Without the foreground the menu would not close when the user clicks elsewhere.
    SetForegroundWindow(owner);
    choice = static_cast<UINT>(TrackPopupMenu(popup.get(),
                                              TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, pt.x,
                                              pt.y, 0, owner, nullptr));
    PostMessageW(owner, WM_NULL, 0, 0);
  }
  if (choice == 0 || choice > menu.entries.size()) return;
  // The handler may change the menu: run a copy.
  auto handler = menu.entries[choice - 1].onClick;
  if (handler) handler();
}

void Win32Backend::ShowModal(Form& form, Form* owner) {
  HWND ownerWindow = owner ? WindowOf(*owner) : nullptr;
  HWND hwnd = CreateFormWindow(form, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                               WS_EX_DLGMODALFRAME, ownerWindow);
  if (!hwnd) return;
  // Centred over the owner, on its work area.
  RECT own{}, r{};
  if (ownerWindow)
    GetWindowRect(ownerWindow, &own);
  else
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &own, 0);
  GetWindowRect(hwnd, &r);
  int x = own.left + ((own.right - own.left) - (r.right - r.left)) / 2;
  int y = own.top + ((own.bottom - own.top) - (r.bottom - r.top)) / 2;
  SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (ownerWindow) {
    EnableWindow(ownerWindow, FALSE);
    if (auto it = impl_->byForm.find(&form); it != impl_->byForm.end())
      it->second->modalOwner = ownerWindow;
  }
  ShowWindow(hwnd, SW_SHOW);
  MSG msg;
  bool quit = false;
  while (IsWindow(hwnd)) {
    BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got <= 0) {
      quit = got == 0;
      break;
    }
    if (!PreTranslateMessage(msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  if (ownerWindow && IsWindow(ownerWindow)) {
    EnableWindow(ownerWindow, TRUE);
    SetActiveWindow(ownerWindow);
  }
  if (IsWindow(hwnd)) DestroyWindow(hwnd);
  // The program's own message loop is the one to end.
  if (quit) PostQuitMessage(static_cast<int>(msg.wParam));
}

void Win32Backend::CloseForm(Form& form) { DestroyFormWindow(form); }

// One balloon per form, made at the first notice, with one tracking tool that each notice fills
// and places again. Like the tooltips it has no owner (see EnsureTooltip).
void Win32Backend::ShowNotice(Form& form, Control& anchor, const std::string& title,
                              const std::string& text) {
  auto it = impl_->byForm.find(&form);
  if (it == impl_->byForm.end()) return;
  FormState& s = *it->second;
  TOOLINFOW ti{};
  ti.cbSize = TTTOOLINFOW_V2_SIZE;
  ti.uFlags = TTF_TRACK | TTF_ABSOLUTE;
  ti.hwnd = s.hwnd;
  ti.uId = 1;
  if (s.notice) {
    KillTimer(s.hwnd, kNoticeTimerId);
    SendMessageW(s.notice.get(), TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&ti));
  }
  ControlState* at = s.Find(anchor);
  if (text.empty() || !at || !at->hwnd) return;
  std::wstring wideText = Wide(text), wideTitle = Wide(title);
  ti.lpszText = wideText.data();
  if (!s.notice) {
    s.notice = Adopt<win32::UniqueWindow>(CreateWindowExW(
        WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
        WS_POPUP | TTS_BALLOON | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, impl_->instance, nullptr));
    if (!s.notice) return;
    SendMessageW(s.notice.get(), TTM_SETMAXTIPWIDTH, 0, MulDiv(360, s.dpi, 96));
    SendMessageW(s.notice.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  } else {
    SendMessageW(s.notice.get(), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
  }
  SendMessageW(s.notice.get(), TTM_SETTITLEW, title.empty() ? TTI_NONE : TTI_WARNING,
               reinterpret_cast<LPARAM>(wideTitle.c_str()));
  // The balloon's stem points at the middle of the anchor's lower edge.
  RECT r{};
  GetWindowRect(at->hwnd, &r);
  SendMessageW(s.notice.get(), TTM_TRACKPOSITION, 0, MAKELPARAM((r.left + r.right) / 2, r.bottom));
  SendMessageW(s.notice.get(), TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&ti));
  SetTimer(s.hwnd, kNoticeTimerId, kNoticeShownMs, nullptr);
}

HWND Win32Backend::NoticeOf(const Form& form) const {
  auto it = impl_->byForm.find(&form);
  return it == impl_->byForm.end() ? nullptr : it->second->notice.get();
}

void Win32Backend::SetCapture(Control& c) {
  if (HWND h = WindowOf(c)) ::SetCapture(h);
}

void Win32Backend::ReleaseCapture() { ::ReleaseCapture(); }

}  // namespace pemka::formkit
