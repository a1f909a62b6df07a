// The form's window: window classes and procedures, closing and destruction, dialog-style
// navigation and the default button, the pointer over the program's windows.
#include "formkit/win32/child_windows.h"
#include "formkit/win32/form_state.h"

#include <commctrl.h>

namespace pemka::formkit::win32_detail {

const wchar_t* BackendShared::FormClass(int icon) {
  auto it = formClasses.find(icon);
  if (it != formClasses.end()) return it->second.c_str();
  // Digits by hand: the wide formatting of the C++ library brings a whole printf into the exe.
  std::wstring name = L"PemkaForm";
  for (char digit : std::to_string(icon)) name += static_cast<wchar_t>(digit);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = FormProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  wc.lpszClassName = name.c_str();
  if (icon) {
    // Shared images: the system keeps them for the module's lifetime.
    HMODULE exe = GetModuleHandleW(nullptr);
    wc.hIcon = static_cast<HICON>(
        LoadImageW(exe, MAKEINTRESOURCEW(icon), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
    wc.hIconSm = static_cast<HICON>(LoadImageW(exe, MAKEINTRESOURCEW(icon), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  }
  if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return nullptr;
  return formClasses.emplace(icon, std::move(name)).first->second.c_str();
}

void BackendShared::RegisterControlClasses() {
  for (const wchar_t* name : OwnControlClasses()) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = kOwnControlClassStyle;
    wc.lpfnWndProc = ChildProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
  }
}

bool BackendShared::SetCursorFor(HWND over, UINT hitTest) {
  if (appPointer != Pointer::Default) {
    SetCursor(CursorFor(appPointer, appPointerId));
    return true;
  }
  if (hitTest != HTCLIENT) return false;
  FormState* s = FormOfWindow(over);
  ControlState* cs = s ? s->Find(over) : nullptr;
  if (!cs || cs->model->mousePointer() == Pointer::Default) return false;
  SetCursor(CursorFor(cs->model->mousePointer(), cs->model->mouseIcon()));
  return true;
}

void BackendShared::FormGone(FormState* s) {
  byForm.erase(s->form);
  byWindow.erase(s->hwnd);
  if (lastForm == s->hwnd) lastForm = nullptr;
  if (byWindow.empty() && quitOnLastWindow) PostQuitMessage(0);
}

LRESULT FormState::DefaultButtonId() const {
  for (auto& cs : controls) {
    auto* button = dynamic_cast<const Button*>(cs->model);
    if (button && button->isDefault()) return MAKELRESULT(cs->id, DC_HASDEFID);
  }
  return 0;
}

// WM_NEXTDLGCTL as a dialog answers it: the dialog manager sends it for arrow keys and
// mnemonics even to a window that is not a dialog.
void FormState::NextDialogControl(WPARAM wp, LPARAM lp) {
  HWND target = nullptr;
  if (LOWORD(lp)) {
    target = reinterpret_cast<HWND>(wp);
    // A label named by a mnemonic only marks where the next control is looked for.
    if (target && (SendMessageW(target, WM_GETDLGCODE, 0, 0) & DLGC_STATIC)) {
      mnemonicAnchor = target;
      return;
    }
  } else {
    HWND from = mnemonicAnchor ? mnemonicAnchor : GetFocus();
    // A frame named by its mnemonic leads to the first control inside it.
    if (mnemonicAnchor && !wp && (GetWindowLongW(from, GWL_EXSTYLE) & WS_EX_CONTROLPARENT)) {
      HWND inside = GetNextDlgTabItem(from, nullptr, FALSE);
      if (inside && IsChild(from, inside)) target = inside;
    }
    mnemonicAnchor = nullptr;
    if (!target) target = GetNextDlgTabItem(hwnd, from == hwnd ? nullptr : from, wp != 0);
  }
  mnemonicAnchor = nullptr;
  if (!target) return;
  ::SetFocus(target);
  if (SendMessageW(target, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
    SendMessageW(target, EM_SETSEL, 0, -1);
}

// The form's closing sequence, once in the window's life.
void FormState::Unload() {
  if (unloaded) return;
  unloaded = true;
  if (form->onQueryUnload) form->onQueryUnload();
}

void FormState::ReleaseModalOwner() {
  if (modalOwner && IsWindow(modalOwner)) EnableWindow(modalOwner, TRUE);
  modalOwner = nullptr;
}

HWND FormState::FocusTarget(HWND h) const {
  const ControlState* cs = Find(h);
  if (!cs || cs->model->kind() != Kind::OptionButton) return h;
  const ControlState* stop = Find(GroupTabStop(static_cast<const OptionButton&>(*cs->model)));
  return stop && stop->hwnd && IsWindowVisible(stop->hwnd) && IsWindowEnabled(stop->hwnd)
             ? stop->hwnd
             : h;
}

void FormState::OnDestroy() {
  for (auto& [timer, id] : timerIds) KillTimer(hwnd, id);
  tooltip.reset();
  if (notice) {
    KillTimer(hwnd, kNoticeTimerId);
    notice.reset();
  }
}

void FormState::OnNcDestroy() {
  // The child windows are gone: nothing uses the fonts and brushes any more.
  for (auto& cs : controls) {
    if (!orphan) cs->model->AttachView(nullptr);
    cs->hwnd = nullptr;
    cs->cursorPicture.reset();
    cs->iconPicture.reset();
    cs->bitmapPicture.reset();
  }
  if (!orphan)
    for (auto& [timer, id] : timerIds) const_cast<Timer*>(timer)->AttachView(nullptr);
  fonts.clear();
  brushes.clear();
  dead = true;
  impl->FormGone(this);
  hwnd = nullptr;
  // The window no longer owns the state: it goes when the guard of the running window procedure
  // (and of whatever called it) is released.
  self.reset();
}

namespace {

BOOL CALLBACK TellColoursChanged(HWND child, LPARAM) {
  SendMessageW(child, WM_SYSCOLORCHANGE, 0, 0);
  return TRUE;
}

}  // namespace

LRESULT CALLBACK FormProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* s = reinterpret_cast<FormState*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (msg == WM_NCCREATE) {
    s = static_cast<FormState*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(s));
    s->hwnd = hwnd;
  }
  FormState::Guard form(s);
  if (!form.alive()) return DefWindowProcW(hwnd, msg, wp, lp);
  if (s->orphan && msg != WM_DESTROY && msg != WM_NCDESTROY)
    return DefWindowProcW(hwnd, msg, wp, lp);
  LRESULT result = 0;
  if (HandleChildMessage(form, msg, wp, lp, result)) return result;
  switch (msg) {
    case WM_CLOSE:
      s->Unload();
      if (form.alive() && IsWindow(hwnd)) {
        s->ReleaseModalOwner();
        DestroyWindow(hwnd);
      }
      return 0;
    case WM_ENDSESSION:
      // The session ends (logging off, shutting down): the process may be ended as soon as this
      // returns, so the closing runs now. The window stays; a close that still comes only
      // destroys it. A cancelled end (wParam FALSE) runs nothing.
      if (wp) s->Unload();
      return 0;
    case WM_DESTROY:
      s->OnDestroy();
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      s->OnNcDestroy();
      return DefWindowProcW(hwnd, msg, wp, lp);
    case WM_TIMER:
      if (wp == kNoticeTimerId) {
        KillTimer(hwnd, kNoticeTimerId);
        if (s->notice) SendMessageW(s->notice.get(), TTM_TRACKACTIVATE, FALSE, 0);
        return 0;
      }
      for (auto& [timer, id] : s->timerIds) {
        if (id != wp) continue;
        // A handler that lets messages run does not tick its timer again meanwhile.
        bool& ticking = s->ticking[timer];
        if (ticking) break;
        ticking = true;
        const_cast<Timer*>(timer)->Tick();
        if (form.alive()) s->ticking[timer] = false;
        break;
      }
      return 0;
    case WM_DPICHANGED:
      s->Relayout(LOWORD(wp), reinterpret_cast<RECT*>(lp));
      return 0;
    case DM_GETDEFID:
      return s->DefaultButtonId();
    case WM_NEXTDLGCTL:
      s->NextDialogControl(wp, lp);
      return 0;
    case WM_SETCURSOR:
      if (s->impl->SetCursorFor(reinterpret_cast<HWND>(wp), LOWORD(lp))) return TRUE;
      break;
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
      // A new colour scheme (a high-contrast one, say): the common controls learn of it only
      // from their top-level window, and every control is drawn again in the new colours.
      if (msg == WM_SETTINGCHANGE && wp != SPI_SETHIGHCONTRAST) break;
      if (msg == WM_SYSCOLORCHANGE) EnumChildWindows(hwnd, TellColoursChanged, 0);
      RedrawWindow(hwnd, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
      break;
    case WM_CHANGEUISTATE:
    case WM_UPDATEUISTATE: {
      // The focus always shows: the system would hide it after a click until the keyboard is
      // used again, and a user who follows the keyboard focus would lose it. Whatever else the
      // message asks (the mnemonics' underlines) goes on as the system does it.
      const WORD action = LOWORD(wp);
      WORD flags = HIWORD(wp);
      if ((action != UIS_SET && action != UIS_INITIALIZE) || !(flags & UISF_HIDEFOCUS)) break;
      flags &= ~UISF_HIDEFOCUS;
      if (flags) DefWindowProcW(hwnd, msg, MAKEWPARAM(action, flags), lp);
      return DefWindowProcW(hwnd, msg, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), lp);
    }
    case WM_ACTIVATE:
      // Like a dialog: the focus goes back where it was when the window was left, first to the
      // first tab stop; an option group takes it at its chosen button.
      if (LOWORD(wp) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(hwnd, focus)) s->savedFocus = focus;
      } else {
        HWND target = s->savedFocus;
        if (!target || !IsWindow(target) || !IsChild(hwnd, target))
          target = GetNextDlgTabItem(hwnd, nullptr, FALSE);
        if (target) {
          ::SetFocus(s->FocusTarget(target));
          return 0;
        }
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

// Frames, picture boxes and images: windows of the program's own classes.
LRESULT CALLBACK ChildProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* cs = reinterpret_cast<ControlState*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (msg == WM_NCCREATE) {
    cs = static_cast<ControlState*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs));
  }
  FormState::Guard form(cs ? cs->form : nullptr);
  if (!form.alive() || form->orphan) return DefWindowProcW(hwnd, msg, wp, lp);
  FormState* s = &*form;
  RelayToTooltip(*s, hwnd, msg, wp, lp);
  LRESULT result = 0;
  // Controls inside a container notify it: they work as on the form itself.
  if (HandleChildMessage(form, msg, wp, lp, result)) return result;
  if (cs->hwnd && HandleAccessibilityMessage(form, *cs, msg, wp, lp, result)) return result;
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      PAINTSTRUCT ps;
      HDC dc = msg == WM_PAINT ? BeginPaint(hwnd, &ps) : reinterpret_cast<HDC>(wp);
      if (cs->hwnd && cs->kind->paint) cs->kind->paint(*s, *cs, dc);
      if (msg == WM_PAINT) EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_GETFONT:
      // Frames and picture boxes have a font too: controls created inside them take it.
      return reinterpret_cast<LRESULT>(s->FontFor(cs->model));
    case WM_GETDLGCODE:
      // A frame's caption carries a mnemonic for the first control inside.
      return cs->kind->dlgCode;
    case WM_SETCURSOR:
      if (s->impl->SetCursorFor(hwnd, LOWORD(lp))) return TRUE;
      break;
    case WM_NOTIFY:
      // Whatever the form window would be told (tooltips name it as their owner).
      return SendMessageW(s->hwnd, msg, wp, lp);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDBLCLK:
      if (cs->hwnd) ReportMouse(form, *cs, msg, wp, lp);
      return 0;
    case WM_CAPTURECHANGED:
      // Another window (of any program) took the mouse from this one.
      if (cs->hwnd && reinterpret_cast<HWND>(lp) != hwnd) cs->model->UserCaptureLost();
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace pemka::formkit::win32_detail
