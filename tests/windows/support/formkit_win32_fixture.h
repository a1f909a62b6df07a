// The form kit's Win32 backend under test: a form of every kind of control built from one
// layout table, the fixture that opens it and counts each handler's runs, and helpers that read
// the real windows.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "formkit/form.h"
#include "formkit/win32/win32_backend.h"

namespace pemka::formkit::win32_test {

inline const LayoutRow kTable[] = {
    {"fraOptions", Kind::Frame, nullptr, {8, 8, 345, 373}, "設定(&S)", "", kDarkBlue},
    {"chkTop", Kind::CheckBox, "fraOptions", {12, 24, 150, 17}, "常に手前", "手前に表示"},
    {"opt(0)", Kind::OptionButton, "fraOptions", {12, 48, 100, 17}, "左"},
    {"opt(1)", Kind::OptionButton, "fraOptions", {12, 68, 100, 17}, "右"},
    {"txtWidth", Kind::TextBox, "fraOptions", {12, 92, 60, 19}, "640", "幅", kAlignRight},
    {"txtHeight", Kind::TextBox, "fraOptions", {80, 92, 60, 19}, "480"},
    {"lstWindows", Kind::ListBox, nullptr, {364, 8, 345, 200}},
    {"cboSize", Kind::DropDownList, nullptr, {364, 216, 150, 20}},
    {"hscAlpha", Kind::HScrollBar, nullptr, {364, 248, 200, 17}},
    {"lblTitle", Kind::Label, nullptr, {364, 272, 200, 13}, "タイトル", "", kAlignRight | kBold},
    {"picBox", Kind::PictureBox, nullptr, {364, 300, 100, 60}, "", "", kBorder | kWindowBack},
    {"imgFinder", Kind::Image, "picBox", {4, 4, 32, 32}},
    {"lblOnPicture", Kind::Label, "picBox", {40, 4, 50, 13}, "透明", "", kTransparent},
    {"cmdApply", Kind::Button, nullptr, {600, 390, 100, 25}, "適用(&A)"},
};

inline std::wstring TextOf(HWND h) {
  wchar_t buffer[256] = {};
  GetWindowTextW(h, buffer, 256);
  return buffer;
}

inline std::wstring ClassOf(HWND h) {
  wchar_t buffer[64] = {};
  GetClassNameW(h, buffer, 64);
  return buffer;
}

// A control's rectangle in its parent's client coordinates.
inline RECT RectInParent(HWND h) {
  RECT rc{};
  GetWindowRect(h, &rc);
  MapWindowPoints(nullptr, GetParent(h), reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

inline std::pair<int, int> EditSelection(HWND edit) {
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {static_cast<int>(start), static_cast<int>(end - start)};
}

// Runs the message loop until the condition holds or the time is up.
inline bool PumpUntil(Win32Backend& backend, const std::function<bool()>& done,
                      int timeoutMs = 3000) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    backend.DoEvents();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

// Draws a window's client area into a bitmap (WM_PRINTCLIENT) and counts the pixels whose
// colour passes the test.
inline int CountPixels(HWND h, const std::function<bool(COLORREF)>& counted) {
  RECT rc{};
  GetClientRect(h, &rc);
  HDC screen = GetDC(h);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, rc.right, rc.bottom);
  HGDIOBJ old = SelectObject(mem, bitmap);
  SendMessageW(h, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(mem), PRF_CLIENT);
  int count = 0;
  for (int y = 0; y < rc.bottom; ++y)
    for (int x = 0; x < rc.right; ++x)
      if (counted(GetPixel(mem, x, y))) ++count;
  SelectObject(mem, old);
  DeleteObject(bitmap);
  DeleteDC(mem);
  ReleaseDC(h, screen);
  return count;
}

// The pixels that are not of the background colour.
inline int PixelsUnlike(HWND h, COLORREF background) {
  return CountPixels(h, [&](COLORREF c) { return c != background; });
}

inline bool HasResource(int id, LPCWSTR type) {
  return FindResourceW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), type) != nullptr;
}

// Removes a quit message left by closing a form, so the next test's loop is not ended by it.
inline bool TakeQuitMessage() {
  MSG msg;
  return PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
}

class FormkitWin32 : public ::testing::Test {
 protected:
  Win32Backend backend{GetModuleHandleW(nullptr)};
  std::unique_ptr<Form> form = std::make_unique<Form>("frmTest", backend);
  HWND window = nullptr;
  std::map<std::string, int> runs;

  void SetUp() override { backend.SetQuitOnLastWindow(false); }

  void TearDown() override {
    if (window && IsWindow(window)) DestroyWindow(window);
    TakeQuitMessage();
  }

  // Builds the table's form, counts every handler's runs and opens the window.
  void Open(int dpi = 0, bool show = true) {
    form->clientArea = {0, 0, 717, 429};
    form->caption = "テスト";
    form->Build(kTable);
    for (auto& c : form->controls()) {
      std::string n = c->name();
      c->onClick = [this, n] { ++runs[n]; };
    }
    for (const char* n : {"txtWidth", "txtHeight"})
      form->textBox(n).onChange = [this, n] { ++runs[std::string(n) + ".change"]; };
    form->scroll("hscAlpha").onChange = [this] { ++runs["hscAlpha.change"]; };
    form->scroll("hscAlpha").SetRange(10, 255, 1, 10);
    backend.SetDpiOverride(dpi);
    window = backend.CreateFormWindow(*form, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0);
    ASSERT_NE(window, nullptr);
    if (show) {
      ShowWindow(window, SW_SHOW);
      SetForegroundWindow(window);
    }
  }

  HWND W(const std::string& name) { return backend.WindowOf(form->control(name)); }

  void Focus(const std::string& name) {
    ::SetFocus(W(name));
    ASSERT_EQ(GetFocus(), W(name));
  }

  // Types characters into the focused window through the message loop.
  void Type(const std::wstring& chars) {
    for (wchar_t ch : chars) PostMessageW(GetFocus(), WM_CHAR, ch, 1);
    backend.DoEvents();
  }

  // A key pressed in the focused window, through the message loop.
  void PressKey(UINT vk) {
    HWND focus = GetFocus();
    PostMessageW(focus, WM_KEYDOWN, vk, 1);
    PostMessageW(focus, WM_KEYUP, vk, 0xC0000001);
    backend.DoEvents();
  }
};

}  // namespace pemka::formkit::win32_test
