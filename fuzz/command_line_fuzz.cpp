// The command line as the program reads it: the input is the line (UTF-8), split as Windows
// programs split theirs and parsed as the program's arguments. Besides "no crash": the parse
// gives a request or a message, never both; the message is one line; a request holds only what
// the options allow (one target, one size of 1..32767 or a row of the tables, a level of 10..255,
// not maximise with minimise), and a help word anywhere asks for the help.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "commandline/command_arguments.h"
#include "adjustment/window_adjustment.h"
#include "commandline/command_line_split.h"
#include "foundation/utf16_text.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const std::vector<std::u16string> words = pemka::SplitCommandLine(pemka::ToUtf16(line));
  PEMKA_FUZZ_CHECK(!words.empty());
  std::vector<std::string> args;
  bool help = false;
  for (std::size_t i = 1; i < words.size(); ++i) {
    args.push_back(pemka::ToUtf8(words[i]));
    for (std::string_view word : pemka::kHelpWords) help = help || args.back() == word;
  }
  const pemka::ParsedCommand parsed = pemka::ParseCommandArguments(args);
  PEMKA_FUZZ_CHECK(parsed.request.has_value() == parsed.error.empty());
  if (!parsed.request) {
    PEMKA_FUZZ_CHECK(parsed.error.find('\n') == std::string::npos);
    PEMKA_FUZZ_CHECK(parsed.error.find('\r') == std::string::npos);
    PEMKA_FUZZ_CHECK(parsed.error.find(" / ") != std::string::npos);
    PEMKA_FUZZ_CHECK(!help);
    return 0;
  }
  const pemka::CommandRequest& r = *parsed.request;
  PEMKA_FUZZ_CHECK(r.help == help);
  if (r.help) return 0;
  PEMKA_FUZZ_CHECK(r.width.has_value() == r.height.has_value());
  if (r.width) {
    PEMKA_FUZZ_CHECK(*r.width >= 1 && *r.width <= pemka::kLargestWindowSize);
    PEMKA_FUZZ_CHECK(*r.height >= 1 && *r.height <= pemka::kLargestWindowSize);
  }
  PEMKA_FUZZ_CHECK(!r.resolutionRow || (*r.resolutionRow >= 0 && *r.resolutionRow <= 4));
  PEMKA_FUZZ_CHECK(!r.patternRow || (*r.patternRow >= 0 && *r.patternRow <= 3));
  PEMKA_FUZZ_CHECK(int(r.width.has_value()) + int(r.resolutionRow.has_value()) +
                       int(r.patternRow.has_value()) <=
                   1);
  PEMKA_FUZZ_CHECK(!r.alpha || *r.alpha >= 10);
  PEMKA_FUZZ_CHECK(!(r.maximize && r.minimize));
  const bool whole = !r.layout.empty() || !r.saveLayout.empty();
  if (!whole) {
    PEMKA_FUZZ_CHECK(r.by != pemka::TargetBy::Handle || r.handle != 0);
    PEMKA_FUZZ_CHECK(r.by == pemka::TargetBy::Handle || r.by == pemka::TargetBy::Foreground ||
                     !r.target.empty());
    PEMKA_FUZZ_CHECK(!r.all ||
                     (r.by != pemka::TargetBy::Handle && r.by != pemka::TargetBy::Foreground));
  }
  return 0;
}
