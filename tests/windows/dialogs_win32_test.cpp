// The dialogs' Win32 pieces against the real system: the shell's open (ShellExecuteW), the
// colour chooser (ChooseColorW), driven from another thread as a user would, and the options
// dialog's size basis group as real windows.
#include <windows.h>
#include <cderr.h>
#include <commdlg.h>
#include <objbase.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "dialogs/extensions_dialog.h"
#include "dialogs/options_dialog.h"
#include "dialogs/win32/common_dialog_win32.h"
#include "dialogs/win32/shell_win32.h"
#include "formkit/form.h"
#include "formkit/win32/win32_backend.h"
#include "foundation/utf16_text.h"
#include "support/fake_desktop.h"
#include "support/headless_backend.h"
#include "support/memory_options.h"

namespace pemka {
namespace {

namespace fs = std::filesystem;

std::string Utf8(const fs::path& path) {
  std::wstring wide = path.wstring();
  return ToUtf8(std::u16string(wide.begin(), wide.end()));
}

// A fresh folder under the temporary folder, removed afterwards.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::wstring& name) : path_(fs::temp_directory_path() / name) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }
  fs::path Touch(const std::wstring& name) const {
    fs::path file = path_ / name;
    HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      DWORD written = 0;
      WriteFile(h, "Pemka\r\n", 7, &written, nullptr);
      CloseHandle(h);
    }
    return file;
  }

 private:
  fs::path path_;
};

// ----------------------------------------------------------------------------------------------
// The shell's apartment, on a thread of its own: apartment-threaded while it lives (a
// multithreaded entry is refused as another kind), left when it goes; on a thread already in
// another kind it enters nothing and leaves nothing.
TEST(ShellApartmentTest, EntersAnApartmentThreadedApartmentForItsLifetime) {
  std::thread([] {
    {
      ShellApartment com;
      EXPECT_TRUE(com.entered());
      EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    }
    const HRESULT multi = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    EXPECT_EQ(multi, S_OK) << "left when it went";
    {
      ShellApartment com;
      EXPECT_FALSE(com.entered());
    }
    if (SUCCEEDED(multi)) {
      EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE) << "still multithreaded";
      CoUninitialize();
      CoUninitialize();
    }
  }).join();
}

TEST(Win32ShellTest, AMissingFileGivesTwoAndShellOpenSaysSo) {
  ScratchFolder folder(L"pemka-shell-missing");
  Win32Shell shell;
  std::string missing = Utf8(folder.path() / L"missing.txt");
  EXPECT_EQ(shell.Open(missing, 0), 2);

  formkit::HeadlessBackend ui;
  formkit::Form form("frmTest", ui);
  ShellOpen(shell, form, missing, 0);
  ASSERT_EQ(ui.messageBoxes.size(), 1u);
  EXPECT_EQ(ui.messageBoxes[0].text, "ファイルが見つかりません。");
  EXPECT_EQ(ui.messageBoxes[0].caption, "エラー");
  EXPECT_EQ(ui.messageBoxes[0].flags, static_cast<std::uint32_t>(MB_ICONERROR | MB_OK));
}

// The processes this test program started, by id (the system's process list, by parent).
std::vector<DWORD> ChildProcesses() {
  std::vector<DWORD> children;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return children;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more;
       more = Process32NextW(snapshot, &entry)) {
    if (entry.th32ParentProcessID == GetCurrentProcessId()) children.push_back(entry.th32ProcessID);
  }
  CloseHandle(snapshot);
  return children;
}

void EndProcess(DWORD id) {
  HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id);
  if (!process) return;
  TerminateProcess(process, 0);
  WaitForSingleObject(process, 5000);
  CloseHandle(process);
}

// Files of the made-up type ".pemkatext" are text files to the system while it exists, so they
// open in its text viewer. (The test does not rely on the association of ".txt".)
class TextFileType {
 public:
  // Per user, as a program without administrator rights registers it; Wine reads the classes
  // of the machine only, so there as well where the test may write them.
  TextFileType() {
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_CLASSES_ROOT}) {
      const wchar_t* key = root == HKEY_CURRENT_USER ? kUserKey : kKey;
      if (RegSetKeyValueW(root, key, nullptr, REG_SZ, kTextFile, sizeof kTextFile) ==
          ERROR_SUCCESS) {
        written_.push_back({root, key});
      }
    }
  }
  ~TextFileType() {
    for (auto [root, key] : written_) RegDeleteTreeW(root, key);
  }
  TextFileType(const TextFileType&) = delete;
  TextFileType& operator=(const TextFileType&) = delete;
  bool ok() const { return !written_.empty(); }

 private:
  static constexpr wchar_t kTextFile[] = L"txtfile";
  static constexpr const wchar_t* kUserKey = L"Software\\Classes\\.pemkatext";
  static constexpr const wchar_t* kKey = L".pemkatext";
  std::vector<std::pair<HKEY, const wchar_t*>> written_;
};

