// The Win32 backend's own state, shared by its files: what it keeps for each form and each of
// its controls, what all forms of one backend share, the guard of a form's lifetime, the row
// that describes each kind of control, and the functions the files share.
//
// A model change reaches its window through the view each model holds, FormState::Changed
// (control_output.cpp), which applies it by the kind's row with `echo` raised, so the window's
// answering notification runs no handler. A click or a key reaches the form's window procedure
// (WM_COMMAND, WM_HSCROLL) or the control's own (ControlProc); control_input.cpp hands it to the
// model's User... call, which updates the model and runs its handler under the form's guard.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formkit/win32/win32_backend.h"
#include "foundation/utf16_text.h"
#include "foundation/win32/wide_text.h"
#include "foundation/win32/unique_handle.h"

namespace pemka::formkit::win32_detail {

inline constexpr UINT kFirstControlId = 100;
// The form window's timer that takes a notice away; the form's own timers count from 1.
inline constexpr UINT_PTR kNoticeTimerId = 0x4E01;
inline constexpr UINT kNoticeShownMs = 8000;

// What a standard control does with a message before the program's own procedure took its place:
// its class procedure. The program's procedure is put in place right after the control is made,
// before anything else could put another one there.
inline LRESULT CallClassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return CallWindowProcW(reinterpret_cast<WNDPROC>(GetClassLongPtrW(hwnd, GCLP_WNDPROC)), hwnd, msg,
                         wp, lp);
}

inline HCURSOR SystemCursorFor(Pointer p) {
  switch (p) {
    case Pointer::Hourglass:
      return LoadCursorW(nullptr, IDC_WAIT);
    default:
      return LoadCursorW(nullptr, IDC_ARROW);
  }
}

struct FormState;
struct KindTraits;

// The button of an option group that Tab stops at and that takes the group's focus: the chosen
// one, the first while none is chosen; a button of no group is its own.
inline const OptionButton& GroupTabStop(const OptionButton& option) {
  const OptionGroup* group = option.group();
  if (!group || group->buttons().empty()) return option;
  const int selected = group->SelectedIndex();
  return *group->buttons()[static_cast<size_t>(selected < 0 ? 0 : selected)];
}

// One control's window and what the backend keeps for it.
struct ControlState {
  Control* model = nullptr;
  const KindTraits* kind = nullptr;  // the row of the model's kind
  FormState* form = nullptr;
  HWND hwnd = nullptr;
  UINT id = 0;
  // Pictures of images and picture boxes.
  win32::UniqueCursor cursorPicture;
  win32::UniqueIcon iconPicture;
  win32::UniqueBitmap bitmapPicture;
  bool leftPressed = false;
  // Text boxes: the selection asked for by code while a click brought the focus, put back once
  // the click is over (the edit control moves the caret to the click).
  bool focusByClick = false;
  bool selectionAsked = false;
  bool reapplyOnButtonUp = false;
  int askedStart = 0, askedLength = 0;
  // Lists that are never shown keep their rows in the model only, until they are shown.
  bool rowsPending = false;
};

// One form's window and what the backend keeps for it. It is the view of the form's models.
struct FormState final : ControlView, Timer::View {
  class Guard;

