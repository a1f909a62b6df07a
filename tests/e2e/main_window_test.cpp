// The main window's settings as option.ini keeps them between starts: the defaults of a first
// start, what closing writes, the place the next start comes back to, and the tab it opens on.
#include <algorithm>

#include "pemka_fixture.h"

namespace pemka::e2e {
namespace {

// Sections and keys sorted, so that two layouts compare regardless of the order written.
IniLayout Sorted(IniLayout layout) {
  for (auto& [section, keys] : layout) std::sort(keys.begin(), keys.end());
  std::sort(layout.begin(), layout.end());
  return layout;
}

const IniLayout kFirstStartLayout = {
    {"EXCLAMATIONDIALOG", {"COMPULSION", "ALWAYSTOP", "TRANCEPARENT"}},
    {"AUTORELOAD", {"RELOADSECOND"}},
    {"BORDER", {"BORDER_WIDTH", "BORDER_COLOR"}},
};

const std::vector<std::string> kClosingAppKeys = {
    "SELECT",    "OPTION",    "WIDTH", "HEIGHT", "RESOLUTION", "PATTERN",
    "MAXIMIZED", "MINIMIZED", "VGA",   "MOVE0",  "CENTERING",  "AUTORELOAD",
};

class MainWindowTest : public PemkaTest {
 protected:
  RECT MainRect() {
    RECT r{};
    GetWindowRect(main_->hwnd(), &r);
    return r;
  }

