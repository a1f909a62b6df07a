/*
 * Tests the input helpers on a headless form. A table drives the numeric key filter, which hands
 * back the key it lets through and 0 for one it refuses, with some keys passed only when clipboard
 * keys are allowed. A one-box form, built and attached in SetUp, shows what the other helpers do
 * to a text box: the selection they set, the enabled state and background colour, the length limit
 * and the added style bits.
 */
#include "formhelpers/input_helpers.h"

#include <gtest/gtest.h>

#include "formkit/form.h"
#include "support/headless_backend.h"

namespace pemka {
namespace {

TEST(NumericKeyFilter, PassesDigitsAndEditingKeysOnly) {
  // Each row holds a key code, whether clipboard keys are allowed and the expected result, with 0
  // for a refused key: 22 is refused without the flag and passed with it, while 2 is refused
  // either way.
  struct {
    int key;
    bool clipboard;
    int result;
  } cases[] = {
      {'0', false, '0'}, {'7', false, '7'}, {'9', false, '9'}, {8, false, 8},   {13, false, 13},
      {27, false, 27},   {'a', false, 0},   {'-', false, 0},   {'.', false, 0}, {' ', false, 0},
      {'/', false, 0},   {':', false, 0},   {22, false, 0},    {22, true, 22},  {1, true, 1},
      {3, true, 3},      {24, true, 24},    {26, true, 26},    {2, true, 0},    {'a', true, 0},
      {13, true, 13},    {27, true, 27},
  };
  for (auto c : cases)
    EXPECT_EQ(NumericKeyFilter(static_cast<std::int16_t>(c.key), c.clipboard), c.result)
        << "key " << c.key << " clipboard " << c.clipboard;
}

class HelperForm : public ::testing::Test {
 protected:
  formkit::HeadlessBackend backend;
  formkit::Form form{"frmTest", backend};
  void SetUp() override {
    static const formkit::LayoutRow table[] = {
        {"txtWidth", formkit::Kind::TextBox, nullptr, {24, 18, 33, 19}},
    };
    form.Build(table);
    backend.Attach(form);
  }
  formkit::TextBox& box() { return form.textBox("txtWidth"); }
};

// Selection is counted in characters, not bytes: "幅１２" is nine bytes in UTF-8 but gives a length
// of 3, and empty text gives start 0 with length 0.
TEST_F(HelperForm, SelectAllCoversTheWholeTextCountedInCharacters) {
  SelectAllText(box());
  EXPECT_EQ(box().selStart(), 0);
  EXPECT_EQ(box().selLength(), 0);
  box().SetText("1280");
  box().SetSelection(2, 0);
  SelectAllText(box());
  EXPECT_EQ(box().selStart(), 0);
  EXPECT_EQ(box().selLength(), 4);
  box().SetText("幅１２");
  SelectAllText(box());
  EXPECT_EQ(box().selLength(), 3);
}

// The red set before disabling is not restored: disabling paints ButtonFace, and enabling always
// paints Window.
TEST_F(HelperForm, EnablingGivesBackTheWindowBackgroundWhateverItWas) {
  box().SetBackColor(formkit::Color::Rgb(255, 0, 0));
  SetControlEnabled(box(), false);
  EXPECT_FALSE(box().enabled());
  EXPECT_EQ(box().backColor(), formkit::Color::ButtonFace());
  SetControlEnabled(box(), true);
  EXPECT_TRUE(box().enabled());
  EXPECT_EQ(box().backColor(), formkit::Color::Window());
}

TEST_F(HelperForm, LimitAndStyleReachTheTextBox) {
  LimitTextLength(box(), 3);
  // Style bits are OR'd into what is already there, so 0x2000 and then 0x0002 give 0x2002.
  AddTextBoxStyle(box(), 0x2000);
  AddTextBoxStyle(box(), 0x0002);
  EXPECT_EQ(box().maxLength(), 3);
  EXPECT_EQ(box().extraStyle(), 0x2002u);
}

}  // namespace
}  // namespace pemka
