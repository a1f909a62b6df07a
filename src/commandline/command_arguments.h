// A start with arguments, understood: the arguments become one request, or the message that says
// what is wrong with them. The options are one table (CommandOptions()): each option's name, the
// value it takes, and the group in which only one may be given (the target, the size). A new
// option is a row here, its value or flag in the parser, and its lines in the help text.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commandline/command_request.h"

namespace pemka {

enum class CommandOptionId {
  Title,
  TitleLike,
  Process,
  Handle,
  Foreground,
  All,
  Size,
  Resolution,
  Desktop,
  Basis,
  Maximize,
  Minimize,
  Corner,
  Centre,
  NextMonitor,
  Monitor,
  Topmost,
  Alpha,
  Preset,
  Layout,
  SaveLayout,
  DryRun,
  Help,
  Count,
};

// Options of one group name the same thing: one of them at most.
enum class OptionGroup { None, Target, Size };

struct CommandOption {
  std::string_view name;
  CommandOptionId id;
  bool takesValue;
  OptionGroup group = OptionGroup::None;
};

// Every spelling the parser knows, in the help text's order.
std::span<const CommandOption> CommandOptions();

// The arguments that ask for the help text, wherever they stand.
inline constexpr std::string_view kHelpWords[] = {"--help", "-h", "/?"};

// Whether a start with these arguments is a command: the first one is an option ("--" and a name,
// or "-h", "/?"). Any other start (a file dropped on the program, a stray word in a shortcut)
// opens the main window as a start without arguments does, and the arguments are ignored.
bool AsksForCommand(const std::vector<std::string>& args);

// Parses the arguments (without the program's own name), each UTF-8.
ParsedCommand ParseCommandArguments(const std::vector<std::string>& args);

}  // namespace pemka
