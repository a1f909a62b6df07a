// Layouts and rules against the real Pemka.exe and the targets program: --save-layout and
// --layout put every window back exactly and name the one not found; a rule places a window as
// it appears (the plain one, the main window after a splash, one titled only after it is made,
// the system's Notepad), exactly in its visible frame and client area; a window that never
// settles and a hung one are left alone while Pemka keeps taking clicks. (Keep needs the system's
// reports of other programs' moves, which Wine does not send; the unit tests hold it.)
#include <windows.h>

#include "driver/desktop.h"
#include "driver/files.h"
#include "driver/wait.h"
#include "pemka_fixture.h"

namespace pemka::e2e {
namespace {

RECT ClientOnScreen(HWND h) {
  RECT r{};
  GetClientRect(h, &r);
  MapWindowPoints(h, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

RECT WindowRectOf(HWND h) {
  RECT r{};
  GetWindowRect(h, &r);
  return r;
}

class LayoutsTest : public WithSharedTargets<PemkaTest> {
 protected:
  void SetUp() override {
    PemkaTest::SetUp();
    StartTargets();
  }
  std::wstring PresetsPath() { return JoinPath(session_.Folder(), L"presets.txt"); }
  bool WritePresets(std::string_view text) { return WriteFileBytes(PresetsPath(), text); }
};

TEST_F(LayoutsTest, SavedAndPutBackByTheCommandLineWithTheWindowNotFoundNamed) {
  HWND a = Open("resizable at 40 40 420 300", "配置 A");
  HWND b = Open("menubar at 500 60 360 280", "配置 B");
  HWND c = Open("resizable at 200 380 300 200", "配置 C");
  const RECT before[] = {WindowRectOf(a), WindowRectOf(b), WindowRectOf(c)};
  const RECT clientB = ClientOnScreen(b);
  const CommandResult saved = Command({L"--save-layout", L"仕事"});
  ASSERT_EQ(saved.code, 0u) << saved.output;
  EXPECT_NE(saved.output.find("配置 B"), std::string::npos) << saved.output;

  for (HWND h : {a, b, c}) SetWindowPos(h, nullptr, 5, 5, 250, 150, SWP_NOZORDER | SWP_NOACTIVATE);
  const CommandResult dry = Command({L"--layout", L"仕事", L"--dry-run"});
  EXPECT_EQ(dry.code, 0u) << dry.output;
  EXPECT_TRUE(SameRect(WindowRectOf(a), MakeRect(5, 5, 250, 150)));

  const CommandResult put = Command({L"--layout", L"仕事"});
  EXPECT_EQ(put.code, 0u) << put.output;
  const HWND all[] = {a, b, c};
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(SameRect(WindowRectOf(all[i]), before[i]))
        << i << ": " << RectText(WindowRectOf(all[i])) << " instead of " << RectText(before[i]);
  EXPECT_TRUE(SameRect(ClientOnScreen(b), clientB));

  ASSERT_TRUE(targets_.Close(c));
  const CommandResult missing = Command({L"--layout", L"仕事"});
  EXPECT_EQ(missing.code, 8u) << missing.output;
  EXPECT_NE(missing.output.find("not found: pemka_targets.exe「配置 C」"), std::string::npos)
      << missing.output;
  EXPECT_EQ(Command({L"--layout", L"ない"}).code, 2u);
}

// Rules on windows of the targets program: where each window goes, and how long it may take.
const char* const kRulesText =
    "[Pemka]\r\nversion=1\r\n"
    "[Layout]\r\nname=規則\r\n"
    "[LayoutWindow]\r\nprogram=pemka_targets.exe\r\ntitle=規則 置く*\r\n"
    "frame=300,200,940,600\r\nrule=1\r\nsettle_timeout_ms=3000\r\n"
    "[LayoutWindow]\r\nprogram=pemka_targets.exe\r\ntitle=規則 保つ*\r\n"
    "frame=320,220,960,620\r\nrule=1\r\nkeep=1\r\n"
    "[LayoutWindow]\r\nprogram=pemka_targets.exe\r\ntitle=規則 動く*\r\n"
    "frame=340,240,980,640\r\nrule=1\r\nsettle_timeout_ms=1500\r\n"
    "[LayoutWindow]\r\nprogram=pemka_targets.exe\r\ntitle=規則 名前*\r\n"
    "frame=360,260,1000,660\r\nrule=1\r\nsettle_timeout_ms=10000\r\n";

TEST_F(LayoutsTest, RulesPlaceAppearingWindowsExactlyAndLeaveTheRestAlone) {
  ASSERT_TRUE(WritePresets(kRulesText));
  StartPemka();
  const RECT placed = MakeRect(300, 200, 640, 400);
  HWND plain = Open("resizable at 10 10 300 200", "規則 置く 一");
  EXPECT_TRUE(WaitForState(plain, [&](const TargetState& s) { return SameRect(s.rect, placed); }))
      << RectText(WindowRectOf(plain));
  // Without a composed desktop the visible frame is the window rectangle, and the client area
  // lies inside it by the frame and caption of its style.
  RECT frame{0, 0, 0, 0};
  AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
  const RECT client = ClientOnScreen(plain);
  EXPECT_TRUE(SameRect(client, RECT{placed.left - frame.left, placed.top - frame.top,
                                    placed.right - frame.right, placed.bottom - frame.bottom}))
      << RectText(client);

  // The splash is no match; the main window after it is.
  Open("splash at 20 20 300 200", "規則 置く 二");
  HWND main = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (main = FindWindowW(nullptr, L"規則 置く 二")) != nullptr; },
                        kActionTimeout));
  EXPECT_TRUE(WaitUntil([&] { return SameRect(WindowRectOf(main), placed); }, kActionTimeout))
      << RectText(WindowRectOf(main));

