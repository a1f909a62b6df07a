/*
 * Checks the command-line argument parser against tables of accepted and refused arguments, the
 * widest handle value, the Windows-style splitting of a command line, and the help text. An
 * accepted case builds its expected request by applying a function to a default CommandRequest;
 * both requests are then compared through Describe, so a mismatch shows by field name. A refused
 * case must give no request and a one-line error: a non-ASCII part, then " / ", then English that
 * starts with the expected text. The help test splits the text at its English usage line and
 * checks that each half lists every parser option, help word, exit code, resolution name, desktop
 * kind and basis. Every suite names its cases through CaseName.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <sstream>

#include "adjustment/size_settings.h"
#include "commandline/command_arguments.h"
#include "commandline/command_help.h"
#include "commandline/command_line_split.h"
#include "common/command_line_rows.h"
#include "foundation/utf16_text.h"
#include "unit/case_names.h"

namespace pemka {
namespace {

// Every field of a request in one line, so that a wrong field shows by name in a failure.
std::string Describe(const CommandRequest& r) {
  // An empty optional prints "-", and a held value prints as a number even when it is zero or
  // false. So "--topmost off" shows as "topmost=0", which stays distinct from no topmost at all.
  // The cast to long long lets each optional field, whatever arithmetic type it holds, use one
  // to_string overload.
  auto opt = [](const auto& value) {
    return value ? std::to_string(static_cast<long long>(*value)) : std::string("-");
  };
  std::ostringstream out;
  // Enums are cast to int so that they print. The string fields are quoted so that leading and
  // trailing blanks show, as in the case that keeps "  メモ帳  " whole.
  out << "by=" << static_cast<int>(r.by) << " target=\"" << r.target << "\" handle=" << r.handle
      << " all=" << r.all << " size=" << opt(r.width) << "x" << opt(r.height)
      << " resolution=" << opt(r.resolutionRow) << " pattern=" << opt(r.patternRow)
      << " basis=" << static_cast<int>(r.basis) << " max=" << r.maximize << " min=" << r.minimize
      << " move=" << static_cast<int>(r.move) << " workArea=" << static_cast<int>(r.workArea)
      << " topmost=" << opt(r.topmost) << " alpha=" << opt(r.alpha) << " opaque=" << r.opaque
      << " dry=" << r.dryRun << " preset=\"" << r.preset << "\" layout=\"" << r.layout
      << "\" save=\"" << r.saveLayout << "\" help=" << r.help;
  return out.str();
}

// One row of the accepted-arguments table.
struct GoodCase {
  // Turned into the test's name by CaseName: for example, "size x" becomes "sizeX".
  const char* label;
  // The arguments as the parser receives them, each element already one argument, so no splitting
  // or quoting applies here.
  std::vector<std::string> args;
  // A plain function pointer, so each row's lambda must capture nothing.
  void (*expect)(CommandRequest&);  // changes a default request into the expected one
};

class GoodArguments : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodArguments, GiveTheRequest) {
  const GoodCase& c = GetParam();
  // The vector of strings goes straight to the parser, as if the command line had already been
  // split.
  ParsedCommand parsed = ParseCommandArguments(c.args);
  // A failed parse stops the case here, with the parser's error in the message, before the request
  // is dereferenced below.
  ASSERT_TRUE(parsed.request) << parsed.error;
  // A successful parse must also leave the error empty, not only fill the request.
  EXPECT_EQ(parsed.error, "");
  CommandRequest expected;
  // The expected request starts from the defaults. Every field a row does not touch must therefore
  // keep its default in the parsed request too, so a stray change anywhere fails the row.
  c.expect(expected);
  // The two one-line descriptions are compared rather than the structs themselves. A failure then
  // prints both lines, and the wrong field can be found by its name.
  EXPECT_EQ(Describe(*parsed.request), Describe(expected));
}

// A target that most rows share, so that each row shows one option.
void Notepad(CommandRequest& r) {
  r.by = TargetBy::Process;
  r.target = "notepad.exe";
}

INSTANTIATE_TEST_SUITE_P(
    Table, GoodArguments,
    ::testing::Values(
        // Targets.
        GoodCase{"title",
                 {"--title", "Untitled - Notepad", "--center"},
                 [](CommandRequest& r) {
                   r.by = TargetBy::Title;
                   // The title is taken exactly as given, spaces and dash included.
                   r.target = "Untitled - Notepad";
                   r.move = MoveTo::Centre;
                 }},
        GoodCase{"japanese title",
                 {"--title", "メモ帳 - 無題", "--corner"},
                 [](CommandRequest& r) {
                   r.by = TargetBy::Title;
                   r.target = "メモ帳 - 無題";
                   r.move = MoveTo::Corner;
                 }},
        GoodCase{"title kept with its blanks",
                 {"--title", "  メモ帳  ", "--corner"},
                 [](CommandRequest& r) {
                   r.by = TargetBy::Title;
                   // Blanks around a title are kept. Blanks around a size value are not
                   // significant, as the " 640 X 480 " row shows.
                   r.target = "  メモ帳  ";
                   r.move = MoveTo::Corner;
                 }},
        GoodCase{"title that starts with dashes",
                 {"--title", "--- 無題 ---", "--corner"},
                 [](CommandRequest& r) {
                   r.by = TargetBy::Title;
                   // A title that begins with dashes is still taken as the title's value. By
                   // contrast, the refused table shows "--size" in that place read as the title's
                   // missing value.
                   r.target = "--- 無題 ---";
                   r.move = MoveTo::Corner;
                 }},
        GoodCase{"title like",
                 {"--title-like", "*メモ帳?", "--maximize"},
                 [](CommandRequest& r) {
                   r.by = TargetBy::TitlePattern;
                   // The wildcard pattern is stored untouched. This table does not check how "*"
                   // and "?" are matched.
                   r.target = "*メモ帳?";
                   r.maximize = true;
                 }},
        GoodCase{"process kept as given",
                 {"--process", "Notepad", "--minimize"},
                 [](CommandRequest& r) {
                   r.by = TargetBy::Process;
                   // The process name is stored as typed: not lower-cased, and no ".exe" is added.
                   r.target = "Notepad";
                   r.minimize = true;
                 }},
        GoodCase{"handle decimal",
                 {"--handle", "65554", "--topmost", "on"},
                 [](CommandRequest& r) {
                   r.by = TargetBy::Handle;
                   r.handle = 65554;
                   r.topmost = true;
                 }},
        GoodCase{"handle hexadecimal",
                 {"--handle", "0x1A2b", "--topmost", "off"},
                 [](CommandRequest& r) {
                   r.by = TargetBy::Handle;
                   // Hex digits are read in either case after "0x": "0x1A2b" gives 0x1A2B, which
                   // is 6699 in decimal.
                   r.handle = 0x1A2B;
                   r.topmost = false;
                 }},
        GoodCase{"handle upper X",
                 {"--handle=0XFFFF", "--alpha", "off"},
                 [](CommandRequest& r) {
                   r.by = TargetBy::Handle;
                   // The "=" form with an upper-case "0X" is accepted too.
                   r.handle = 0xFFFF;
                   // "--alpha off" sets opaque and leaves alpha empty. Giving both a number and
                   // "off" is refused as the same option given twice.
                   r.opaque = true;
                 }},
        GoodCase{"foreground",
                 {"--foreground", "--alpha", "128"},
                 [](CommandRequest& r) {
                   r.by = TargetBy::Foreground;
                   // The foreground window needs no value of its own.
                   r.alpha = 128;
                 }},
        GoodCase{"all",
                 {"--title-like", "*", "--all", "--alpha", "10"},
                 [](CommandRequest& r) {
                   r.by = TargetBy::TitlePattern;
                   r.target = "*";
                   // --all is accepted with a title pattern. The refused table rejects it with
                   // --handle and with --foreground.
                   r.all = true;
                   r.alpha = 10;
                 }},
        // Sizes.
        GoodCase{"size x",
                 {"--process", "notepad.exe", "--size", "800x600"},
                 [](CommandRequest& r) {
                   Notepad(r);
                   // "800x600" gives width 800 and height 600, in that order.
                   r.width = 800;
                   r.height = 600;
                 }},
        GoodCase{"size star and limits",
                 {"--process", "notepad.exe", "--size", "1*32767"},
                 [](CommandRequest& r) {
                   Notepad(r);
                   // 1 and 32767 are the bounds accepted. The refused table rejects 0x600 and
                   // 32768x600 at the other side of each bound.
                   r.width = 1;
                   r.height = 32767;
                 }},
        GoodCase{"size times sign",
                 {"--process", "notepad.exe", "--size", "1024×768"},
                 [](CommandRequest& r) {
                   Notepad(r);
                   // The multiplication sign, several bytes in UTF-8, is accepted as the
                   // separator, as are "x", "X" and "*".
                   r.width = 1024;
                   r.height = 768;
                 }},
        GoodCase{"size quoted with blanks",
                 {"--process", "notepad.exe", "--size", " 640 X 480 "},
                 [](CommandRequest& r) {
                   Notepad(r);
                   // Blanks around the numbers and the separator are skipped, and an upper-case
                   // "X" is accepted.
                   r.width = 640;
                   r.height = 480;
                 }},
        GoodCase{"resolution by name in any case",
                 {"--process", "notepad.exe", "--resolution", "sxga"},
                 [](CommandRequest& r) {
                   Notepad(r);
                   // The name matches in any case and is stored as a row index of the resolution
                   // table, not as a size. Here "sxga" gives row 3.
                   r.resolutionRow = 3;
                 }},
        GoodCase{"resolution first row",
                 {"--process", "notepad.exe", "--resolution", "VGA"},
                 [](CommandRequest& r) {
                   Notepad(r);
                   // The table's first row is index 0, so "row 0" is a real choice and is not the
                   // same as no resolution.
                   r.resolutionRow = 0;
                 }},
        GoodCase{"resolution by size",
                 {"--process", "notepad.exe", "--resolution", "1600*1200"},
                 [](CommandRequest& r) {
                   Notepad(r);
                   // A size written with "*" picks the row whose size it is, here row 4. A size in
                   // no row is refused.
                   r.resolutionRow = 4;
                 }},
        GoodCase{"desktop half width",
                 {"--process", "notepad.exe", "--desktop", "half-width"},
                 [](CommandRequest& r) {
                   Notepad(r);
                   // The desktop patterns are stored as rows 0 to 3, in the order half-width,
                   // half-height, quarter, whole.
                   r.patternRow = 0;
                 }},
        GoodCase{"desktop half height",
                 {"--process", "notepad.exe", "--desktop", "half-height"},
                 [](CommandRequest& r) {
                   Notepad(r);
                   r.patternRow = 1;
                 }},
        GoodCase{"desktop quarter",
                 {"--process", "notepad.exe", "--desktop=quarter"},
                 [](CommandRequest& r) {
                   Notepad(r);
                   r.patternRow = 2;
                 }},
        GoodCase{"desktop whole",
                 {"--process", "notepad.exe", "--desktop", "whole"},
                 [](CommandRequest& r) {
                   Notepad(r);
                   r.patternRow = 3;
                 }},
        GoodCase{"basis window",
                 {"--process", "notepad.exe", "--size", "800x600", "--basis", "window"},
                 [](CommandRequest& r) {
                   Notepad(r);
                   r.width = 800;
                   r.height = 600;
                   // --basis only changes how a size is measured. The refused table rejects it
                   // when neither a size nor a centre or corner move is given.
                   r.basis = SizeBasis::Window;
                 }},
        GoodCase{"basis frame",
                 {"--process", "notepad.exe", "--basis", "frame", "--resolution", "XGA"},
                 [](CommandRequest& r) {
                   Notepad(r);
                   r.resolutionRow = 2;
                   // --basis may come before the size it applies to. Options are not read in any
                   // fixed order.
                   r.basis = SizeBasis::VisibleFrame;
                 }},
        GoodCase{"basis client with a move only",
                 {"--process", "notepad.exe", "--basis=client", "--center"},
                 [](CommandRequest& r) {
                   Notepad(r);
                   // A centre move alone is enough for a basis. Only a topmost change, a maximize
                   // or --next-monitor is not.
                   r.basis = SizeBasis::ClientArea;
                   r.move = MoveTo::Centre;
                 }},
        // Moves and the rest.
        GoodCase{"centre spelt the British way",
                 {"--process", "notepad.exe", "--centre"},
                 [](CommandRequest& r) {
                   Notepad(r);
                   // --centre and --center give the same move. Giving both is refused as one
                   // option given twice.
                   r.move = MoveTo::Centre;
                 }},
        GoodCase{"alpha top",
                 {"--process", "notepad.exe", "--alpha=255"},
                 [](CommandRequest& r) {
                   Notepad(r);
                   // 255 is the highest alpha accepted, and 10 (in the "all" row) the lowest. The
                   // refused table rejects 9 and 256.
                   r.alpha = 255;
                 }},
        GoodCase{"maximize with alpha",
                 {"--process", "notepad.exe", "--maximize", "--alpha", "200"},
                 [](CommandRequest& r) {
                   Notepad(r);
                   r.maximize = true;
                   r.alpha = 200;
                 }},
        GoodCase{"preset by its name",
                 {"--title", "メモ", "--preset", "録画 🎬"},
                 [](CommandRequest& r) {
                   r.by = TargetBy::Title;
                   r.target = "メモ";
                   // A preset name is kept byte for byte, including its blank and an emoji outside
                   // the Basic Multilingual Plane.
                   r.preset = "録画 🎬";
                 }},
        GoodCase{"preset with all and dry run",
                 {"--process", "notepad.exe", "--all", "--dry-run", "--preset=a"},
                 [](CommandRequest& r) {
                   Notepad(r);
                   r.all = true;
                   r.dryRun = true;
                   r.preset = "a";
                 }},
        GoodCase{
            "layout alone", {"--layout", "仕事"}, [](CommandRequest& r) { r.layout = "仕事"; }},
        GoodCase{"layout with dry run",
                 {"--dry-run", "--layout=仕事"},
                 [](CommandRequest& r) {
                   // A layout stands alone and needs no target window. The refused table rejects
                   // it with a target, a size or --save-layout.
                   r.layout = "仕事";
                   r.dryRun = true;
                 }},
        GoodCase{"save a layout",
                 {"--save-layout", "a b"},
                 [](CommandRequest& r) { r.saveLayout = "a b"; }},
        GoodCase{"everything at once",
                 {"--dry-run", "--size=800x600", "--title=メモ帳", "--all", "--basis", "frame",
                  "--corner", "--topmost=on", "--alpha", "100"},
                 [](CommandRequest& r) {
                   // Both the "=" form and the separate-value form may be mixed in one command, in
                   // any order. Each option still lands in its own field.
                   r.by = TargetBy::Title;
                   r.target = "メモ帳";
                   r.all = true;
                   r.width = 800;
                   r.height = 600;
                   r.basis = SizeBasis::VisibleFrame;
                   r.move = MoveTo::Corner;
                   r.topmost = true;
                   r.alpha = 100;
                   r.dryRun = true;
                 }},
        GoodCase{"value with equals signs",
                 {"--title=a=b", "--corner"},
                 [](CommandRequest& r) {
                   r.by = TargetBy::Title;
                   // Only the first "=" splits the name from its value, so "--title=a=b" gives the
                   // title "a=b".
                   r.target = "a=b";
                   r.move = MoveTo::Corner;
                 }},
        // Help ignores everything else, even arguments that are wrong.
        // Several monitors.
        GoodCase{"next monitor",
                 {"--process", "notepad.exe", "--next-monitor", "--topmost", "on"},
                 [](CommandRequest& r) {
                   Notepad(r);
                   // --next-monitor counts as a move, so it meets the need for an operation and is
                   // refused with corner, centre or any size.
                   r.move = MoveTo::NextMonitor;
                   r.topmost = true;
                 }},
        GoodCase{"own monitor for a pattern",
                 {"--process", "notepad.exe", "--desktop", "quarter", "--monitor", "own"},
                 [](CommandRequest& r) {
                   Notepad(r);
                   r.patternRow = 2;
                   // "own" stores TargetMonitor as the work area used to place the quarter
                   // pattern.
                   r.workArea = WorkAreaOf::TargetMonitor;
                 }},
        GoodCase{"primary monitor for the centre",
                 {"--process", "notepad.exe", "--center", "--monitor=PRIMARY"},
                 [](CommandRequest& r) {
                   Notepad(r);
                   // "PRIMARY" is read in any case. The expected request leaves workArea at its
                   // default, so naming the primary monitor gives the same request as not naming
                   // any.
                   r.move = MoveTo::Centre;
                 }},
        GoodCase{"help alone", {"--help"}, [](CommandRequest& r) { r.help = true; }},
        GoodCase{"help short", {"-h"}, [](CommandRequest& r) { r.help = true; }},
        GoodCase{"help slash", {"/?"}, [](CommandRequest& r) { r.help = true; }},
        GoodCase{"help after bad arguments",
                 {"--foo", "--size", "zero", "--title", "/?"},
                 [](CommandRequest& r) { r.help = true; }},
        GoodCase{"help with a whole request",
                 {"--title", "x", "--size", "800x600", "--help"},
                 [](CommandRequest& r) { r.help = true; }}),
    [](const auto& info) { return CaseName(info.param.label); });

// One row of the refused-arguments table.
struct BadCase {
  const char* label;
  std::vector<std::string> args;
  // The start of the English half of the error. Only this prefix is checked, so a row may leave
  // out the quoted value that follows.
  const char* englishStart;
};

class BadArguments : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadArguments, GiveOneLineJapaneseThenEnglish) {
  const BadCase& c = GetParam();
  ParsedCommand parsed = ParseCommandArguments(c.args);
  EXPECT_FALSE(parsed.request);
  const std::string& error = parsed.error;
  // The error must fit on one line. For this reason the "800\nx600" row expects the line break
  // shown escaped as "\n" inside the quotes.
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  // The first " / " divides the two languages.
  const std::size_t slash = error.find(" / ");
  ASSERT_NE(slash, std::string::npos) << error;
  // The part before the separator must not be empty.
  ASSERT_GT(slash, 0u) << error;
  const std::string japanese = error.substr(0, slash);
  // A byte with its high bit set only shows that the first part has some non-ASCII UTF-8 text.
  // This line takes that as the sign of the Japanese message.
  EXPECT_TRUE(std::any_of(japanese.begin(), japanese.end(), [](char ch) { return ch & 0x80; }))
      << "Japanese first: " << error;
  // rfind with position 0 is a starts-with test: it can only match at index 0.
  EXPECT_EQ(error.substr(slash + 3).rfind(c.englishStart, 0), 0u) << error;
}

// When several things are wrong, the rows pin down which error wins. "--foo" is reported even
// though a valid target follows it. "Only one target" names the options in the order given.
// "--center" then "--centre" is reported under the second spelling. Combination errors such as "No
// operation" come only once every option and value has been read.
INSTANTIATE_TEST_SUITE_P(
    Table, BadArguments,
    ::testing::Values(
        // Arguments not understood.
        BadCase{"unknown option", {"--foo", "--foreground"}, "Unknown option: --foo"},
        BadCase{"layout with a target",
                {"--layout", "a", "--foreground"},
                "Cannot combine --layout with --foreground"},
        BadCase{"layout with an operation",
                {"--size", "800x600", "--layout", "a"},
                "Cannot combine --layout with --size"},
        BadCase{"layout saved and put back",
                {"--layout", "a", "--save-layout", "b"},
                "Cannot combine --layout with --save-layout"},
        BadCase{"save layout dry run",
                {"--save-layout", "a", "--dry-run"},
                "Cannot combine --save-layout with --dry-run"},
        BadCase{"layout without its name", {"--layout="}, "Empty value: --layout"},
        BadCase{"unknown option with a value", {"--foo=1"}, "Unknown option: --foo"},
        BadCase{"slash form of a long option", {"/title", "x"}, "Unknown option: /title"},
        BadCase{"single dash", {"-title", "x"}, "Unknown option: -title"},
        BadCase{"upper case name", {"--TITLE", "x", "--center"}, "Unknown option: --TITLE"},
        BadCase{
            "stray word", {"--foreground", "--center", "extra"}, "Unexpected argument: \"extra\""},
        BadCase{"missing value at the end", {"--foreground", "--size"}, "Missing value: --size"},
        BadCase{"option where the value should be",
                {"--title", "--size", "800x600"},
                "Missing value: --title"},
        BadCase{"value for a switch",
                {"--foreground", "--center=yes"},
                "Option takes no value: --center"},
        BadCase{"help with a value", {"--help=yes"}, "Option takes no value: --help"},
        BadCase{"empty title", {"--title", "", "--center"}, "Empty value: --title"},
        BadCase{"empty pattern", {"--title-like=", "--center"}, "Empty value: --title-like"},
        BadCase{"empty process", {"--process", "", "--center"}, "Empty value: --process"},
        // Values not understood name the option and the value.
        BadCase{"size zero",
                {"--foreground", "--size", "0x600"},
                "Value not understood: --size \"0x600\""},
        BadCase{"size too wide",
                {"--foreground", "--size", "32768x600"},
                "Value not understood: --size"},
        BadCase{"size negative",
                {"--foreground", "--size", "-800x600"},
                "Value not understood: --size"},
        BadCase{"size fraction",
                {"--foreground", "--size", "800.5x600"},
                "Value not understood: --size"},
        BadCase{
            "size one number", {"--foreground", "--size", "800"}, "Value not understood: --size"},
        BadCase{"size three numbers",
                {"--foreground", "--size", "8x6x4"},
                "Value not understood: --size"},
        BadCase{"size huge",
                {"--foreground", "--size", "99999999999999999999999x1"},
                "Value not understood: --size"},
        BadCase{"size empty", {"--foreground", "--size="}, "Value not understood: --size \"\""},
        BadCase{"size with a line break shown escaped",
                {"--foreground", "--size", "800\nx600"},
                "Value not understood: --size \"800\\nx600\""},
        BadCase{"resolution unknown name",
                {"--foreground", "--resolution", "QXGA"},
                "Value not understood: --resolution \"QXGA\""},
        BadCase{"resolution size not in the table",
                {"--foreground", "--resolution", "800x601"},
                "Value not understood: --resolution"},
        BadCase{"resolution with the size",
                {"--foreground", "--resolution", "XGA 1024*768"},
                "Value not understood: --resolution"},
        BadCase{"desktop unknown",
                {"--foreground", "--desktop", "half"},
                "Value not understood: --desktop \"half\""},
        BadCase{"basis unknown",
                {"--foreground", "--center", "--basis", "screen"},
                "Value not understood: --basis \"screen\""},
        BadCase{"topmost yes",
                {"--foreground", "--topmost", "yes"},
                "Value not understood: --topmost \"yes\""},
        BadCase{"alpha too low",
                {"--foreground", "--alpha", "9"},
                "Value not understood: --alpha \"9\""},
        BadCase{
            "alpha too high", {"--foreground", "--alpha", "256"}, "Value not understood: --alpha"},
        BadCase{"alpha on", {"--foreground", "--alpha", "on"}, "Value not understood: --alpha"},
        BadCase{
            "handle zero", {"--handle", "0", "--center"}, "Value not understood: --handle \"0\""},
        BadCase{
            "handle hex zero", {"--handle", "0x0", "--center"}, "Value not understood: --handle"},
        BadCase{"handle hex without digits",
                {"--handle", "0x", "--center"},
                "Value not understood: --handle"},
        BadCase{
            "handle not hex", {"--handle", "0x12G", "--center"}, "Value not understood: --handle"},
        BadCase{
            "handle negative", {"--handle", "-5", "--center"}, "Value not understood: --handle"},
        BadCase{"handle past 64 bits decimal",
                {"--handle", "18446744073709551616", "--center"},
                "Value not understood: --handle"},
        BadCase{"handle past 64 bits hex",
                {"--handle", "0x10000000000000000", "--center"},
                "Value not understood: --handle"},
        // Given twice.
        BadCase{"size twice",
                {"--foreground", "--size", "1x1", "--size=2x2"},
                "Option given twice: --size"},
        BadCase{"alpha number and off",
                {"--foreground", "--alpha", "50", "--alpha", "off"},
                "Option given twice: --alpha"},
        BadCase{"center and centre",
                {"--foreground", "--center", "--centre"},
                "Option given twice: --centre"},
        BadCase{"title twice",
                {"--title", "a", "--title", "b", "--center"},
                "Option given twice: --title"},
        // Combinations.
        BadCase{"no target", {"--size", "800x600"}, "No target window"},
        BadCase{"nothing at all", {}, "No target window"},
        BadCase{"two targets",
                {"--title", "a", "--process", "b.exe", "--center"},
                "Only one target may be given: --title, --process"},
        BadCase{"foreground and handle",
                {"--foreground", "--handle", "5", "--center"},
                "Only one target may be given: --foreground, --handle"},
        BadCase{"no operation", {"--title", "a"}, "No operation"},
        BadCase{"only dry run and all", {"--title", "a", "--dry-run", "--all"}, "No operation"},
        BadCase{"all with handle",
                {"--handle", "5", "--all", "--center"},
                "Cannot combine --all with --handle"},
        BadCase{"all with foreground",
                {"--all", "--foreground", "--center"},
                "Cannot combine --all with --foreground"},
        BadCase{"size and resolution",
                {"--foreground", "--size", "1x1", "--resolution", "VGA"},
                "Only one size may be given: --size, --resolution"},
        BadCase{"desktop and size",
                {"--foreground", "--desktop", "whole", "--size", "1x1"},
                "Only one size may be given: --desktop, --size"},
        BadCase{"resolution and desktop",
                {"--foreground", "--resolution", "VGA", "--desktop", "whole"},
                "Only one size may be given: --resolution, --desktop"},
        BadCase{"maximize and minimize",
                {"--foreground", "--maximize", "--minimize"},
                "Cannot combine --maximize with --minimize"},
        BadCase{"maximize and size",
                {"--foreground", "--maximize", "--size", "1x1"},
                "Cannot combine --maximize with --size"},
        BadCase{"maximize and resolution",
                {"--foreground", "--resolution", "VGA", "--maximize"},
                "Cannot combine --maximize with --resolution"},
        BadCase{"minimize and desktop",
                {"--foreground", "--minimize", "--desktop", "whole"},
                "Cannot combine --minimize with --desktop"},
        BadCase{"minimize and corner",
                {"--foreground", "--minimize", "--corner"},
                "Cannot combine --minimize with --corner"},
        BadCase{"maximize and centre",
                {"--foreground", "--maximize", "--centre"},
                "Cannot combine --maximize with --centre"},
        BadCase{"maximize and topmost",
                {"--foreground", "--maximize", "--topmost", "off"},
                "Cannot combine --maximize with --topmost"},
        BadCase{"corner and center",
                {"--foreground", "--corner", "--center"},
                "Cannot combine --corner with --center"},
        BadCase{"basis without size or move",
                {"--foreground", "--basis", "client", "--topmost", "on"},
                "--basis needs a size"},
        BadCase{"basis with maximize",
                {"--foreground", "--basis", "frame", "--maximize"},
                "--basis needs a size"},
        // The next monitor is a move of its own that keeps the window's size.
        BadCase{"next monitor and corner",
                {"--foreground", "--next-monitor", "--corner"},
                "Cannot combine --next-monitor with --corner"},
        BadCase{"next monitor and a size",
                {"--foreground", "--resolution", "XGA", "--next-monitor"},
                "Cannot combine --next-monitor with --resolution"},
        BadCase{"maximize and next monitor",
                {"--foreground", "--maximize", "--next-monitor"},
                "Cannot combine --maximize with --next-monitor"},
        BadCase{"basis with the next monitor",
                {"--foreground", "--next-monitor", "--basis", "frame"},
                "--basis needs a size"},
        BadCase{"monitor without a pattern or a move",
                {"--foreground", "--size", "800x600", "--monitor", "own"},
                "--monitor needs --desktop or a move"},
        BadCase{"monitor with the next monitor",
                {"--foreground", "--next-monitor", "--monitor", "own"},
                "--monitor needs --desktop or a move"},
        BadCase{"monitor word not understood",
                {"--foreground", "--center", "--monitor", "second"},
                "Value not understood: --monitor \"second\""}),
    [](const auto& info) { return CaseName(info.param.label); });

// The largest value WindowHandle can hold must parse both in decimal and in "0x" hex. The refused
// table rejects one past it in each form.
TEST(HandleArgument, TakesTheWidestValueAPointerHolds) {
  const auto widest = std::numeric_limits<WindowHandle>::max();
  std::ostringstream hex;
  // std::hex writes lower-case digits, so this also checks that lower-case hex is read.
  hex << "0x" << std::hex << widest;
  for (const std::string& text : {std::to_string(widest), hex.str()}) {
    ParsedCommand parsed = ParseCommandArguments({"--handle", text, "--topmost", "on"});
    ASSERT_TRUE(parsed.request) << text << ": " << parsed.error;
    EXPECT_EQ(parsed.request->handle, widest) << text;
  }
}

// The rows come from the shared table in command_line_rows.h.
class SplitCommandLines : public ::testing::TestWithParam<testing::SplitRow> {};

// Each UTF-16 token is converted to UTF-8 so that the expected and actual words, and the line, are
// compared and printed in one encoding.
std::vector<std::string> InUtf8(const std::vector<std::u16string>& tokens) {
  std::vector<std::string> utf8;
  for (const auto& token : tokens) utf8.push_back(ToUtf8(token));
  return utf8;
}

TEST_P(SplitCommandLines, AsWindowsProgramsDo) {
  const testing::SplitRow& c = GetParam();
  // The whole list of words is compared, so both their count and their order must match.
  EXPECT_EQ(InUtf8(SplitCommandLine(c.line)), InUtf8(c.words)) << ToUtf8(c.line);
}

INSTANTIATE_TEST_SUITE_P(Table, SplitCommandLines, ::testing::ValuesIn(testing::SplitRows()),
                         [](const auto& info) { return CaseName(info.param.label); });

// The names an option line of the help text lists in its first column: "  --title 文字列   …"
// lists --title, "  --help, -h, /?   …" lists three. A line without a description after the
// column (a note, an example) lists nothing.
std::set<std::string> ListedNames(std::string_view text) {
  // A set holds each name once, so the help test's count of 1 only shows that a name is present
  // somewhere in that half.
  std::set<std::string> names;
  while (!text.empty()) {
    // The last line may have no newline: find then gives npos, and min turns it into the text's
    // end.
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = text.substr(0, end);
    // Skipping the newline is clamped to the text's size, so the last line empties the view
    // instead of stepping past it.
    text.remove_prefix(std::min(end + 1, text.size()));
    // Only lines that start with two blanks and then "-" or "/" are option lines.
    if (line.size() < 3 || line.substr(0, 2) != "  " || (line[2] != '-' && line[2] != '/'))
      continue;
    // The first double blank after the indent ends the first column. In "  --help, -h, /?   …",
    // everything up to it is "--help, -h, /?".
    const std::size_t column = line.find("  ", 2);
    if (column == std::string_view::npos) continue;
    std::string_view items = line.substr(2, column - 2);
    while (!items.empty()) {
      // Items in the column are separated by a comma and a blank.
      const std::size_t comma = std::min(items.find(", "), items.size());
      const std::string_view item = items.substr(0, comma);
      // Each item is cut at its first blank, so "--title 文字列" gives "--title".
      names.emplace(item.substr(0, item.find(' ')));
      items.remove_prefix(std::min(comma + 2, items.size()));
    }
  }
  return names;
}

// The word stands in the text with no letter, digit or hyphen on either side.
bool HasWord(std::string_view text, std::string_view word) {
  // Characters that would make the match part of a longer word or option, the hyphen among them.
  auto part = [](char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
           ch == '-';
  };
  // Each occurrence is tried in turn, moving one character past the last, so a later standalone
  // occurrence still counts.
  for (std::size_t at = text.find(word); at != std::string_view::npos;
       at = text.find(word, at + 1)) {
    const std::size_t after = at + word.size();
    // "window" inside "windows" fails because "s" follows it. "whole" inside "whole-screen" fails
    // because of the hyphen.
    if ((at == 0 || !part(text[at - 1])) && (after == text.size() || !part(text[after])))
      return true;
  }
  return false;
}

TEST(CommandHelp, ListsEveryOptionOfTheParserAndEveryExitCodeInBothLanguages) {
  const std::string help = CommandHelpText();
  // The English half starts at the newline before "Usage:"; everything before it is the Japanese
  // half.
  const std::size_t english = help.find("\nUsage:");
  ASSERT_NE(english, std::string::npos);
  const std::pair<const char*, std::string> halves[] = {{"Japanese", help.substr(0, english)},
                                                        {"English", help.substr(english)}};
  for (const auto& [language, half] : halves) {
    SCOPED_TRACE(language);
    const std::set<std::string> listed = ListedNames(half);
    // Each option the parser knows must appear in the first column of an option line in both
    // halves.
    for (const CommandOption& option : CommandOptions())
      EXPECT_EQ(listed.count(std::string(option.name)), 1u) << option.name;
    for (std::string_view word : kHelpWords) EXPECT_EQ(listed.count(std::string(word)), 1u) << word;
    for (CommandExit code : {CommandExit::Done, CommandExit::BadArguments, CommandExit::NoWindow,
                             CommandExit::NotAnswering, CommandExit::HigherRights,
                             CommandExit::SizeNotTaken, CommandExit::NotTaken}) {
      // An exit code is looked for as its own line's number: two blanks of indent, the number,
      // then two blanks. For example, exit code 0 would be "\n  0  ".
      const std::string line = "\n  " + std::to_string(static_cast<int>(code)) + "  ";
      EXPECT_NE(half.find(line), std::string::npos) << line;
    }
    // The resolution table's names, in its order; the desktop kinds and the bases as words.
    std::string resolutions;
    // Each row of the resolution table is reduced to its text up to the first blank, and the
    // results are joined with ", ".
    for (std::string_view row : kResolutionRows)
      resolutions += (resolutions.empty() ? "" : ", ") + std::string(row.substr(0, row.find(' ')));
    // The joined names must appear in table order, after ": " and at the end of a line, so an
    // added or reordered row shows up.
    EXPECT_NE(half.find(": " + resolutions + "\n"), std::string::npos) << resolutions;
    for (const char* word :
         {"half-width", "half-height", "quarter", "whole", "window", "frame", "client"})
      EXPECT_TRUE(HasWord(half, word)) << word;
  }
  // The Japanese exit-code heading must come before the English one. This matches the Japanese
  // half coming first.
  EXPECT_LT(help.find("終了コード"), help.find("Exit codes"));
}

}  // namespace
}  // namespace pemka
