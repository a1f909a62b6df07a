// --layout and --save-layout: a saved layout goes back on the windows, what was not found is
// named with its own exit code, and a layout of the same name keeps its hotkey and switches.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <sstream>

#include "command_lines.h"
#include "commandline/layout_command.h"
#include "support/fake_desktop.h"

namespace pemka {
namespace {

constexpr std::uint32_t kResizable = 0x00CF0000;  // WS_OVERLAPPEDWINDOW

class LayoutCommandTest : public ::testing::Test {
 protected:
  FakeDesktop desktop;
  WindowHandle a, b;
  Lines out;
  std::string folder;

  void SetUp() override {
    char name[] = "/tmp/pemka-layout-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    folder = std::string(name) + "/";
    a = desktop.Add(
        {.title = "A 文書", .style = kResizable, .rect = {10, 10, 410, 310}, .imageName = "a.exe"});
    b = desktop.Add(
        {.title = "B", .style = kResizable, .rect = {500, 100, 900, 400}, .imageName = "b.exe"});
  }
  void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }

  PresetBook Saved() { return PresetStore(SystemFiles(), folder).Load(false).book; }
  int Save(const std::string& name) {
    PresetStore store(SystemFiles(), folder);
    PresetBook book = store.Load(false).book;
    return RunSaveLayoutCommand({.saveLayout = name}, desktop, out, store, book);
  }
  int Restore(const std::string& name, bool dryRun = false) {
    return RunLayoutCommand({.layout = name, .dryRun = dryRun}, desktop, out, Saved());
  }
};

TEST_F(LayoutCommandTest, ASavedLayoutGoesBackAndKeepsItsSwitchesWhenSavedAgain) {
  ASSERT_EQ(Save("仕事"), 0) << out.All();
  {
    PresetStore store(SystemFiles(), folder);
    PresetBook book = store.Load(false).book;
    book.FindLayout("仕事")->hotkey = {'L', kModControl};
    book.FindLayout("仕事")->onDisplayChange = true;
    ASSERT_TRUE(store.Save(book));
  }
  desktop.MoveWindow(a, 0, 0, 100, 100, true);
  desktop.MoveWindow(b, 0, 0, 100, 100, true);
  EXPECT_EQ(Restore("仕事", true), 0);
  EXPECT_EQ(desktop.GetWindowRect(a), (Rect{0, 0, 100, 100}));
  EXPECT_EQ(Restore("仕事"), 0) << out.All();
  EXPECT_EQ(desktop.GetWindowRect(a), (Rect{10, 10, 410, 310}));
  EXPECT_EQ(desktop.GetWindowRect(b), (Rect{500, 100, 900, 400}));

  // Saved again with one window: the hotkey and the switch stay.
  desktop.Destroy(b);
  ASSERT_EQ(Save("仕事"), 0);
  const PresetBook book = Saved();
  ASSERT_EQ(book.layouts.size(), 1u);
  EXPECT_EQ(book.layouts[0].windows.size(), 1u);
  EXPECT_EQ(book.layouts[0].hotkey, (Hotkey{'L', kModControl}));
  EXPECT_TRUE(book.layouts[0].onDisplayChange);
}

// Two windows of one program with one title: the dry run says which window each entry takes, by
// its handle and its place, so the two lines differ.
TEST_F(LayoutCommandTest, TheDryRunTellsSameTitledWindowsApart) {
  const WindowHandle twin = desktop.Add(
      {.title = "A 文書", .style = kResizable, .rect = {20, 30, 320, 230}, .imageName = "a.exe"});
  ASSERT_EQ(Save("L"), 0) << out.All();
  out.lines.clear();
  EXPECT_EQ(Restore("L", true), 0) << out.All();
  auto line = [](WindowHandle h, const char* place) {
    std::ostringstream hex;
    hex << std::uppercase << std::hex << h;
    return "(A 文書, 0x" + hex.str() + ", " + place + ")";
  };
  const std::string all = out.All();
  EXPECT_NE(all.find(line(a, "10,10 400x300")), std::string::npos) << all;
  EXPECT_NE(all.find(line(twin, "20,30 300x200")), std::string::npos) << all;
}

TEST_F(LayoutCommandTest, WindowsNotFoundAreNamedWithTheirOwnExitCode) {
  ASSERT_EQ(Save("L"), 0);
  desktop.Destroy(b);
  out.lines.clear();
  EXPECT_EQ(Restore("L"), static_cast<int>(CommandExit::SomeNotFound));
  EXPECT_NE(out.All().find("not found: b.exe「B」"), std::string::npos) << out.All();
  desktop.Destroy(a);
  EXPECT_EQ(Restore("L"), static_cast<int>(CommandExit::NoWindow));
  EXPECT_EQ(Restore("none"), static_cast<int>(CommandExit::BadArguments));
}

TEST_F(LayoutCommandTest, AWindowThatDoesNotAnswerGivesItsCode) {
  ASSERT_EQ(Save("L"), 0);
  desktop.At(a).hung = true;
  EXPECT_EQ(Restore("L"), static_cast<int>(CommandExit::NotAnswering));
}

TEST_F(LayoutCommandTest, NothingToSaveOrAFileThatMayNotBeWrittenIsSaid) {
  FakeDesktop empty;
  PresetStore store(SystemFiles(), folder);
  EXPECT_EQ(RunSaveLayoutCommand({.saveLayout = "L"}, empty, out, store, {}),
            static_cast<int>(CommandExit::NoWindow));
  // A damaged file is left as it is.
  std::system(("printf 'garbage\\n' > '" + folder + "presets.txt'").c_str());
  EXPECT_EQ(Save("L"), static_cast<int>(CommandExit::NotSaved));
  EXPECT_FALSE(ReadPresetText("garbage\n").book);
}

}  // namespace
}  // namespace pemka