  // A window made as "Untitled" and named only later, as it is shown (the system reports its
  // creation, not its new title): placed once its title comes.
  HWND named = Open("titledlater at 40 40 300 200", "規則 名前");
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(named) != FALSE; }, kActionTimeout));
  EXPECT_TRUE(WaitUntil([&] { return SameRect(WindowRectOf(named), MakeRect(360, 260, 640, 400)); },
                        kActionTimeout))
      << RectText(WindowRectOf(named));

  // A window that keeps moving itself never settles: left where it is.
  HWND wanders = Open("wanders at 30 30 300 200", "規則 動く");
  Sleep(2500);  // the assertion: longer than its rule waits for it to settle
  const RECT wandering = WindowRectOf(wanders);
  EXPECT_EQ(wandering.top, 30) << RectText(wandering);
  EXPECT_EQ(wandering.right - wandering.left, 300) << RectText(wandering);

  // A hung window is skipped; Pemka keeps taking clicks meanwhile.
  constexpr Millis kHang{6000};
  HWND hung = Open("hung at 50 50 300 200", "規則 置く 三");
  ASSERT_TRUE(targets_.Hang(hung, kHang));
  for (bool on : {true, false, true, false}) {
    ASSERT_TRUE(main_->Click("chkMove0")) << main_->Error();
    EXPECT_TRUE(WaitUntil([&] { return main_->Checked("chkMove0") == on; }, Millis(1000)));
    Sleep(300);  // the clicks spread over the rule's wait
  }
  // Its rule's wait (3 s) is long over when the window answers again.
  ASSERT_TRUE(WaitUntil([&] { return Responds(hung, 100); }, kHang + kActionTimeout));
  Sleep(1500);  // the assertion: no placement arrives once it answers
  EXPECT_TRUE(SameRect(WindowRectOf(hung), MakeRect(50, 50, 300, 200)))
      << RectText(WindowRectOf(hung));
}

// The system's Notepad, started after Pemka, is placed by a rule on its program and title.
TEST_F(LayoutsTest, ARulePlacesTheSystemsNotepadAsItStarts) {
  ASSERT_TRUE(
      WritePresets("[Pemka]\r\nversion=1\r\n[Layout]\r\nname=メモ\r\n"
                   "[LayoutWindow]\r\nprogram=notepad.exe\r\ntitle=* - メモ帳\r\n"
                   "frame=120,90,820,590\r\nrule=1\r\n"));
  StartPemka();
  ChildProcess notepad;
  ASSERT_TRUE(notepad.Start(L"C:\\windows\\system32\\notepad.exe", L"", {})) << notepad.Error();
  HWND window = nullptr;
  EXPECT_TRUE(WaitUntil(
      [&] {
        const auto shown = TopLevelWindowsOf(notepad.Pid(), true);
        if (!shown.empty()) window = shown.front();
        return window != nullptr;
      },
      kStartTimeout));
  if (window) {
    const RECT placed = MakeRect(120, 90, 700, 500);
    EXPECT_TRUE(WaitUntil([&] { return SameRect(WindowRectOf(window), placed); }, kActionTimeout))
        << RectText(WindowRectOf(window));
    // Its client area moved and sized with it: inside the frame, below the caption and menu.
    const RECT client = ClientOnScreen(window);
    EXPECT_GT(client.left, placed.left);
    EXPECT_GT(client.top, placed.top);
    EXPECT_LT(client.right, placed.right);
    EXPECT_LT(client.bottom, placed.bottom);
  }
  notepad.Kill();
}

}  // namespace
}  // namespace pemka::e2e
