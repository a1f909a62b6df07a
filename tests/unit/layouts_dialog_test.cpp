// The layouts dialog on the headless backend: saving the windows offered under a name (again
// over the same name), editing a window's title into a pattern and making it a rule, the
// hotkey's rules, putting a layout back, and OK writing into the presets dialog's copy while
// Cancel does not.
#include <gtest/gtest.h>

#include "presets/layouts_dialog.h"
#include "presets/presets_dialog.h"
#include "support/fake_desktop.h"
#include "support/headless_backend.h"

namespace pemka {
namespace {

using formkit::kAltKey;
using formkit::kCtrlKey;

constexpr std::uint32_t kResizable = 0x00CF0000;  // WS_OVERLAPPEDWINDOW

class LayoutsDialogTest : public ::testing::Test {
 protected:
  ProgramState program{.productName = "Pemka", .appTitle = "Pemka v2.00"};
  FakeDesktop desktop;
  formkit::HeadlessBackend backend;
  PresetBook book;
  std::vector<std::string> restored;
  std::unique_ptr<LayoutsDialog> dialog;

  void SetUp() override {
    desktop.Add({.title = "メモ - 一",
                 .style = kResizable,
                 .rect = {0, 0, 400, 300},
                 .imageName = "Editor.exe"});
    desktop.Add({.title = "画像",
                 .style = kResizable,
                 .rect = {50, 50, 450, 350},
                 .imageName = "viewer.exe"});
    Preset p;
    p.name = "録画";
    p.hotkey = {'1', kModControl | kModAlt};
    book.presets = {p};
  }
  void Open() {
    dialog = std::make_unique<LayoutsDialog>(
        LayoutsContext{.program = program,
                       .windows = desktop,
                       .book = book,
                       .logLines =
                           [] {
                             return std::vector<std::string>{"12:00:00 a", "12:00:01 b"};
                           },
                       .restore = [this](const WindowLayout& l) { restored.push_back(l.name); }},
        backend);
    backend.Attach(dialog->form());
    dialog->Load();
  }
  formkit::Form& form() { return dialog->form(); }
  void Click(const char* name) { form().button(name).UserClick(); }
};

TEST_F(LayoutsDialogTest, SavesEditsAndWritesOnOkOnly) {
  Open();
  EXPECT_FALSE(form().control("cmdRestore").enabled());
  EXPECT_EQ(form().list("lstLog").count(), 2);
  Click("cmdCapture");
  ASSERT_EQ(backend.messageBoxes.size(), 1u);
  EXPECT_EQ(backend.messageBoxes[0].text, kLayoutNameEmpty);

  form().textBox("txtLayoutName").UserSetText("  仕事\u3000");
  Click("cmdCapture");
  ASSERT_EQ(dialog->layouts().size(), 1u);
  EXPECT_EQ(dialog->layouts()[0].name, "仕事");
  EXPECT_EQ(form().list("lstEntries").count(), 2);
  EXPECT_EQ(form().list("lstEntries").listIndex(), 0);
  EXPECT_FALSE(form().control("chkKeep").enabled());

  // The first window: its title made a pattern and a rule that keeps it.
  form().textBox("txtTitle").UserSetText("メモ - *");
  form().check("chkRule").UserSetValue(1);
  EXPECT_TRUE(form().control("chkKeep").enabled());
  form().check("chkKeep").UserSetValue(1);
  form().textBox("txtTimeout").UserSetText("50");  // below the least: not taken
  form().textBox("txtTimeout").UserSetText("3000");
  const LayoutWindow& w = dialog->layouts()[0].windows[0];
  EXPECT_EQ(w.title, "メモ - *");
  EXPECT_TRUE(w.rule && w.keep);
  EXPECT_EQ(w.settleTimeoutMs, 3000);
  EXPECT_EQ(form().list("lstEntries").List(0), "Editor.exe\tメモ - *\t現れたら配置・保つ");

  // Saved again under the same name: the windows anew, the switches of the layout kept.
  form().check("chkDisplays").UserSetValue(1);
  Click("cmdCapture");
  ASSERT_EQ(dialog->layouts().size(), 1u);
  EXPECT_TRUE(dialog->layouts()[0].onDisplayChange);
  EXPECT_EQ(dialog->layouts()[0].windows[0].title, "メモ - 一");

  Click("cmdRestore");
  EXPECT_EQ(restored, std::vector<std::string>{"仕事"});
  EXPECT_TRUE(book.layouts.empty());
  Click("cmdOk");
  ASSERT_EQ(book.layouts.size(), 1u);
  EXPECT_EQ(book.layouts[0].windows.size(), 2u);

  // Cancel leaves the copy as it was.
  Open();
  Click("cmdDeleteLayout");
  EXPECT_TRUE(dialog->layouts().empty());
  Click("cmdCancel");
  EXPECT_EQ(book.layouts.size(), 1u);
}

TEST_F(LayoutsDialogTest, AHotkeyOfAPresetOrWithoutCtrlOrAltIsRefused) {
  book.layouts = {WindowLayout{.name = "A"}, WindowLayout{.name = "B", .hotkey = {'B', kModAlt}}};
  Open();
  auto& key = form().get<formkit::HotkeyBox>("hkyLayout");
  key.UserSetHotkey('1', kCtrlKey | kAltKey);  // the preset's
  ASSERT_EQ(backend.notices.size(), 1u);
  EXPECT_NE(backend.notices[0].text.find("プリセット「録画」"), std::string::npos);
  key.UserSetHotkey('B', kAltKey);  // the other layout's
  EXPECT_NE(backend.notices.back().text.find("レイアウト「B」"), std::string::npos);
  key.UserSetHotkey('Q', 0);
  EXPECT_EQ(backend.notices.back().text, kHotkeyNeedsModifier);
  EXPECT_TRUE(dialog->layouts()[0].hotkey.empty());
  key.UserSetHotkey('L', kCtrlKey | kAltKey);
  EXPECT_EQ(dialog->layouts()[0].hotkey, (Hotkey{'L', kModControl | kModAlt}));
  EXPECT_EQ(form().list("lstLayouts").List(0), "A\tCtrl+Alt+L");
}

}  // namespace
}  // namespace pemka
