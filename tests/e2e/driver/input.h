// Input as a user gives it: the pointer and the keyboard through SendInput. The effect arrives
// later in the other process; callers wait for it with WaitUntil.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>

#include "driver/wait.h"

namespace pemka::e2e {

enum class MouseButton { kLeft, kRight };

// Moves the pointer to the screen point and waits until the system reports it there (a pixel
// off at most: SendInput scales absolute coordinates).
bool MovePointerTo(POINT screen, Millis timeout = kActionTimeout);
// Moves the pointer to the screen point and clicks there.
bool ClickAt(POINT screen, MouseButton button = MouseButton::kLeft);
bool DoubleClickAt(POINT screen);
// The halves of a drag: the button goes down at a point, the pointer moves in steps, the button
// comes up where the driver last moved the pointer to. Every button is sent with its point.
bool PressAt(POINT screen, MouseButton button = MouseButton::kLeft);
bool DragTo(POINT screen, int steps = 8);
bool ReleaseButton(MouseButton button = MouseButton::kLeft);
// Presses the keys in order and releases them in reverse: {VK_CONTROL, 'Z'} is Ctrl+Z.
bool PressKeys(std::initializer_list<WORD> virtualKeys);
// Types the text character by character as Unicode key strokes.
bool TypeText(const std::wstring& text);

// The centre of a window's rectangle on the screen.
POINT CentreOf(HWND hwnd);

// Makes the window the foreground window and waits until it is.
bool BringToFront(HWND hwnd, Millis timeout = kActionTimeout);

}  // namespace pemka::e2e
