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

bool IsContainer(Kind k) { return k == Kind::Frame || k == Kind::PictureBox; }

void OnCommand(const FormState::Guard& form, ControlState& cs, UINT code) {
  FormState& s = *form;
  Control& c = *cs.model;
  switch (c.kind()) {
    case Kind::CheckBox:
      if (code == BN_CLICKED) {
        auto& check = static_cast<CheckBox&>(c);
        int v = check.value() == 1 ? 0 : 1;
        SendMessageW(cs.hwnd, BM_SETCHECK, v ? BST_CHECKED : BST_UNCHECKED, 0);
        check.UserSetValue(v);
        if (form.alive()) s.ApplyValue(cs);
      }
      break;
    case Kind::OptionButton:
      if (code == BN_CLICKED) {
        static_cast<OptionButton&>(c).UserSelect();
        if (form.alive()) s.ApplyValue(cs);
      }
      break;
    case Kind::Button:
      if (code == BN_CLICKED) c.UserClick();
      break;
    case Kind::Label:
      if (code == STN_CLICKED)
        c.UserClick();
      else if (code == STN_DBLCLK)
        c.UserDblClick();
      break;
    case Kind::TextBox:
      if (code == EN_CHANGE && s.echo == 0) {
        static_cast<TextBox&>(c).UserSetText(WindowText(cs.hwnd));
        if (form.alive()) s.SyncSelection(cs);
      }
      break;
    case Kind::ListBox:
    case Kind::DropDownList: {
      auto& list = static_cast<ListControl&>(c);
      const bool box = c.kind() == Kind::ListBox;
      if (code == (box ? LBN_SELCHANGE : static_cast<UINT>(CBN_SELCHANGE))) {
        int index =
            static_cast<int>(SendMessageW(cs.hwnd, box ? LB_GETCURSEL : CB_GETCURSEL, 0, 0));
        if (box) list.UserScrolled(static_cast<int>(SendMessageW(cs.hwnd, LB_GETTOPINDEX, 0, 0)));
        list.UserSetListIndex(index < 0 ? -1 : index);
      } else if (box && code == LBN_DBLCLK) {
        c.UserDblClick();
      }
      break;
    }
    default:
      break;
  }
}

void OnScroll(ControlState& cs, WPARAM wp) {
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

}  // namespace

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
      }
      if (!cs) return false;
      OnCommand(form, *cs, HIWORD(wp));
      result = 0;
      return true;
    }
    case WM_HSCROLL: {
      ControlState* cs = s.Find(reinterpret_cast<HWND>(lp));
      if (!cs || cs->model->kind() != Kind::HScrollBar) return false;
      OnScroll(*cs, wp);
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
      // Images and picture boxes click here; the standard controls say so themselves.
      RECT rc{};
      if (click && form.alive() && (c.kind() == Kind::Image || IsContainer(c.kind())) &&
          GetClientRect(cs.hwnd, &rc) && PtInRect(&rc, POINT{e.x, e.y}))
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
      if (c.kind() == Kind::Image || IsContainer(c.kind())) c.UserDblClick();
      break;
    default:
      break;
  }
}

