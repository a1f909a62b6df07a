/*
 * Checks startup. The app title is composed from the product name and version, and the OS major
 * version decides whether layered windows are available. Main is driven through a recording host
 * and a fake desktop. A first instance loads the product name, shows the hourglass, lets events
 * run and shows the main window, then returns true. A later instance only looks up the window
 * titled exactly as the app title, restores and activates it, and returns false.
 */
#include "foundation/startup.h"

#include <gtest/gtest.h>

#include "support/fake_desktop.h"
#include "foundation/win_constants.h"

namespace pemka {
namespace {

TEST(AppTitle, PutsMinorAndRevisionSideBySide) {
  EXPECT_EQ(ComposeAppTitle("Pemka", {2, 0, 0}), "Pemka v2.00");
  EXPECT_EQ(ComposeAppTitle("Pemka", {2, 1, 2}), "Pemka v2.12");
  // Minor and revision are written side by side with no separator or padding: 1 and 2 give 12, 11
  // and 12 give 1112, and 0 and 0 give 00.
  EXPECT_EQ(ComposeAppTitle("Pemka", {10, 11, 12}), "Pemka v10.1112");
}

TEST(LayeredWindows, ExistFromMajorVersionFive) {
  EXPECT_FALSE(LayeredWindowsAvailable(0));
  EXPECT_FALSE(LayeredWindowsAvailable(4));
  EXPECT_TRUE(LayeredWindowsAvailable(5));
  EXPECT_TRUE(LayeredWindowsAvailable(10));
}

// Records each host call as a text step so the tests can compare the order. Only the product name
// id yields a non-empty string.
class FakeHost : public StartupHost {
 public:
  bool running = false;
  std::vector<std::string> steps;
  std::string LoadResourceString(int id) override {
    steps.push_back("LoadString " + std::to_string(id));
    return id == kIdsProductName ? "Pemka" : "";
  }
  bool AnotherInstanceRunning() override { return running; }
  void SetBusy(bool busy) override { steps.push_back(busy ? "Hourglass" : "Pointer"); }
  void DoEvents() override { steps.push_back("DoEvents"); }
  void ShowMainWindow() override { steps.push_back("ShowMainWindow"); }
};

TEST(Main, FirstInstanceShowsTheMainWindowUnderTheHourglass) {
  FakeDesktop desktop;
  // Major version 4 is below the layered-window bound of 5, so flgLayered stays false.
  desktop.SetOsMajorVersion(4);
  FakeHost host;
  ProgramState state;
  EXPECT_TRUE(Main(state, desktop, host));
  EXPECT_EQ(state.appTitle, "Pemka v2.00");
  EXPECT_FALSE(state.flgLayered);
  EXPECT_EQ(host.steps, (std::vector<std::string>{"LoadString 101", "Hourglass", "DoEvents",
                                                  "ShowMainWindow"}));
}

TEST(Main, SecondInstanceRestoresAndActivatesTheRunningWindowByExactTitle) {
  FakeDesktop desktop;
  // A window whose title only starts with the app title must not be matched.
  desktop.Add({.title = "Pemka v2.00 (copy)"});
  WindowHandle first = desktop.Add({.title = "Pemka v2.00"});
  desktop.ShowWindow(first, win::kSwMinimize);
  // Drops the calls made while setting up, so only Main's calls are compared.
  desktop.calls.clear();
  FakeHost host;
  host.running = true;
  ProgramState state;
  EXPECT_FALSE(Main(state, desktop, host));
  EXPECT_TRUE(state.flgLayered);
  EXPECT_FALSE(desktop.IsIconic(first));
  EXPECT_EQ(desktop.foreground(), first);
  EXPECT_EQ(host.steps, (std::vector<std::string>{"LoadString 101"}));
  EXPECT_EQ(desktop.calls, (std::vector<std::string>{
                               "FindWindow(Pemka v2.00)", "OpenIcon(" + std::to_string(first) + ")",
                               "SetForegroundWindow(" + std::to_string(first) + ")"}));
}

TEST(Main, SecondInstanceEndsEvenWhenNoWindowCarriesTheTitle) {
  FakeDesktop desktop;
  FakeHost host;
  host.running = true;
  ProgramState state;
  EXPECT_FALSE(Main(state, desktop, host));
  // With no match, the handle 0 from FindWindow is still passed to OpenIcon and
  // SetForegroundWindow, and Main still returns false.
  EXPECT_EQ(desktop.calls, (std::vector<std::string>{"FindWindow(Pemka v2.00)", "OpenIcon(0)",
                                                     "SetForegroundWindow(0)"}));
}

}  // namespace
}  // namespace pemka