struct WindowOfProcess {
  DWORD process;
  std::wstring title;
};

BOOL CALLBACK FindWindowOfProcess(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<WindowOfProcess*>(param);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != search->process || !IsWindowVisible(window)) return TRUE;
  wchar_t title[256] = {};
  GetWindowTextW(window, title, 256);
  search->title = title;
  return FALSE;
}

// A text file opens in the text viewer, which shows the file's name in its title, whatever the
// script of its folder; the viewer is then ended by its process id.
TEST(Win32ShellTest, AnExistingTextFileOpensInTheTextViewer) {
  TextFileType textFiles;
  ASSERT_TRUE(textFiles.ok());
  for (const wchar_t* name : {L"pemka-shell-text", L"pemka-测试😀-テキスト"}) {
    std::wstring wide(name);
    SCOPED_TRACE(ToUtf8(std::u16string(wide.begin(), wide.end())));
    ScratchFolder folder(name);
    fs::path file = folder.Touch(L"readme-测试.pemkatext");
    std::vector<DWORD> before = ChildProcesses();
    Win32Shell shell;
    formkit::HeadlessBackend ui;
    formkit::Form form("frmTest", ui);
    ShellOpen(shell, form, Utf8(file), 0);
    EXPECT_TRUE(ui.messageBoxes.empty());
    // The viewer is started by the call; wait for its window to show the file (it shows an
    // untitled document first), then end it.
    std::vector<DWORD> started;
    WindowOfProcess viewer{0, L""};
    auto showsFile = [&] { return viewer.title.find(L"readme-测试") != std::wstring::npos; };
    for (int i = 0; i < 500 && !showsFile(); ++i) {
      for (DWORD id : ChildProcesses())
        if (std::find(before.begin(), before.end(), id) == before.end() &&
            std::find(started.begin(), started.end(), id) == started.end())
          started.push_back(id);
      for (DWORD id : started) {
        viewer = {id, L""};
        EnumWindows(FindWindowOfProcess, reinterpret_cast<LPARAM>(&viewer));
        if (showsFile()) break;
      }
      if (!showsFile()) Sleep(20);
    }
    EXPECT_EQ(started.size(), 1u);
    EXPECT_TRUE(showsFile()) << ToUtf8(std::u16string(viewer.title.begin(), viewer.title.end()));
    for (DWORD id : started) EndProcess(id);
  }
}

// A file of a type the system has no program for is found but not opened (31); a missing one is
// not found (2). Nothing is started either way, and the difference shows whether the path
// reached the system intact, in any script.
TEST(Win32ShellTest, PathsInAnyScriptReachTheSystemIntact) {
  for (const wchar_t* name : {L"pemka-shell-ascii", L"pemka-测试😀-ファイル"}) {
    std::wstring wide(name);
    SCOPED_TRACE(ToUtf8(std::u16string(wide.begin(), wide.end())));
    ScratchFolder folder(name);
    fs::path file = folder.Touch(L"readme.pemkanoassoc");
    Win32Shell shell;
    EXPECT_EQ(shell.Open(Utf8(file), 0), 31);
    EXPECT_EQ(shell.Open(Utf8(folder.path() / L"other.pemkanoassoc"), 0), 2);

    formkit::HeadlessBackend ui;
    formkit::Form form("frmTest", ui);
    ShellOpen(shell, form, Utf8(file), 0);
    ASSERT_EQ(ui.messageBoxes.size(), 1u);
    EXPECT_EQ(ui.messageBoxes[0].text, "関連付けが指定されていません。");
  }
}

// ----------------------------------------------------------------------------------------------
// The colour chooser's controls in the system's template.
constexpr int kRedEdit = 706;
constexpr int kGreenEdit = 707;
constexpr int kBlueEdit = 708;
constexpr int kAddCustomButton = 712;
constexpr int kCustomColourArea = 721;  // 2 rows of 8 boxes

struct OwnedDialogSearch {
  HWND owner;
  HWND found;
};

