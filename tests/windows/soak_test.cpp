// Soak: many list rebuilds, apply-and-undo round trips and dialog openings on real windows, with
// the program's own counts of live GDI, USER and kernel handles back at their start afterwards
// (Wine's GetGuiResources reports 0, so the RAII wrappers count).
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "adjustment/apply.h"
#include "adjustment/undo.h"
#include "dialogs/about_dialog.h"
#include "dialogs/options_dialog.h"
#include "formkit/form.h"
#include "formkit/win32/win32_backend.h"
#include "foundation/win32/unique_handle.h"
#include "foundation/win32/window_system_win32.h"
#include "mainwindow/main_layout.h"
#include "selection/window_list.h"
#include "support/memory_options.h"

namespace pemka {
namespace {

using win32::HandleKind;

// Fills one slot per handle kind, from 0 up to Count, with the wrappers' live count, so two
// snapshots can be compared with == in a single expectation.
std::array<int, static_cast<int>(HandleKind::Count)> Counts() {
  std::array<int, static_cast<int>(HandleKind::Count)> c{};
  for (int k = 0; k < static_cast<int>(HandleKind::Count); ++k)
    c[k] = win32::LiveHandles(static_cast<HandleKind>(k));
  return c;
}

// Formats a snapshot as "name=count " pairs. The names must follow HandleKind's order; the
// static_assert only catches a difference in how many there are, not a reordering.
std::string Text(const std::array<int, static_cast<int>(HandleKind::Count)>& c) {
  static constexpr const char* names[] = {"font",   "brush", "pen",    "menu",   "region",
                                          "bitmap", "icon",  "cursor", "kernel", "window"};
  static_assert(std::size(names) == static_cast<std::size_t>(HandleKind::Count));
  std::string s;
  for (int k = 0; k < static_cast<int>(HandleKind::Count); ++k)
    s += std::string(names[k]) + "=" + std::to_string(c[k]) + " ";
  return s;
}

// Dispatches every message already queued for this thread without waiting, so repaints and window
// destruction finish before handles are counted.
void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// Members are initialized in declaration order: backend before form, which takes it, and form
// before controls, whose initializer Bound() builds and binds that form.
class SoakTest : public ::testing::Test {
 protected:
  formkit::Win32Backend backend{GetModuleHandleW(nullptr)};
  formkit::Form form{"frmMain", backend};
  MainControls controls = Bound();
  Win32WindowSystem windows;
  ProgramState program{.productName = "Pemka", .appTitle = "Pemka v2.00", .flgLayered = true};
  MainState state;
  MemoryOptions options;
  HWND main = nullptr;
  std::vector<HWND> targets;

