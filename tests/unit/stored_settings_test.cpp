// Settings that two windows read: each reads them with the same rule.
#include <gtest/gtest.h>

#include <optional>

#include "main_form_fixture.h"
#include "options_dialog_fixture.h"

namespace pemka {
namespace {

// The frame's colour: the main window's load hands it to the frame, the options dialog shows it
// and writes it back. Every text the program writes ("255" at the first start, "&H" and hex
// digits from the dialog) is a colour; a number beyond 0xFFFFFF is none, in both windows.
struct ColorCase {
  const char* name;
  const char* stored;
  std::optional<std::uint32_t> color;  // nullopt: not a colour
};
void PrintTo(const ColorCase& c, std::ostream* os) { *os << c.name; }
const ColorCase kColorCases[] = {
    {"DecimalRed", "255", 0xFF},
    {"HexRed", "&HFF", 0xFF},
    {"HexBlue", "&HFF0000", 0xFF0000},
    {"White", "16777215", 0xFFFFFF},
    {"HexWhiteInLowerCase", "&hffffff", 0xFFFFFF},
    {"Black", "&H0", 0},
    {"BlanksAround", " 65280 ", 0xFF00},
    {"HalfToTheEvenNeighbour", "254.5", 254},
    {"BeyondWhite", "16777216", std::nullopt},
    {"HexBeyondWhite", "&H1000000", std::nullopt},
    {"Negative", "-1", std::nullopt},
    {"SystemColourNumber", "&H8000000F", std::nullopt},
    {"NotANumber", "red", std::nullopt},
};
auto ColorCaseName = [](const auto& info) { return std::string(info.param.name); };

class MainWindowColorTest : public MainFormTest, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(MainWindowColorTest, TheLoadGivesTheFrameTheStoredColourOrKeepsItsOwn) {
  const ColorCase& c = GetParam();
  options.Set("BORDER", "BORDER_WIDTH", "3");
  options.Set("BORDER", "BORDER_COLOR", c.stored);
  program.lngBorderColor = 0x123456;
  Load();
  EXPECT_EQ(program.lngBorderColor, static_cast<std::int32_t>(c.color.value_or(0x123456)));
  EXPECT_EQ(program.lngBorderWidth, 3);
  EXPECT_EQ(options.ReadOptionValue("BORDER", "BORDER_COLOR"), c.stored);  // never rewritten
}

INSTANTIATE_TEST_SUITE_P(Stored, MainWindowColorTest, ::testing::ValuesIn(kColorCases),
                         ColorCaseName);

class OptionsColorTest : public OptionsDialogTest,
                         public ::testing::WithParamInterface<ColorCase> {};

TEST_P(OptionsColorTest, TheDialogShowsTheStoredColourAndSetKeepsOneItCannotShow) {
  const ColorCase& c = GetParam();
  options.Set("BORDER", "BORDER_WIDTH", "3");
  options.Set("BORDER", "BORDER_COLOR", c.stored);
  options.Set("AUTORELOAD", "RELOADSECOND", "1");
  program.lngBorderColor = 0x123456;
  Open([&](formkit::Form& f) {
    const formkit::Color shown = c.color ? formkit::Color{formkit::Color::Source::Rgb, *c.color}
                                         : formkit::Color::ButtonFace();
    EXPECT_EQ(f.label("lblColor").backColor(), shown);
    f.button("cmdSet").UserClick();
  });
  ASSERT_TRUE(Closed());
  EXPECT_EQ(options.ReadOptionValue("BORDER", "BORDER_COLOR"),
            c.color ? ColorText(*c.color) : c.stored);
  EXPECT_EQ(program.lngBorderColor, static_cast<std::int32_t>(c.color.value_or(0x123456)));
}

INSTANTIATE_TEST_SUITE_P(Stored, OptionsColorTest, ::testing::ValuesIn(kColorCases), ColorCaseName);

// The undo's depth: the main window's load and the extensions dialog read it alike; anything but
// a whole number of 1 to 100 is the single step.
struct DepthCase {
  const char* name;
  const char* stored;  // nullptr: no such key
  int depth;
};
void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.name; }
const DepthCase kDepthCases[] = {
    {"Absent", nullptr, 1},
    {"One", "1", 1},
    {"Three", "3", 3},
    {"Hundred", "100", 100},
    {"BeyondTheBound", "101", 1},
    {"Zero", "0", 1},
    {"Negative", "-5", 1},
    {"NotANumber", "many", 1},
    {"HalfToTheEvenNeighbour", "2.5", 2},
};

class MainWindowDepthTest : public MainFormTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(MainWindowDepthTest, TheLoadTakesTheStoredDepth) {
  const DepthCase& c = GetParam();
  if (c.stored) options.Set("APP", "UNDO_DEPTH", c.stored);
  Load();
  EXPECT_EQ(program.extensions.undoDepth, c.depth);
}

INSTANTIATE_TEST_SUITE_P(Stored, MainWindowDepthTest, ::testing::ValuesIn(kDepthCases),
                         ColorCaseName);

class ExtensionsDepthTest : public OptionsDialogTest,
                            public ::testing::WithParamInterface<DepthCase> {};

TEST_P(ExtensionsDepthTest, TheDialogShowsTheStoredDepthAndSetKeepsTheFilesChoice) {
  const DepthCase& c = GetParam();
  if (c.stored) options.Set("APP", "UNDO_DEPTH", c.stored);
  OpenExtensions([&](formkit::Form& f) {
    EXPECT_EQ(f.textBox("txtUndoDepth").text(), std::to_string(c.depth));
    f.button("cmdSet").UserClick();
  });
  ASSERT_TRUE(Closed());
  EXPECT_EQ(options.ReadOptionValue("APP", "UNDO_DEPTH"), c.stored ? std::to_string(c.depth) : "");
}

INSTANTIATE_TEST_SUITE_P(Stored, ExtensionsDepthTest, ::testing::ValuesIn(kDepthCases),
                         ColorCaseName);

}  // namespace
}  // namespace pemka