BOOL CALLBACK FindOwnedDialog(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<OwnedDialogSearch*>(param);
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  if (std::wstring(name) == L"#32770" && GetWindow(window, GW_OWNER) == search->owner &&
      IsWindowVisible(window)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// The chooser owned by owner, once it is shown (nullptr after the time is up).
HWND WaitForChooser(HWND owner, int timeoutMs = 5000) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < end) {
    OwnedDialogSearch search{owner, nullptr};
    EnumWindows(FindOwnedDialog, reinterpret_cast<LPARAM>(&search));
    if (search.found) return search.found;
    Sleep(20);
  }
  return nullptr;
}

void Press(HWND dialog, int id) { SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

void TypeColour(HWND dialog, int red, int green, int blue) {
  SetDlgItemInt(dialog, kRedEdit, static_cast<UINT>(red), FALSE);
  SetDlgItemInt(dialog, kGreenEdit, static_cast<UINT>(green), FALSE);
  SetDlgItemInt(dialog, kBlueEdit, static_cast<UINT>(blue), FALSE);
}

// The colour shown in custom colour box i, read off the screen after the dialog has been drawn
// completely (its window thread answers the painting before the call returns).
COLORREF CustomBox(HWND dialog, int i) {
  RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  HWND area = GetDlgItem(dialog, kCustomColourArea);
  RECT r{};
  GetClientRect(area, &r);
  int dx = r.right / 8;
  int dy = r.bottom / 2;
  HDC dc = GetDC(area);
  COLORREF colour = GetPixel(dc, (i % 8) * dx + dx / 3, (i / 8) * dy + dy / 3);
  ReleaseDC(area, dc);
  return colour;
}

class ColourChooserTest : public ::testing::Test {
 protected:
  formkit::Win32Backend backend{GetModuleHandleW(nullptr)};
  formkit::Form form{"frmTest", backend};
  HWND window = nullptr;

  void SetUp() override {
    backend.SetQuitOnLastWindow(false);
    form.caption = "色のテスト";
    form.clientArea = {0, 0, 300, 200};
    window = backend.CreateFormWindow(form, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0);
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_SHOW);
  }
  void TearDown() override {
    if (window && IsWindow(window)) DestroyWindow(window);
    MSG msg;
    PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
  }

  // Runs ShowColor while another thread waits for the chooser and does what the user does.
  // False when the chooser never appeared.
  bool ShowColorWith(Win32CommonDlg& chooser, const std::function<void(HWND)>& user) {
    std::atomic<bool> appeared{false};
    std::thread driver([&] {
      HWND dialog = WaitForChooser(window);
      if (!dialog) return;
      appeared = true;
      user(dialog);
    });
    chooser.ShowColor();
    driver.join();
    return appeared;
  }

  Win32CommonDlg Chooser(std::uint32_t flags = CC_RGBINIT | CC_FULLOPEN) {
    Win32CommonDlg chooser(backend);
    chooser.Form = &form;
    chooser.flags = flags;
    chooser.Color = 255;
    return chooser;
  }
};

struct ChooserCase {
  const char* name;
  bool pickGreen;
  int button;
  COLORREF colour;
  bool cancelled;
};

TEST_F(ColourChooserTest, OkKeepsOrTakesTheColourAndCancelKeepsTheStartingOne) {
  const ChooserCase cases[] = {
      {"OK without changes", false, IDOK, 255, false},
      {"OK after picking green", true, IDOK, RGB(0, 255, 0), false},
      {"Cancel after picking green", true, IDCANCEL, 255, true},
  };
  for (const ChooserCase& c : cases) {
    SCOPED_TRACE(c.name);
    Win32CommonDlg chooser = Chooser();
    HWND owner = nullptr;
    ASSERT_TRUE(ShowColorWith(chooser, [&](HWND dialog) {
      owner = GetWindow(dialog, GW_OWNER);
      if (c.pickGreen) TypeColour(dialog, 0, 255, 0);
      Press(dialog, c.button);
    }));
    EXPECT_EQ(owner, window);
    EXPECT_EQ(chooser.Color, c.colour);
    EXPECT_EQ(chooser.CancelButton(), c.cancelled);
    EXPECT_EQ(chooser.ErrNumber(), 0u);
  }
}

TEST_F(ColourChooserTest, ADialogThatCannotOpenReportsTheSystemsError) {
  // A template is asked for but none is given: the system refuses before showing anything.
  Win32CommonDlg chooser = Chooser(CC_RGBINIT | CC_ENABLETEMPLATE);
  chooser.ShowColor();
  EXPECT_TRUE(chooser.CancelButton());
  EXPECT_EQ(chooser.ErrNumber(), static_cast<std::uint32_t>(CDERR_FINDRESFAILURE));
  EXPECT_EQ(chooser.Color, 255u);
}

