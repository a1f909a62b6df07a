// The presets file's reader on any bytes. Besides "no crash": a text it reads is written and read
// again to the same book (after one write, which puts a line break inside a value as a blank,
// the text is a fixed point), every preset and layout it reads has its name and every layout
// window its program, no hotkey it takes lacks Ctrl or Alt (but F1 to F24), and every line it
// names as bad is a line of the input.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "presets/preset_file.h"

namespace {

void CheckKey(pemka::Hotkey key) { PEMKA_FUZZ_CHECK(!pemka::HotkeyLacksModifier(key)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const pemka::PresetTextRead read = pemka::ReadPresetText(text);
  if (!read.book) {
    PEMKA_FUZZ_CHECK(read.badLines.empty());
    return 0;
  }
  PEMKA_FUZZ_CHECK(read.line == 0 && !read.newer);
  const pemka::PresetBook& book = *read.book;
  for (const pemka::Preset& p : book.presets) {
    PEMKA_FUZZ_CHECK(!p.name.empty());
    CheckKey(p.hotkey);
  }
  for (const pemka::WindowLayout& l : book.layouts) {
    PEMKA_FUZZ_CHECK(!l.name.empty());
    CheckKey(l.hotkey);
    for (const pemka::LayoutWindow& w : l.windows) PEMKA_FUZZ_CHECK(!w.program.empty());
  }
  for (pemka::Hotkey key : book.actionKeys) CheckKey(key);
  const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  int before = 0;
  for (const pemka::PresetBadLine& bad : read.badLines) {
    PEMKA_FUZZ_CHECK(bad.number > before && static_cast<std::size_t>(bad.number) <= lines + 1);
    PEMKA_FUZZ_CHECK(text.find(bad.text) != std::string_view::npos);
    before = bad.number;
  }

  const std::string written = pemka::WritePresetText(book);
  const pemka::PresetTextRead again = pemka::ReadPresetText(written);
  if (!again.book) pemka::fuzz::Show("written", written);
  PEMKA_FUZZ_CHECK(again.book.has_value());
  PEMKA_FUZZ_CHECK(again.book->presets.size() == book.presets.size());
  PEMKA_FUZZ_CHECK(again.book->layouts.size() == book.layouts.size());
  const std::string twice = pemka::WritePresetText(*again.book);
  if (twice != written) {
    pemka::fuzz::Show("written", written);
    pemka::fuzz::Show("written again", twice);
  }
  PEMKA_FUZZ_CHECK(twice == written);
  PEMKA_FUZZ_CHECK(pemka::ReadPresetText(twice).book == again.book);
  return 0;
}
