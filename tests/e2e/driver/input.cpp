#include "driver/input.h"

#include <cstdlib>
#include <vector>

namespace pemka::e2e {
namespace {

bool Send(std::vector<INPUT>& inputs) {
  return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

INPUT MouseInput(DWORD flags, LONG x = 0, LONG y = 0) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = x;
  in.mi.dy = y;
  in.mi.dwFlags = flags;
  return in;
}

INPUT KeyInput(WORD vk, WORD scan, DWORD flags) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = scan;
  in.ki.dwFlags = flags;
  return in;
}

// Where the driver last put the pointer: a release without a point goes there.
POINT g_pointer{};

// SendInput's absolute coordinates run from 0 to 65535 across the virtual screen.
INPUT MoveTo(POINT screen) {
  int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  int width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
  int height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  LONG x = static_cast<LONG>(((screen.x - left) * 65535LL + width / 2) / (width - 1));
  LONG y = static_cast<LONG>(((screen.y - top) * 65535LL + height / 2) / (height - 1));
  return MouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK, x, y);
}

// A button pressed or released at the point, in one input, which the system takes as one: a
// button sent alone lands wherever the pointer is at that instant, and under Wine the pointer
// does not stay put between two inputs. Each absolute move warps the X pointer, and the X11
// driver of the process under it turns the crossing that warp causes back into a pointer move
// whenever it next reads its events; one from the previous click's warp, arriving between this
// click's move and its button, put the button on the previous click's point.
INPUT ButtonAt(DWORD button, POINT screen) {
  INPUT in = MoveTo(screen);
  in.mi.dwFlags |= button;
  return in;
}

}  // namespace

bool MovePointerTo(POINT screen, Millis timeout) {
  g_pointer = screen;
  std::vector<INPUT> inputs{MoveTo(screen)};
  if (!Send(inputs)) return false;
  return WaitUntil(
      [&] {
        POINT at{};
        // The absolute coordinates are scaled: a pixel off is rounding.
        return GetCursorPos(&at) && std::abs(at.x - screen.x) <= 1 &&
               std::abs(at.y - screen.y) <= 1;
      },
      timeout);
}

bool ClickAt(POINT screen, MouseButton button) {
  DWORD down = button == MouseButton::kLeft ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN;
  DWORD up = button == MouseButton::kLeft ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP;
  g_pointer = screen;
  std::vector<INPUT> inputs{MoveTo(screen), ButtonAt(down, screen), ButtonAt(up, screen)};
  return Send(inputs);
}

bool PressAt(POINT screen, MouseButton button) {
  if (!MovePointerTo(screen)) return false;
  std::vector<INPUT> inputs{ButtonAt(
      button == MouseButton::kLeft ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN, screen)};
  return Send(inputs);
}

bool DragTo(POINT screen, int steps) {
  POINT from{};
  GetCursorPos(&from);
  for (int i = 1; i <= steps; ++i) {
    POINT at{from.x + (screen.x - from.x) * i / steps, from.y + (screen.y - from.y) * i / steps};
    std::vector<INPUT> inputs{MoveTo(at)};
    if (!Send(inputs)) return false;
    Sleep(15);
  }
  return MovePointerTo(screen);
}

bool ReleaseButton(MouseButton button) {
  std::vector<INPUT> inputs{
      ButtonAt(button == MouseButton::kLeft ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP, g_pointer)};
  return Send(inputs);
}

bool DoubleClickAt(POINT screen) {
  g_pointer = screen;
  std::vector<INPUT> inputs{
      MoveTo(screen), ButtonAt(MOUSEEVENTF_LEFTDOWN, screen), ButtonAt(MOUSEEVENTF_LEFTUP, screen),
      ButtonAt(MOUSEEVENTF_LEFTDOWN, screen), ButtonAt(MOUSEEVENTF_LEFTUP, screen)};
  return Send(inputs);
}

bool PressKeys(std::initializer_list<WORD> virtualKeys) {
  std::vector<INPUT> inputs;
  for (WORD vk : virtualKeys) {
    inputs.push_back(KeyInput(vk, static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)), 0));
  }
  for (auto it = std::rbegin(virtualKeys); it != std::rend(virtualKeys); ++it) {
    inputs.push_back(
        KeyInput(*it, static_cast<WORD>(MapVirtualKeyW(*it, MAPVK_VK_TO_VSC)), KEYEVENTF_KEYUP));
  }
  return Send(inputs);
}

bool TypeText(const std::wstring& text) {
  std::vector<INPUT> inputs;
  for (wchar_t c : text) {
    inputs.push_back(KeyInput(0, c, KEYEVENTF_UNICODE));
    inputs.push_back(KeyInput(0, c, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP));
  }
  return inputs.empty() || Send(inputs);
}

POINT CentreOf(HWND hwnd) {
  RECT rc{};
  GetWindowRect(hwnd, &rc);
  return {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}

bool BringToFront(HWND hwnd, Millis timeout) {
  return WaitUntil(
      [&] {
        if (GetForegroundWindow() == hwnd) return true;
        SetForegroundWindow(hwnd);
        return GetForegroundWindow() == hwnd;
      },
      timeout, Millis(20));
}

}  // namespace pemka::e2e