  struct BackendShared* impl = nullptr;
  Form* form = nullptr;
  HWND hwnd = nullptr;
  win32::UniqueWindow tooltip;  // made by EnsureTooltip when first needed
  win32::UniqueWindow notice;   // the notice balloon, made at the first notice
  bool tooltipFailed = false;   // the tooltip window could not be made: not tried again
  int dpi = 96;
  std::vector<std::unique_ptr<ControlState>> controls;
  std::map<const Control*, ControlState*> byModel;
  std::map<HWND, ControlState*> byWindow;
  std::map<UINT, ControlState*> byId;
  std::map<const Timer*, UINT_PTR> timerIds;
  std::map<const Timer*, bool> ticking;
  std::map<std::string, win32::UniqueFont> fonts;
  std::map<COLORREF, win32::UniqueBrush> brushes;
  HWND savedFocus = nullptr;
  HWND mnemonicAnchor = nullptr;
  // The window a modal form disabled while it runs; enabled again before the form's window goes.
  HWND modalOwner = nullptr;
  // The closing (onQueryUnload) has run: it runs once, when the window is closed or when the
  // session ends, whichever comes first.
  bool unloaded = false;
  int echo = 0;  // > 0 while the backend itself changes a control
  // The form's window owns the state from its creation until WM_NCDESTROY; guards keep it a
  // little longer (see Guard).
  std::shared_ptr<FormState> self;
  bool dead = false;  // the window is gone (WM_NCDESTROY)
  // The backend is going away with the window still open: its models may be gone already, so
  // nothing reaches them any more.
  bool orphan = false;

  ControlState* Find(HWND h) const {
    auto it = byWindow.find(h);
    return it == byWindow.end() ? nullptr : it->second;
  }
  ControlState* Find(const Control& c) const {
    auto it = byModel.find(&c);
    return it == byModel.end() ? nullptr : it->second;
  }

  // Model changes (control_output.cpp).
  void Changed(Control& control, Property property) override;
  void TimerChanged(Timer& timer) override;
  void ApplyBorder(ControlState& cs);
  // Painting and layout (paint_layout.cpp).
  HFONT FontFor(const Control* c);
  HBRUSH BrushFor(COLORREF color);
  std::optional<COLORREF> BackOf(const ControlState& cs) const;
  bool OnCtlColor(UINT msg, HDC dc, HWND child, LRESULT& result);
  void Place(ControlState& cs);
  void SetControlFont(ControlState& cs, BOOL redraw);
  void SizeClientArea();
  void Relayout(int newDpi, const RECT* suggested);
  // The tooltip window with a tool for each control that has a tip (win32_backend.cpp).
  void EnsureTooltip();
  // The control's tool again, with its tip now, in a tooltip window made already.
  void UpdateTooltip(const ControlState& cs);
  // The form window (form_window.cpp).
  LRESULT DefaultButtonId() const;
  void NextDialogControl(WPARAM wp, LPARAM lp);
  void Unload();
  // A modal form gives its owner back before its window goes, whichever way it closes: the
  // system then activates the owner, not the next window in Z order (another program's).
  void ReleaseModalOwner();
  // Where focus given to the window goes: an option button hands it to its group's tab stop.
  HWND FocusTarget(HWND h) const;
  void OnDestroy();
  void OnNcDestroy();
};

// What all forms of one backend share.
struct BackendShared {
  HINSTANCE instance = nullptr;
  std::map<const Form*, FormState*> byForm;
  std::map<HWND, FormState*> byWindow;
  std::map<int, std::wstring> formClasses;  // by icon resource
  int dpiOverride = 0;
  bool quitOnLastWindow = true;
  Pointer appPointer = Pointer::Default;
  int appPointerId = 0;
  HWND lastForm = nullptr;
  bool arrowKey = false;  // the dialog manager is handling an arrow key

  const wchar_t* FormClass(int icon);
  void RegisterControlClasses();
  HCURSOR CursorFor(Pointer p, int resourceId) const {
    if (p == Pointer::Custom && resourceId) {
      if (HCURSOR c = LoadCursorW(instance, MAKEINTRESOURCEW(resourceId))) return c;
    }
    return SystemCursorFor(p);
  }
  // Answers WM_SETCURSOR for a window of the program; false leaves it to the default.
  bool SetCursorFor(HWND over, UINT hitTest);
  // The form whose window is h or holds it (a form window may itself be a child window).
  FormState* FormOfWindow(HWND h) const {
    for (HWND w = h; w; w = GetAncestor(w, GA_PARENT)) {
      auto it = byWindow.find(w);
      if (it != byWindow.end()) return it->second;
    }
    return nullptr;
  }
  void FormGone(FormState* s);
};

