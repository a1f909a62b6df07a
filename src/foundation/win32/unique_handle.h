// Owning wrappers for the GDI, USER and kernel handles the program creates: std::unique_ptr
// with a deleter per handle type, so a handle is released exactly once and never copied. A
// window is owned this way only where nothing else destroys it: a window without a parent or an
// owner that the program keeps beside another (a form's tooltip and notice balloon).
//
// Wrap a freshly created handle with Adopt<UniqueX>(handle). In test builds
// (PEMKA_COUNT_HANDLES) every wrapper type keeps a count of its live handles, which tests read
// with LiveHandles(): the system's own counters are not available everywhere.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <type_traits>

namespace pemka::win32 {

enum class HandleKind {
  Font,
  Brush,
  Pen,
  Menu,
  Region,
  Bitmap,
  Icon,
  Cursor,
  Kernel,
  Window,
  Count
};

#ifdef PEMKA_COUNT_HANDLES
inline std::atomic<int> liveHandleCounts[static_cast<int>(HandleKind::Count)];
inline void CountHandle(HandleKind kind, int delta) {
  liveHandleCounts[static_cast<int>(kind)] += delta;
}
// Live handles of the kind that are held by wrappers.
inline int LiveHandles(HandleKind kind) { return liveHandleCounts[static_cast<int>(kind)]; }
#else
inline void CountHandle(HandleKind, int) {}
inline int LiveHandles(HandleKind) { return 0; }
#endif

template <typename H, HandleKind K, typename R, R(WINAPI* Release)(H)>
struct HandleDeleter {
  using pointer = H;
  static constexpr HandleKind kKind = K;
  void operator()(H h) const {
    if (!h) return;
    Release(h);
    CountHandle(K, -1);
  }
};

// GDI objects are released with DeleteObject whatever their type.
template <typename H, HandleKind K>
struct GdiDeleter {
  using pointer = H;
  static constexpr HandleKind kKind = K;
  void operator()(H h) const {
    if (!h) return;
    DeleteObject(h);
    CountHandle(K, -1);
  }
};

struct KernelHandleDeleter {
  using pointer = HANDLE;
  static constexpr HandleKind kKind = HandleKind::Kernel;
  void operator()(HANDLE h) const {
    if (!h || h == INVALID_HANDLE_VALUE) return;
    CloseHandle(h);
    CountHandle(HandleKind::Kernel, -1);
  }
};

using UniqueFont =
    std::unique_ptr<std::remove_pointer_t<HFONT>, GdiDeleter<HFONT, HandleKind::Font>>;
using UniqueBrush =
    std::unique_ptr<std::remove_pointer_t<HBRUSH>, GdiDeleter<HBRUSH, HandleKind::Brush>>;
using UniquePen = std::unique_ptr<std::remove_pointer_t<HPEN>, GdiDeleter<HPEN, HandleKind::Pen>>;
using UniqueRegion =
    std::unique_ptr<std::remove_pointer_t<HRGN>, GdiDeleter<HRGN, HandleKind::Region>>;
using UniqueBitmap =
    std::unique_ptr<std::remove_pointer_t<HBITMAP>, GdiDeleter<HBITMAP, HandleKind::Bitmap>>;
using UniqueMenu = std::unique_ptr<std::remove_pointer_t<HMENU>,
                                   HandleDeleter<HMENU, HandleKind::Menu, BOOL, DestroyMenu>>;
using UniqueIcon = std::unique_ptr<std::remove_pointer_t<HICON>,
                                   HandleDeleter<HICON, HandleKind::Icon, BOOL, DestroyIcon>>;
// Cursors loaded without LR_SHARED (HCURSOR is the same type as HICON).
using UniqueCursor =
    std::unique_ptr<std::remove_pointer_t<HCURSOR>,
                    HandleDeleter<HCURSOR, HandleKind::Cursor, BOOL, DestroyCursor>>;
using UniqueHandle = std::unique_ptr<void, KernelHandleDeleter>;
using UniqueWindow = std::unique_ptr<std::remove_pointer_t<HWND>,
                                     HandleDeleter<HWND, HandleKind::Window, BOOL, DestroyWindow>>;

// Takes ownership of a freshly created handle; a null (or, for kernel handles, invalid) handle
// gives an empty wrapper.
template <typename Unique>
Unique Adopt(typename Unique::pointer h) {
  using Deleter = typename Unique::deleter_type;
  if (!h) return Unique();
  if constexpr (std::is_same_v<Deleter, KernelHandleDeleter>) {
    if (h == INVALID_HANDLE_VALUE) return Unique();
  }
  CountHandle(Deleter::kKind, +1);
  return Unique(h);
}

}  // namespace pemka::win32
