// The options dialog, the about dialog and the shell's open, on the headless backend: the user's
// part is played inside the modal "show".
#include <gtest/gtest.h>

#include <cctype>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/about_dialog.h"
#include "dialogs/options_dialog.h"
#include "options_dialog_fixture.h"
#include "dialogs/shell.h"
#include "foundation/win_constants.h"
#include "support/fake_desktop.h"
#include "support/headless_backend.h"
#include "support/memory_options.h"

namespace pemka {
namespace {

using formkit::Form;

// Alt plus a letter reaches one control only: the letters of the form's captions, each once.
void ExpectDistinctAccessKeys(const Form& f, const std::string& letters) {
  // Maps each access letter to the control that first claimed it, so a clash can name both
  // controls.
  std::map<char, std::string> keys;
  // Letters in the order the controls and their captions yield them; compared at the end, this
  // checks the set of letters and their order.
  std::string seen;
  for (const auto& c : f.controls()) {
    const std::string& text = c->text();
    // Stops one short of the end, so an '&' that ends a caption has no letter after it and marks
    // nothing.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
      if (text[i] != '&') continue;
      // The pre-increment moves onto the character after the '&'. For "A&&B", i=1 sees '&', i
      // becomes 2 and finds the second '&', and the loop's own ++i then resumes at 'B', so no key
      // is taken.
      if (text[++i] == '&') continue;  // "&&" draws one "&"
      // Upper-cases the letter so "&f" and "&F" count as the same key. The cast to unsigned char
      // keeps toupper defined for bytes above 127, such as those in multibyte captions.
      char key = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
      // emplace returns false for a letter already in the map; keys[key] then reports the control
      // that kept it.
      EXPECT_TRUE(keys.emplace(key, c->name()).second)
          << "&" << key << " on " << keys[key] << " and " << c->name();
      seen += key;
    }
  }
  // Fails if a letter is missing, added or out of order. For the options dialog the expected order
  // is F, T, S, C.
  EXPECT_EQ(seen, letters) << f.name();
}

// Checks the visible texts of the options dialog, then its access keys.
TEST_F(OptionsDialogTest, CaptionsNameTheProductAndTheAccessKeysDiffer) {
  Open([](Form& f) {
    EXPECT_EQ(f.caption, "オプション");
    EXPECT_EQ(f.check("chkAlwaysOnTop").text(), "Pemka を常に前面に表示(&F)");
    EXPECT_EQ(f.check("chkAlwaysOnTop").tooltip(),
              "Pemkaが他のウィンドウで隠れないように、常に前面に表示します。");
    EXPECT_EQ(f.check("chkTransparent").text(), "Pemka を透明化する(&T)");
    EXPECT_EQ(f.check("chkTransparent").tooltip(),
              "Pemkaを透明化して、後ろのウィンドウが見えるようにします。");
    EXPECT_EQ(f.list("cmbBorder").items(),
              (std::vector<std::string>{"1ピクセル", "2ピクセル", "3ピクセル", "4ピクセル",
                                        "5ピクセル"}));
    EXPECT_EQ(f.textBox("txtReloadSec").tooltip(),
              "「ウィンドウを一覧から指定」時に表示されるウィンドウ一覧リストを定期的に更新する時"
              "のインターバル(秒)を\u30001秒～60秒 の間で指定します。");
    // The interval box takes at most two characters, matching the 1 to 60 range that Set enforces.
    EXPECT_EQ(f.textBox("txtReloadSec").maxLength(), 2);
    ExpectDistinctAccessKeys(f, "FTSC");
  });
}

// The extensions dialog has its own caption and access letters. The undo-depth box takes three
// characters, enough for its upper bound of 100.
TEST_F(OptionsDialogTest, TheExtensionsDialogsAccessKeysDiffer) {
  OpenExtensions([](Form& f) {
    EXPECT_EQ(f.caption, "拡張設定");
    EXPECT_EQ(f.textBox("txtUndoDepth").maxLength(), 3);
    ExpectDistinctAccessKeys(f, "WVLPGRUMNDSC");
  });
}

// What the dialog shows for a file; a field left out is what an empty file shows.
struct LoadCase {
  // Used by PrintTo and as the generated test name, so it must be unique and a valid identifier.
  const char* name;
  // The text before the first '/' is the section; the rest is the key.
  std::vector<std::pair<const char*, const char*>> keys;  // "SECTION/KEY", value
  // Copied into program.flgLayered before the dialog opens; when false, the translucency box is
  // disabled and shows unchecked.
  bool layered = true;
  int alwaysOnTop = 0;
  int transparent = 0;
  // A level outside the accepted range, or one that is not a number, is shown as 255.
  int level = 255;
  const char* levelText = "255";
  // Expected values of chkNoExclamation(0) to (2). Only "1" checks a box, so "7" leaves it clear.
  int warnings[3] = {0, 0, 0};
  std::optional<std::uint32_t> color;  // nullopt: the button face
  // The thickness row is the width minus one: width 3 gives row 2. A width with no row (0 or 9)
  // gives -1.
  int row = -1;                        // -1: none
  // The frame sample keeps width 1 when the stored width has no row.
  int shapeWidth = 1;
  // Shown exactly as stored, so "05" keeps its leading zero.
  const char* interval = "";
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

// The cases below read a colour written as "&H..." as hexadecimal and as a plain number as
// decimal. "100.5" is cut to 100, while 300 and 9 fall back to 255.
const LoadCase kLoadCases[] = {
    {.name = "Empty"},
    {.name = "Full",
     .keys = {{"APP/ALWAYSONTOP", "1"},
              {"APP/TRANCEPARENT", "1"},
              {"APP/TRANC_LEVEL", "128"},
              {"EXCLAMATIONDIALOG/COMPULSION", "1"},
              {"EXCLAMATIONDIALOG/ALWAYSTOP", "0"},
              {"EXCLAMATIONDIALOG/TRANCEPARENT", "1"},
              {"BORDER/BORDER_WIDTH", "3"},
              {"BORDER/BORDER_COLOR", "&HFF00"},
              {"AUTORELOAD/RELOADSECOND", "05"}},
     .alwaysOnTop = 1,
     .transparent = 1,
     .level = 128,
     .levelText = "128",
     .warnings = {1, 0, 1},
     .color = 0xFF00,
     .row = 2,
     .shapeWidth = 3,
     .interval = "05"},
    {.name = "DecimalRed",
     .keys = {{"BORDER/BORDER_COLOR", "255"}, {"BORDER/BORDER_WIDTH", "1"}},
     .color = 255,
     .row = 0},
    {.name = "HexBlueWidthFive",
     .keys = {{"BORDER/BORDER_COLOR", "&HFF0000"}, {"BORDER/BORDER_WIDTH", "5"}},
     .color = 0xFF0000,
     .row = 4,
     .shapeWidth = 5},
    {.name = "WidthNine", .keys = {{"BORDER/BORDER_WIDTH", "9"}}},
    {.name = "WidthZero", .keys = {{"BORDER/BORDER_WIDTH", "0"}}},
    {.name = "LevelTooHigh",
     .keys = {{"APP/TRANCEPARENT", "1"}, {"APP/TRANC_LEVEL", "300"}},
     .transparent = 1},
    {.name = "LevelTooLow", .keys = {{"APP/TRANC_LEVEL", "9"}}},
    {.name = "LevelHalf", .keys = {{"APP/TRANC_LEVEL", "100.5"}}, .level = 100, .levelText = "100"},
    {.name = "NotNumbers",
     .keys = {{"APP/ALWAYSONTOP", "yes"},
              {"APP/TRANC_LEVEL", "abc"},
              {"BORDER/BORDER_COLOR", "red"},
              {"EXCLAMATIONDIALOG/COMPULSION", "7"}}},
    {.name = "NoLayeredWindows",
     .keys = {{"APP/TRANCEPARENT", "1"}, {"APP/TRANC_LEVEL", "128"}},
     .layered = false,
     .levelText = ""},
};

// Mixes the dialog fixture with a LoadCase parameter.
class OptionsLoadTest : public OptionsDialogTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(OptionsLoadTest, ControlsShowWhatTheFileHolds) {
  const LoadCase& c = GetParam();
  // Must be set before Open, because the dialog reads it while it loads.
  program.flgLayered = c.layered;
  for (auto [path, value] : c.keys) {
    std::string p(path);
    // Stores each pair in the fake options store, which records no writes for values set this way.
    // That is why the check at the end holds.
    options.Set(p.substr(0, p.find('/')), p.substr(p.find('/') + 1), value);
  }
  // The lambda runs inside the dialog's modal show, while the controls exist.
  Open([&](Form& f) {
    EXPECT_EQ(f.check("chkAlwaysOnTop").value(), c.alwaysOnTop);
    EXPECT_EQ(f.check("chkTransparent").value(), c.transparent);
    // Without layered windows the translucency box cannot be used at all.
    EXPECT_EQ(f.check("chkTransparent").enabled(), c.layered);
    EXPECT_EQ(f.scroll("hscLevel").value(), c.level);
    EXPECT_EQ(f.textBox("txtLevel").text(), c.levelText);
    // The bar and the text box are usable only while translucency is on.
    EXPECT_EQ(f.scroll("hscLevel").enabled(), c.transparent == 1);
    EXPECT_EQ(f.textBox("txtLevel").enabled(), c.transparent == 1);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(f.check("chkNoExclamation(" + std::to_string(i) + ")").value(), c.warnings[i]);
    auto back = f.label("lblColor").backColor();
    // The colour label always has a back colour: either the stored colour or the button face.
    ASSERT_TRUE(back.has_value());
    if (c.color) {
      EXPECT_EQ(*back, (formkit::Color{formkit::Color::Source::Rgb, *c.color}));
      // The frame sample takes the same colour as the label.
      EXPECT_EQ(f.get<formkit::Shape>("shpBorder").borderColor(), *c.color);
    } else {
      EXPECT_EQ(*back, formkit::Color::ButtonFace());
    }
    EXPECT_EQ(f.list("cmbBorder").listIndex(), c.row);
    EXPECT_EQ(f.get<formkit::Shape>("shpBorder").borderWidth(), c.shapeWidth);
    EXPECT_EQ(f.textBox("txtReloadSec").text(), c.interval);
  });
  // Loading the dialog must leave the store untouched.
  EXPECT_TRUE(options.writes.empty()) << "opening writes nothing";
}

// Names each instance after its case, for example
// Files/OptionsLoadTest.ControlsShowWhatTheFileHolds/Full.
INSTANTIATE_TEST_SUITE_P(Files, OptionsLoadTest, ::testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct SetCase {
  const char* name;
  bool transparent;
  const char* level;
  const char* interval;
  // For rejected input: the exact message expected in the error box.
  const char* message;  // nullptr: accepted
  // The control that must hold the focus after the rejection.
  const char* focus;
};

void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

// "300" is typed and Set is pressed without leaving the box, so the clamp on focus loss never runs
// and Set sees 300. With translucency off, the level is not checked at all. The interval accepts 1
// to 60.
const SetCase kSetCases[] = {
    {"LevelNotNumber", true, "abc", "1", kLevelNotNumber, "txtLevel"},
    {"LevelEmpty", true, "", "1", kLevelNotNumber, "txtLevel"},
    {"LevelTypedWithEnter", true, "300", "1", kLevelOutOfRange, "txtLevel"},
    {"LevelNine", true, "9", "1", kLevelOutOfRange, "txtLevel"},
    {"LevelUncheckedNotLooked", false, "abc", "1", nullptr, nullptr},
    {"IntervalEmpty", true, "100", "", kReloadNotNumber, "txtReloadSec"},
    {"IntervalZero", true, "100", "0", kReloadOutOfRange, "txtReloadSec"},
    {"IntervalSixtyOne", true, "100", "61", kReloadOutOfRange, "txtReloadSec"},
    {"IntervalSixty", true, "100", "60", nullptr, nullptr},
    {"IntervalLeadingZero", true, "10", "05", nullptr, nullptr},
};

class OptionsSetTest : public OptionsDialogTest, public ::testing::WithParamInterface<SetCase> {};

// Each case types an interval and a level, presses Set, and checks either the rejection or the
// stored interval.
TEST_P(OptionsSetTest, BadInputIsReportedAndNothingIsWritten) {
  const SetCase& c = GetParam();
  // Controls whether the level box is enabled and therefore checked by Set.
  options.Set("APP", "TRANCEPARENT", c.transparent ? "1" : "0");
  // Copied inside the lambda because backend.focused points at a control that is destroyed with
  // the dialog.
  std::string focus;  // read while the dialog's controls exist
  Open([&](Form& f) {
    Type(f, "txtReloadSec", c.interval);
    Type(f, "txtLevel", c.level);
    // Clicking the button directly stands in for Enter, so no focus-lost event fires on the text
    // boxes.
    f.button("cmdSet").UserClick();  // Enter: the focus stays in the box
    if (backend.focused) focus = backend.focused->name();
  });
  if (c.message) {
    // Exactly one message, so one bad field does not produce several boxes.
    ASSERT_EQ(backend.messageBoxes.size(), 1u);
    EXPECT_EQ(backend.messageBoxes[0].text, c.message);
    EXPECT_EQ(backend.messageBoxes[0].caption, "Pemka v2.00");
    // An error icon with a single OK button.
    EXPECT_EQ(backend.messageBoxes[0].flags, win::kMbIconError | win::kMbOk);
    EXPECT_EQ(focus, c.focus);
    EXPECT_TRUE(options.writes.empty());
    // A rejected Set leaves the dialog open for another try.
    EXPECT_FALSE(Closed());
  } else {
    EXPECT_TRUE(backend.messageBoxes.empty());
    // Accepted input is stored as typed: "05" stays "05", not "5".
    EXPECT_EQ(options.ReadOptionValue("AUTORELOAD", "RELOADSECOND"), c.interval);
    EXPECT_TRUE(Closed());
  }
}

INSTANTIATE_TEST_SUITE_P(Input, OptionsSetTest, ::testing::ValuesIn(kSetCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Changes every control once and checks the full write list. Set writes all nine keys in a fixed
// order, including the unchanged warning boxes.
TEST_F(OptionsDialogTest, SetWritesEveryValueInOrderAndAppliesThem) {
  options.Set("BORDER", "BORDER_WIDTH", "2");
  options.Set("BORDER", "BORDER_COLOR", "255");
  // The scripted colour chooser answers blue once.
  chooserAnswers = {0xFF0000};
  Open([&](Form& f) {
    f.check("chkAlwaysOnTop").UserSetValue(1);
    f.check("chkTransparent").UserSetValue(1);
    f.scroll("hscLevel").UserSetValue(200);
    f.check("chkNoExclamation(1)").UserSetValue(1);
    // Row 4 becomes width 5.
    f.list("cmbBorder").UserSetListIndex(4);
    // Opens the scripted chooser, which records its starting colour and returns the answer queued
    // above.
    f.button("cmdPicColor").UserClick();
    Type(f, "txtReloadSec", "05");
    f.button("cmdSet").UserClick();
  });
  // The colour is written as hexadecimal even though the file held it in decimal.
  EXPECT_EQ(options.writes, (std::vector<std::string>{
                                "APP/ALWAYSONTOP=1", "APP/TRANCEPARENT=1", "APP/TRANC_LEVEL=200",
                                "EXCLAMATIONDIALOG/COMPULSION=0", "EXCLAMATIONDIALOG/ALWAYSTOP=1",
                                "EXCLAMATIONDIALOG/TRANCEPARENT=0", "BORDER/BORDER_WIDTH=5",
                                "BORDER/BORDER_COLOR=&HFF0000", "AUTORELOAD/RELOADSECOND=05"}));
  // The chooser starts from the stored colour, 255.
  EXPECT_EQ(chooserStarts, std::vector<std::uint32_t>{255});
  EXPECT_TRUE(program.flgTopMost);
  EXPECT_TRUE(MainTopmost());
  EXPECT_EQ(program.lngBorderWidth, 5);
  EXPECT_EQ(program.lngBorderColor, 0xFF0000);
  // The interval "05" is applied as 5 seconds, which is 5000 ms.
  EXPECT_EQ(timer.interval(), 5000);
  // The main window's opacity follows the file once the dialog has closed.
  ASSERT_TRUE(desktop.At(main).layered.has_value());
  EXPECT_EQ(desktop.At(main).layered->alpha, 200);
}

// The extensions dialog's size basis: what the file holds chooses a button (anything but "1" or
// "2" the whole window), and Set stores the choice, except that a file without the key keeps
// going without it while the default is chosen.
struct SizeBasisCase {
  const char* name;
  // Left unset in the store when nullptr.
  const char* stored;   // nullptr: no such key
  int shown;            // the button chosen at opening
  int chosen;           // the button the user chooses; -1: none
  // The value Set must write for the key, or nullptr when the key must not appear among the
  // writes.
  const char* written;  // nullptr: no write of the key
  // The basis program.sizeBasis must hold after Set.
  SizeBasis after;
};

void PrintTo(const SizeBasisCase& c, std::ostream* os) { *os << c.name; }

// Without the key, picking the default button writes nothing, but any other choice writes it. Once
// the key exists, even with an unknown value such as "7" or "x", Set writes the chosen basis.
const SizeBasisCase kSizeBasisCases[] = {
    {"AbsentUntouched", nullptr, 0, -1, nullptr, SizeBasis::Window},
    {"AbsentWindowClicked", nullptr, 0, 0, nullptr, SizeBasis::Window},
    {"AbsentToVisibleFrame", nullptr, 0, 1, "1", SizeBasis::VisibleFrame},
    {"AbsentToClientArea", nullptr, 0, 2, "2", SizeBasis::ClientArea},
    {"EmptyUntouched", "", 0, -1, nullptr, SizeBasis::Window},
    {"WindowKept", "0", 0, -1, "0", SizeBasis::Window},
    {"VisibleFrameKept", "1", 1, -1, "1", SizeBasis::VisibleFrame},
    {"ClientAreaKept", "2", 2, -1, "2", SizeBasis::ClientArea},
    {"ClientAreaBackToWindow", "2", 2, 0, "0", SizeBasis::Window},
    {"UnknownNumberIsWindow", "7", 0, -1, "0", SizeBasis::Window},
    {"TextIsWindow", "x", 0, -1, "0", SizeBasis::Window},
    {"TextToVisibleFrame", "x", 0, 1, "1", SizeBasis::VisibleFrame},
};

class OptionsSizeBasisTest : public OptionsDialogTest,
                             public ::testing::WithParamInterface<SizeBasisCase> {};

// Opens the extensions dialog, checks the preselected button, optionally picks another, and
// presses Set.
TEST_P(OptionsSizeBasisTest, TheGroupShowsTheStoredBasisAndSetStoresTheChoice) {
  const SizeBasisCase& c = GetParam();
  if (c.stored) options.Set("APP", "SIZE_BASIS", c.stored);
  // Anything but the expected basis, so that Set has to change it.
  program.sizeBasis = c.after == SizeBasis::Window ? SizeBasis::ClientArea : SizeBasis::Window;
  OpenExtensions([&](Form& f) {
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(f.option("optSizeBasis(" + std::to_string(i) + ")").value(), i == c.shown) << i;
    if (c.chosen >= 0) f.option("optSizeBasis(" + std::to_string(c.chosen) + ")").UserSelect();
    // Selecting one button clears the others, so exactly one stays on.
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(f.option("optSizeBasis(" + std::to_string(i) + ")").value(),
                i == (c.chosen >= 0 ? c.chosen : c.shown))
          << "one choice in the group, " << i;
    f.button("cmdSet").UserClick();
  });
  EXPECT_TRUE(Closed());
  std::vector<std::string> basisWrites;
  // rfind with position 0 matches only at the start, so this keeps the writes that begin with the
  // key's prefix.
  for (const std::string& w : options.writes)
    if (w.rfind("APP/SIZE_BASIS=", 0) == 0) basisWrites.push_back(w);
  std::vector<std::string> expected;
  if (c.written) expected.push_back(std::string("APP/SIZE_BASIS=") + c.written);
  EXPECT_EQ(basisWrites, expected);
  EXPECT_EQ(program.sizeBasis, c.after);
  // The main window is updated exactly once per Set.
  EXPECT_EQ(applied, 1);
}

INSTANTIATE_TEST_SUITE_P(Files, OptionsSizeBasisTest, ::testing::ValuesIn(kSizeBasisCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The extensions dialog's work area of the moves and patterns and the ratio box's ratio: the
// group and the list show what the file holds (anything they do not know as the default), and
// Set stores the choice on the same rule as the size basis.
struct MonitorRatioCase {
  const char* name;
  const char* storedWorkArea;  // nullptr: no such key
  const char* storedRatio;
  // Expected preselected work-area button and ratio row.
  int shownWorkArea, shownRatio;
  // The user's choice, or -1 to leave what is shown.
  int chosenWorkArea, chosenRatio;  // -1: left as shown
  // Expected writes of the two keys, in order.
  std::vector<std::string> written;
  WorkAreaOf workArea;
  AspectRatio ratio;
};

void PrintTo(const MonitorRatioCase& c, std::ostream* os) { *os << c.name; }

// An unknown work area and an unknown ratio are shown as index 0, and since both keys exist, Set
// writes them. Choosing row 3 stores 3 and gives R21x9, and row 5 matches R1x1.
const MonitorRatioCase kMonitorRatioCases[] = {
    {"AbsentUntouched", nullptr, nullptr, 0, 0, -1, -1, {}, WorkAreaOf::Primary, AspectRatio::R4x3},
    {"AbsentDefaultsClicked",
     nullptr,
     nullptr,
     0,
     0,
     0,
     0,
     {},
     WorkAreaOf::Primary,
     AspectRatio::R4x3},
    {"AbsentToOwnMonitorAnd16x9",
     nullptr,
     nullptr,
     0,
     0,
     1,
     1,
     {"APP/WORKAREA_MONITOR=1", "APP/VGA_RATIO=1"},
     WorkAreaOf::TargetMonitor,
     AspectRatio::R16x9},
    {"StoredKept",
     "1",
     "5",
     1,
     5,
     -1,
     -1,
     {"APP/WORKAREA_MONITOR=1", "APP/VGA_RATIO=5"},
     WorkAreaOf::TargetMonitor,
     AspectRatio::R1x1},
    {"StoredBackToTheDefaults",
     "1",
     "4",
     1,
     4,
     0,
     0,
     {"APP/WORKAREA_MONITOR=0", "APP/VGA_RATIO=0"},
     WorkAreaOf::Primary,
     AspectRatio::R4x3},
    {"UnknownShownAsTheDefaults",
     "own",
     "16:9",
     0,
     0,
     -1,
     3,
     {"APP/WORKAREA_MONITOR=0", "APP/VGA_RATIO=3"},
     WorkAreaOf::Primary,
     AspectRatio::R21x9},
};

class OptionsMonitorRatioTest : public OptionsDialogTest,
                                public ::testing::WithParamInterface<MonitorRatioCase> {};

TEST_P(OptionsMonitorRatioTest, ShowTheStoredChoicesAndSetStoresThem) {
  const MonitorRatioCase& c = GetParam();
  // Only the keys a case names are put in the store.
  if (c.storedWorkArea) options.Set("APP", "WORKAREA_MONITOR", c.storedWorkArea);
  if (c.storedRatio) options.Set("APP", "VGA_RATIO", c.storedRatio);
  program.workArea = WorkAreaOf::TargetMonitor;  // Set has to put the choice there
  // R9x16 differs from every case's expected ratio, so the check at the end shows that Set
  // assigned it.
  program.ratio = AspectRatio::R9x16;
  OpenExtensions([&](Form& f) {
    EXPECT_EQ(f.list("cmbRatio").items(),
              (std::vector<std::string>{"4：3", "16：9", "16：10", "21：9", "9：16", "1：1"}));
    EXPECT_EQ(f.list("cmbRatio").listIndex(), c.shownRatio);
    for (int i = 0; i < 2; ++i)
      EXPECT_EQ(f.option("optWorkArea(" + std::to_string(i) + ")").value(), i == c.shownWorkArea)
          << i;
    // Selecting index 0 on a file without the key still writes nothing.
    if (c.chosenWorkArea >= 0)
      f.option("optWorkArea(" + std::to_string(c.chosenWorkArea) + ")").UserSelect();
    if (c.chosenRatio >= 0) f.list("cmbRatio").UserSetListIndex(c.chosenRatio);
    f.button("cmdSet").UserClick();
  });
  EXPECT_TRUE(Closed());
  // Other keys written by Set are ignored here.
  std::vector<std::string> writes;
  for (const std::string& w : options.writes)
    if (w.rfind("APP/WORKAREA_MONITOR=", 0) == 0 || w.rfind("APP/VGA_RATIO=", 0) == 0)
      writes.push_back(w);
  EXPECT_EQ(writes, c.written);
  EXPECT_EQ(program.workArea, c.workArea);
  EXPECT_EQ(program.ratio, c.ratio);
}

INSTANTIATE_TEST_SUITE_P(Files, OptionsMonitorRatioTest, ::testing::ValuesIn(kMonitorRatioCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The extensions dialog's other switches: what the file holds is shown, Set stores each choice
// on the size basis's rule (a key the file never named stays unnamed while its default is kept),
// puts them into the program and lets the main window follow once.
TEST_F(OptionsDialogTest, TheExtensionsShowTheFileAndSetStoresAndAppliesThem) {
  options.Set("APP", "STYLE_MARKS", "0");
  options.Set("APP", "DROP_ON_CONTENT", "1");
  OpenExtensions([&](Form& f) {
    EXPECT_EQ(f.textBox("txtUndoDepth").text(), "1") << "nothing stored: one step";
    EXPECT_FALSE(f.check("chkStyleMarks").checked());
    EXPECT_FALSE(f.check("chkMoreSwitches").checked());
    EXPECT_TRUE(f.check("chkDropOnContent").checked());
    Type(f, "txtUndoDepth", "30");
    f.check("chkMoreSwitches").UserSetValue(1);
    f.check("chkDropOnContent").UserSetValue(0);
    f.button("cmdSet").UserClick();
  });
  EXPECT_TRUE(Closed());
  // STYLE_MARKS is written because the file named it, even though its value did not change.
  EXPECT_EQ(options.writes,
            (std::vector<std::string>{"APP/UNDO_DEPTH=30", "APP/STYLE_MARKS=0",
                                      "APP/MORE_SWITCHES=1", "APP/DROP_ON_CONTENT=0"}));
  // Any member not named in the initializer must equal the value a default Extensions holds.
  EXPECT_EQ(program.extensions, (Extensions{.undoDepth = 30, .moreSwitches = true}));
  EXPECT_EQ(applied, 1);
}

// The undo's depth: a number of 1 to 100, else a message, the focus on the box and nothing
// written; Cancel writes nothing and changes nothing.
TEST_F(OptionsDialogTest, TheExtensionsRefuseADepthOutsideItsRangeAndCancelKeepsAll) {
  // Rejected input names its message; accepted input must end up in program.extensions.
  const struct {
    const char* typed;
    const char* message;  // nullptr: taken
  } cases[] = {{"", kUndoDepthNotNumber},
               {"0", kUndoDepthOutOfRange},
               {"101", kUndoDepthOutOfRange},
               {"x", kUndoDepthNotNumber},
               {"100", nullptr},
               {"1", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Each case starts from an empty store, no messages, no closed dialogs and a zero apply count.
    options = MemoryOptions();
    backend.messageBoxes.clear();
    backend.closed.clear();
    backend.focused = nullptr;  // a control of the dialog opened before, destroyed with it
    applied = 0;
    std::string focus;
    OpenExtensions([&](Form& f) {
      Type(f, "txtUndoDepth", c.typed);
      f.button("cmdSet").UserClick();
      // Read before Cancel can destroy the focused control.
      if (backend.focused) focus = backend.focused->name();
      // A rejected Set leaves the dialog open; Cancel closes it so the modal show returns, and
      // must write nothing.
      if (!Closed()) f.button("cmdCancel").UserClick();
    });
    if (c.message) {
      ASSERT_EQ(backend.messageBoxes.size(), 1u);
      EXPECT_EQ(backend.messageBoxes[0].text, c.message);
      EXPECT_EQ(backend.messageBoxes[0].flags, win::kMbIconError | win::kMbOk);
      EXPECT_EQ(focus, "txtUndoDepth");
      EXPECT_TRUE(options.writes.empty());
      EXPECT_EQ(applied, 0);
    } else {
      EXPECT_TRUE(backend.messageBoxes.empty());
      // Only valid numbers reach here, so stoi does not throw.
      EXPECT_EQ(program.extensions.undoDepth, std::stoi(c.typed));
      EXPECT_EQ(applied, 1);
    }
  }
}

// Colours are written as "&H" plus upper-case hexadecimal. 0 gives "&H0", and all 32 bits are
// kept, so 0xFFFFFFFF has eight digits.
TEST_F(OptionsDialogTest, ColoursAreWrittenAsUpperCaseHexadecimalWithoutLeadingZeros) {
  EXPECT_EQ(ColorText(255), "&HFF");
  EXPECT_EQ(ColorText(16711680), "&HFF0000");
  EXPECT_EQ(ColorText(0), "&H0");
  EXPECT_EQ(ColorText(0x00ABCDEF), "&HABCDEF");
  EXPECT_EQ(ColorText(0x0100000F), "&H100000F");
  EXPECT_EQ(ColorText(0xFFFFFFFF), "&HFFFFFFFF");
}

// A nullopt answer stands for the user cancelling the chooser.
TEST_F(OptionsDialogTest, ACancelledChooserKeepsTheColour) {
  options.Set("BORDER", "BORDER_COLOR", "&HFF00");
  options.Set("BORDER", "BORDER_WIDTH", "2");
  // A stored interval lets Set pass, because an empty interval is refused.
  options.Set("AUTORELOAD", "RELOADSECOND", "1");
  chooserAnswers = {std::nullopt};
  Open([&](Form& f) {
    f.button("cmdPicColor").UserClick();
    // Cancelling keeps the previous colour on the frame sample.
    EXPECT_EQ(f.get<formkit::Shape>("shpBorder").borderColor(), 0xFF00u);
    f.button("cmdSet").UserClick();
  });
  EXPECT_EQ(chooserStarts, std::vector<std::uint32_t>{0xFF00});
  // The kept colour is written back in the same hexadecimal form.
  EXPECT_EQ(options.ReadOptionValue("BORDER", "BORDER_COLOR"), "&HFF00");
  EXPECT_EQ(program.lngBorderColor, 0xFF00);
}

// Leaving the level box clamps what was typed: 300 becomes 255, so Set finds a valid level and
// stores it.
TEST_F(OptionsDialogTest, ALevelTypedThenLeftForTheButtonIsBroughtIntoRangeAndSaved) {
  options.Set("APP", "TRANCEPARENT", "1");
  options.Set("AUTORELOAD", "RELOADSECOND", "1");
  Open([&](Form& f) {
    Type(f, "txtLevel", "300");
    f.textBox("txtLevel").UserFocusChanged(false);  // the click moves the focus to the button
    EXPECT_EQ(f.textBox("txtLevel").text(), "255");
    f.button("cmdSet").UserClick();
  });
  EXPECT_TRUE(backend.messageBoxes.empty());
  EXPECT_EQ(options.ReadOptionValue("APP", "TRANC_LEVEL"), "255");
}

// The clamp on focus loss does not fill an empty box, so Set reports that the level is not a
// number.
TEST_F(OptionsDialogTest, AnEmptiedLevelLeavesTheBoxEmptyAndSetReportsIt) {
  options.Set("APP", "TRANCEPARENT", "1");
  options.Set("AUTORELOAD", "RELOADSECOND", "1");
  Open([&](Form& f) {
    Type(f, "txtLevel", "");
    f.textBox("txtLevel").UserFocusChanged(false);
    EXPECT_EQ(f.textBox("txtLevel").text(), "");
    f.button("cmdSet").UserClick();
  });
  ASSERT_EQ(backend.messageBoxes.size(), 1u);
  EXPECT_EQ(backend.messageBoxes[0].text, kLevelNotNumber);
}

TEST_F(OptionsDialogTest, NoThicknessRowKeepsTheStoredThickness) {
  // A hand-edited 9 shows no row; writing "0" would hide the frame from then on.
  options.Set("BORDER", "BORDER_WIDTH", "9");
  options.Set("AUTORELOAD", "RELOADSECOND", "1");
  program.lngBorderWidth = 9;
  Open([](Form& f) { f.button("cmdSet").UserClick(); });
  EXPECT_EQ(options.ReadOptionValue("BORDER", "BORDER_WIDTH"), "9");
  EXPECT_EQ(program.lngBorderWidth, 9);
  // No key under BORDER/ is written at all, which covers the colour as well as the width.
  for (const std::string& w : options.writes) EXPECT_NE(w.rfind("BORDER/", 0), 0u) << w;
}

// Without layered windows, Set stores translucency off and level 255, whatever the file held.
TEST_F(OptionsDialogTest, WithoutLayeredWindowsSetWritesOpaqueValues) {
  program.flgLayered = false;
  options.Set("APP", "TRANCEPARENT", "1");
  options.Set("AUTORELOAD", "RELOADSECOND", "1");
  Open([](Form& f) { f.button("cmdSet").UserClick(); });
  EXPECT_EQ(options.ReadOptionValue("APP", "TRANCEPARENT"), "0");
  EXPECT_EQ(options.ReadOptionValue("APP", "TRANC_LEVEL"), "255");
}

// Turning translucency on enables the bar and gives the level box the window colour instead of the
// button face.
TEST_F(OptionsDialogTest, TheLevelControlsFollowTheTranslucencyBox) {
  options.Set("APP", "TRANCEPARENT", "0");
  Open([](Form& f) {
    EXPECT_FALSE(f.scroll("hscLevel").enabled());
    EXPECT_EQ(f.textBox("txtLevel").backColor(), formkit::Color::ButtonFace());
    f.check("chkTransparent").UserSetValue(1);
    EXPECT_TRUE(f.scroll("hscLevel").enabled());
    EXPECT_EQ(f.textBox("txtLevel").backColor(), formkit::Color::Window());
  });
  EXPECT_TRUE(backend.messageBoxes.empty()) << "no warning from this box";
}

// The bar and the text box mirror each other. A value the bar refuses leaves the bar as it was but
// keeps the typed text. Row 3 gives the frame a width of 4.
TEST_F(OptionsDialogTest, BarAndTextFollowEachOther) {
  options.Set("APP", "TRANCEPARENT", "1");
  Open([](Form& f) {
    f.scroll("hscLevel").UserSetValue(40);
    EXPECT_EQ(f.textBox("txtLevel").text(), "40");
    f.textBox("txtLevel").UserSetText("150");
    EXPECT_EQ(f.scroll("hscLevel").value(), 150);
    f.textBox("txtLevel").UserSetText("5");  // refused by the bar
    EXPECT_EQ(f.scroll("hscLevel").value(), 150);
    EXPECT_EQ(f.textBox("txtLevel").text(), "5");
    f.list("cmbBorder").UserSetListIndex(3);
    EXPECT_EQ(f.get<formkit::Shape>("shpBorder").borderWidth(), 4);
    // UserKeyPress returns 0 for a swallowed key and the character itself for one that passes: the
    // interval box takes digits only, and the level box blocks Ctrl+V.
    EXPECT_EQ(f.textBox("txtReloadSec").UserKeyPress('a'), 0);
    EXPECT_EQ(f.textBox("txtReloadSec").UserKeyPress('7'), '7');
    EXPECT_EQ(f.textBox("txtLevel").UserKeyPress(22), 0);  // Ctrl+V
  });
}

struct CloseCase {
  const char* name;
  // How the dialog is closed, so that one test body runs for each way.
  std::function<void(Form&)> close;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class OptionsCloseTest : public OptionsDialogTest,
                         public ::testing::WithParamInterface<CloseCase> {};

// Starts with an iconic topmost main window and a stored level of 5, then unchecks always-on-top
// and closes without Set.
TEST_P(OptionsCloseTest, CancelWritesNothingAndTheMainWindowIsTopmostAgain) {
  program.flgTopMost = true;
  desktop.At(main).exStyle |= win::kWsExTopmost;
  desktop.At(main).iconic = true;
  options.Set("APP", "TRANCEPARENT", "1");
  options.Set("APP", "TRANC_LEVEL", "5");  // a hand-edited level: the window stays visible
  Open([&](Form& f) {
    // The main window loses topmost while the dialog is open, so it cannot cover the dialog.
    EXPECT_FALSE(MainTopmost()) << "an ordinary window while the dialog is open";
    EXPECT_FALSE(desktop.At(main).iconic) << "restored before the dialog shows";
    // Unchecking must not reach the program when the dialog is cancelled.
    f.check("chkAlwaysOnTop").UserSetValue(0);
    GetParam().close(f);
  });
  EXPECT_TRUE(options.writes.empty());
  EXPECT_TRUE(program.flgTopMost);
  EXPECT_TRUE(MainTopmost());
  ASSERT_TRUE(desktop.At(main).layered.has_value());
  // After closing, the main window is fully opaque, not at the stored level of 5.
  EXPECT_EQ(desktop.At(main).layered->alpha, 255);
}

const CloseCase kCloseCases[] = {
    {"CancelButton", [](Form& f) { f.button("cmdCancel").UserClick(); }},
    {"CloseBox", [](Form& f) { f.onQueryUnload(); }},
};

INSTANTIATE_TEST_SUITE_P(Ways, OptionsCloseTest, ::testing::ValuesIn(kCloseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OptionsDialogTest, EscIsTheCancelButtonAndEnterTheSetButton) {
  Open([](Form& f) {
    // Esc acts on the Cancel button and Enter on Set.
    EXPECT_TRUE(f.button("cmdCancel").isCancel());
    EXPECT_TRUE(f.button("cmdSet").isDefault());
  });
}

// ----------------------------------------------------------------------------------------------

class ScriptedShell final : public Shell {
 public:
  // Returned by every call to Open; 42 counts as success in ShellOpenTest.
  std::intptr_t result = 42;
  // Targets in call order, so tests can check what was opened and in what order.
  std::vector<std::string> opened;
  // Ignores the owner window, records the target and returns the scripted result.
  std::intptr_t Open(const std::string& target, WindowHandle) override {
    opened.push_back(target);
    return result;
  }
};

struct ShellCase {
  std::intptr_t result;
  // The message expected for this result, or nullptr when none is shown.
  const char* message;  // nullptr: none
};

class ShellOpenTest : public ::testing::TestWithParam<ShellCase> {};

// Opens one path through the scripted shell and checks the message box that follows a failing
// result.
TEST_P(ShellOpenTest, AFailureShowsItsMessage) {
  ScriptedShell shell;
  shell.result = GetParam().result;
  formkit::HeadlessBackend backend;
  Form ui("ui", backend);
  ShellOpen(shell, ui, "C:\\Pemka\\README.TXT", 0);
  // The target reaches the shell unchanged.
  EXPECT_EQ(shell.opened, std::vector<std::string>{"C:\\Pemka\\README.TXT"});
  if (!GetParam().message) {
    EXPECT_TRUE(backend.messageBoxes.empty());
    return;
  }
  ASSERT_EQ(backend.messageBoxes.size(), 1u);
  EXPECT_EQ(backend.messageBoxes[0].text, GetParam().message);
  // These errors use a generic caption, not the application's title.
  EXPECT_EQ(backend.messageBoxes[0].caption, "エラー");
  EXPECT_EQ(backend.messageBoxes[0].flags, win::kMbIconError | win::kMbOk);
}

const char* const kCannotOpen = "ファイルを開けません。";
// Each result up to 32 in this table shows the message beside it, and several results share the
// generic cannot-open text. 33 and 42 show nothing.
INSTANTIATE_TEST_SUITE_P(
    Results, ShellOpenTest,
    ::testing::Values(ShellCase{0, "メモリまたはリソースが足りません。"},
                      ShellCase{2, "ファイルが見つかりません。"},
                      ShellCase{3, "パスが見つかりません。"},
                      ShellCase{5, "アクセスは拒否されました。"}, ShellCase{8, kCannotOpen},
                      ShellCase{11, "不正な形式の実行ファイルです。"}, ShellCase{26, kCannotOpen},
                      ShellCase{27, "関連付けが不完全です。"}, ShellCase{28, kCannotOpen},
                      ShellCase{29, kCannotOpen}, ShellCase{30, kCannotOpen},
                      ShellCase{31, "関連付けが指定されていません。"}, ShellCase{32, kCannotOpen},
                      ShellCase{33, nullptr}, ShellCase{42, nullptr}));

// Builds the about dialog against a fake desktop and the scripted shell.
class AboutDialogTest : public ::testing::Test {
 protected:
  ProgramState program{.productName = "Pemka", .appTitle = "Pemka v2.00", .flgLayered = true};
  FakeDesktop desktop;
  formkit::HeadlessBackend backend;
  ScriptedShell shell;
  // The main window, registered in the fake desktop with the layered extended style.
  WindowHandle main = desktop.Add({.title = "Pemka v2.00",
                                   .style = 0x00CA0000,
                                   .exStyle = win::kWsExLayered,
                                   .foreign = false});

  // Built anew on each call from the fixture's members. The main caption differs from appTitle, so
  // the dialog's caption shows where it comes from.
  AboutContext Context() {
    return {.program = program,
            .windows = desktop,
            .shell = shell,
            .mainWindow = main,
            .mainCaption = "Pemka v2.00 (caption now)",
            .programFolder = "C:\\Tools\\Pemka",
            .mailAddress = "author@example.com",
            .webAddress = "https://example.com/pemka"};
  }
  // The backend runs the stored callback when the dialog's modal show starts, so the dialog is
  // open and its controls exist while the user's part plays.
  void Open(std::function<void(Form&)> user) {
    backend.onModal = std::move(user);
    ShowAboutDialog(Context(), backend, nullptr);
  }
  bool MainTopmost() { return (desktop.At(main).exStyle & win::kWsExTopmost) != 0; }
};

TEST_F(AboutDialogTest, ShowsTheMainCaptionNameAndVersion) {
  // The version text joins the minor part and the revision: {2,1,2} gives "2.12" and {2,0,0} gives
  // "2.00".
  EXPECT_EQ(VersionText({2, 0, 0}), "Version 2.00");
  EXPECT_EQ(VersionText({2, 1, 2}), "Version 2.12");
  Open([](Form& f) {
    EXPECT_EQ(f.caption, "Pemka v2.00 (caption now)");
    EXPECT_EQ(f.label("lblApp(0)").text(), "Pemka");
    EXPECT_EQ(f.label("lblApp(1)").text(), "Version 2.00");
    EXPECT_DOUBLE_EQ(f.label("lblApp(0)").font()->points, 20.25);
    EXPECT_DOUBLE_EQ(f.label("lblApp(1)").font()->points, 14.25);
    EXPECT_EQ(f.label("lblApp(0)").font()->face, "Tahoma");
    EXPECT_EQ(f.picture("lblURL").mouseIcon(), kIdcHand);
    EXPECT_EQ(f.label("lblMail").mouseIcon(), kIdcHand);
    EXPECT_TRUE(f.label("lblMail").font()->underline);
    EXPECT_EQ(f.picture("lblURL").picture(), kIdbBanner);
    // No button of the about dialog is a cancel button, so Esc does not close it.
    for (const auto& c : f.controls()) {
      if (c->kind() == formkit::Kind::Button) {
        EXPECT_FALSE(static_cast<formkit::Button&>(*c).isCancel()) << "Esc leaves it open";
      }
    }
  });
}

// Each link and the readme button calls the shell once, in click order. The mail address gets a
// "mailto:" prefix, and the readme path is the program folder plus "\README.TXT".
TEST_F(AboutDialogTest, LinksAndReadmeGoToTheShellAndTheDialogStaysOpen) {
  Open([](Form& f) {
    f.picture("lblURL").UserClick();
    f.label("lblMail").UserClick();
    f.button("cmdReadme").UserClick();
  });
  EXPECT_EQ(shell.opened,
            (std::vector<std::string>{"https://example.com/pemka", "mailto:author@example.com",
                                      "C:\\Tools\\Pemka\\README.TXT"}));
  // None of the clicks closes the dialog.
  EXPECT_TRUE(backend.closed.empty());
}

// Calls ShowReadme directly with a separate owner form; the failing result 2 produces its message.
TEST_F(AboutDialogTest, AMissingReadmeIsReported) {
  shell.result = 2;
  formkit::Form ui("ui", backend);
  ShowReadme(Context(), ui);
  ASSERT_EQ(backend.messageBoxes.size(), 1u);
  EXPECT_EQ(backend.messageBoxes[0].text, "ファイルが見つかりません。");
}

class AboutCloseTest : public AboutDialogTest, public ::testing::WithParamInterface<CloseCase> {};

// Same rule as the options dialog: an iconic topmost main window is restored and loses topmost
// while the dialog is open, then is topmost again afterwards.
TEST_P(AboutCloseTest, TheMainWindowIsNotTopmostWhileOpenAndTopmostAgainAfterwards) {
  program.flgTopMost = true;
  desktop.At(main).exStyle |= win::kWsExTopmost;
  desktop.At(main).iconic = true;
  Open([&](Form& f) {
    EXPECT_FALSE(MainTopmost());
    EXPECT_FALSE(desktop.At(main).iconic) << "restored before the dialog shows";
    GetParam().close(f);
  });
  EXPECT_TRUE(MainTopmost());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AboutCloseTest,
    ::testing::Values(CloseCase{"CloseButton", [](Form& f) { f.button("cmdClose").UserClick(); }},
                      CloseCase{"CloseBox", [](Form& f) { f.onQueryUnload(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A main window that was not topmost before is not made topmost when the dialog closes.
TEST_F(AboutDialogTest, AWindowThatWasNotTopmostStaysSo) {
  Open([](Form& f) { f.button("cmdClose").UserClick(); });
  EXPECT_FALSE(MainTopmost());
}

}  // namespace
}  // namespace pemka
