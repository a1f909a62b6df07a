#include "app/win32/command_line_win32.h"

#include <windows.h>

#include "commandline/command_arguments.h"
#include "commandline/command_line_split.h"
#include "commandline/command_runner.h"
#include "commandline/layout_command.h"
#include "foundation/change_journal.h"
#include "foundation/utf16_text.h"
#include "foundation/win32/profile_option_file_win32.h"
#include "foundation/win32/unique_handle.h"
#include "presets/preset_store.h"

namespace pemka {

namespace {

bool Usable(HANDLE h) {
  return h && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN;
}

// The output the command was given (a pipe or a file: UTF-8), else the console of the program
// that started it (a program of the window subsystem has none of its own).
class ConsoleOutput final : public CommandOutput {
 public:
  ConsoleOutput() {
    out_ = GetStdHandle(STD_OUTPUT_HANDLE);
    if (!Usable(out_) && AttachConsole(ATTACH_PARENT_PROCESS)) {
      console_out_ = win32::Adopt<win32::UniqueHandle>(
          CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr));
      out_ = console_out_.get();
    }
    DWORD mode = 0;
    console_ = Usable(out_) && GetConsoleMode(out_, &mode);
  }

  void Line(const std::string& utf8) override {
    if (!Usable(out_)) return;
    std::string text = utf8;
    // Line ends as the console and Windows' text files have them.
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
      if (at == 0 || text[at - 1] != '\r') text.insert(at, 1, '\r');
    text += "\r\n";
    DWORD written = 0;
    if (console_) {
      std::u16string wide = ToUtf16(text);
      WriteConsoleW(out_, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    } else {
      WriteFile(out_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }
  }

 private:
  HANDLE out_ = nullptr;  // the given output is the caller's; the console's own is ours
  win32::UniqueHandle console_out_;
  bool console_ = false;
};

}  // namespace

std::vector<std::string> ProgramArguments() {
  const auto* line = reinterpret_cast<const char16_t*>(GetCommandLineW());
  std::vector<std::u16string> words = SplitCommandLine(line ? line : u"");
  std::vector<std::string> arguments;
  for (size_t i = 1; i < words.size(); ++i) arguments.push_back(ToUtf8(words[i]));
  return arguments;
}

int RunCommandLine(const std::vector<std::string>& arguments, WindowSystem& windows) {
  ConsoleOutput out;
  const ParsedCommand parsed = ParseCommandArguments(arguments);
  if (!parsed.request) {
    out.Line(parsed.error);
    out.Line("使い方は Pemka.exe --help / For the usage see Pemka.exe --help");
    return static_cast<int>(CommandExit::BadArguments);
  }
  // The presets file is read only for a request that names a preset or a layout, and written
  // only to save a layout; a damaged file is left where it is and never written over.
  const CommandRequest& r = *parsed.request;
  std::optional<PresetLoad> presets;
  PresetStore store(SystemFiles(), ProgramFolder() + "\\");
  if (!r.preset.empty() || !r.layout.empty() || !r.saveLayout.empty()) {
    presets = store.Load(false);
    if (!presets->notice.empty()) out.Line(presets->notice);
  }
  if (!r.saveLayout.empty()) return RunSaveLayoutCommand(r, windows, out, store, presets->book);
  // The journal the running Pemka keeps (it may run now): a change of a window's Z band,
  // translucency or click-through is added to it, so that Pemka's reset gives it back.
  ChangeJournal journal(SystemFiles(), ProgramFolder() + "\\", [&out] {
    out.Line(
        "changes.journal に書き込めないため、この変更はリセットで元に戻せません / Cannot write "
        "changes.journal: the reset cannot give this change back");
  });
  if (!r.layout.empty()) return RunLayoutCommand(r, windows, out, presets->book, &journal);
  return RunCommand(r, windows, out, presets ? &presets->book : nullptr, &journal);
}

}  // namespace pemka