  // Puts the main window's top-left corner at the point, as dragging its caption would.
  bool MoveMainTo(int left, int top) {
    SetWindowPos(main_->hwnd(), nullptr, left, top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return WaitUntil([&] { return MainRect().left == left && MainRect().top == top; },
                     kActionTimeout);
  }

  // WINDOW/LEFT and WINDOW/TOP as stored (1/1440 inch, 15 to a pixel at 96 dpi).
  std::optional<POINT> SavedPosition() {
    std::string text = OptionIni();
    auto top = IniValue(text, "WINDOW", "TOP");
    auto left = IniValue(text, "WINDOW", "LEFT");
    if (!top || !left) return std::nullopt;
    return POINT{std::stoi(*left), std::stoi(*top)};
  }
};

TEST_F(MainWindowTest, FirstStartWritesExactlyTheDefaultSections) {
  ASSERT_FALSE(FileExists(session_.OptionIniPath()));
  ASSERT_NE(StartPemka(), nullptr);
  std::string text;
  bool written = WaitUntil(
      [&] {
        text = OptionIni();
        return Sorted(IniKeys(text)) == Sorted(kFirstStartLayout);
      },
      kActionTimeout);
  EXPECT_TRUE(written) << "option.ini while Pemka runs:\n" << text;
  EXPECT_EQ(IniValue(text, "EXCLAMATIONDIALOG", "COMPULSION"), "0");
  EXPECT_EQ(IniValue(text, "EXCLAMATIONDIALOG", "ALWAYSTOP"), "0");
  EXPECT_EQ(IniValue(text, "EXCLAMATIONDIALOG", "TRANCEPARENT"), "0");
  EXPECT_EQ(IniValue(text, "AUTORELOAD", "RELOADSECOND"), "1");
  EXPECT_EQ(IniValue(text, "BORDER", "BORDER_WIDTH"), "2");
  EXPECT_EQ(IniValue(text, "BORDER", "BORDER_COLOR"), "255");
}

TEST_F(MainWindowTest, TheClientAreaIs717By429At96Dpi) {
  ASSERT_NE(StartPemka(), nullptr);
  UINT dpi = GetDpiForWindow(main_->hwnd());
  RECT client{};
  ASSERT_TRUE(GetClientRect(main_->hwnd(), &client));
  EXPECT_EQ(client.right, MulDiv(717, static_cast<int>(dpi), 96)) << "at " << dpi << " dpi";
  EXPECT_EQ(client.bottom, MulDiv(429, static_cast<int>(dpi), 96)) << "at " << dpi << " dpi";
}

TEST_F(MainWindowTest, ClosingWritesThePositionAndTheTwelveAppKeys) {
  ASSERT_NE(StartPemka(), nullptr);
  ASSERT_TRUE(MoveMainTo(137, 91));
  ASSERT_TRUE(ClosePemka());
  std::string text = OptionIni();
  IniLayout expected = kFirstStartLayout;
  expected.push_back({"WINDOW", {"TOP", "LEFT"}});
  expected.push_back({"APP", kClosingAppKeys});
  EXPECT_EQ(Sorted(IniKeys(text)), Sorted(expected)) << "option.ini after closing:\n" << text;
  EXPECT_EQ(IniValue(text, "WINDOW", "TOP"), std::to_string(91 * 15));
  EXPECT_EQ(IniValue(text, "WINDOW", "LEFT"), std::to_string(137 * 15));
  EXPECT_EQ(IniValue(text, "APP", "ALWAYSONTOP"), std::nullopt);
}

// Logging off or shutting down with Pemka open: the system asks whether the session may end,
// then says it ends. The settings are written then, once: the close that may follow writes
// nothing more (a second closing would store the tab as 0, its strip gone).
TEST_F(MainWindowTest, TheEndOfTheSessionWritesThePositionAndTheTwelveAppKeysOnce) {
  ASSERT_NE(StartPemka(), nullptr);
  ASSERT_TRUE(MoveMainTo(137, 91));
  DWORD_PTR mayEnd = 0, ignored = 0;
  ASSERT_TRUE(SendMessageTimeoutW(main_->hwnd(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF,
                                  SMTO_ABORTIFHUNG, 5000, &mayEnd));
  EXPECT_NE(mayEnd, 0u);
  ASSERT_TRUE(SendMessageTimeoutW(main_->hwnd(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF,
                                  SMTO_ABORTIFHUNG, 5000, &ignored));
  IniLayout expected = kFirstStartLayout;
  expected.push_back({"WINDOW", {"TOP", "LEFT"}});
  expected.push_back({"APP", kClosingAppKeys});
  std::string text;
  bool written = WaitUntil(
      [&] {
        text = OptionIni();
        return Sorted(IniKeys(text)) == Sorted(expected);
      },
      kActionTimeout);
  EXPECT_TRUE(written) << "option.ini after the end of the session:\n" << text;
  EXPECT_EQ(IniValue(text, "WINDOW", "TOP"), std::to_string(91 * 15));
  EXPECT_EQ(IniValue(text, "WINDOW", "LEFT"), std::to_string(137 * 15));
  EXPECT_EQ(IniValue(text, "APP", "SELECT"), "1");
  ASSERT_TRUE(ClosePemka());
  EXPECT_EQ(OptionIni(), text);
}

TEST_F(MainWindowTest, ACancelledEndOfTheSessionWritesNothing) {
  ASSERT_NE(StartPemka(), nullptr);
  DWORD_PTR ignored = 0;
  ASSERT_TRUE(SendMessageTimeoutW(main_->hwnd(), WM_QUERYENDSESSION, 0, 0, SMTO_ABORTIFHUNG, 5000,
                                  &ignored));
  ASSERT_TRUE(SendMessageTimeoutW(main_->hwnd(), WM_ENDSESSION, FALSE, 0, SMTO_ABORTIFHUNG, 5000,
                                  &ignored));
  EXPECT_EQ(Sorted(IniKeys(OptionIni())), Sorted(kFirstStartLayout)) << OptionIni();
  // Pemka works on, and its closing still writes.
  EXPECT_TRUE(main_->Visible("cmdOption"));
  ASSERT_TRUE(ClosePemka());
  EXPECT_EQ(IniValue(OptionIni(), "APP", "SELECT"), "1");
}

TEST_F(MainWindowTest, TheNextStartComesBackWhereTheLastClosed) {
  ASSERT_NE(StartPemka(), nullptr);
  ASSERT_TRUE(MoveMainTo(213, 47));
  ASSERT_TRUE(ClosePemka());

  ASSERT_NE(StartPemka(), nullptr);
  RECT r = MainRect();
  EXPECT_EQ(r.left, 213);
  EXPECT_EQ(r.top, 47);
}

TEST_F(MainWindowTest, AStartPlacesTheWindowAtTheStoredPosition) {
  ASSERT_NE(StartPemka({{"WINDOW", "TOP", "1500"}, {"WINDOW", "LEFT", "3000"}}), nullptr);
  RECT r = MainRect();
  EXPECT_EQ(r.top, 100);
  EXPECT_EQ(r.left, 200);
}

// A stored place whose caption is out of reach (above the screen, as after a monitor above was
// unplugged) brings the window onto the screen; one with its caption in reach stays as stored.
struct StoredPlaceCase {
  const char* name;
  int top, left;  // pixels
  bool kept;
};
void PrintTo(const StoredPlaceCase& c, std::ostream* os) { *os << c.name; }
class StoredPlaceTest : public MainWindowTest,
                        public testing::WithParamInterface<StoredPlaceCase> {};

TEST_P(StoredPlaceTest, TheCaptionStartsWithinReach) {
  const StoredPlaceCase& c = GetParam();
  ASSERT_NE(StartPemka({{"WINDOW", "TOP", std::to_string(c.top * 15)},
                        {"WINDOW", "LEFT", std::to_string(c.left * 15)}}),
            nullptr);
  const RECT r = MainRect();
  if (c.kept) {
    EXPECT_EQ(r.top, c.top);
    EXPECT_EQ(r.left, c.left);
  } else {
    EXPECT_GE(r.top, 0) << RectText(r);
    EXPECT_EQ(r.left, c.left);
  }
}

const StoredPlaceCase kStoredPlaces[] = {
    {"CaptionAboveTheScreen", -420, 100, false},
    {"CaptionJustAboveTheScreen", -40, 100, false},
    {"PartlyOffTheRight", 100, 1000, true},
};
INSTANTIATE_TEST_SUITE_P(Places, StoredPlaceTest, testing::ValuesIn(kStoredPlaces),
                         [](const testing::TestParamInfo<StoredPlaceCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(MainWindowTest, ClosingWhileMinimisedStoresTheRestoredPosition) {
  ASSERT_NE(StartPemka(), nullptr);
  ASSERT_TRUE(MoveMainTo(250, 120));
  ShowWindow(main_->hwnd(), SW_MINIMIZE);
  ASSERT_TRUE(WaitUntil([&] { return IsIconic(main_->hwnd()) != 0; }, kActionTimeout));
  ASSERT_TRUE(ClosePemka());
  auto saved = SavedPosition();
  ASSERT_TRUE(saved.has_value()) << OptionIni();
  EXPECT_EQ(saved->x, 250 * 15);
  EXPECT_EQ(saved->y, 120 * 15);
}

struct TabCase {
  const char* name;
  const char* select;  // APP/SELECT; nullptr: not in the file
  int tab;             // the tab control's selection
  const char* page;    // the frame shown
  const char* hidden;  // the frame hidden
};

void PrintTo(const TabCase& c, std::ostream* os) { *os << c.name; }

class StartTabTest : public MainWindowTest, public testing::WithParamInterface<TabCase> {};

TEST_P(StartTabTest, OpensOnTheStoredTab) {
  const TabCase& c = GetParam();
  std::vector<IniSetting> settings = {{"BORDER", "BORDER_WIDTH", "2"}};
  if (c.select) settings.push_back({"APP", "SELECT", c.select});
  ASSERT_NE(StartPemka(settings), nullptr);
  ASSERT_NE(main_->TabControl(), nullptr) << "no tab control in the main window";
  EXPECT_EQ(main_->SelectedTab(), c.tab);
  ASSERT_NE(main_->Control(c.page), nullptr);
  EXPECT_TRUE(main_->Visible(c.page));
  EXPECT_FALSE(main_->Visible(c.hidden));
}

const TabCase kTabCases[] = {
    {"NoSetting", nullptr, 0, "fraSelType(1)", "fraSelType(2)"},
    {"DragTab", "1", 0, "fraSelType(1)", "fraSelType(2)"},
    {"ListTab", "2", 1, "fraSelType(2)", "fraSelType(1)"},
};

INSTANTIATE_TEST_SUITE_P(Select, StartTabTest, testing::ValuesIn(kTabCases),
                         [](const testing::TestParamInfo<TabCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace pemka::e2e
