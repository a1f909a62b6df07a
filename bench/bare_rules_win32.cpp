// The floor of the rules benchmark: the least a program does to place a new window of another
// program. The same out-of-context event hook as Pemka's rules (creation and showing of windows
// of other processes); at each report of a top-level window titled "Rule bench ..." it calls
// SetWindowPos at once (300, 200, 640 x 400). Shows a small window titled "Pemka bench bare
// rules" and pumps messages until it is closed.
#include <windows.h>

#include <cwchar>

namespace {

void CALLBACK OnEvent(HWINEVENTHOOK, DWORD, HWND hwnd, LONG idObject, LONG idChild, DWORD, DWORD) {
  if (!hwnd || idObject != OBJID_WINDOW || idChild != CHILDID_SELF) return;
  if (GetAncestor(hwnd, GA_ROOT) != hwnd) return;
  wchar_t title[64] = {};
  GetWindowTextW(hwnd, title, 64);
  if (std::wcsncmp(title, L"Rule bench", 10) != 0) return;
  SetWindowPos(hwnd, nullptr, 300, 200, 640, 400, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK BareProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = BareProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = L"PemkaBenchBareRules";
  if (!RegisterClassExW(&wc)) return 1;
  HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"Pemka bench bare rules",
                              WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT, CW_USEDEFAULT,
                              300, 100, nullptr, nullptr, instance, nullptr);
  if (!hwnd) return 1;
  HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_SHOW, nullptr, OnEvent, 0,
                                       0, WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
  if (!hook) return 1;
  ShowWindow(hwnd, SW_SHOWNORMAL);
  UpdateWindow(hwnd);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  UnhookWinEvent(hook);
  return 0;
}
