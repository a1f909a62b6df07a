/*
 * Turns the program's arguments into a CommandRequest, or into a message in Japanese and English
 * joined by " / ". Collect walks the arguments once against the kOptions table. It takes each
 * value from "=value" or from the next argument, and records the spelling of each option given. It
 * keeps target and size options in the order given, and TakeValue and TakeFlag fill the request.
 * ParseCommandArguments then lets help win over everything, returns the first bad argument, and
 * only then checks the combinations in a fixed order. AsksForCommand decides from the first
 * argument alone whether the program runs as a command.
 */
#include "commandline/command_arguments.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <limits>

#include "adjustment/size_settings.h"
#include "adjustment/window_adjustment.h"

namespace pemka {

namespace {

using Opt = CommandOptionId;

// --centre is the same option as --center.
constexpr CommandOption kOptions[] = {
    {"--title", Opt::Title, true, OptionGroup::Target},
    {"--title-like", Opt::TitleLike, true, OptionGroup::Target},
    {"--process", Opt::Process, true, OptionGroup::Target},
    {"--handle", Opt::Handle, true, OptionGroup::Target},
    {"--foreground", Opt::Foreground, false, OptionGroup::Target},
    {"--all", Opt::All, false},
    {"--size", Opt::Size, true, OptionGroup::Size},
    {"--resolution", Opt::Resolution, true, OptionGroup::Size},
    {"--desktop", Opt::Desktop, true, OptionGroup::Size},
    {"--basis", Opt::Basis, true},
    {"--maximize", Opt::Maximize, false},
    {"--minimize", Opt::Minimize, false},
    {"--corner", Opt::Corner, false},
    {"--center", Opt::Centre, false},
    {"--centre", Opt::Centre, false},
    {"--next-monitor", Opt::NextMonitor, false},
    {"--monitor", Opt::Monitor, true},
    {"--topmost", Opt::Topmost, true},
    {"--alpha", Opt::Alpha, true},
    {"--preset", Opt::Preset, true},
    {"--layout", Opt::Layout, true},
    {"--save-layout", Opt::SaveLayout, true},
    {"--dry-run", Opt::DryRun, false},
    {"--help", Opt::Help, false},
};

// An exact, case-sensitive match on the whole name; "--center" and "--centre" lead to the same id.
const CommandOption* FindOption(std::string_view name) {
  for (const CommandOption& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// Compared exactly, in the letter case given.
bool IsHelpWord(std::string_view arg) {
  for (std::string_view word : kHelpWords) {
    if (arg == word) return true;
  }
  return false;
}

// An argument that is itself an option (with or without "=value"), so it cannot be the value of
// the option before it.
bool LooksLikeOption(std::string_view arg) {
  // A help word can never be an option's value, so "--title /?" reports a missing value and asks
  // for help.
  if (IsHelpWord(arg)) return true;
  // Only the part before '=' is looked up: "--size=800x600" counts as an option, while "-5" or an
  // unknown "--foo" can still be taken as a value.
  return FindOption(arg.substr(0, arg.find('='))) != nullptr;
}

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

// Only spaces and tabs are trimmed, at both ends.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Only 'A'..'Z' change, so the bytes of UTF-8 text pass unchanged.
char LowerAscii(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

// An unsigned number of decimal digits only, up to `limit`.
std::optional<std::uint64_t> Digits(std::string_view text, std::uint64_t limit) {
  // An empty text, a sign or any blank fails; leading zeros are allowed ("007" is 7).
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(ch - '0');
    // Rejects before value * 10 + digit could pass `limit`. With limit 255, value 25 and digit 6:
    // (255 - 6) / 10 is 24 and 25 > 24, so 256 fails. With digit 5: 250 / 10 is 25, which is not
    // above 25, so 255 passes.
    if (value > (limit - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

std::optional<WindowHandle> ParseHandle(std::string_view text) {
  constexpr std::uint64_t kMax = std::numeric_limits<WindowHandle>::max();
  std::uint64_t value = 0;
  // Hex needs "0x" or "0X" and at least one more character. "0x" alone falls to the decimal path
  // and fails at the 'x'.
  if (text.size() > 2 && text[0] == '0' && LowerAscii(text[1]) == 'x') {
    for (char ch : text.substr(2)) {
      const char lower = LowerAscii(ch);
      int digit;
      if (lower >= '0' && lower <= '9') {
        digit = lower - '0';
      } else if (lower >= 'a' && lower <= 'f') {
        digit = lower - 'a' + 10;
      } else {
        return std::nullopt;
      }
      if (value > (kMax >> 4)) return std::nullopt;  // one more digit would not fit
      value = value * 16 + static_cast<std::uint64_t>(digit);
    }
  } else {
    auto decimal = Digits(text, kMax);
    if (!decimal) return std::nullopt;
    value = *decimal;
  }
  // Zero is no window, whether written "0" or "0x0".
  if (value == 0) return std::nullopt;
  return static_cast<WindowHandle>(value);
}

struct Size {
  std::int32_t width;
  std::int32_t height;
};

// "WxH", "W*H" or "W×H", each a whole number 1..32767; blanks may stand around the numbers.
std::optional<Size> ParseSize(std::string_view text) {
  // The separators are tried in order and the first one found splits the text. The last is a
  // two-byte UTF-8 sequence, so the split skips separator.size() bytes, not one. For example, "
  // 800 x 600 " gives 800 by 600 after trimming.
  static constexpr std::string_view kSeparators[] = {"x", "X", "*", "\u00D7"};
  for (std::string_view separator : kSeparators) {
    const std::size_t at = text.find(separator);
    if (at == std::string_view::npos) continue;
    auto width = Digits(TrimBlanks(text.substr(0, at)), kLargestWindowSize);
    auto height = Digits(TrimBlanks(text.substr(at + separator.size())), kLargestWindowSize);
    // Each side must hold digits only, from 1 up to kLargestWindowSize; "0x600" or "800x" fails.
    if (!width || !height || *width == 0 || *height == 0) return std::nullopt;
    return Size{static_cast<std::int32_t>(*width), static_cast<std::int32_t>(*height)};
  }
  return std::nullopt;
}

// A row of the resolution table by its name ("XGA", any letter case) or by its size ("1024x768").
// The rows read "<name> <width>*<height>".
std::optional<int> ParseResolution(std::string_view text) {
  // Parsed once before the loop, so a name like "XGA" simply gives no size.
  const auto size = ParseSize(text);
  for (int row = 0; row < static_cast<int>(std::size(kResolutionRows)); ++row) {
    const std::string_view entry = kResolutionRows[row];
    // With no space in a row, npos takes the whole row as its name.
    const std::size_t nameEnd = entry.find(' ');
    const std::string_view name = entry.substr(0, nameEnd);
    // Within each row the name is tried before the size; the first row that matches either way
    // wins.
    if (SameIgnoringCase(text, name)) return row;
    const auto rowSize = ResolutionSize(row);
    // A row whose size cannot be read is matched by name only.
    if (size && rowSize && size->width == rowSize->x && size->height == rowSize->y) return row;
  }
  return std::nullopt;
}

// The index of the word among `words`, in any letter case.
template <std::size_t N>
std::optional<int> ParseWord(std::string_view text, const std::array<std::string_view, N>& words) {
  for (std::size_t i = 0; i < N; ++i) {
    // The first match wins, and the callers turn its index straight into a meaning, so the order
    // of each word array matters.
    if (SameIgnoringCase(text, words[i])) return static_cast<int>(i);
  }
  return std::nullopt;
}

// The index is the meaning: the desktop word's index becomes patternRow, and the basis word's
// index is cast to SizeBasis. For switches, index 1 means "on", and for the monitor it means
// "own".
constexpr std::array<std::string_view, 4> kDesktopWords = {"half-width", "half-height", "quarter",
                                                           "whole"};
constexpr std::array<std::string_view, 3> kBasisWords = {"window", "frame", "client"};
constexpr std::array<std::string_view, 2> kSwitchWords = {"off", "on"};
constexpr std::array<std::string_view, 2> kMonitorWords = {"primary", "own"};

// Text from the command line shown in a one-line message: control characters are escaped.
std::string Shown(std::string_view text) {
  // Bytes from 0x80 up pass through, so UTF-8 titles stay readable. For example, a byte 0x01 shows
  // as "\x01" and a tab as "\t".
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  for (char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (ch == '\t') {
      shown += "\\t";
    } else if (ch == '\r') {
      shown += "\\r";
    } else if (ch == '\n') {
      shown += "\\n";
    } else if (byte < 0x20 || byte == 0x7F) {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0xF];
    } else {
      shown += ch;
    }
  }
  return shown;
}

ParsedCommand Failure(const std::string& japanese, const std::string& english) {
  return {std::nullopt, japanese + " / " + english};
}

// What the walk over the arguments found, before the combinations are checked.
struct Collected {
  CommandRequest request;
  // The name as written, so a message names "--centre" if that was typed.
  std::array<std::string, static_cast<std::size_t>(Opt::Count)>
      spelled;                   // as written; empty: absent
  std::vector<Opt> targets;      // in the order given
  std::vector<Opt> sizeSources;  // in the order given
  bool help = false;
  // Only the first bad argument is kept, since the walk goes on to look for help.
  std::optional<ParsedCommand> failure;  // the first bad argument

  bool Has(Opt opt) const { return !spelled[static_cast<std::size_t>(opt)].empty(); }
  const std::string& Name(Opt opt) const { return spelled[static_cast<std::size_t>(opt)]; }
};

// Takes one option's value into the request; nullopt when the value is good, else the message.
std::optional<ParsedCommand> TakeValue(Opt opt, const std::string& name, const std::string& value,
                                       Collected& c) {
  // An empty value can arrive through "--title=" or an empty next argument.
  CommandRequest& r = c.request;
  auto notUnderstood = [&] {
    return Failure("値が正しくありません: " + name + " \"" + Shown(value) + "\"",
                   "Value not understood: " + name + " \"" + Shown(value) + "\"");
  };
  switch (opt) {
    case Opt::Title:
    case Opt::TitleLike:
    case Opt::Process:
      if (value.empty()) return Failure("値が空です: " + name, "Empty value: " + name);
      r.by = opt == Opt::Title       ? TargetBy::Title
             : opt == Opt::TitleLike ? TargetBy::TitlePattern
                                     : TargetBy::Process;
      r.target = value;
      return std::nullopt;
    case Opt::Preset:
    case Opt::Layout:
    case Opt::SaveLayout:
      if (value.empty()) return Failure("値が空です: " + name, "Empty value: " + name);
      (opt == Opt::Preset ? r.preset : opt == Opt::Layout ? r.layout : r.saveLayout) = value;
      return std::nullopt;
    case Opt::Handle: {
      auto handle = ParseHandle(value);
      if (!handle) return notUnderstood();
      r.by = TargetBy::Handle;
      r.handle = *handle;
      return std::nullopt;
    }
    case Opt::Size: {
      auto size = ParseSize(value);
      if (!size) return notUnderstood();
      r.width = size->width;
      r.height = size->height;
      return std::nullopt;
    }
    case Opt::Resolution:
      // The stored row is left unset on failure, and the failure stops the parse before it is
      // read.
      r.resolutionRow = ParseResolution(value);
      if (!r.resolutionRow) return notUnderstood();
      return std::nullopt;
    case Opt::Desktop:
      r.patternRow = ParseWord(value, kDesktopWords);
      if (!r.patternRow) return notUnderstood();
      return std::nullopt;
    case Opt::Basis: {
      auto basis = ParseWord(value, kBasisWords);
      if (!basis) return notUnderstood();
      r.basis = static_cast<SizeBasis>(*basis);
      return std::nullopt;
    }
    case Opt::Monitor: {
      auto own = ParseWord(value, kMonitorWords);
      if (!own) return notUnderstood();
      r.workArea = *own == 1 ? WorkAreaOf::TargetMonitor : WorkAreaOf::Primary;
      return std::nullopt;
    }
    case Opt::Topmost: {
      auto on = ParseWord(value, kSwitchWords);
      if (!on) return notUnderstood();
      r.topmost = *on == 1;
      return std::nullopt;
    }
    case Opt::Alpha: {
      // "off" in any letter case makes the window opaque. Otherwise the level must be 10..255: "5"
      // and "256" fail, "128" passes.
      if (SameIgnoringCase(value, "off")) {
        r.opaque = true;
        return std::nullopt;
      }
      auto level = Digits(value, 255);
      if (!level || *level < 10) return notUnderstood();
      r.alpha = static_cast<std::uint8_t>(*level);
      return std::nullopt;
    }
    // A value-taking option without a case here is reported as not understood.
    default:
      return notUnderstood();
  }
}

// The move flags overwrite one another; their combinations are rejected after the walk.
void TakeFlag(Opt opt, Collected& c) {
  CommandRequest& r = c.request;
  switch (opt) {
    case Opt::Foreground:
      r.by = TargetBy::Foreground;
      break;
    case Opt::All:
      r.all = true;
      break;
    case Opt::Maximize:
      r.maximize = true;
      break;
    case Opt::Minimize:
      r.minimize = true;
      break;
    case Opt::Corner:
      r.move = MoveTo::Corner;
      break;
    case Opt::Centre:
      r.move = MoveTo::Centre;
      break;
    case Opt::NextMonitor:
      r.move = MoveTo::NextMonitor;
      break;
    case Opt::DryRun:
      r.dryRun = true;
      break;
    default:
      break;
  }
}

// Walks the arguments once. Help anywhere wins, so the walk goes on after a bad argument.
Collected Collect(const std::vector<std::string>& args) {
  Collected c;
  // Later failures are dropped, so the message names the first bad argument.
  auto fail = [&](ParsedCommand failure) {
    if (!c.failure) c.failure = std::move(failure);
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Help is checked before anything else, so a help word anywhere sets help.
    if (IsHelpWord(arg)) {
      c.help = true;
      continue;
    }
    // Anything not starting with "--" fails. "-x" or "/x" reads as an unknown option, and any
    // other text, even an empty one, is a stray argument.
    if (arg.rfind("--", 0) != 0) {
      const bool optionLike = !arg.empty() && (arg[0] == '-' || arg[0] == '/');
      if (optionLike) {
        fail(Failure("不明なオプションです: " + Shown(arg), "Unknown option: " + Shown(arg)));
      } else {
        fail(Failure("余分な引数です: \"" + Shown(arg) + "\"",
                     "Unexpected argument: \"" + Shown(arg) + "\""));
      }
      continue;
    }
    // The name ends at the first '=', so "--title=a=b" gives the value "a=b".
    const std::size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const CommandOption* option = FindOption(name);
    if (!option) {
      fail(Failure("不明なオプションです: " + Shown(name), "Unknown option: " + Shown(name)));
      continue;
    }
    std::optional<std::string> value;
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (option->takesValue && i + 1 < args.size() && !LooksLikeOption(args[i + 1])) {
      value = args[++i];
    }
    if (option->takesValue && !value) {
      fail(Failure("値がありません: " + name, "Missing value: " + name));
      continue;
    }
    // A flag written with "=" fails, for example "--all=1".
    if (!option->takesValue && value) {
      fail(Failure("値を取らないオプションです: " + name, "Option takes no value: " + name));
      continue;
    }
    const auto index = static_cast<std::size_t>(option->id);
    // Duplicates are found by id, so "--center --centre" counts as the same option twice.
    if (!c.spelled[index].empty()) {
      fail(Failure("オプションが 2 回あります: " + name, "Option given twice: " + name));
      continue;
    }
    if (value) {
      if (auto failure = TakeValue(option->id, name, *value, c)) {
        fail(std::move(*failure));
        continue;
      }
    } else {
      TakeFlag(option->id, c);
    }
    // The spelling is recorded only after its value was taken, so a bad value leaves the option
    // absent.
    c.spelled[index] = name;
    if (option->group == OptionGroup::Target) c.targets.push_back(option->id);
    if (option->group == OptionGroup::Size) c.sizeSources.push_back(option->id);
  }
  return c;
}

ParsedCommand CannotCombine(const std::string& a, const std::string& b) {
  return Failure(a + " と " + b + " は一緒に指定できません", "Cannot combine " + a + " with " + b);
}

}  // namespace

std::span<const CommandOption> CommandOptions() { return kOptions; }

// Only the first argument decides. No arguments, or a dropped file first, open the window.
bool AsksForCommand(const std::vector<std::string>& args) {
  if (args.empty()) return false;
  const std::string& first = args.front();
  return first.starts_with("--") || first == "-h" || first == "/?";
}

ParsedCommand ParseCommandArguments(const std::vector<std::string>& args) {
  Collected c = Collect(args);
  // Help wins even over an earlier bad argument.
  if (c.help) {
    CommandRequest help;
    help.help = true;
    return {help, {}};
  }
  if (c.failure) return std::move(*c.failure);

  // A layout names its windows itself: it goes with no target and no operation (putting one
  // back may be tried with --dry-run).
  for (Opt whole : {Opt::Layout, Opt::SaveLayout}) {
    // Every other option present is rejected, except --dry-run with --layout. Both layout options
    // together fail on the first pass. The option named is the first present in enum order.
    if (!c.Has(whole)) continue;
    for (std::size_t i = 0; i < static_cast<std::size_t>(Opt::Count); ++i) {
      const auto other = static_cast<Opt>(i);
      if (other == whole || !c.Has(other) || (whole == Opt::Layout && other == Opt::DryRun))
        continue;
      return CannotCombine(c.Name(whole), c.Name(other));
    }
    // Returns before the target check: a layout needs no target.
    return {c.request, {}};
  }

  if (c.targets.size() > 1) {
    // The message names the first two targets in the order given.
    const std::string& a = c.Name(c.targets[0]);
    const std::string& b = c.Name(c.targets[1]);
    return Failure("対象の指定は 1 つだけです: " + a + ", " + b,
                   "Only one target may be given: " + a + ", " + b);
  }
  if (c.targets.empty()) {
    return Failure(
        "対象のウィンドウがありません (--title, --title-like, --process, --handle, --foreground "
        "のどれか)",
        "No target window: give --title, --title-like, --process, --handle or --foreground");
  }
  if (c.Has(Opt::All)) {
    // Several matching windows may be changed, but a handle or the foreground window is only ever
    // one.
    for (Opt single : {Opt::Handle, Opt::Foreground}) {
      if (c.Has(single)) return CannotCombine(c.Name(Opt::All), c.Name(single));
    }
  }
  if (c.sizeSources.size() > 1) {
    const std::string& a = c.Name(c.sizeSources[0]);
    const std::string& b = c.Name(c.sizeSources[1]);
    return Failure("サイズの指定は 1 つだけです: " + a + ", " + b,
                   "Only one size may be given: " + a + ", " + b);
  }
  // A preset says everything an apply does.
  if (c.Has(Opt::Preset)) {
    // Options outside this list, such as --next-monitor, --monitor, --all and --dry-run, may still
    // go with a preset.
    for (Opt other : {Opt::Size, Opt::Resolution, Opt::Desktop, Opt::Basis, Opt::Maximize,
                      Opt::Minimize, Opt::Corner, Opt::Centre, Opt::Topmost, Opt::Alpha}) {
      if (c.Has(other)) return CannotCombine(c.Name(Opt::Preset), c.Name(other));
    }
    return {c.request, {}};
  }
  if (c.Has(Opt::Maximize) && c.Has(Opt::Minimize)) {
    return CannotCombine(c.Name(Opt::Maximize), c.Name(Opt::Minimize));
  }
  // Maximising or minimising is done alone: the execute button never sizes, moves or raises
  // with it.
  for (Opt showState : {Opt::Maximize, Opt::Minimize}) {
    if (!c.Has(showState)) continue;
    for (Opt other : {Opt::Size, Opt::Resolution, Opt::Desktop, Opt::Corner, Opt::Centre,
                      Opt::NextMonitor, Opt::Topmost}) {
      if (c.Has(other)) return CannotCombine(c.Name(showState), c.Name(other));
    }
  }
  if (c.Has(Opt::Corner) && c.Has(Opt::Centre)) {
    return CannotCombine(c.Name(Opt::Corner), c.Name(Opt::Centre));
  }
  // The next monitor is one move of its own, and the window keeps its size (in proportion).
  if (c.Has(Opt::NextMonitor)) {
    for (Opt other : {Opt::Corner, Opt::Centre, Opt::Size, Opt::Resolution, Opt::Desktop}) {
      if (c.Has(other)) return CannotCombine(c.Name(Opt::NextMonitor), c.Name(other));
    }
  }
  const CommandRequest& r = c.request;
  const bool sized = !c.sizeSources.empty();
  const bool moved = r.move != MoveTo::None;
  const bool placed = r.move == MoveTo::Corner || r.move == MoveTo::Centre;
  // A target alone is not enough: something must change. --basis and --monitor do not count here.
  if (!sized && !moved && !r.maximize && !r.minimize && !r.topmost && !r.alpha && !r.opaque) {
    return Failure(
        "操作がありません (--size, --resolution, --desktop, --maximize, --minimize, --corner, "
        "--center, --next-monitor, --topmost, --alpha のどれか)",
        "No operation: give --size, --resolution, --desktop, --maximize, --minimize, --corner, "
        "--center, --next-monitor, --topmost or --alpha");
  }
  // --next-monitor is a move but not a placing, so it cannot carry --basis.
  if (c.Has(Opt::Basis) && !sized && !placed) {
    return Failure("--basis はサイズか移動と一緒に指定します",
                   "--basis needs a size (--size, --resolution, --desktop) or a move (--corner, "
                   "--center)");
  }
  // With --size alone, --monitor fails: only a desktop pattern or a corner or centre move uses the
  // work area it picks.
  if (c.Has(Opt::Monitor) && !c.Has(Opt::Desktop) && !placed) {
    return Failure("--monitor は --desktop か移動 (--corner, --center) と一緒に指定します",
                   "--monitor needs --desktop or a move (--corner, --center)");
  }
  return {c.request, {}};
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // The lengths are compared in bytes, and only ASCII letters fold, so "ÄB" and "äb" differ.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

}  // namespace pemka
