// What a screen reader is told of each control: names from captions, labels, frame titles and
// the forms' own names; roles by kind. First the rules on a small form made to show each, then
// the program's three forms as they open.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "case_names.h"
#include "dialogs/about_dialog.h"
#include "dialogs/options_dialog.h"
#include "formkit/accessibility.h"
#include "main_form_fixture.h"

namespace pemka {
namespace {

using formkit::AccessibleRole;
using formkit::DescribeForScreenReader;
using formkit::Form;
using formkit::Kind;
using formkit::LayoutRow;
using formkit::MnemonicOf;
using formkit::PlainCaption;

// One caption, the text a screen reader reads for it, and its access key (0: none).
struct CaptionCase {
  const char* caption;
  const char* plain;
  char32_t key;
};

TEST(AccessibleCaption, ReadsAsItIsDrawnWithoutMarksBreaksOrAClosingColon) {
  // "&&" is a literal ampersand and marks nothing, so "&&x &y" reads "&x y" with key Y. A trailing
  // "&" has nothing to mark and is dropped. Full-width spaces and colons are trimmed like ASCII
  // ones, CRLF becomes a single space, and a non-Latin key such as 表 is kept as it is.
  const CaptionCase cases[] = {
      {"数値指定(&N)", "数値指定(N)", U'N'},
      {"&lower", "lower", U'L'},
      {"Save && close", "Save & close", 0},
      {"&&x &y", "&x y", U'Y'},
      {" サイズ ", "サイズ", 0},
      {"\u3000透明度：", "透明度", 0},
      {"Width:", "Width", 0},
      {"一行目\r\n二行目", "一行目 二行目", 0},
      {"表示(&表)", "表示(表)", U'表'},
      {"trailing &", "trailing", 0},
      {"", "", 0},
  };
  for (const CaptionCase& c : cases) {
    // Labels any failure with its caption, so a failing row of the table can be told apart from
    // the others.
    SCOPED_TRACE(c.caption);
    EXPECT_EQ(PlainCaption(c.caption), c.plain);
    EXPECT_EQ(MnemonicOf(c.caption), c.key);
  }
}

// One control for each way a name is found.
const LayoutRow kRules[] = {
    {"fraCaptioned", Kind::Frame, nullptr, {0, 0, 300, 200}, "見出し付きの枠"},
    {"fraUntitled", Kind::Frame, "fraCaptioned", {10, 20, 200, 60}, "", "", formkit::kBorder},
    {"lblWidth", Kind::Label, "fraUntitled", {8, 20, 30, 12}, "幅："},
    {"txtWidth", Kind::TextBox, "fraUntitled", {40, 18, 40, 19}, "", "幅を入力します。"},
    {"lstNoLabel", Kind::DropDownList, "fraUntitled", {90, 18, 80, 20}},
    {"lblValueCaption", Kind::Label, "fraCaptioned", {10, 90, 40, 12}, "タイトル"},
    {"lblValue", Kind::Label, "fraCaptioned", {50, 88, 100, 17}, "メモ帳", "", formkit::kBorder},
    {"chkHeading", Kind::CheckBox, "fraCaptioned", {14, 14, 120, 13}, "まとめて指定(&G)"},
    {"fraChildTitled", Kind::Frame, nullptr, {0, 210, 300, 50}, "", "", formkit::kBorder},
    {"chkOnEdge", Kind::CheckBox, "fraChildTitled", {8, 0, 150, 13}, "枠の見出し(&E)"},
    {"hscNamed", Kind::HScrollBar, "fraChildTitled", {8, 20, 100, 17}},
    {"imgPicture", Kind::Image, nullptr, {310, 0, 32, 32}},
    {"imgClickable", Kind::Image, nullptr, {310, 40, 32, 32}},
    {"lblLink", Kind::Label, nullptr, {310, 80, 60, 13}, "リンク"},
    {"picBox", Kind::PictureBox, nullptr, {310, 100, 60, 60}},
    {"cmdGo", Kind::Button, nullptr, {310, 170, 60, 25}, "実行(&E)"},
    {"optPick", Kind::OptionButton, nullptr, {310, 200, 60, 13}, "選ぶ"},
};

// Names the form gives to controls that have no caption or label to take one from: a scroll bar,
// two images and a picture box.
const formkit::AccessibleNameRow kRuleNames[] = {
    {"hscNamed", "透明度"},
    {"imgPicture", "絵"},
    {"imgClickable", "押せる絵"},
    {"picBox", "入れ物"},
};

// Expected name, role and read-only flag for one control.
struct RuleCase {
  const char* control;
  const char* name;
  AccessibleRole role;
  bool readOnly;
};

TEST(AccessibleDescription, EachRuleFindsTheNameASightedUserReads) {
  formkit::HeadlessBackend backend;
  Form form("frmRules", backend);
  form.Build(kRules);
  form.SetAccessibleNames(kRuleNames);
  // A click handler makes this image and lblLink links, while imgPicture stays a plain graphic.
  form.control("imgClickable").onClick = [] {};
  form.control("lblLink").onClick = [] {};
  // fraUntitled takes chkHeading's caption because chkHeading, in the frame above, spans rows 14
  // to 27 and crosses fraUntitled's top at 20. fraChildTitled takes chkOnEdge, which sits at row 0
  // inside it. lstNoLabel has txtWidth between it and the label, so it falls back to its frame's
  // name. lblValue is bordered, so it reads as a read-only field named by lblValueCaption.
  const RuleCase cases[] = {
      // Captions.
      {"fraCaptioned", "見出し付きの枠", AccessibleRole::Grouping, false},
      {"chkHeading", "まとめて指定(G)", AccessibleRole::CheckButton, false},
      {"cmdGo", "実行(E)", AccessibleRole::PushButton, false},
      {"optPick", "選ぶ", AccessibleRole::RadioButton, false},
      {"lblWidth", "幅", AccessibleRole::StaticText, false},
      // A frame without a caption: the check box standing on its top edge, from the container
      // above it or from inside it.
      {"fraUntitled", "まとめて指定(G)", AccessibleRole::Grouping, false},
      {"fraChildTitled", "枠の見出し(E)", AccessibleRole::Grouping, false},
      // Fields: the label right before them, else their frame's name.
      {"txtWidth", "幅", AccessibleRole::Text, false},
      {"lstNoLabel", "まとめて指定(G)", AccessibleRole::ComboBox, false},
      {"lblValue", "タイトル", AccessibleRole::Text, true},
      // Names given by the form; what answers a click is a link.
      {"hscNamed", "透明度", AccessibleRole::ScrollBar, false},
      {"imgPicture", "絵", AccessibleRole::Graphic, false},
      {"imgClickable", "押せる絵", AccessibleRole::Link, false},
      {"lblLink", "リンク", AccessibleRole::Link, false},
      {"picBox", "入れ物", AccessibleRole::Pane, false},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.control);
    formkit::AccessibleDescription d = DescribeForScreenReader(form, form.control(c.control));
    EXPECT_EQ(d.name, c.name);
    EXPECT_EQ(d.role, c.role);
    EXPECT_EQ(d.readOnly, c.readOnly);
  }
  // The access key comes from the caption's mark, E from "(&E)".
  EXPECT_EQ(DescribeForScreenReader(form, form.control("cmdGo")).accessKey, U'E');
  // A name of its own wins over the caption; a field whose label comes later has none of it.
  form.control("cmdGo").set_accessibleName("開始");
  EXPECT_EQ(DescribeForScreenReader(form, form.control("cmdGo")).name, "開始");
}

// The program's forms as they open: every control has a name, and the names that do not stand
// in the layout tables come out as a user reads the form.
class ProgramFormsAccessibility : public MainFormTest {
 protected:
  // Fails once for each control with an empty name, naming the form and the control in the
  // message, so one run lists every unnamed control.
  static void ExpectEveryControlNamed(const Form& form) {
    for (const auto& c : form.controls())
      EXPECT_FALSE(DescribeForScreenReader(form, *c).name.empty())
          << form.name() << ": " << c->name() << " has no name";
  }
  // Runs the same three checks as the rules test, with each failure traced by form and control
  // name.
  static void ExpectNames(const Form& form, std::initializer_list<RuleCase> cases) {
    for (const RuleCase& c : cases) {
      SCOPED_TRACE(form.name() + ": " + c.control);
      formkit::AccessibleDescription d = DescribeForScreenReader(form, form.control(c.control));
      EXPECT_EQ(d.name, c.name);
      EXPECT_EQ(d.role, c.role);
      EXPECT_EQ(d.readOnly, c.readOnly);
    }
  }
};

// Load builds the main form through the fixture before any control is described.
TEST_F(ProgramFormsAccessibility, MainWindow) {
  Load();
  ExpectEveryControlNamed(form());
  // The frames without a caption take the captions of the boxes on their edges. The two lists have
  // no label, so their names equal their frames' names, as lstNoLabel's rule gives. The lblWin
  // labels come out as read-only text fields named by the labels before them.
  ExpectNames(form(),
              {
                  {"fra(7)", "サイズ", AccessibleRole::Grouping, false},
                  {"fra(2)", "数値指定(N)", AccessibleRole::Grouping, false},
                  {"fra(3)", "解像度指定(R)", AccessibleRole::Grouping, false},
                  {"fra(8)", "デスクトップを基準に計算(D)", AccessibleRole::Grouping, false},
                  {"fra(4)", "どんなウィンドウ/コントロールでも強制的にサイズ変更(C)",
                   AccessibleRole::Grouping, false},
                  {"fra(9)", "スタイル", AccessibleRole::Grouping, false},
                  {"fra(5)", "ウィンドウを常に前面に表示(H)", AccessibleRole::Grouping, false},
                  {"fra(6)", "ウィンドウを透明化する(T)", AccessibleRole::Grouping, false},
                  {"txtWidth", "幅", AccessibleRole::Text, false},
                  {"txtHeight", "高さ", AccessibleRole::Text, false},
                  {"txtLevel", "透明度", AccessibleRole::Text, false},
                  {"lstResolution", "解像度指定(R)", AccessibleRole::ComboBox, false},
                  {"lstPattern", "デスクトップを基準に計算(D)", AccessibleRole::ComboBox, false},
                  {"lblWinTitle", "タイトル", AccessibleRole::Text, true},
                  {"lblWinWidth", "幅", AccessibleRole::Text, true},
                  {"lblWinHeight", "高さ", AccessibleRole::Text, true},
                  {"lblWinMaxMin", "最大化・最小化", AccessibleRole::Text, true},
                  {"lstWindows", "ウィンドウ一覧", AccessibleRole::List, false},
                  {"hscLevel", "透明度", AccessibleRole::ScrollBar, false},
                  {"imgTarget", "ドラッグするアイコン", AccessibleRole::Graphic, false},
                  {"imgIcon", "アプリケーションについて", AccessibleRole::Link, false},
                  {"picTab", "ウィンドウの指定方法", AccessibleRole::Pane, false},
                  {"cmdUndo", "元に戻す(U)", AccessibleRole::PushButton, false},
              });
}

TEST_F(ProgramFormsAccessibility, OptionsDialog) {
  // The dialog takes the fixture's program, options and desktop, and is loaded before its controls
  // are checked.
  OptionsDialog dialog({.program = program, .options = options, .windows = desktop}, backend);
  dialog.Load();
  ExpectEveryControlNamed(dialog.form());
  ExpectNames(
      dialog.form(),
      {
          {"chkAlwaysOnTop", "Pemka を常に前面に表示(F)", AccessibleRole::CheckButton, false},
          {"fra(0)", "Pemka を透明化する(T)", AccessibleRole::Grouping, false},
          {"txtLevel", "透明度", AccessibleRole::Text, false},
          {"lblColor", "色", AccessibleRole::Text, true},
          {"cmbBorder", "太さ", AccessibleRole::ComboBox, false},
          {"txtReloadSec", "ウィンドウ一覧の定期更新を", AccessibleRole::Text, false},
          {"shpBorder", "枠線の見本", AccessibleRole::Graphic, false},
      });
}

TEST_F(ProgramFormsAccessibility, AboutDialog) {
  // Open only returns a fixed value, so loading the dialog launches nothing. lblURL and lblMail
  // still come out as links because they answer clicks.
  struct NoShell final : Shell {
    std::intptr_t Open(const std::string&, WindowHandle) override { return 42; }
  } shell;
  AboutDialog dialog({.program = program, .windows = desktop, .shell = shell}, backend);
  dialog.Load();
  ExpectEveryControlNamed(dialog.form());
  // lblApp(0) is plain static text and not a link, since only the labels that answer a click
  // become links.
  ExpectNames(dialog.form(), {
                                 {"lblApp(0)", "Pemka", AccessibleRole::StaticText, false},
                                 {"lblURL", "Webサイト", AccessibleRole::Link, false},
                                 {"lblMail", "作者: Pemka 開発チーム", AccessibleRole::Link, false},
                                 {"Image1", "プログラムのアイコン", AccessibleRole::Graphic, false},
                                 {"cmdClose", "閉じる(X)", AccessibleRole::PushButton, false},
                             });
}

}  // namespace
}  // namespace pemka
