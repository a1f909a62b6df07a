// The main window on the in-memory desktop, with the headless form backend, settings in memory
// and a tab strip without a window: the set-up the main window's tests share.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/headless_backend.h"
#include "support/fake_desktop.h"
#include "support/memory_options.h"
#include "foundation/win_constants.h"
#include "support/fake_tab_strip.h"
#include "mainwindow/main_form.h"

namespace pemka {

class MainFormTest : public ::testing::Test {
 public:
  // Case tables outside the fixture build windows with it too.
  static constexpr std::uint32_t kResizable = 0x00CF0000;  // WS_OVERLAPPEDWINDOW

 protected:
  ProgramState program{.productName = "Pemka", .appTitle = "Pemka v2.00", .flgLayered = true};
  MemoryOptions options;
  FakeDesktop desktop;
  formkit::HeadlessBackend backend;
  FakeTabStrip* tabs = nullptr;
  std::unique_ptr<MainForm> main;
  WindowHandle self = 0;
  WindowHandle target = 0;
  bool shown = false;

  void SetUp() override {
    main.reset();
    options = MemoryOptions();
    desktop = FakeDesktop();
    backend = formkit::HeadlessBackend();
    shown = false;
    self = desktop.Add({.title = "",
                        .style = 0x00CA0000,
                        .rect = {100, 100, 833, 568},
                        .visible = false,
                        .foreign = false});
    main = std::make_unique<MainForm>(program, options, desktop, backend, [this] {
      auto t = std::make_unique<FakeTabStrip>();
      tabs = t.get();
      return t;
    });
    backend.Attach(main->form());
    target = desktop.Add({.title = "メモ帳", .style = kResizable, .rect = {10, 10, 410, 310}});
  }
  void Load() {
    main->Load(self, [this] { shown = true; });
  }
  formkit::Form& form() { return main->form(); }
  std::string Text(const char* name) { return form().control(name).text(); }
  int Check(const char* name) { return form().check(name).value(); }
  bool Enabled(const char* name) { return form().control(name).enabled(); }
  int SizeMode() { return form().option("optSelect(0)").group()->SelectedIndex(); }
  // The user's actions on the settings panel.
  void UserCheck(const char* name, int value) { form().check(name).UserSetValue(value); }
  void UserType(const char* name, const std::string& text) {
    form().textBox(name).UserSetText(text);
  }
  void UserLeave(const char* name) {
    form().control(name).UserFocusChanged(true);
    form().control(name).UserFocusChanged(false);
  }
  // The three warnings turned off, as the options dialog does.
  void SuppressWarnings() {
    for (const char* key : {"COMPULSION", "ALWAYSTOP", "TRANCEPARENT"})
      options.Set("EXCLAMATIONDIALOG", key, "1");
  }
  // A complete, valid set of stored settings, as after a confirmed options dialog.
  void StoreAll() {
    options.Set("APP", "ALWAYSONTOP", "0");
    options.Set("APP", "AUTORELOAD", "0");
    options.Set("APP", "SELECT", "1");
    options.Set("APP", "OPTION", "0");
    options.Set("APP", "WIDTH", "800");
    options.Set("APP", "HEIGHT", "600");
    options.Set("APP", "RESOLUTION", "2");
    options.Set("APP", "PATTERN", "3");
    for (const char* k : {"MAXIMIZED", "MINIMIZED", "VGA", "MOVE0", "CENTERING"})
      options.Set("APP", k, "0");
  }
};

}  // namespace pemka
