// The options dialog and the extensions dialog on the headless backend, with settings in memory,
// the main window on the in-memory desktop and a scripted colour chooser: the set-up the dialog's
// tests share. The user's part is played inside the modal "show".
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/extensions_dialog.h"
#include "dialogs/options_dialog.h"
#include "foundation/win_constants.h"
#include "support/fake_desktop.h"
#include "support/headless_backend.h"
#include "support/memory_options.h"

namespace pemka {

// A colour chooser that answers as scripted: a colour (OK) or nothing (Cancel).
class ScriptedChooser final : public cCommonDlg {
 public:
  explicit ScriptedChooser(std::optional<std::uint32_t> answer, std::vector<std::uint32_t>* starts)
      : answer_(answer), starts_(starts) {}
  void ShowColor() override {
    starts_->push_back(Color);
    cancelButton_ = !answer_;
    if (answer_) Color = *answer_;
  }

 private:
  std::optional<std::uint32_t> answer_;
  std::vector<std::uint32_t>* starts_;
};

class OptionsDialogTest : public ::testing::Test {
 protected:
  ProgramState program{.productName = "Pemka", .appTitle = "Pemka v2.00", .flgLayered = true};
  MemoryOptions options;
  FakeDesktop desktop;
  formkit::HeadlessBackend backend;
  formkit::Timer timer{"Timer1"};
  WindowHandle main = desktop.Add({.title = "Pemka v2.00",
                                   .style = 0x00CA0000,
                                   .exStyle = win::kWsExLayered,
                                   .foreign = false});
  std::deque<std::optional<std::uint32_t>> chooserAnswers;
  std::vector<std::uint32_t> chooserStarts;

  OptionsContext Context() {
    return {.program = program,
            .options = options,
            .windows = desktop,
            .mainWindow = main,
            .listTimer = &timer,
            .makeColorDialog = [this]() -> std::unique_ptr<cCommonDlg> {
              auto answer = chooserAnswers.front();
              chooserAnswers.pop_front();
              return std::make_unique<ScriptedChooser>(answer, &chooserStarts);
            }};
  }
  // Opens the dialog; `user` acts on it while it is shown.
  void Open(std::function<void(formkit::Form&)> user) {
    backend.onModal = std::move(user);
    ShowOptionsDialog(Context(), backend, nullptr);
  }
  // Opens the extensions dialog the same way; `applied` counts the main window's following.
  void OpenExtensions(std::function<void(formkit::Form&)> user) {
    backend.onModal = std::move(user);
    ShowExtensionsDialog({.program = program,
                          .options = options,
                          .windows = desktop,
                          .mainWindow = main,
                          .applied = [this] { ++applied; }},
                         backend, nullptr);
  }
  int applied = 0;
  bool Closed() const { return !backend.closed.empty(); }
  bool MainTopmost() { return (desktop.At(main).exStyle & win::kWsExTopmost) != 0; }
  // The text typed into a box the focus never leaves.
  static void Type(formkit::Form& f, const char* box, const std::string& text) {
    f.textBox(box).UserFocusChanged(true);
    f.textBox(box).UserSetText(text);
  }
};

}  // namespace pemka
