#include "formkit/win32/win32_backend.h"

#include <commctrl.h>
#include <windowsx.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "foundation/utf16_text.h"
#include "foundation/win32/dpi_win32.h"
#include "foundation/win32/scoped_gdi.h"
#include "foundation/win32/unique_handle.h"

namespace pemka::formkit {

namespace {

using win32::Adopt;

constexpr wchar_t kContainerClass[] = L"PemkaContainer";
constexpr wchar_t kImageClass[] = L"PemkaImage";
constexpr UINT kFirstControlId = 100;
constexpr UINT_PTR kSubclassId = 0x504B;  // one subclass per control window
// A drop-down list opens this many 96-dpi pixels below its closed box.
constexpr int kDropHeight96 = 8 * 16;

std::wstring Wide(std::string_view utf8) {
  std::u16string u = ToUtf16(utf8);
  return std::wstring(u.begin(), u.end());
}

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

// Shift state as the handlers see it: 1 Shift, 2 Ctrl, 4 Alt.
int KeyShiftState() {
  return (GetKeyState(VK_SHIFT) < 0 ? 1 : 0) | (GetKeyState(VK_CONTROL) < 0 ? 2 : 0) |
         (GetKeyState(VK_MENU) < 0 ? 4 : 0);
}

template <typename Fn>
Fn User32Function(const char* name) {
  return reinterpret_cast<Fn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

void AdjustForDpi(RECT& rc, DWORD style, DWORD exStyle, int dpi) {
  using AdjustFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const auto adjust = User32Function<AdjustFn>("AdjustWindowRectExForDpi");
  if (adjust && adjust(&rc, style, FALSE, exStyle, static_cast<UINT>(dpi))) return;
  AdjustWindowRectEx(&rc, style, FALSE, exStyle);
}

COLORREF Resolve(const Color& c) {
  switch (c.source) {
    case Color::Source::Window:
      return GetSysColor(COLOR_WINDOW);
    case Color::Source::ButtonFace:
      return GetSysColor(COLOR_BTNFACE);
    case Color::Source::WindowText:
      return GetSysColor(COLOR_WINDOWTEXT);
    case Color::Source::Rgb:
      break;
  }
  return static_cast<COLORREF>(c.rgb);
}

HCURSOR SystemCursorFor(Pointer p) {
  switch (p) {
    case Pointer::Hourglass:
      return LoadCursorW(nullptr, IDC_WAIT);
    default:
      return LoadCursorW(nullptr, IDC_ARROW);
  }
}

bool IsContainer(Kind k) { return k == Kind::Frame || k == Kind::PictureBox; }

struct FormState;

// One control's window and what the backend keeps for it.
struct ControlState {
  Control* model = nullptr;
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

struct FormState final : ControlView, Timer::View {
  struct BackendShared* impl = nullptr;
  Form* form = nullptr;
  HWND hwnd = nullptr;
  HWND tooltip = nullptr;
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
  int echo = 0;   // > 0 while the backend itself changes a control
  int depth = 0;  // window procedures of this form running
  bool dead = false;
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

  HFONT FontFor(const Control* c);
  HBRUSH BrushFor(COLORREF color);
  std::optional<COLORREF> BackOf(const ControlState& cs) const;
  void Changed(Control& control, Property property) override;
  void TimerChanged(Timer& timer) override;

  bool HandleChildMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result);
  void OnCommand(ControlState& cs, UINT code);
  void OnScroll(ControlState& cs, WPARAM wp);
  bool OnCtlColor(UINT msg, HDC dc, HWND child, LRESULT& result);
  void ReportMouse(ControlState& cs, UINT msg, WPARAM wp, LPARAM lp);
  void SyncSelection(ControlState& cs);
  void ApplySelection(ControlState& cs);
  void ApplyText(ControlState& cs);
  void ApplyValue(ControlState& cs);
  void ApplyRange(ControlState& cs);
  void FillList(ControlState& cs);
  void ApplyBorder(ControlState& cs);
  void LoadPicture(ControlState& cs);
  void Place(ControlState& cs);
  void SetControlFont(ControlState& cs, BOOL redraw);
  void SizeClientArea();
  void Relayout(int newDpi, const RECT* suggested);
  LRESULT DefaultButtonId() const;
  void NextDialogControl(WPARAM wp, LPARAM lp);
  void PaintContainer(ControlState& cs, HDC dc);
  void PaintImage(ControlState& cs, HDC dc);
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

}  // namespace

struct Win32Backend::Impl : BackendShared {};

namespace {

// Keeps a form's state alive while one of its window procedures runs; the state of a destroyed
// form goes when the last of them returns.
class Busy {
 public:
  explicit Busy(FormState* s) : s_(s) { ++s_->depth; }
  ~Busy() {
    if (--s_->depth == 0 && s_->dead) delete s_;
  }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  FormState* s_;
};

LRESULT CALLBACK FormProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK ChildProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK ControlSubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR,
                                     DWORD_PTR ref);

}  // namespace

const wchar_t* BackendShared::FormClass(int icon) {
  auto it = formClasses.find(icon);
  if (it != formClasses.end()) return it->second.c_str();
  std::wstring name = L"PemkaForm" + std::to_wstring(icon);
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
  for (const wchar_t* name : {kContainerClass, kImageClass}) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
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

// ---------------------------------------------------------------------------------------------
// Fonts, colours, layout.

HFONT FormState::FontFor(const Control* c) {
  const Font& f = (c && c->font()) ? *c->font() : form->font;
  std::string key = f.face + '|' + std::to_string(f.points) + '|' + std::to_string(f.charset) +
                    (f.bold ? "|b" : "|n");
  auto it = fonts.find(key);
  if (it != fonts.end()) return it->second.get();
  std::wstring face = Wide(f.face);
  auto font = Adopt<win32::UniqueFont>(
      CreateFontW(-MulDiv(f.points, dpi, 72), 0, 0, 0, f.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                  FALSE, static_cast<BYTE>(f.charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                  DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str()));
  HFONT h = font.get();
  fonts.emplace(std::move(key), std::move(font));
  return h;
}

HBRUSH FormState::BrushFor(COLORREF color) {
  auto it = brushes.find(color);
  if (it != brushes.end()) return it->second.get();
  auto brush = Adopt<win32::UniqueBrush>(CreateSolidBrush(color));
  HBRUSH h = brush.get();
  brushes.emplace(color, std::move(brush));
  return h;
}

// The background a control shows: its own colour, else (for controls that show their
// container through) the nearest container's; nothing means the system's default.
std::optional<COLORREF> FormState::BackOf(const ControlState& cs) const {
  const Control* c = cs.model;
  if (c->backColor()) return Resolve(*c->backColor());
  switch (c->kind()) {
    case Kind::TextBox:
    case Kind::ListBox:
    case Kind::DropDownList:
    case Kind::HScrollBar:
      return std::nullopt;
    default:
      break;
  }
  for (const Control* up = c->container(); up; up = up->container())
    if (up->backColor()) return Resolve(*up->backColor());
  return std::nullopt;
}

void FormState::SetControlFont(ControlState& cs, BOOL redraw) {
  SendMessageW(cs.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(cs.model)), redraw);
}

void FormState::Place(ControlState& cs) {
  Rect96 r = Scale(cs.model->bounds(), dpi);
  if (cs.model->autoSize()) {
    std::wstring text = Wide(cs.model->text());
    win32::WindowDC dc(cs.hwnd);
    win32::SelectedObject font(dc.get(), FontFor(cs.model));
    SIZE extent{};
    GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &extent);
    r.width = extent.cx;
  }
  int height = r.height;
  if (cs.model->kind() == Kind::DropDownList) height += MulDiv(kDropHeight96, dpi, 96);
  MoveWindow(cs.hwnd, r.x, r.y, r.width, height, TRUE);
}

void FormState::SizeClientArea() {
  int width = MulDiv(form->clientArea.width, dpi, 96);
  int height = MulDiv(form->clientArea.height, dpi, 96);
  RECT rc{0, 0, width, height};
  AdjustForDpi(rc, static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)),
               static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE)), dpi);
  const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
  SetWindowPos(hwnd, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top, flags);
  // The frame drawn may differ from the one computed (a forced DPI, a window manager's own
  // frame): correct by what the client area still lacks.
  RECT client{}, window{};
  GetClientRect(hwnd, &client);
  int dw = width - client.right, dh = height - client.bottom;
  if (dw || dh) {
    GetWindowRect(hwnd, &window);
    SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left + dw,
                 window.bottom - window.top + dh, flags);
  }
}

