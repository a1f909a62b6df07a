// The published values of the Win32 constants that the portable code uses. The logic never
// includes <windows.h>; the Windows build checks these against the system headers.
#pragma once

#include <cstdint>

namespace pemka::win {

// Window styles.
inline constexpr std::uint32_t kWsChild = 0x40000000;
inline constexpr std::uint32_t kWsVisible = 0x10000000;
// Two bits together, so a window has a caption only when (style & kWsCaption) == kWsCaption, not
// merely when the result is nonzero.
inline constexpr std::uint32_t kWsCaption = 0x00C00000;
inline constexpr std::uint32_t kWsSysMenu = 0x00080000;
inline constexpr std::uint32_t kWsThickFrame = 0x00040000;
inline constexpr std::uint32_t kWsMinimizeBox = 0x00020000;
inline constexpr std::uint32_t kWsMaximizeBox = 0x00010000;
// The extended styles reuse bit values of the plain styles (kWsExLayered and kWsSysMenu are both
// 0x00080000), so each must go with the index it belongs to: kGwlExStyle for these, kGwlStyle for
// the ones above.
inline constexpr std::uint32_t kWsExTopmost = 0x00000008;
inline constexpr std::uint32_t kWsExLayered = 0x00080000;
inline constexpr std::uint32_t kWsExToolWindow = 0x00000080;
inline constexpr std::uint32_t kWsExTransparent = 0x00000020;  // clicks go to the windows below
// An edit control style: it is ORed into a text box's plain style so the box takes digits only.
inline constexpr std::uint32_t kEsNumber = 0x2000;

// GetWindowLong indexes.
inline constexpr int kGwlStyle = -16;
// Negative indexes select the style fields, not a byte offset into a window's extra memory.
inline constexpr int kGwlExStyle = -20;

// GetWindow relations.
inline constexpr unsigned kGwHwndFirst = 0;
inline constexpr unsigned kGwHwndLast = 1;
inline constexpr unsigned kGwHwndNext = 2;
inline constexpr unsigned kGwHwndPrev = 3;
inline constexpr unsigned kGwOwner = 4;
// From the desktop window, kGwChild gives the topmost top-level window; kGwHwndNext then walks
// down the Z order.
inline constexpr unsigned kGwChild = 5;

// SetWindowPos.
inline constexpr std::intptr_t kHwndTop = 0;
inline constexpr std::intptr_t kHwndBottom = 1;
// Signed and pointer-wide, because SetWindowPos takes these values where it takes an insert-after
// handle.
inline constexpr std::intptr_t kHwndTopmost = -1;
inline constexpr std::intptr_t kHwndNoTopmost = -2;
inline constexpr std::uint32_t kSwpNoSize = 0x0001;
inline constexpr std::uint32_t kSwpNoMove = 0x0002;
inline constexpr std::uint32_t kSwpNoZOrder = 0x0004;
inline constexpr std::uint32_t kSwpNoActivate = 0x0010;
inline constexpr std::uint32_t kSwpShowWindow = 0x0040;
inline constexpr std::uint32_t kSwpHideWindow = 0x0080;
// SetWindowPos returns without waiting for the thread that owns the window.
inline constexpr std::uint32_t kSwpAsyncWindowPos = 0x4000;

// ShowWindow.
inline constexpr int kSwHide = 0;
inline constexpr int kSwShowNormal = 1;
inline constexpr int kSwShowMinimized = 2;
inline constexpr int kSwShowMaximized = 3;
inline constexpr int kSwShow = 5;
inline constexpr int kSwMinimize = 6;
inline constexpr int kSwRestore = 9;

// Messages.
inline constexpr std::uint32_t kWmNull = 0x0000;
inline constexpr std::uint32_t kWmDestroy = 0x0002;
inline constexpr std::uint32_t kWmClose = 0x0010;
inline constexpr std::uint32_t kWmNcDestroy = 0x0082;
inline constexpr std::uint32_t kWmSysCommand = 0x0112;
// Passed as wParam with kWmSysCommand.
inline constexpr std::uint32_t kScMinimize = 0xF020;
inline constexpr std::uint32_t kScMaximize = 0xF030;
inline constexpr std::uint32_t kScRestore = 0xF120;
inline constexpr std::uint32_t kEmLimitText = 0x00C5;

// Layered windows.
inline constexpr std::uint32_t kLwaColorKey = 1;
// Flags that can be combined: with kLwaAlpha alone, the colour key is ignored.
inline constexpr std::uint32_t kLwaAlpha = 2;

// Message boxes.
inline constexpr std::uint32_t kMbOk = 0x0;
inline constexpr std::uint32_t kMbOkCancel = 0x1;
inline constexpr std::uint32_t kMbYesNoCancel = 0x3;
inline constexpr std::uint32_t kMbYesNo = 0x4;
// ORed with one button set: kMbYesNo | kMbIconQuestion is 0x24.
inline constexpr std::uint32_t kMbIconError = 0x10;
inline constexpr std::uint32_t kMbIconQuestion = 0x20;
inline constexpr std::uint32_t kMbIconWarning = 0x30;
inline constexpr std::uint32_t kMbIconInformation = 0x40;
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

// Virtual key codes.
inline constexpr int kVkEscape = 0x1B;
// A letter's key code is its uppercase character code.
inline constexpr int kVkY = 'Y';
inline constexpr int kVkZ = 'Z';

// System colours.
inline constexpr int kColorWindow = 5;
// Indexes into the system colours, not colour values.
inline constexpr int kColorBtnFace = 15;

}  // namespace pemka::win
