// What the user does reaches the models: commands and scrolls sent to the parent, the subclass
// of the standard controls (focus, keys, text selection, list scrolling) and mouse reports.
#include "formkit/win32/form_state.h"

#include <commctrl.h>
#include <windowsx.h>

namespace pemka::formkit::win32_detail {

namespace {

std::string Narrow(const wchar_t* text, size_t length) {
  return ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text), length));
}

std::string WindowText(HWND hwnd) {
  int n = GetWindowTextLengthW(hwnd);
  if (n <= 0) return {};
  std::wstring buffer(static_cast<size_t>(n) + 1, L'\0');
  int got = GetWindowTextW(hwnd, buffer.data(), n + 1);
  return Narrow(buffer.data(), static_cast<size_t>(got > 0 ? got : 0));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Notifications to the parent.

bool HandleChildMessage(const FormState::Guard& form, UINT msg, WPARAM wp, LPARAM lp,
                        LRESULT& result) {
  FormState& s = *form;
  switch (msg) {
    case WM_COMMAND: {
      ControlState* cs = lp ? s.Find(reinterpret_cast<HWND>(lp)) : nullptr;
      if (!cs && !lp) {
        // The dialog manager names the default button by its id alone.
        auto it = s.byId.find(LOWORD(wp));
        if (it != s.byId.end()) cs = it->second;
        // Esc: the cancel button, if the form has one.
        if (!cs && LOWORD(wp) == IDCANCEL) {
          for (auto& c : s.controls)
            if (c->model->kind() == Kind::Button && static_cast<Button*>(c->model)->isCancel())
              cs = c.get();
          if (cs && cs->kind->onCommand) {
            cs->kind->onCommand(form, *cs, BN_CLICKED);
            result = 0;
            return true;
          }
          cs = nullptr;
        }
      }
      if (!cs) return false;
      if (cs->kind->onCommand) cs->kind->onCommand(form, *cs, HIWORD(wp));
      result = 0;
      return true;
    }
    case WM_HSCROLL: {
      ControlState* cs = s.Find(reinterpret_cast<HWND>(lp));
      if (!cs || !cs->kind->onScroll) return false;
      cs->kind->onScroll(*cs, wp);
      result = 0;
      return true;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSCROLLBAR:
      return s.OnCtlColor(msg, reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp), result);
    default:
      return false;
  }
}

void CheckBoxCommand(const FormState::Guard& form, ControlState& cs, UINT code) {
  if (code != BN_CLICKED) return;
  auto& check = static_cast<CheckBox&>(*cs.model);
  int v = check.value() == 1 ? 0 : 1;
  SendMessageW(cs.hwnd, BM_SETCHECK, v ? BST_CHECKED : BST_UNCHECKED, 0);
  check.UserSetValue(v);
  if (form.alive()) ApplyCheckValue(*form, cs);
}

void OptionButtonCommand(const FormState::Guard& form, ControlState& cs, UINT code) {
  if (code != BN_CLICKED) return;
  static_cast<OptionButton&>(*cs.model).UserSelect();
  if (form.alive()) ApplyOptionValue(*form, cs);
}

void ButtonCommand(const FormState::Guard&, ControlState& cs, UINT code) {
  if (code == BN_CLICKED) cs.model->UserClick();
}

// The hotkey field says EN_CHANGE for every key it takes. The flag of an extended key (an arrow
// key against the keypad's) says nothing the key code does not.
void HotkeyCommand(const FormState::Guard& form, ControlState& cs, UINT code) {
  if (code != EN_CHANGE || form->echo != 0) return;
  const auto value = static_cast<WORD>(SendMessageW(cs.hwnd, HKM_GETHOTKEY, 0, 0));
  static_cast<HotkeyBox&>(*cs.model).UserSetHotkey(
      LOBYTE(value), HIBYTE(value) & (kShiftKey | kCtrlKey | kAltKey));
}

// The hotkey field's keys are read here, not by the system's class: the class would take a key
// the dialog acts on too (an Alt+letter of a caption), and it shows the modifiers held so far as
// its value ("Shift +"), which a Shift+Tab out of the field would leave behind. A key the form
// uses goes on as in any other control; a modifier alone changes nothing.
bool HotkeyMessage(const FormState::Guard& form, ControlState& cs, UINT msg, WPARAM wp, LPARAM lp,
                   LRESULT& result) {
  const int shift = (GetKeyState(VK_SHIFT) < 0 ? kShiftKey : 0) |
                    (GetKeyState(VK_CONTROL) < 0 ? kCtrlKey : 0) |
                    (GetKeyState(VK_MENU) < 0 ? kAltKey : 0);
  switch (msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      const int key = static_cast<int>(wp);
      if (form->form->UsesKey(key, shift)) {
        result = DefWindowProcW(cs.hwnd, msg, wp, lp);
        return true;
      }
      result = 0;
      static_cast<HotkeyBox&>(*cs.model).UserPressKey(key, shift);
      // The field shows what its model holds now (a key refused by its handler is not shown).
      if (form.alive() && cs.hwnd) ApplyHotkeyValue(*form, cs);
      return true;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
      result = DefWindowProcW(cs.hwnd, msg, wp, lp);
      return true;
    case WM_CHAR:
      result = 0;
      return true;
    case WM_SYSCHAR:
      // Alt+Space opens the system menu; the other characters were the field's keys.
      result = wp == L' ' ? DefWindowProcW(cs.hwnd, msg, wp, lp) : 0;
      return true;
    default:
      return false;
  }
}

void LabelCommand(const FormState::Guard&, ControlState& cs, UINT code) {
  if (code == STN_CLICKED)
    cs.model->UserClick();
  else if (code == STN_DBLCLK)
    cs.model->UserDblClick();
}

void TextBoxCommand(const FormState::Guard& form, ControlState& cs, UINT code) {
  if (code != EN_CHANGE || form->echo != 0) return;
  static_cast<TextBox&>(*cs.model).UserSetText(WindowText(cs.hwnd));
  if (form.alive()) SyncEditSelection(cs);
}

void ListCommand(const FormState::Guard&, ControlState& cs, UINT code) {
  auto& list = static_cast<ListControl&>(*cs.model);
  const ListMessages& m = *cs.kind->list;
  if (code == m.selChange) {
    int index = static_cast<int>(SendMessageW(cs.hwnd, m.getCurSel, 0, 0));
    if (m.tracksTopRow)
      list.UserScrolled(static_cast<int>(SendMessageW(cs.hwnd, LB_GETTOPINDEX, 0, 0)));
    list.UserSetListIndex(index < 0 ? -1 : index);
  } else if (m.doubleClick && code == m.doubleClick) {
    list.UserDblClick();
  }
}

void ScrollBarScroll(ControlState& cs, WPARAM wp) {
  auto& bar = static_cast<ScrollBar&>(*cs.model);
  int pos = bar.value();
  switch (LOWORD(wp)) {
    case SB_LINELEFT:
      pos -= bar.smallChange();
      break;
    case SB_LINERIGHT:
      pos += bar.smallChange();
      break;
    case SB_PAGELEFT:
      pos -= bar.largeChange();
      break;
    case SB_PAGERIGHT:
      pos += bar.largeChange();
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      // The 32-bit track position while the thumb is dragged; the message's 16 bits otherwise.
      SCROLLINFO si{};
      si.cbSize = sizeof si;
      si.fMask = SIF_TRACKPOS;
      if (GetCapture() == cs.hwnd && GetScrollInfo(cs.hwnd, SB_CTL, &si))
        pos = si.nTrackPos;
      else
        pos = bar.min() < 0 ? static_cast<short>(HIWORD(wp)) : static_cast<int>(HIWORD(wp));
      break;
    }
    case SB_LEFT:
      pos = bar.min();
      break;
    case SB_RIGHT:
      pos = bar.max();
      break;
    default:
      return;
  }
  if (pos < bar.min()) pos = bar.min();
  if (pos > bar.max()) pos = bar.max();
  SetScrollPos(cs.hwnd, SB_CTL, pos, TRUE);
  bar.UserSetValue(pos);
}