void FormState::Relayout(int newDpi, const RECT* suggested) {
  dpi = newDpi;
  // The old fonts stay selected in the controls until each has its new one.
  auto oldFonts = std::move(fonts);
  fonts.clear();
  if (suggested) {
    SetWindowPos(hwnd, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                 suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    SizeClientArea();
  }
  for (auto& cs : controls) {
    SetControlFont(*cs, FALSE);
    Place(*cs);
    if (cs->model->kind() == Kind::Image || cs->model->kind() == Kind::PictureBox) LoadPicture(*cs);
  }
  if (tooltip) SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0, MulDiv(400, dpi, 96));
  InvalidateRect(hwnd, nullptr, TRUE);
}

// ---------------------------------------------------------------------------------------------
// Model changes reach the windows.

void FormState::ApplyText(ControlState& cs) {
  std::wstring text = Wide(cs.model->text());
  switch (cs.model->kind()) {
    case Kind::TextBox:
      ++echo;
      SetWindowTextW(cs.hwnd, text.c_str());
      --echo;
      ApplySelection(cs);
      break;
    case Kind::Frame:
    case Kind::PictureBox:
    case Kind::Image:
      SetWindowTextW(cs.hwnd, text.c_str());
      InvalidateRect(cs.hwnd, nullptr, TRUE);
      break;
    case Kind::Label:
      SetWindowTextW(cs.hwnd, text.c_str());
      if (cs.model->transparent()) {
        // Nothing under a transparent label is erased by the label itself.
        RECT rc{};
        GetWindowRect(cs.hwnd, &rc);
        HWND parent = GetParent(cs.hwnd);
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
        RedrawWindow(parent, &rc, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
      }
      break;
    default:
      SetWindowTextW(cs.hwnd, text.c_str());
      break;
  }
}

void FormState::ApplySelection(ControlState& cs) {
  auto* box = static_cast<TextBox*>(cs.model);
  SendMessageW(cs.hwnd, EM_SETSEL, static_cast<WPARAM>(box->selStart()),
               static_cast<LPARAM>(box->selStart() + box->selLength()));
}

void FormState::SyncSelection(ControlState& cs) {
  DWORD start = 0, end = 0;
  SendMessageW(cs.hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  static_cast<TextBox*>(cs.model)->UserSelectionChanged(static_cast<int>(start),
                                                        static_cast<int>(end - start));
}

void FormState::ApplyValue(ControlState& cs) {
  switch (cs.model->kind()) {
    case Kind::CheckBox: {
      int v = static_cast<CheckBox*>(cs.model)->value();
      SendMessageW(cs.hwnd, BM_SETCHECK,
                   v == 2 ? BST_INDETERMINATE : (v == 1 ? BST_CHECKED : BST_UNCHECKED), 0);
      break;
    }
    case Kind::OptionButton: {
      auto* option = static_cast<OptionButton*>(cs.model);
      // Checking a radio button moves the group's tab stop to it (the control does that); a
      // group with nothing chosen keeps its first button reachable by Tab.
      SendMessageW(cs.hwnd, BM_SETCHECK, option->value() ? BST_CHECKED : BST_UNCHECKED, 0);
      OptionGroup* group = option->group();
      ControlState* first = group ? Find(*group->buttons().front()) : nullptr;
      if (first && first->hwnd) {
        LONG style = GetWindowLongW(first->hwnd, GWL_STYLE);
        int selected = group->SelectedIndex();
        if (selected < 0)
          style |= WS_TABSTOP;
        else if (selected > 0)
          style &= ~WS_TABSTOP;
        SetWindowLongW(first->hwnd, GWL_STYLE, style);
      }
      break;
    }
    case Kind::ListBox:
      SendMessageW(cs.hwnd, LB_SETCURSEL,
                   static_cast<WPARAM>(static_cast<ListControl*>(cs.model)->listIndex()), 0);
      break;
    case Kind::DropDownList:
      SendMessageW(cs.hwnd, CB_SETCURSEL,
                   static_cast<WPARAM>(static_cast<ListControl*>(cs.model)->listIndex()), 0);
      break;
    case Kind::HScrollBar:
      SetScrollPos(cs.hwnd, SB_CTL, static_cast<ScrollBar*>(cs.model)->value(), TRUE);
      break;
    default:
      break;
  }
}

void FormState::ApplyRange(ControlState& cs) {
  auto* bar = static_cast<ScrollBar*>(cs.model);
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_POS;
  si.nMin = bar->min();
  si.nMax = bar->max();
  si.nPos = bar->value();
  SetScrollInfo(cs.hwnd, SB_CTL, &si, TRUE);
}

// Refills the rows without flicker; the rows scrolled to stay in view when there still are as
// many.
void FormState::FillList(ControlState& cs) {
  auto* list = static_cast<ListControl*>(cs.model);
  // A hidden list (the handles beside the window list) is filled when it is shown.
  cs.rowsPending = !list->visible();
  if (cs.rowsPending) {
    SendMessageW(cs.hwnd, list->kind() == Kind::ListBox ? LB_RESETCONTENT : CB_RESETCONTENT, 0, 0);
    return;
  }
  const bool box = list->kind() == Kind::ListBox;
  // A refill is many messages: the rows go straight to the control's class procedure, past the
  // subclasses (ours and the tooltip's), with room reserved and drawing held, which keeps a
  // refill of a thousand rows in milliseconds.
  auto classProc = reinterpret_cast<WNDPROC>(GetClassLongPtrW(cs.hwnd, GCLP_WNDPROC));
  SendMessageW(cs.hwnd, WM_SETREDRAW, FALSE, 0);
  int top = box ? static_cast<int>(SendMessageW(cs.hwnd, LB_GETTOPINDEX, 0, 0)) : 0;
  SendMessageW(cs.hwnd, box ? LB_RESETCONTENT : CB_RESETCONTENT, 0, 0);
  size_t bytes = 0;
  for (const std::string& row : list->items()) bytes += (row.size() + 1) * sizeof(wchar_t);
  SendMessageW(cs.hwnd, box ? LB_INITSTORAGE : CB_INITSTORAGE, static_cast<WPARAM>(list->count()),
               static_cast<LPARAM>(bytes));
  for (const std::string& row : list->items()) {
    std::wstring w = Wide(row);
    CallWindowProcW(classProc, cs.hwnd, box ? LB_ADDSTRING : CB_ADDSTRING, 0,
                    reinterpret_cast<LPARAM>(w.c_str()));
  }
  ApplyValue(cs);
  if (box && list->count() > 0) {
    if (top >= list->count()) top = list->count() - 1;
    SendMessageW(cs.hwnd, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
    list->UserScrolled(static_cast<int>(SendMessageW(cs.hwnd, LB_GETTOPINDEX, 0, 0)));
  }
  SendMessageW(cs.hwnd, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(cs.hwnd, nullptr, TRUE);
}

void FormState::ApplyBorder(ControlState& cs) {
  const bool on = cs.model->border();
  DWORD edge = 0;
  switch (cs.model->kind()) {
    case Kind::Label:
      edge = WS_EX_STATICEDGE;
      break;
    case Kind::PictureBox:
      edge = WS_EX_CLIENTEDGE;
      break;
    default:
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

// A picture is a resource of the program: a cursor or icon (drawn with DrawIconEx) or a bitmap.
// Images look for a cursor first, picture boxes for a bitmap.
void FormState::LoadPicture(ControlState& cs) {
  cs.cursorPicture.reset();
  cs.iconPicture.reset();
  cs.bitmapPicture.reset();
  int id = static_cast<Picture*>(cs.model)->picture();
  if (!id) return;
  HINSTANCE inst = impl->instance;
  auto load = [&](UINT type, UINT flags) {
    return LoadImageW(inst, MAKEINTRESOURCEW(id), type, 0, 0, flags);
  };
  auto tryIcons = [&] {
    if (HANDLE h = load(IMAGE_CURSOR, LR_DEFAULTSIZE)) {
      cs.cursorPicture = Adopt<win32::UniqueCursor>(static_cast<HCURSOR>(h));
      return true;
    }
    if (HANDLE h = load(IMAGE_ICON, LR_DEFAULTSIZE)) {
      cs.iconPicture = Adopt<win32::UniqueIcon>(static_cast<HICON>(h));
      return true;
    }
    return false;
  };
  auto tryBitmap = [&] {
    if (HANDLE h = load(IMAGE_BITMAP, LR_DEFAULTCOLOR)) {
      cs.bitmapPicture = Adopt<win32::UniqueBitmap>(static_cast<HBITMAP>(h));
      return true;
    }
    return false;
  };
  if (cs.model->kind() == Kind::PictureBox) {
    if (!tryBitmap()) tryIcons();
  } else if (!tryIcons()) {
    tryBitmap();
  }
}

void FormState::Changed(Control& control, Property property) {
  ControlState* cs = Find(control);
  if (!cs || !cs->hwnd || dead) return;
  HWND h = cs->hwnd;
  switch (property) {
    case Property::Text:
      ApplyText(*cs);
      if (control.autoSize()) Place(*cs);
      break;
    case Property::Enabled:
      EnableWindow(h, control.enabled());
      InvalidateRect(h, nullptr, TRUE);
      break;
    case Property::Visible:
      if (control.visible() && cs->rowsPending) FillList(*cs);
      ShowWindow(h, control.visible() ? SW_SHOWNA : SW_HIDE);
      break;
    case Property::Bounds:
      Place(*cs);
      break;
    case Property::Value:
      ApplyValue(*cs);
      break;
    case Property::Items:
      FillList(*cs);
      break;
    case Property::Selection:
      if (control.kind() == Kind::TextBox) {
        if (cs->focusByClick) {
          auto& box = static_cast<TextBox&>(control);
          cs->selectionAsked = true;
          cs->askedStart = box.selStart();
          cs->askedLength = box.selLength();
        }
        ApplySelection(*cs);
      }
      break;
    case Property::BackColor:
    case Property::ForeColor:
      InvalidateRect(h, nullptr, TRUE);
      break;
    case Property::Border:
      ApplyBorder(*cs);
      break;
    case Property::Picture:
      LoadPicture(*cs);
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
      ApplyRange(*cs);
      break;
    case Property::Default:
      SendMessageW(h, BM_SETSTYLE,
                   static_cast<Button&>(control).isDefault() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON,
                   TRUE);
      break;
  }
}

void FormState::TimerChanged(Timer& timer) {
  auto it = timerIds.find(&timer);
  if (it == timerIds.end() || !hwnd || dead) return;
  if (timer.running())
    SetTimer(hwnd, it->second, static_cast<UINT>(timer.interval()), nullptr);
  else
    KillTimer(hwnd, it->second);
}

// ---------------------------------------------------------------------------------------------
// Notifications from the controls reach the models.

bool FormState::HandleChildMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  switch (msg) {
    case WM_COMMAND: {
      ControlState* cs = lp ? Find(reinterpret_cast<HWND>(lp)) : nullptr;
      if (!cs && !lp) {
        // The dialog manager names the default button by its id alone.
        auto it = byId.find(LOWORD(wp));
        if (it != byId.end()) cs = it->second;
      }
      if (!cs) return false;
      OnCommand(*cs, HIWORD(wp));
      result = 0;
      return true;
    }
    case WM_HSCROLL: {
      ControlState* cs = Find(reinterpret_cast<HWND>(lp));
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
      return OnCtlColor(msg, reinterpret_cast<HDC>(wp), reinterpret_cast<HWND>(lp), result);
    default:
      return false;
  }
}

void FormState::OnCommand(ControlState& cs, UINT code) {
  Control& c = *cs.model;
  switch (c.kind()) {
    case Kind::CheckBox:
      if (code == BN_CLICKED) {
        auto& check = static_cast<CheckBox&>(c);
        int v = check.value() == 1 ? 0 : 1;
        SendMessageW(cs.hwnd, BM_SETCHECK, v ? BST_CHECKED : BST_UNCHECKED, 0);
        check.UserSetValue(v);
        if (!dead) ApplyValue(cs);
      }
      break;
    case Kind::OptionButton:
      if (code == BN_CLICKED) {
        static_cast<OptionButton&>(c).UserSelect();
        if (!dead) ApplyValue(cs);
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
      if (code == EN_CHANGE && echo == 0) {
        static_cast<TextBox&>(c).UserSetText(WindowText(cs.hwnd));
        if (!dead) SyncSelection(cs);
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

void FormState::OnScroll(ControlState& cs, WPARAM wp) {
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

bool FormState::OnCtlColor(UINT msg, HDC dc, HWND child, LRESULT& result) {
  ControlState* cs = Find(child);
  if (!cs) return false;
  const Control& c = *cs->model;
  std::optional<COLORREF> back = BackOf(*cs);
  const bool transparent = c.transparent() && c.kind() == Kind::Label;
  if (!back && !transparent && !c.foreColor()) return false;
  const bool windowLike = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
  SetTextColor(dc, c.foreColor() ? Resolve(*c.foreColor())
                                 : GetSysColor(windowLike ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
  if (transparent) {
    SetBkMode(dc, TRANSPARENT);
    result = reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    return true;
  }
  COLORREF color = back ? *back : GetSysColor(windowLike ? COLOR_WINDOW : COLOR_BTNFACE);
  SetBkColor(dc, color);
  result = reinterpret_cast<LRESULT>(BrushFor(color));
  return true;
}

void FormState::ReportMouse(ControlState& cs, UINT msg, WPARAM wp, LPARAM lp) {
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
      if (click && !dead && (c.kind() == Kind::Image || IsContainer(c.kind())) &&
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

LRESULT FormState::DefaultButtonId() const {
  for (auto& cs : controls) {
    if (cs->model->kind() == Kind::Button && static_cast<Button*>(cs->model)->isDefault())
      return MAKELRESULT(cs->id, DC_HASDEFID);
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

void FormState::PaintContainer(ControlState& cs, HDC dc) {
  const Control& c = *cs.model;
  RECT rc{};
  GetClientRect(cs.hwnd, &rc);
  std::optional<COLORREF> back = BackOf(cs);
  COLORREF backColor = back ? *back : GetSysColor(COLOR_BTNFACE);
  FillRect(dc, &rc, BrushFor(backColor));
  if (c.kind() == Kind::PictureBox) {
    PaintImage(cs, dc);
    return;
  }
  if (!c.border()) return;
  win32::SelectedObject font(dc, FontFor(&c));
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  RECT edge = rc;
  edge.top += tm.tmHeight / 2;
  DrawEdge(dc, &edge, EDGE_ETCHED, BF_RECT);
  std::wstring caption = Wide(c.text());
  if (!caption.empty()) {
    RECT tr{0, 0, 0, 0};
    DrawTextW(dc, caption.c_str(), -1, &tr, DT_CALCRECT | DT_SINGLELINE);
    const int pad = MulDiv(2, dpi, 96);
    const int left = MulDiv(6, dpi, 96);
    RECT box{left, 0, left + (tr.right - tr.left) + 2 * pad, tm.tmHeight};
    if (box.right > rc.right - left) box.right = rc.right - left;
    FillRect(dc, &box, BrushFor(backColor));
    SetBkMode(dc, TRANSPARENT);
    COLORREF fore = c.foreColor() ? Resolve(*c.foreColor()) : GetSysColor(COLOR_BTNTEXT);
    if (!IsWindowEnabled(cs.hwnd)) fore = GetSysColor(COLOR_GRAYTEXT);
    SetTextColor(dc, fore);
    RECT text{box.left + pad, 0, box.right - pad, tm.tmHeight};
    DrawTextW(dc, caption.c_str(), -1, &text, DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS);
  }
}

void FormState::PaintImage(ControlState& cs, HDC dc) {
  RECT rc{};
  GetClientRect(cs.hwnd, &rc);
  if (cs.model->kind() == Kind::Image) {
    std::optional<COLORREF> back = BackOf(cs);
    FillRect(dc, &rc, BrushFor(back ? *back : GetSysColor(COLOR_BTNFACE)));
  }
  if (HICON icon = cs.cursorPicture ? cs.cursorPicture.get() : cs.iconPicture.get()) {
    DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
  } else if (cs.bitmapPicture) {
    BITMAP bm{};
    GetObjectW(cs.bitmapPicture.get(), sizeof bm, &bm);
    win32::MemoryDC mem(dc);
    win32::SelectedObject bitmap(mem.get(), cs.bitmapPicture.get());
    BitBlt(dc, 0, 0, bm.bmWidth, bm.bmHeight, mem.get(), 0, 0, SRCCOPY);
  }
  if (cs.model->kind() == Kind::Image && cs.model->border())
    FrameRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

void FormState::OnDestroy() {
  for (auto& [timer, id] : timerIds) KillTimer(hwnd, id);
  if (tooltip) {
    DestroyWindow(tooltip);
    tooltip = nullptr;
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
}

// ---------------------------------------------------------------------------------------------
// Window procedures.

namespace {

LRESULT CALLBACK FormProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  auto* s = reinterpret_cast<FormState*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (msg == WM_NCCREATE) {
    s = static_cast<FormState*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(s));
    s->hwnd = hwnd;
  }
  if (!s || s->dead) return DefWindowProcW(hwnd, msg, wp, lp);
  if (s->orphan && msg != WM_DESTROY && msg != WM_NCDESTROY)
    return DefWindowProcW(hwnd, msg, wp, lp);
  Busy busy(s);
  LRESULT result = 0;
  if (s->HandleChildMessage(msg, wp, lp, result)) return result;
  switch (msg) {
    case WM_CLOSE:
      if (s->form->onQueryUnload) s->form->onQueryUnload();
      if (!s->dead && IsWindow(hwnd)) DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      s->OnDestroy();
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      s->OnNcDestroy();
      return DefWindowProcW(hwnd, msg, wp, lp);
    case WM_TIMER:
      for (auto& [timer, id] : s->timerIds) {
        if (id != wp) continue;
        // A handler that lets messages run does not tick its timer again meanwhile.
        bool& ticking = s->ticking[timer];
        if (ticking) break;
        ticking = true;
        const_cast<Timer*>(timer)->Tick();
        if (!s->dead) s->ticking[timer] = false;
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
    case WM_ACTIVATE:
      // Like a dialog: the focus goes back where it was when the window was left.
      if (LOWORD(wp) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(hwnd, focus)) s->savedFocus = focus;
      } else {
        HWND target = s->savedFocus;
        if (!target || !IsWindow(target) || !IsChild(hwnd, target))
          target = GetNextDlgTabItem(hwnd, nullptr, FALSE);
        if (target) {
          ::SetFocus(target);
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
  if (!cs || !cs->form || cs->form->dead || cs->form->orphan)
    return DefWindowProcW(hwnd, msg, wp, lp);
  FormState* s = cs->form;
  Busy busy(s);
  LRESULT result = 0;
  // Controls inside a container notify it: they work as on the form itself.
  if (s->HandleChildMessage(msg, wp, lp, result)) return result;
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      PAINTSTRUCT ps;
      HDC dc = msg == WM_PAINT ? BeginPaint(hwnd, &ps) : reinterpret_cast<HDC>(wp);
      if (cs->hwnd) {
        if (cs->model->kind() == Kind::Image)
          s->PaintImage(*cs, dc);
        else
          s->PaintContainer(*cs, dc);
      }
      if (msg == WM_PAINT) EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_GETFONT:
      // Frames and picture boxes have a font too: controls created inside them take it.
      return reinterpret_cast<LRESULT>(s->FontFor(cs->model));
    case WM_GETDLGCODE:
      // A frame's caption carries a mnemonic for the first control inside.
      return cs->model->kind() == Kind::Frame ? DLGC_STATIC : 0;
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
      if (cs->hwnd) s->ReportMouse(*cs, msg, wp, lp);
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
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
  FormState* s = cs->form;
  if (s->dead || s->orphan || !cs->hwnd) return DefSubclassProc(hwnd, msg, wp, lp);
  Busy busy(s);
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
      if (msg == WM_SETFOCUS && c.kind() == Kind::OptionButton && s->impl->arrowKey && !s->dead) {
        static_cast<OptionButton&>(c).UserSelect();
        if (!s->dead) s->ApplyValue(*cs);
      }
      if (text && !s->dead) s->SyncSelection(*cs);
      return r;
    }
    case WM_CHAR:
      if (text) {
        int key = static_cast<TextBox&>(c).UserKeyPress(static_cast<int>(wp));
        if (s->dead) return 0;
        if (key == 0) return 0;  // the handler cancelled the key
        LRESULT r = DefSubclassProc(hwnd, msg, static_cast<WPARAM>(key), lp);
        if (!s->dead) s->SyncSelection(*cs);
        return r;
      }
      break;
    case WM_LBUTTONDOWN:
      if (text) {
        const bool gaining = GetFocus() != hwnd;
        cs->focusByClick = gaining;
        cs->selectionAsked = false;
        LRESULT r = DefSubclassProc(hwnd, msg, wp, lp);
        if (s->dead) return r;
        cs->focusByClick = false;
        if (gaining && cs->selectionAsked) {
          // The focus handler chose a selection: it outlasts the click.
          s->ApplySelection(*cs);
          cs->reapplyOnButtonUp = true;
        }
        s->SyncSelection(*cs);
        s->ReportMouse(*cs, msg, wp, lp);
        return r;
      }
      break;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      if (text) {
        LRESULT r = DefSubclassProc(hwnd, msg, wp, lp);
        if (s->dead) return r;
        if (cs->reapplyOnButtonUp) {
          cs->reapplyOnButtonUp = false;
          SendMessageW(hwnd, EM_SETSEL, static_cast<WPARAM>(cs->askedStart),
                       static_cast<LPARAM>(cs->askedStart + cs->askedLength));
        }
        s->SyncSelection(*cs);
        if (msg == WM_LBUTTONUP) s->ReportMouse(*cs, msg, wp, lp);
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
        if (!s->dead) s->SyncSelection(*cs);
        return r;
      }
      if (c.kind() == Kind::ListBox && (msg == WM_KEYDOWN)) {
        LRESULT r = DefSubclassProc(hwnd, msg, wp, lp);
        if (!s->dead)
          static_cast<ListControl&>(c).UserScrolled(
              static_cast<int>(SendMessageW(hwnd, LB_GETTOPINDEX, 0, 0)));
        return r;
      }
      break;
    case WM_VSCROLL:
    case WM_MOUSEWHEEL:
      if (c.kind() == Kind::ListBox) {
        LRESULT r = DefSubclassProc(hwnd, msg, wp, lp);
        if (!s->dead)
          static_cast<ListControl&>(c).UserScrolled(
              static_cast<int>(SendMessageW(hwnd, LB_GETTOPINDEX, 0, 0)));
        return r;
      }
      break;
    case WM_RBUTTONUP:
      if (c.kind() == Kind::ListBox) {
        // A right click on a list shows a menu; the selection stays where it was.
        s->ReportMouse(*cs, msg, wp, lp);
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
      if (!s->dead && cs->hwnd) {
        s->ReportMouse(*cs, msg, wp, lp);
        if (text && msg == WM_MOUSEMOVE && (wp & MK_LBUTTON)) s->SyncSelection(*cs);
      }
      return r;
    }
    default:
      return DefSubclassProc(hwnd, msg, wp, lp);
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The backend.

Win32Backend::Win32Backend(HINSTANCE instance) : impl_(std::make_unique<Impl>()) {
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
  auto* s = new FormState;
  s->impl = impl_.get();
  s->form = &form;
  std::wstring caption = Wide(form.caption);
  HWND hwnd = CreateWindowExW(exStyle, cls, caption.c_str(), style & ~WS_VISIBLE, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                              impl_->instance, s);
  if (!hwnd) {
    delete s;
    return nullptr;
  }
  Busy busy(s);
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
    cs->form = s;
    cs->id = nextId++;
    HWND parent = hwnd;
    if (c.container()) {
      ControlState* up = s->Find(*c.container());
      if (up && up->hwnd) parent = up->hwnd;
    }
    DWORD cstyle = WS_CHILD | WS_CLIPSIBLINGS;
    if (c.visible()) cstyle |= WS_VISIBLE;
    if (!c.enabled()) cstyle |= WS_DISABLED;
    DWORD cex = 0;
    const wchar_t* wc = L"STATIC";
    bool subclass = true;
    switch (c.kind()) {
      case Kind::CheckBox:
        wc = L"BUTTON";
        cstyle |= BS_3STATE | WS_TABSTOP | WS_GROUP;
        break;
      case Kind::OptionButton: {
        wc = L"BUTTON";
        cstyle |= BS_RADIOBUTTON | WS_TABSTOP;
        auto& option = static_cast<OptionButton&>(c);
        if (!option.group() || option.group()->buttons().front() == &option) cstyle |= WS_GROUP;
        break;
      }
      case Kind::TextBox: {
        wc = L"EDIT";
        cex |= WS_EX_CLIENTEDGE;
        cstyle |= ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP;
        if (c.alignment() == Align::Right) cstyle |= ES_RIGHT;
        if (c.alignment() == Align::Center) cstyle |= ES_CENTER;
        cstyle |= static_cast<TextBox&>(c).extraStyle();
        break;
      }
      case Kind::ListBox:
        wc = L"LISTBOX";
        cex |= WS_EX_CLIENTEDGE;
        cstyle |= LBS_NOTIFY | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | WS_TABSTOP | WS_GROUP;
        break;
      case Kind::DropDownList:
        wc = L"COMBOBOX";
        cstyle |= CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP;
        break;
      case Kind::HScrollBar:
        wc = L"SCROLLBAR";
        cstyle |= SBS_HORZ | WS_TABSTOP | WS_GROUP;
        break;
      case Kind::Label:
        wc = L"STATIC";
        cstyle |= SS_NOTIFY | WS_GROUP;
        cstyle |= c.alignment() == Align::Right    ? SS_RIGHT
                  : c.alignment() == Align::Center ? SS_CENTER
                                                   : SS_LEFT;
        if (c.border()) cex |= WS_EX_STATICEDGE;
        break;
      case Kind::Button:
        wc = L"BUTTON";
        cstyle |= WS_TABSTOP | WS_GROUP |
                  (static_cast<Button&>(c).isDefault() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        break;
      case Kind::Frame:
      case Kind::PictureBox:
        wc = kContainerClass;
        cex |= WS_EX_CONTROLPARENT;
        if (c.kind() == Kind::PictureBox && c.border()) cex |= WS_EX_CLIENTEDGE;
        subclass = false;
        break;
      case Kind::Image:
        wc = kImageClass;
        subclass = false;
        break;
    }
    Rect96 r = Scale(c.bounds(), s->dpi);
    int height = r.height;
    if (c.kind() == Kind::DropDownList) height += MulDiv(kDropHeight96, s->dpi, 96);
    std::wstring text = Wide(c.text());
    ControlState* raw = cs.get();
    s->controls.push_back(std::move(cs));
    HWND h = CreateWindowExW(cex, wc, text.c_str(), cstyle, r.x, r.y, r.width, height, parent,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(raw->id)),
                             impl_->instance, subclass ? nullptr : raw);
    if (!h) {
      DestroyWindow(hwnd);
      return nullptr;
    }
    raw->hwnd = h;
    if (subclass)
      SetWindowSubclass(h, ControlSubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(raw));
    s->byModel[&c] = raw;
    s->byWindow[h] = raw;
    s->byId[raw->id] = raw;
    s->SetControlFont(*raw, FALSE);
    if (c.autoSize()) s->Place(*raw);
    switch (c.kind()) {
      case Kind::TextBox: {
        auto& box = static_cast<TextBox&>(c);
        if (box.maxLength()) SendMessageW(h, EM_LIMITTEXT, static_cast<WPARAM>(box.maxLength()), 0);
        s->ApplySelection(*raw);
        break;
      }
      case Kind::ListBox:
      case Kind::DropDownList:
        s->FillList(*raw);
        break;
      case Kind::HScrollBar:
        s->ApplyRange(*raw);
        break;
      case Kind::CheckBox:
      case Kind::OptionButton:
        s->ApplyValue(*raw);
        break;
      case Kind::Image:
      case Kind::PictureBox:
        s->LoadPicture(*raw);
        break;
      default:
        break;
    }
    c.AttachView(s);
  }

  // A control that overlaps one created before it in the same container lies above it (the
  // page frames over the tab strip, the option buttons on their frames' edges). Only these are
  // raised, so the tab order keeps following the table elsewhere.
  for (size_t i = 0; i < s->controls.size(); ++i) {
    const ControlState& later = *s->controls[i];
    for (size_t j = 0; j < i; ++j) {
      const ControlState& earlier = *s->controls[j];
      if (later.model->container() != earlier.model->container()) continue;
      const Rect96 &a = later.model->bounds(), &b = earlier.model->bounds();
      if (a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
          b.y < a.y + a.height) {
        SetWindowPos(later.hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        break;
      }
    }
  }

  // One tooltip window for the form, a tool for each control that has a tip.
  s->tooltip =
      CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                      WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, hwnd, nullptr, impl_->instance, nullptr);
  if (s->tooltip) {
    SendMessageW(s->tooltip, TTM_SETMAXTIPWIDTH, 0, MulDiv(400, s->dpi, 96));
    for (auto& cs : s->controls) {
      if (cs->model->tooltip().empty()) continue;
      std::wstring tip = Wide(cs->model->tooltip());
      TOOLINFOW ti{};
      ti.cbSize = TTTOOLINFOW_V2_SIZE;
      ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
      ti.hwnd = hwnd;
      ti.uId = reinterpret_cast<UINT_PTR>(cs->hwnd);
      ti.lpszText = tip.data();
      SendMessageW(s->tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
    }
  }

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
  return it == impl_->byForm.end() ? nullptr : it->second->tooltip;
}

void Win32Backend::UpdateCaption(Form& form) {
  if (HWND h = WindowOf(form)) SetWindowTextW(h, Wide(form.caption).c_str());
}

void Win32Backend::DestroyFormWindow(Form& form) {
  if (HWND h = WindowOf(form)) DestroyWindow(h);
}

void Win32Backend::SetDpiOverride(int dpi) { impl_->dpiOverride = dpi; }

void Win32Backend::SetFormDpi(Form& form, int dpi) {
  auto it = impl_->byForm.find(&form);
  if (it == impl_->byForm.end() || dpi <= 0) return;
  FormState* s = it->second;
  Busy busy(s);
  s->Relayout(dpi, nullptr);
}

void Win32Backend::SetQuitOnLastWindow(bool quit) { impl_->quitOnLastWindow = quit; }

bool Win32Backend::PreTranslateMessage(MSG& msg) {
  FormState* s = impl_->FormOfWindow(msg.hwnd);
  if (!s || s->dead) return false;
  HWND formWindow = s->hwnd;
  {
    Busy busy(s);
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
      // Keyboard preview: the form sees the key first and leaves it to the control.
      if (s->form->onKeyDown) s->form->onKeyDown(static_cast<int>(msg.wParam), KeyShiftState());
      if (s->dead) return true;
    }
  }
  if (!IsWindow(formWindow) || !IsWindow(msg.hwnd)) return true;
  const bool arrow = msg.message == WM_KEYDOWN && (msg.wParam == VK_UP || msg.wParam == VK_DOWN ||
                                                   msg.wParam == VK_LEFT || msg.wParam == VK_RIGHT);
  const bool outer = impl_->arrowKey;
  if (arrow) impl_->arrowKey = true;
  bool handled = IsDialogMessageW(formWindow, &msg) != FALSE;
  impl_->arrowKey = outer;
  return handled;
}

int Win32Backend::ShowMessageBox(const std::string& text, const std::string& caption,
                                 std::uint32_t flags) {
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

void Win32Backend::SetCapture(Control& c) {
  if (HWND h = WindowOf(c)) ::SetCapture(h);
}

void Win32Backend::ReleaseCapture() { ::ReleaseCapture(); }

}  // namespace pemka::formkit