void FormState::SyncSelection(ControlState& cs) {
  DWORD start = 0, end = 0;
  SendMessageW(cs.hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  static_cast<TextBox*>(cs.model)->UserSelectionChanged(static_cast<int>(start),
                                                        static_cast<int>(end - start));
}

// Every standard control: focus, pointer and mouse reports; typed keys and the selection of text
// boxes; right clicks on list boxes.
LRESULT CALLBACK ControlSubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                     DWORD_PTR ref) {
  auto* cs = reinterpret_cast<ControlState*>(ref);
  if (msg == WM_NCDESTROY) {
    RemoveWindowSubclass(hwnd, ControlSubclassProc, kSubclassId);
    return DefSubclassProc(hwnd, msg, wp, lp);
  }
  FormState::Guard form(cs->form);
  if (!form.alive() || form->orphan || !cs->hwnd) return DefSubclassProc(hwnd, msg, wp, lp);
  FormState* s = &*form;
  Control& c = *cs->model;
  const bool text = c.kind() == Kind::TextBox;
  switch (msg) {
    case WM_SETCURSOR:
      if (s->impl->SetCursorFor(hwnd, LOWORD(lp))) return TRUE;
      return DefSubclassProc(hwnd, msg, wp, lp);
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      LRESULT r = DefSubclassProc(hwnd, msg, wp, lp);
      c.UserFocusChanged(msg == WM_SETFOCUS);
      // Arrow keys move the choice of a group of option buttons along with the focus.
      if (msg == WM_SETFOCUS && c.kind() == Kind::OptionButton && s->impl->arrowKey &&
          form.alive()) {
        static_cast<OptionButton&>(c).UserSelect();
        if (form.alive()) s->ApplyValue(*cs);
      }
      if (text && form.alive()) s->SyncSelection(*cs);
      return r;
    }
    case WM_CHAR:
      if (text) {
        int key = static_cast<TextBox&>(c).UserKeyPress(static_cast<int>(wp));
        if (!form.alive()) return 0;
        if (key == 0) return 0;  // the handler cancelled the key
        LRESULT r = DefSubclassProc(hwnd, msg, static_cast<WPARAM>(key), lp);
        if (form.alive()) s->SyncSelection(*cs);
        return r;
      }
      break;
    case WM_LBUTTONDOWN:
      if (text) {
        const bool gaining = GetFocus() != hwnd;
        cs->focusByClick = gaining;
        cs->selectionAsked = false;
        LRESULT r = DefSubclassProc(hwnd, msg, wp, lp);
        if (!form.alive()) return r;
        cs->focusByClick = false;
        if (gaining && cs->selectionAsked) {
          // The focus handler chose a selection: it outlasts the click.
          s->ApplySelection(*cs);
          cs->reapplyOnButtonUp = true;
        }
        s->SyncSelection(*cs);
        ReportMouse(form, *cs, msg, wp, lp);
        return r;
      }
      break;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      if (text) {
        LRESULT r = DefSubclassProc(hwnd, msg, wp, lp);
        if (!form.alive()) return r;
        if (cs->reapplyOnButtonUp) {
          cs->reapplyOnButtonUp = false;
          SendMessageW(hwnd, EM_SETSEL, static_cast<WPARAM>(cs->askedStart),
                       static_cast<LPARAM>(cs->askedStart + cs->askedLength));
        }
        s->SyncSelection(*cs);
        if (msg == WM_LBUTTONUP) ReportMouse(form, *cs, msg, wp, lp);
        return r;
      }
      break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
      if (text) {
        LRESULT r = DefSubclassProc(hwnd, msg, wp, lp);
        if (form.alive()) s->SyncSelection(*cs);
        return r;
      }
      if (c.kind() == Kind::ListBox && (msg == WM_KEYDOWN)) {
        LRESULT r = DefSubclassProc(hwnd, msg, wp, lp);
        if (form.alive())
          static_cast<ListControl&>(c).UserScrolled(
              static_cast<int>(SendMessageW(hwnd, LB_GETTOPINDEX, 0, 0)));
        return r;
      }
      break;
    case WM_VSCROLL:
    case WM_MOUSEWHEEL:
      if (c.kind() == Kind::ListBox) {
        LRESULT r = DefSubclassProc(hwnd, msg, wp, lp);
        if (form.alive())
          static_cast<ListControl&>(c).UserScrolled(
              static_cast<int>(SendMessageW(hwnd, LB_GETTOPINDEX, 0, 0)));
        return r;
      }
      break;
    case WM_RBUTTONUP:
      if (c.kind() == Kind::ListBox) {
        // A right click on a list shows a menu; the selection stays where it was.
        ReportMouse(form, *cs, msg, wp, lp);
        return 0;
      }
      break;
    default:
      break;
  }
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_MOUSEMOVE: {
      LRESULT r = DefSubclassProc(hwnd, msg, wp, lp);
      if (form.alive() && cs->hwnd) {
        ReportMouse(form, *cs, msg, wp, lp);
        if (text && msg == WM_MOUSEMOVE && (wp & MK_LBUTTON)) s->SyncSelection(*cs);
      }
      return r;
    }
    default:
      return DefSubclassProc(hwnd, msg, wp, lp);
  }
}

}  // namespace pemka::formkit::win32_detail