TEST_F(ColourChooserTest, CustomColoursAreWhiteAtEveryOpening) {
  // The first opening adds red to the custom colours (and shows it in the first box).
  Win32CommonDlg first = Chooser();
  COLORREF added = CLR_INVALID;
  COLORREF firstBefore = CLR_INVALID;
  ASSERT_TRUE(ShowColorWith(first, [&](HWND dialog) {
    firstBefore = CustomBox(dialog, 0);
    TypeColour(dialog, 255, 0, 0);
    Press(dialog, kAddCustomButton);
    added = CustomBox(dialog, 0);
    Press(dialog, IDOK);
  }));
  EXPECT_EQ(firstBefore, RGB(255, 255, 255));
  EXPECT_EQ(added, RGB(255, 0, 0));
  EXPECT_EQ(first.Color, RGB(255, 0, 0));

  // The next opening starts from sixteen white boxes again.
  Win32CommonDlg second = Chooser();
  std::vector<COLORREF> boxes;
  ASSERT_TRUE(ShowColorWith(second, [&](HWND dialog) {
    for (int i = 0; i < 16; ++i) boxes.push_back(CustomBox(dialog, i));
    Press(dialog, IDCANCEL);
  }));
  EXPECT_EQ(boxes, std::vector<COLORREF>(16, RGB(255, 255, 255)));
}

// ----------------------------------------------------------------------------------------------
// The size basis group of the extensions dialog, opened as the program opens it, at 96 dpi and
// at 150 %.
class SizeBasisGroupTest : public ::testing::TestWithParam<int> {
 protected:
  formkit::Win32Backend backend{GetModuleHandleW(nullptr)};
  ProgramState program{.productName = "Pemka", .appTitle = "Pemka v2.00", .flgLayered = true};
  MemoryOptions options;
  FakeDesktop desktop;
  std::unique_ptr<ExtensionsDialog> dialog;
  HWND window = nullptr;

  void SetUp() override {
    backend.SetQuitOnLastWindow(false);
    backend.SetDpiOverride(GetParam());
    options.Set("APP", "SIZE_BASIS", "1");
    dialog = std::make_unique<ExtensionsDialog>(
        ExtensionsContext{.program = program, .options = options, .windows = desktop}, backend);
    dialog->Load();
    window = backend.CreateFormWindow(dialog->form(),
                                      WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0);
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    backend.DoEvents();
  }
  void TearDown() override {
    if (window && IsWindow(window)) DestroyWindow(window);
    MSG msg;
    PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
  }

  HWND W(const std::string& name) { return backend.WindowOf(dialog->form().control(name)); }
  static std::string Option(int i) { return "optSizeBasis(" + std::to_string(i) + ")"; }
  bool Chosen(int i) {
    return dialog->form().option(Option(i)).value() &&
           SendMessageW(W(Option(i)), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  // A key pressed in the focused window, through the message loop.
  void PressKey(UINT vk) {
    HWND focus = GetFocus();
    PostMessageW(focus, WM_KEYDOWN, vk, 1);
    PostMessageW(focus, WM_KEYUP, vk, 0xC0000001);
    backend.DoEvents();
  }
};

TEST_P(SizeBasisGroupTest, ThreeRadioButtonsInTheirFrameAboveTheButtons) {
  HWND frame = W("fra(0)");
  ASSERT_NE(frame, nullptr);
  RECT inside{};
  GetClientRect(frame, &inside);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(Option(i));
    HWND h = W(Option(i));
    ASSERT_NE(h, nullptr);
    wchar_t cls[16] = {};
    GetClassNameW(h, cls, 16);
    EXPECT_EQ(lstrcmpiW(cls, L"Button"), 0);
    const LONG style = GetWindowLongW(h, GWL_STYLE);
    EXPECT_EQ(style & BS_TYPEMASK, BS_RADIOBUTTON);
    EXPECT_TRUE(IsWindowVisible(h));
    EXPECT_EQ(GetParent(h), frame);
    // Only the first starts a group: the three are one.
    EXPECT_EQ((style & WS_GROUP) != 0, i == 0);
    RECT r{};
    GetWindowRect(h, &r);
    MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_TRUE(r.left >= inside.left && r.top >= inside.top && r.right <= inside.right &&
                r.bottom <= inside.bottom)
        << r.left << "," << r.top << "," << r.right << "," << r.bottom << " in " << inside.right
        << "x" << inside.bottom;
    EXPECT_EQ(Chosen(i), i == 1) << "the stored basis";
  }
  // The frame lies above the other frames and the row of buttons, inside the dialog.
  RECT frameRect{}, below{}, set{}, client{};
  GetWindowRect(frame, &frameRect);
  GetWindowRect(W("fra(1)"), &below);
  GetWindowRect(W("cmdSet"), &set);
  EXPECT_LE(frameRect.bottom, below.top);
  EXPECT_GE(set.top, frameRect.bottom);
  GetClientRect(window, &client);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  EXPECT_LE(set.bottom, client.bottom);
  EXPECT_LE(frameRect.right, client.right);
}

TEST_P(SizeBasisGroupTest, TabStopsOnceAtTheChoiceAndArrowKeysMoveIt) {
  ::SetFocus(W("cmdCancel"));
  ASSERT_EQ(GetFocus(), W("cmdCancel"));
  PressKey(VK_TAB);
  EXPECT_EQ(GetFocus(), W(Option(1))) << "round to the chosen button";
  const struct {
    WORD key;
    int to;
  } steps[] = {{VK_RIGHT, 2}, {VK_RIGHT, 0}, {VK_LEFT, 2}, {VK_UP, 1}, {VK_DOWN, 2}};
  for (const auto& step : steps) {
    SCOPED_TRACE(Option(step.to));
    PressKey(step.key);
    EXPECT_EQ(GetFocus(), W(Option(step.to)));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Chosen(i), i == step.to) << i;
  }
  PressKey(VK_TAB);
  EXPECT_EQ(GetFocus(), W("optWorkArea(0)")) << "out of the group to the next one";
}