// ---------------------------------------------------------------------------------------------
// Mouse reports.

void ReportMouse(const FormState::Guard& form, ControlState& cs, UINT msg, WPARAM wp, LPARAM lp) {
  MouseEvent e;
  e.x = GET_X_LPARAM(lp);
  e.y = GET_Y_LPARAM(lp);
  e.shift =
      ((wp & MK_SHIFT) ? 1 : 0) | ((wp & MK_CONTROL) ? 2 : 0) | (GetKeyState(VK_MENU) < 0 ? 4 : 0);
  Control& c = *cs.model;
  switch (msg) {
    case WM_LBUTTONDOWN:
      e.button = 1;
      cs.leftPressed = true;
      c.UserMouseDown(e);
      break;
    case WM_RBUTTONDOWN:
      e.button = 2;
      c.UserMouseDown(e);
      break;
    case WM_MBUTTONDOWN:
      e.button = 4;
      c.UserMouseDown(e);
      break;
    case WM_LBUTTONUP: {
      e.button = 1;
      bool click = cs.leftPressed;
      cs.leftPressed = false;
      c.UserMouseUp(e);
      // Windows of the program's own classes click here; the standard controls say so
      // themselves.
      RECT rc{};
      if (click && form.alive() && cs.kind->ownClass && GetClientRect(cs.hwnd, &rc) &&
          PtInRect(&rc, POINT{e.x, e.y}))
        c.UserClick();
      break;
    }
    case WM_RBUTTONUP:
      e.button = 2;
      c.UserMouseUp(e);
      break;
    case WM_MBUTTONUP:
      e.button = 4;
      c.UserMouseUp(e);
      break;
    case WM_MOUSEMOVE:
      e.button =
          ((wp & MK_LBUTTON) ? 1 : 0) | ((wp & MK_RBUTTON) ? 2 : 0) | ((wp & MK_MBUTTON) ? 4 : 0);
      c.UserMouseMove(e);
      break;
    case WM_LBUTTONDBLCLK:
      if (cs.kind->ownClass) c.UserDblClick();
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------------------------------------
// The subclass of the standard controls.

void SyncEditSelection(ControlState& cs) {
  DWORD start = 0, end = 0;
  SendMessageW(cs.hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  static_cast<TextBox*>(cs.model)->UserSelectionChanged(static_cast<int>(start),
                                                        static_cast<int>(end - start));
}

// Arrow keys move the choice of a group of option buttons along with the focus.
void OptionButtonFocus(const FormState::Guard& form, ControlState& cs, bool got) {
  if (!got || !form->impl->arrowKey) return;
  static_cast<OptionButton&>(*cs.model).UserSelect();
  if (form.alive()) ApplyOptionValue(*form, cs);
}

void TextBoxFocus(const FormState::Guard&, ControlState& cs, bool) { SyncEditSelection(cs); }

// Typed keys go through the key-press handler; every change of the text or the caret is told to
// the model.
bool TextBoxMessage(const FormState::Guard& form, ControlState& cs, UINT msg, WPARAM wp, LPARAM lp,
                    LRESULT& result) {
  HWND hwnd = cs.hwnd;
  switch (msg) {
    case WM_CHAR: {
      int key = static_cast<TextBox&>(*cs.model).UserKeyPress(static_cast<int>(wp));
      result = 0;
      if (!form.alive()) return true;
      if (key == 0) return true;  // the handler cancelled the key
      result = CallClassProc(hwnd, msg, static_cast<WPARAM>(key), lp);
      if (form.alive()) SyncEditSelection(cs);
      return true;
    }
    case WM_LBUTTONDOWN: {
      const bool gaining = GetFocus() != hwnd;
      cs.focusByClick = gaining;
      cs.selectionAsked = false;
      result = CallClassProc(hwnd, msg, wp, lp);
      if (!form.alive()) return true;
      cs.focusByClick = false;
      if (gaining && cs.selectionAsked) {
        // The focus handler chose a selection: it outlasts the click.
        ApplyEditSelection(*form, cs);
        cs.reapplyOnButtonUp = true;
      }
      SyncEditSelection(cs);
      ReportMouse(form, cs, msg, wp, lp);
      return true;
    }
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      result = CallClassProc(hwnd, msg, wp, lp);
      if (!form.alive()) return true;
      if (cs.reapplyOnButtonUp) {
        cs.reapplyOnButtonUp = false;
        SendMessageW(hwnd, EM_SETSEL, static_cast<WPARAM>(cs.askedStart),
                     static_cast<LPARAM>(cs.askedStart + cs.askedLength));
      }
      SyncEditSelection(cs);
      if (msg == WM_LBUTTONUP) ReportMouse(form, cs, msg, wp, lp);
      return true;
    case WM_MOUSEMOVE:
      result = CallClassProc(hwnd, msg, wp, lp);
      if (form.alive() && cs.hwnd) {
        ReportMouse(form, cs, msg, wp, lp);
        if (form.alive() && (wp & MK_LBUTTON)) SyncEditSelection(cs);
      }
      return true;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
      result = CallClassProc(hwnd, msg, wp, lp);
      if (form.alive()) SyncEditSelection(cs);
      return true;
    default:
      return false;
  }
}

// The model follows the rows scrolled to; a right click shows a menu and leaves the selection
// where it was.
bool ListBoxMessage(const FormState::Guard& form, ControlState& cs, UINT msg, WPARAM wp, LPARAM lp,
                    LRESULT& result) {
  switch (msg) {
    case WM_KEYDOWN:
    case WM_VSCROLL:
    case WM_MOUSEWHEEL:
      result = CallClassProc(cs.hwnd, msg, wp, lp);
      if (form.alive())
        static_cast<ListControl&>(*cs.model).UserScrolled(
            static_cast<int>(SendMessageW(cs.hwnd, LB_GETTOPINDEX, 0, 0)));
      return true;
    case WM_RBUTTONUP:
      ReportMouse(form, cs, msg, wp, lp);
      result = 0;
      return true;
    default:
      return false;
  }
}

void RelayToTooltip(FormState& s, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (!IsPointerMessage(msg)) return;
  s.EnsureTooltip();
  if (!s.tooltip) return;
  MSG m{hwnd, msg, wp, lp, static_cast<DWORD>(GetMessageTime()), {}};
  SendMessageW(s.tooltip.get(), TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
}

// Every standard control: the pointer, focus and mouse reports; what its kind handles itself
// comes first. The procedure takes the control's place directly (the control state in its user
// data): a subclass of the common controls' kind looks its chain up in the window's properties,
// which under Wine asks the server at every message, a hundred times the cost of the message.
LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* cs = reinterpret_cast<ControlState*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (msg == WM_NCDESTROY || !cs) {
    if (msg == WM_NCDESTROY) SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    return CallClassProc(hwnd, msg, wp, lp);
  }
  FormState::Guard form(cs->form);
  if (!form.alive() || form->orphan || !cs->hwnd) return CallClassProc(hwnd, msg, wp, lp);
  RelayToTooltip(*form, hwnd, msg, wp, lp);
  const KindTraits& kind = *cs->kind;
  switch (msg) {
    case WM_SETCURSOR:
      if (form->impl->SetCursorFor(hwnd, LOWORD(lp))) return TRUE;
      return CallClassProc(hwnd, msg, wp, lp);
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      LRESULT r = CallClassProc(hwnd, msg, wp, lp);
      cs->model->UserFocusChanged(msg == WM_SETFOCUS);
      if (kind.onFocus && form.alive()) kind.onFocus(form, *cs, msg == WM_SETFOCUS);
      return r;
    }
    default:
      break;
  }
  LRESULT result = 0;
  if (kind.onMessage && kind.onMessage(form, *cs, msg, wp, lp, result)) return result;
  if (HandleAccessibilityMessage(form, *cs, msg, wp, lp, result)) return result;
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_MOUSEMOVE: {
      LRESULT r = CallClassProc(hwnd, msg, wp, lp);
      if (form.alive() && cs->hwnd) ReportMouse(form, *cs, msg, wp, lp);
      return r;
    }
    default:
      return CallClassProc(hwnd, msg, wp, lp);
  }
}

}  // namespace pemka::formkit::win32_detail
