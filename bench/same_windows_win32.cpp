// The second floor of the start-up benchmark: the main window with the same child windows and
// nothing else. The controls come from the main window's layout table (BuildMainWindow), and each
// control's window is described by the form kit as it makes it (ChildWindowOf: class, styles,
// place, text, font), so this floor follows the layout when the layout changes. Besides the
// table's windows, the main window has a tab control in picTab and a tooltip window; they are
// made here too. What Pemka does beyond making its windows does not happen here: no settings
// file, no models wired to handlers, no subclassing, no drawing of its own, no list fills.
// It carries Pemka's resources, so the manifest (common controls 6, DPI awareness) and the
// icon are the same.
#include <windows.h>
#include <commctrl.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "formkit/win32/child_windows.h"
#include "foundation/app.h"
#include "foundation/utf16_text.h"
#include "foundation/win32/dpi_win32.h"
#include "mainwindow/main_layout.h"

namespace {

using namespace pemka;

// Form needs a backend for its services; this floor never asks for any.
class NoBackend final : public formkit::FormBackend {
 public:
  int ShowMessageBox(const std::string&, std::uint32_t, const std::string&) override { return 0; }
  void SetAppPointer(formkit::Pointer, int) override {}
  void DoEvents() override {}
  void PopupMenu(formkit::Form&, formkit::Menu&) override {}
  void SetCapture(formkit::Control&) override {}
  void ReleaseCapture() override {}
  void ShowModal(formkit::Form&, formkit::Form*) override {}
  void CloseForm(formkit::Form&) override {}
  void ShowNotice(formkit::Form&, formkit::Control&, const std::string&,
                  const std::string&) override {}
};

LRESULT CALLBACK MainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

bool RegisterClasses(HINSTANCE instance) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = MainProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  wc.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIdiProgram), IMAGE_ICON, 0,
                                           0, LR_DEFAULTSIZE | LR_SHARED));
  wc.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIdiProgram), IMAGE_ICON,
                                             GetSystemMetrics(SM_CXSMICON),
                                             GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  wc.lpszClassName = L"PemkaBenchSameWindows";
  if (!RegisterClassExW(&wc)) return false;
  for (const wchar_t* name : formkit::OwnControlClasses()) {
    WNDCLASSEXW own{};
    own.cbSize = sizeof own;
    own.style = formkit::kOwnControlClassStyle;
    own.lpfnWndProc = DefWindowProcW;
    own.hInstance = instance;
    own.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    own.lpszClassName = name;
    if (!RegisterClassExW(&own)) return false;
  }
  return true;
}

// One font per distinct description, as the form kit shares them.
HFONT FontOf(std::map<std::wstring, HFONT>& fonts, const LOGFONTW& lf) {
  std::wstring key(reinterpret_cast<const wchar_t*>(&lf), sizeof lf / sizeof(wchar_t));
  auto it = fonts.find(key);
  if (it != fonts.end()) return it->second;
  return fonts[key] = CreateFontIndirectW(&lf);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
  const wchar_t* title = commandLine && *commandLine ? commandLine : L"Pemka bench same windows";
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_TAB_CLASSES};
  InitCommonControlsEx(&icc);
  if (!RegisterClasses(instance)) return 1;

  NoBackend backend;
  formkit::Form form("frmMain", backend);
  BuildMainWindow(form);

  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  HWND hwnd =
      CreateWindowExW(0, L"PemkaBenchSameWindows", title, style, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
  if (!hwnd) return 1;
  const int dpi = win32::WindowDpi(hwnd);
  RECT rc{0, 0, MulDiv(form.clientArea.width, dpi, 96), MulDiv(form.clientArea.height, dpi, 96)};
  AdjustWindowRectEx(&rc, style, FALSE, 0);
  SetWindowPos(hwnd, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

  std::map<std::wstring, HFONT> fonts;
  std::map<const formkit::Control*, HWND> windows;
  UINT id = 100;
  for (const auto& control : form.controls()) {
    const formkit::Control& c = *control;
    HWND parent = c.container() ? windows[c.container()] : hwnd;
    const formkit::ChildWindow w = formkit::ChildWindowOf(c, dpi);
    HWND h = CreateWindowExW(w.exStyle, w.windowClass, w.text.c_str(), w.style, w.x, w.y, w.width,
                             w.height, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id++)),
                             instance, nullptr);
    if (!h) return 1;
    SendMessageW(h, WM_SETFONT,
                 reinterpret_cast<WPARAM>(FontOf(fonts, formkit::ControlFontOf(form, c, dpi))),
                 FALSE);
    windows[&c] = h;
  }
  HFONT formFont = FontOf(fonts, formkit::LogFontOf(form.font, dpi));

  // The tab strip's control fills picTab and carries a tab per page.
  HWND box = windows[&form.control("picTab")];
  RECT client{};
  GetClientRect(box, &client);
  HWND tab = CreateWindowExW(
      0, WC_TABCONTROLW, L"",
      WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | TCS_HOTTRACK | TCS_FOCUSONBUTTONDOWN,
      0, 0, client.right, client.bottom, box, nullptr, instance, nullptr);
  if (!tab) return 1;
  SendMessageW(tab, WM_SETFONT, reinterpret_cast<WPARAM>(formFont), TRUE);
  for (const char* page : {"fraSelType(1)", "fraSelType(2)"}) {
    std::u16string text = ToUtf16(form.control(page).text());
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = reinterpret_cast<LPWSTR>(text.data());
    SendMessageW(tab, TCM_INSERTITEMW, 99, reinterpret_cast<LPARAM>(&item));
  }
  CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                  instance, nullptr);

  ShowWindow(hwnd, SW_SHOWNORMAL);
  UpdateWindow(hwnd);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  for (auto& [key, font] : fonts) DeleteObject(font);
  return 0;
}