  MainControls Bound() {
    BuildMainWindow(form);
    return BindMainControls(form);
  }
  void SetUp() override {
    // Set before any form window exists; a later window's destruction must not end the message
    // loop the next test relies on.
    backend.SetQuitOnLastWindow(false);
    main = backend.CreateFormWindow(form, WS_OVERLAPPEDWINDOW, 0);
    ASSERT_NE(main, nullptr);
    ShowWindow(main, SW_SHOW);
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"PemkaSoakTarget";
    RegisterClassW(&wc);
    // Twenty visible 300x200 windows, each shifted by one pixel, give the list rows to show and
    // Apply a target whose original width is known.
    for (int i = 0; i < 20; ++i) {
      std::wstring title = L"soak " + std::to_wstring(i);
      targets.push_back(CreateWindowExW(0, wc.lpszClassName, title.c_str(),
                                        WS_OVERLAPPEDWINDOW | WS_VISIBLE, 600 + i, 100 + i, 300,
                                        200, nullptr, nullptr, wc.hInstance, nullptr));
    }
  }
  void TearDown() override {
    for (HWND h : targets) DestroyWindow(h);
    backend.DestroyFormWindow(form);
  }
};

TEST_F(SoakTest, AThousandListRebuildsLeaveTheHandleCountsWhereTheyWere) {
  WindowList list(controls.list, form, windows, program);
  list.SetSelf(reinterpret_cast<WindowHandle>(main));
  list.Wire();
  list.ReloadWindowList("");
  Pump();
  // Taken after one full reload and a pump, so what the first load creates and keeps is not
  // counted as a leak.
  const auto before = Counts();
  for (int i = 0; i < 1000; ++i) {
    // Odd passes clear the list first. Passes not divisible by 3 keep the selected title: i=3
    // clears and reloads with "", while i=4 keeps the rows and the selection.
    if (i % 2) controls.list.lstWindows.Clear();  // every other one refills all rows
    list.ReloadWindowList(i % 3 ? list.SelectedTitle() : "");
    // Pumps at i = 0, 100, …, 900, so queued messages never pile up over the whole run.
    if (i % 100 == 0) Pump();
  }
  Pump();
  std::printf("  handles after 1,000 rebuilds: %s(before: %s)\n", Text(Counts()).c_str(),
              Text(before).c_str());
  EXPECT_EQ(Counts(), before);
}

TEST_F(SoakTest, AThousandApplyAndUndoRoundTripsLeaveTheHandleCountsWhereTheyWere) {
  controls.settings.txtWidth.SetText("320");
  controls.settings.txtHeight.SetText("240");
  controls.settings.chkTransparent.SetValue(1);
  Undo undo(controls.settings.cmdUndo, form, state, program, options, windows);
  Apply apply(controls.settings, form, state, program, options, windows, undo);
  undo.Wire();
  auto target = reinterpret_cast<WindowHandle>(targets.front());
  // One round first: the form's brush cache fills as the first repaints ask for its colours.
  apply.ChangeWindowStyle(target, false);
  undo.Click();
  Pump();
  const auto before = Counts();
  for (int i = 0; i < 1000; ++i) {
    apply.ChangeWindowStyle(target, false);
    undo.Click();
    if (i % 100 == 0) Pump();
  }
  Pump();
  std::printf("  handles after 1,000 apply + undo: %s(before: %s)\n", Text(Counts()).c_str(),
              Text(before).c_str());
  EXPECT_EQ(Counts(), before);
  RECT r{};
  GetWindowRect(targets.front(), &r);
  // The window was set to 320 wide. Its original 300 after the last undo shows that undo restored
  // the size, not only the handles.
  EXPECT_EQ(r.right - r.left, 300) << "undone every time";
}

TEST_F(SoakTest, AHundredOpeningsOfEachDialogLeaveTheHandleCountsWhereTheyWere) {
  // Returns 42 without opening anything, so the About dialog gets the Shell it requires and the
  // test never starts another program.
  struct NoShell final : Shell {
    std::intptr_t Open(const std::string&, WindowHandle) override { return 42; }
  } shell;
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  auto openOnce = [&] {
    {
      // Each dialog lives in its own block, so its window is destroyed and then its object, before
      // the next dialog opens.
      OptionsDialog options1({.program = program, .options = options, .windows = windows}, backend);
      options1.Load();
      ASSERT_NE(backend.CreateFormWindow(options1.form(), style, 0, main), nullptr);
      Pump();
      backend.DestroyFormWindow(options1.form());
    }
    {
      AboutDialog about({.program = program, .windows = windows, .shell = shell}, backend);
      about.Load();
      ASSERT_NE(backend.CreateFormWindow(about.form(), style, 0, main), nullptr);
      Pump();
      backend.DestroyFormWindow(about.form());
    }
  };
  openOnce();  // the first opening loads what stays for the program's life (shared cursors)
  const auto before = Counts();
  // After these 100 passes, each dialog has been opened 101 times; only the first is outside the
  // comparison.
  for (int i = 0; i < 100; ++i) openOnce();
  Pump();
  std::printf("  handles after 100 openings of each dialog: %s(before: %s)\n",
              Text(Counts()).c_str(), Text(before).c_str());
  EXPECT_EQ(Counts(), before);
}

}  // namespace
}  // namespace pemka