// Held by whatever runs code of a form: each window procedure, a model change reaching the
// windows, the backend's own calls. It keeps the form's state while it is held (the state of a
// destroyed form goes when the last guard is released) and answers the one question to ask
// after anything that may run a handler, which may close its own form: is the form still alive?
class FormState::Guard {
 public:
  // s may be null or already dead: the guard then reads as not alive.
  explicit Guard(FormState* s) : s_(s), keep_(s ? s->self : nullptr) {}
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;

  bool alive() const { return keep_ && !s_->dead; }
  FormState& operator*() const { return *s_; }
  FormState* operator->() const { return s_; }

 private:
  FormState* s_;
  std::shared_ptr<FormState> keep_;
};

// The rows a list control is filled with and chosen by: the list box's and the drop-down list's
// messages.
struct ListMessages {
  UINT reset, initStorage, addString, setCurSel, getCurSel;
  UINT selChange;     // notification: the user chose a row
  UINT doubleClick;   // notification reported as a double click; 0: none
  bool tracksTopRow;  // the rows scroll inside the control (LB_GETTOPINDEX, LB_SETTOPINDEX)
};

// Which resource a picture is looked for as first.
enum class PictureOrder { None, CursorFirst, BitmapFirst };

using Apply = void (*)(FormState& s, ControlState& cs);
using Command = void (*)(const FormState::Guard& form, ControlState& cs, UINT code);
using Focus = void (*)(const FormState::Guard& form, ControlState& cs, bool got);
using SubclassMessage = bool (*)(const FormState::Guard& form, ControlState& cs, UINT msg,
                                 WPARAM wp, LPARAM lp, LRESULT& result);
using Paint = void (*)(FormState& s, ControlState& cs, HDC dc);

// What sets one kind of control apart, one row per kind (control_kinds.cpp): the window it is
// made of and what it does. Everything the backend does differently by kind is read from here;
// a null handler means the kind has nothing of its own there.
struct KindTraits {
  Kind kind;
  const wchar_t* windowClass;
  DWORD style = 0;  // besides WS_CHILD | WS_CLIPSIBLINGS, WS_VISIBLE and WS_DISABLED
  DWORD exStyle = 0;
  DWORD (*modelStyle)(const Control& c) = nullptr;  // style bits that follow the model
  DWORD borderExStyle = 0;  // how a border shows; 0: drawn by the control itself, or none
  // A window of the program's own class (ChildProc): drawn here, and clicked by its mouse
  // reports. The standard controls are subclassed instead and report their own clicks.
  bool ownClass = false;
  bool showsContainerBack = true;  // without a colour of its own it shows its container's
  bool mayBeTransparent = false;   // a transparent one draws no background
  int extraHeight96 = 0;           // below the box: a drop-down list's opened list
  PictureOrder pictures = PictureOrder::None;
  LRESULT dlgCode = 0;  // own classes: the answer to WM_GETDLGCODE
  const ListMessages* list = nullptr;

  // Model changes reaching the window (control_output.cpp).
  Apply setUp = nullptr;  // once the window is made and has its font
  Apply applyText = nullptr;
  Apply applyValue = nullptr;
  Apply applySelection = nullptr;
  // The user's actions (control_input.cpp).
  Command onCommand = nullptr;  // WM_COMMAND notifications
  void (*onScroll)(ControlState& cs, WPARAM wp) = nullptr;
  Focus onFocus = nullptr;              // after the model heard of the focus change
  SubclassMessage onMessage = nullptr;  // before the common handling of the subclass
  // Drawing of own classes (paint_layout.cpp).
  Paint paint = nullptr;
};

const KindTraits& TraitsOf(Kind kind);
// Every row, in the order of Kind.
std::span<const KindTraits> AllKinds();