// The work area's group and the ratio's list, side by side below the size basis.
TEST_P(SizeBasisGroupTest, TheWorkAreaAndTheRatioSitBelowTheSizeBasisAndTakeTheirKeys) {
  RECT basis{}, workArea{}, ratio{}, list{}, set{}, client{};
  GetWindowRect(W("fra(0)"), &basis);
  GetWindowRect(W("fra(1)"), &workArea);
  GetWindowRect(W("fra(2)"), &ratio);
  GetWindowRect(W("cmbRatio"), &list);
  GetWindowRect(W("cmdSet"), &set);
  GetClientRect(window, &client);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  EXPECT_GE(workArea.top, basis.bottom);
  EXPECT_EQ(ratio.top, workArea.top);
  EXPECT_GE(ratio.left, workArea.right);
  EXPECT_GE(set.top, workArea.bottom);
  EXPECT_LE(ratio.right, client.right);
  EXPECT_LE(set.bottom, client.bottom);
  EXPECT_EQ(GetParent(W("cmbRatio")), W("fra(2)"));
  EXPECT_TRUE(list.left >= ratio.left && list.right <= ratio.right && list.top >= ratio.top &&
              list.bottom <= ratio.bottom);
  for (int i = 0; i < 2; ++i) {
    const std::string name = "optWorkArea(" + std::to_string(i) + ")";
    SCOPED_TRACE(name);
    HWND h = W(name);
    EXPECT_EQ(GetParent(h), W("fra(1)"));
    EXPECT_EQ(GetWindowLongW(h, GWL_STYLE) & BS_TYPEMASK, BS_RADIOBUTTON);
    EXPECT_EQ((GetWindowLongW(h, GWL_STYLE) & WS_GROUP) != 0, i == 0);
  }

  // Tab order: the work area's choice, the ratio, the undo's depth; the arrows move the choice,
  // and Alt+R (the frame's key) reaches the list.
  ::SetFocus(W("optSizeBasis(1)"));
  PressKey(VK_TAB);
  EXPECT_EQ(GetFocus(), W("optWorkArea(0)"));
  PressKey(VK_DOWN);
  EXPECT_EQ(GetFocus(), W("optWorkArea(1)"));
  EXPECT_TRUE(dialog->form().option("optWorkArea(1)").value());
  PressKey(VK_TAB);
  EXPECT_EQ(GetFocus(), W("cmbRatio"));
  PressKey(VK_DOWN);
  EXPECT_EQ(dialog->form().list("cmbRatio").listIndex(), 1);
  PressKey(VK_TAB);
  EXPECT_EQ(GetFocus(), W("txtUndoDepth"));
  HWND focus = GetFocus();
  PostMessageW(focus, WM_SYSKEYDOWN, 'R', 0x20000001);
  PostMessageW(focus, WM_SYSKEYUP, 'R', 0xE0000001);
  backend.DoEvents();
  EXPECT_EQ(GetFocus(), W("cmbRatio")) << "Alt+R";
}

INSTANTIATE_TEST_SUITE_P(Dpi, SizeBasisGroupTest, ::testing::Values(96, 144),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Dpi" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace pemka
