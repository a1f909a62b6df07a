// Model changes reach the windows, without echo: text, values, ranges, list rows, borders, focus
// and the form's timers.
#include "formkit/win32/form_state.h"

#include <commctrl.h>

#include <vector>

#include "foundation/win32/scoped_gdi.h"

namespace pemka::formkit::win32_detail {

// Text.

void ApplyWindowText(FormState&, ControlState& cs) {
  SetWindowTextW(cs.hwnd, Wide(cs.model->text()).c_str());
}

// A text box reports every write of its text; the backend's own write is no user action.
void ApplyEditText(FormState& s, ControlState& cs) {
  ++s.echo;
  SetWindowTextW(cs.hwnd, Wide(cs.model->text()).c_str());
  --s.echo;
  ApplyEditSelection(s, cs);
}

void ApplyLabelText(FormState& s, ControlState& cs) {
  ApplyWindowText(s, cs);
  if (cs.model->transparent()) {
    // Nothing under a transparent label is erased by the label itself.
    RECT rc{};
    GetWindowRect(cs.hwnd, &rc);
    HWND parent = GetParent(cs.hwnd);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
    RedrawWindow(parent, &rc, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  }
}

// Frames, picture boxes and images draw their caption themselves.
void ApplyCaptionRedrawn(FormState& s, ControlState& cs) {
  ApplyWindowText(s, cs);
  InvalidateRect(cs.hwnd, nullptr, TRUE);
}

void ApplyEditSelection(FormState&, ControlState& cs) {
  auto* box = static_cast<TextBox*>(cs.model);
  SendMessageW(cs.hwnd, EM_SETSEL, static_cast<WPARAM>(box->selStart()),
               static_cast<LPARAM>(box->selStart() + box->selLength()));
}

// A selection asked for while a click brings the focus is put back once the click is over (the
// subclass does that; the edit control moves the caret to the click).
void AskEditSelection(FormState& s, ControlState& cs) {
  if (cs.focusByClick) {
    auto* box = static_cast<TextBox*>(cs.model);
    cs.selectionAsked = true;
    cs.askedStart = box->selStart();
    cs.askedLength = box->selLength();
  }
  ApplyEditSelection(s, cs);
}

void SetUpTextBox(FormState& s, ControlState& cs) {
  auto* box = static_cast<TextBox*>(cs.model);
  if (box->maxLength())
    SendMessageW(cs.hwnd, EM_LIMITTEXT, static_cast<WPARAM>(box->maxLength()), 0);
  ApplyEditSelection(s, cs);
}

// ---------------------------------------------------------------------------------------------
// Values.

void ApplyCheckValue(FormState&, ControlState& cs) {
  int v = static_cast<CheckBox*>(cs.model)->value();
  SendMessageW(cs.hwnd, BM_SETCHECK,
               v == 2 ? BST_INDETERMINATE : (v == 1 ? BST_CHECKED : BST_UNCHECKED), 0);
}

// A new check box is unchecked: only another value is sent.
void SetUpCheckBox(FormState& s, ControlState& cs) {
  if (static_cast<CheckBox*>(cs.model)->value() != 0) ApplyCheckValue(s, cs);
}

void ApplyOptionValue(FormState& s, ControlState& cs) {
  auto* option = static_cast<OptionButton*>(cs.model);
  SendMessageW(cs.hwnd, BM_SETCHECK, option->value() ? BST_CHECKED : BST_UNCHECKED, 0);
  // Tab stops once in a group, at its chosen button (checking a radio button moves the tab stop
  // by itself on some systems only). The group's focus goes with the choice: a button that
  // holds the focus when code chooses another hands the focus on, or a Space would choose it.
  // While a choice moves, the group has none for a moment: the focus waits for the new one.
  const OptionButton& stop = GroupTabStop(*option);
  const std::vector<OptionButton*> alone{option};
  const auto& buttons = option->group() ? option->group()->buttons() : alone;
  HWND focus = GetFocus(), stopWindow = nullptr;
  bool focusInGroup = false;
  for (const OptionButton* button : buttons) {
    ControlState* b = s.Find(*button);
    if (!b || !b->hwnd) continue;  // not made yet
    const LONG style = GetWindowLongW(b->hwnd, GWL_STYLE);
    const LONG wanted = button == &stop ? style | WS_TABSTOP : style & ~WS_TABSTOP;
    if (wanted != style) SetWindowLongW(b->hwnd, GWL_STYLE, wanted);
    if (button == &stop) stopWindow = b->hwnd;
    if (b->hwnd == focus) focusInGroup = true;
  }
  if (stop.value() && focusInGroup && stopWindow && focus != stopWindow &&
      IsWindowVisible(stopWindow) && IsWindowEnabled(stopWindow))
    ::SetFocus(stopWindow);
}

void ApplyListValue(FormState&, ControlState& cs) {
  SendMessageW(cs.hwnd, cs.kind->list->setCurSel,
               static_cast<WPARAM>(static_cast<ListControl*>(cs.model)->listIndex()), 0);
}

void ApplyScrollValue(FormState&, ControlState& cs) {
  SetScrollPos(cs.hwnd, SB_CTL, static_cast<ScrollBar*>(cs.model)->value(), TRUE);
}

void ApplyScrollRange(FormState&, ControlState& cs) {
  auto* bar = static_cast<ScrollBar*>(cs.model);
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_POS;
  si.nMin = bar->min();
  si.nMax = bar->max();
  si.nPos = bar->value();
  SetScrollInfo(cs.hwnd, SB_CTL, &si, TRUE);
}

// ---------------------------------------------------------------------------------------------
// List rows.

// Refills the rows without flicker; the rows scrolled to stay in view when there still are as
// many.
void FillList(FormState& s, ControlState& cs) {
  auto* list = static_cast<ListControl*>(cs.model);
  const ListMessages& m = *cs.kind->list;
  // A hidden list (the handles beside the window list) is filled when it is shown.
  cs.rowsPending = !list->visible();
  if (cs.rowsPending) {
    SendMessageW(cs.hwnd, m.reset, 0, 0);
    return;
  }
  // A refill is many messages: the rows go straight to the control's class procedure, past the
  // program's procedure, with room reserved and drawing held, which keeps a refill of a thousand
  // rows in milliseconds.
  auto classProc = reinterpret_cast<WNDPROC>(GetClassLongPtrW(cs.hwnd, GCLP_WNDPROC));
  SendMessageW(cs.hwnd, WM_SETREDRAW, FALSE, 0);
  int top = m.tracksTopRow ? static_cast<int>(SendMessageW(cs.hwnd, LB_GETTOPINDEX, 0, 0)) : 0;
  SendMessageW(cs.hwnd, m.reset, 0, 0);
  size_t bytes = 0;
  for (const std::string& row : list->items()) bytes += (row.size() + 1) * sizeof(wchar_t);
  SendMessageW(cs.hwnd, m.initStorage, static_cast<WPARAM>(list->count()),
               static_cast<LPARAM>(bytes));
  for (const std::string& row : list->items()) {
    std::wstring w = Wide(row);
    CallWindowProcW(classProc, cs.hwnd, m.addString, 0, reinterpret_cast<LPARAM>(w.c_str()));
  }
  ApplyListValue(s, cs);
  if (m.tracksTopRow && list->count() > 0) {
    if (top >= list->count()) top = list->count() - 1;
    SendMessageW(cs.hwnd, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
    list->UserScrolled(static_cast<int>(SendMessageW(cs.hwnd, LB_GETTOPINDEX, 0, 0)));
  }
  SendMessageW(cs.hwnd, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(cs.hwnd, nullptr, TRUE);
}

// A new list is empty with nothing chosen: a model in that state has nothing to send it.
void SetUpList(FormState& s, ControlState& cs) {
  auto* list = static_cast<ListControl*>(cs.model);
  if (list->count() > 0 || list->listIndex() >= 0) FillList(s, cs);
}

// A column list's tab stops are told in quarters of the list font's average character width.
void SetUpColumnList(FormState& s, ControlState& cs) {
  auto* list = static_cast<ListControl*>(cs.model);
  if (!list->columns().empty()) {
    win32::WindowDC dc(cs.hwnd);
    win32::SelectedObject font(dc.get(),
                               reinterpret_cast<HGDIOBJ>(SendMessageW(cs.hwnd, WM_GETFONT, 0, 0)));
    static constexpr wchar_t kLetters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE size{};
    GetTextExtentPoint32W(dc.get(), kLetters, 52, &size);
    const int average = size.cx > 0 ? (size.cx + 26) / 52 : 1;
    std::vector<INT> stops;
    for (int x96 : list->columns()) stops.push_back(MulDiv(MulDiv(x96, s.dpi, 96), 4, average));
    SendMessageW(cs.hwnd, LB_SETTABSTOPS, stops.size(), reinterpret_cast<LPARAM>(stops.data()));
  }
  SetUpList(s, cs);
}

// Keys the system's hotkey field names apart from the keypad's only with the extended flag.
bool IsExtendedKey(int key) {
  return (key >= VK_PRIOR && key <= VK_DOWN) || key == VK_INSERT || key == VK_DELETE ||
         key == VK_DIVIDE || key == VK_NUMLOCK;
}

void ApplyHotkeyValue(FormState& s, ControlState& cs) {
  auto* box = static_cast<HotkeyBox*>(cs.model);
  const int flags = box->shift() | (IsExtendedKey(box->key()) ? HOTKEYF_EXT : 0);
  ++s.echo;
  SendMessageW(cs.hwnd, HKM_SETHOTKEY, MAKEWORD(box->key(), flags), 0);
  --s.echo;
}

// ---------------------------------------------------------------------------------------------
// Any control.

void FormState::ApplyBorder(ControlState& cs) {
  const bool on = cs.model->border();
  const DWORD edge = cs.kind->borderExStyle;
  if (!edge) {
    InvalidateRect(cs.hwnd, nullptr, TRUE);
    return;
  }
  LONG ex = GetWindowLongW(cs.hwnd, GWL_EXSTYLE);
  ex = on ? (ex | static_cast<LONG>(edge)) : (ex & ~static_cast<LONG>(edge));
  SetWindowLongW(cs.hwnd, GWL_EXSTYLE, ex);
  SetWindowPos(cs.hwnd, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  InvalidateRect(cs.hwnd, nullptr, TRUE);
}

void FormState::Changed(Control& control, Property property) {
  Guard form(this);
  if (!form.alive()) return;
  ControlState* cs = Find(control);
  if (!cs || !cs->hwnd) return;
  HWND h = cs->hwnd;
  switch (property) {
    case Property::Text:
      cs->kind->applyText(*this, *cs);
      if (control.autoSize()) Place(*cs);
      break;
    case Property::Enabled:
      EnableWindow(h, control.enabled());
      InvalidateRect(h, nullptr, TRUE);
      break;
    case Property::Visible:
      if (control.visible() && cs->rowsPending) FillList(*this, *cs);
      ShowWindow(h, control.visible() ? SW_SHOWNA : SW_HIDE);
      break;
    case Property::Bounds:
      Place(*cs);
      break;
    case Property::Value:
      if (cs->kind->applyValue) cs->kind->applyValue(*this, *cs);
      break;
    case Property::Items:
      FillList(*this, *cs);
      break;
    case Property::Selection:
      if (cs->kind->applySelection) cs->kind->applySelection(*this, *cs);
      break;
    case Property::BackColor:
    case Property::ForeColor:
      InvalidateRect(h, nullptr, TRUE);
      break;
    case Property::Border:
      ApplyBorder(*cs);
      break;
    case Property::Picture:
      LoadPicture(*this, *cs);
      InvalidateRect(h, nullptr, TRUE);
      break;
    case Property::MousePointer: {
      POINT pt{};
      GetCursorPos(&pt);
      if (WindowFromPoint(pt) == h) impl->SetCursorFor(h, HTCLIENT);
      break;
    }
    case Property::MaxLength:
      SendMessageW(h, EM_LIMITTEXT, static_cast<WPARAM>(static_cast<TextBox&>(control).maxLength()),
                   0);
      break;
    case Property::Style: {
      LONG style = GetWindowLongW(h, GWL_STYLE);
      SetWindowLongW(h, GWL_STYLE,
                     style | static_cast<LONG>(static_cast<TextBox&>(control).extraStyle()));
      break;
    }
    case Property::Focus:
      ::SetFocus(h);
      break;
    case Property::Range:
      ApplyScrollRange(*this, *cs);
      break;
    case Property::Outline:
      InvalidateRect(h, nullptr, TRUE);
      break;
    case Property::Tooltip:
      UpdateTooltip(*cs);
      break;
    case Property::Default:
      SendMessageW(h, BM_SETSTYLE,
                   static_cast<Button&>(control).isDefault() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON,
                   TRUE);
      break;
  }
}

void FormState::TimerChanged(Timer& timer) {
  Guard form(this);
  if (!form.alive()) return;
  auto it = timerIds.find(&timer);
  if (it == timerIds.end() || !hwnd) return;
  if (timer.running())
    SetTimer(hwnd, it->second, static_cast<UINT>(timer.interval()), nullptr);
  else
    KillTimer(hwnd, it->second);
}

}  // namespace pemka::formkit::win32_detail