// The handlers the rows name.
// control_output.cpp
void ApplyWindowText(FormState& s, ControlState& cs);
void ApplyEditText(FormState& s, ControlState& cs);
void ApplyLabelText(FormState& s, ControlState& cs);
void ApplyCaptionRedrawn(FormState& s, ControlState& cs);
void ApplyEditSelection(FormState& s, ControlState& cs);
void AskEditSelection(FormState& s, ControlState& cs);
void SetUpTextBox(FormState& s, ControlState& cs);
void ApplyCheckValue(FormState& s, ControlState& cs);
void SetUpCheckBox(FormState& s, ControlState& cs);
void ApplyOptionValue(FormState& s, ControlState& cs);
void ApplyListValue(FormState& s, ControlState& cs);
void ApplyScrollValue(FormState& s, ControlState& cs);
void ApplyScrollRange(FormState& s, ControlState& cs);
void FillList(FormState& s, ControlState& cs);
void SetUpList(FormState& s, ControlState& cs);
void SetUpColumnList(FormState& s, ControlState& cs);
void ApplyHotkeyValue(FormState& s, ControlState& cs);
// control_input.cpp
void CheckBoxCommand(const FormState::Guard& form, ControlState& cs, UINT code);
void OptionButtonCommand(const FormState::Guard& form, ControlState& cs, UINT code);
void TextBoxCommand(const FormState::Guard& form, ControlState& cs, UINT code);
void ListCommand(const FormState::Guard& form, ControlState& cs, UINT code);
void LabelCommand(const FormState::Guard& form, ControlState& cs, UINT code);
void ButtonCommand(const FormState::Guard& form, ControlState& cs, UINT code);
void HotkeyCommand(const FormState::Guard& form, ControlState& cs, UINT code);
void ScrollBarScroll(ControlState& cs, WPARAM wp);
void OptionButtonFocus(const FormState::Guard& form, ControlState& cs, bool got);
void TextBoxFocus(const FormState::Guard& form, ControlState& cs, bool got);
bool TextBoxMessage(const FormState::Guard& form, ControlState& cs, UINT msg, WPARAM wp, LPARAM lp,
                    LRESULT& result);
bool ListBoxMessage(const FormState::Guard& form, ControlState& cs, UINT msg, WPARAM wp, LPARAM lp,
                    LRESULT& result);
bool HotkeyMessage(const FormState::Guard& form, ControlState& cs, UINT msg, WPARAM wp, LPARAM lp,
                   LRESULT& result);
// paint_layout.cpp
void LoadPicture(FormState& s, ControlState& cs);
void PaintFrame(FormState& s, ControlState& cs, HDC dc);
void PaintPictureBox(FormState& s, ControlState& cs, HDC dc);
void PaintImage(FormState& s, ControlState& cs, HDC dc);
void PaintShape(FormState& s, ControlState& cs, HDC dc);

// The user's actions reaching the models (control_input.cpp). Each may run handlers, so each
// takes the form's guard.
bool HandleChildMessage(const FormState::Guard& form, UINT msg, WPARAM wp, LPARAM lp,
                        LRESULT& result);
void ReportMouse(const FormState::Guard& form, ControlState& cs, UINT msg, WPARAM wp, LPARAM lp);
// What a screen reader asks of a control (control_accessible.cpp): WM_GETOBJECT, the facts the
// answer reads, and the click of its default action. True when the message was handled.
bool HandleAccessibilityMessage(const FormState::Guard& form, ControlState& cs, UINT msg, WPARAM wp,
                                LPARAM lp, LRESULT& result);
void SyncEditSelection(ControlState& cs);

LRESULT CALLBACK FormProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK ChildProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// A button going down or up, or the pointer moving, over a window.
inline bool IsPointerMessage(UINT msg) {
  switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_MOUSEMOVE:
      return true;
    default:
      return false;
  }
}
// Shows the form's tooltips: the mouse messages of every control go to the tooltip window.
void RelayToTooltip(FormState& s, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace pemka::formkit::win32_detail
