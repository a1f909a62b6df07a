/*
 * Reads and writes the presets file as text with CRLF line ends. WritePresetText emits [Pemka]
 * with its version first, then the unknown sections kept whole, then each [Preset], then each
 * [Layout] followed by its [LayoutWindow] sections. ReadPresetText walks the text line by line,
 * keeping the section being read and passing each key=value to ReadPresetKey, ReadLayoutKey or
 * ReadLayoutWindowKey. Those report through ValueRead whether the value was taken. Unknown keys
 * and rejected values go into kept lists, so a later write gives them back. Each section's lines
 * are gathered while it is read, so a preset, layout or window that ends without its name or
 * program can move whole into keptSections.
 */
#include "presets/preset_file.h"

#include <charconv>

namespace pemka {

namespace {

constexpr const char* kMainSection = "Pemka";
constexpr const char* kPresetSection = "Preset";
constexpr const char* kLayoutSection = "Layout";
constexpr const char* kLayoutWindowSection = "LayoutWindow";
// Indexed by the integer value of a window's show state, both when writing and through Named when
// reading.
constexpr const char* kLayoutShowNames[] = {"normal", "minimize", "maximize"};

// Indexed by HotkeyAction, so this order must follow that enum's order.
constexpr const char* kActionKeys[kHotkeyActionCount] = {
    "hotkey_more_translucent", "hotkey_less_translucent", "hotkey_topmost", "hotkey_undo",
    "hotkey_reset_all"};

// Indexed by PresetMove and PresetShow, whose enumerators run in this same order.
constexpr const char* kMoveNames[] = {"keep", "corner", "centre"};
constexpr const char* kShowNames[] = {"keep", "maximize", "minimize"};

// Well-formed UTF-8 without overlong forms or surrogates.
bool IsUtf8(std::string_view s) {
  // The least code point a sequence with that many continuation bytes may encode. For example, C0
  // 80 decodes to 0, which is below kLeast[1] = 0x80, so it is refused as overlong.
  static constexpr std::uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    std::size_t n;
    std::uint32_t cp;
    if (b < 0x80) {
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      n = 1, cp = b & 0x1Fu;
    } else if ((b & 0xF0) == 0xE0) {
      n = 2, cp = b & 0x0Fu;
    } else if ((b & 0xF8) == 0xF0) {
      n = 3, cp = b & 0x07u;
    } else {
      return false;
    }
    // The lead byte and its n continuation bytes must all remain, so a lone 0xE2 at the end fails.
    if (s.size() - i <= n) return false;
    for (std::size_t k = 1; k <= n; ++k) {
      auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3Fu);
    }
    if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += n + 1;
  }
  return true;
}

// The whole text must be one decimal integer. std::from_chars takes a leading '-' but no '+' or
// blanks, so " 5" and "+5" fail, as does a value outside int or outside min..max.
std::optional<int> Whole(std::string_view text, int min, int max) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max)
    return std::nullopt;
  return v;
}

// Only an exact "0" or "1" counts, so "true" or " 1" is refused.
std::optional<bool> Flag(std::string_view text) {
  if (text == "0") return false;
  if (text == "1") return true;
  return std::nullopt;
}

// An exact, case-sensitive match gives the name's index in the array.
template <std::size_t N>
std::optional<int> Named(std::string_view text, const char* const (&names)[N]) {
  for (std::size_t i = 0; i < N; ++i)
    if (text == names[i]) return static_cast<int>(i);
  return std::nullopt;
}

// What became of a key's value: taken, or not (the line is kept as it was and named).
enum class ValueRead { Taken, Bad, LacksModifier };

// A failed parse leaves the field as it was. The cast turns the number or index into the field's
// type, so basis "2" becomes SizeBasis value 2 and "corner" (index 1) becomes PresetMove::Corner.
template <typename Field, typename Parsed>
ValueRead Set(Field& field, const Parsed& parsed) {
  if (!parsed) return ValueRead::Bad;
  field = static_cast<Field>(*parsed);
  return ValueRead::Taken;
}

// A name or a program: an empty value is refused and leaves the one read before, so a kept
// "name=" written after the name does not take the name away when the file is read again.
ValueRead NonEmpty(std::string& field, std::string_view value) {
  if (value.empty()) return ValueRead::Bad;
  field = value;
  return ValueRead::Taken;
}

// A hotkey as the dialog would take it: one without Ctrl or Alt (but F1 to F24) is refused.
ValueRead HotkeyValue(Hotkey& field, std::string_view value) {
  auto h = ParseHotkey(value);
  if (!h) return ValueRead::Bad;
  if (HotkeyLacksModifier(*h)) return ValueRead::LacksModifier;
  field = *h;
  return ValueRead::Taken;
}

// Reads one key of a preset.
ValueRead ReadPresetKey(Preset& p, std::string_view key, std::string_view value) {
  if (key == "name") return NonEmpty(p.name, value);
  if (key == "size_mode") return Set(p.sizeMode, Whole(value, 0, 2));
  if (key == "width") return (p.width = value, ValueRead::Taken);
  if (key == "height") return (p.height = value, ValueRead::Taken);
  if (key == "keep_4_3") return Set(p.keepRatio, Flag(value));
  if (key == "resolution") return Set(p.resolutionRow, Whole(value, 0, 4));
  if (key == "pattern") return Set(p.patternRow, Whole(value, 0, 3));
  if (key == "basis") return Set(p.basis, Whole(value, 0, 2));
  if (key == "move") return Set(p.move, Named(value, kMoveNames));
  if (key == "forced") return Set(p.forced, Flag(value));
  if (key == "show") return Set(p.show, Named(value, kShowNames));
  if (key == "always_on_top") return Set(p.alwaysOnTop, Flag(value));
  if (key == "keep_size") return Set(p.keepSize, Flag(value));
  if (key == "translucent") return Set(p.translucent, Flag(value));
  if (key == "level") return Set(p.level, Whole(value, 10, 255));
  if (key == "hotkey") return HotkeyValue(p.hotkey, value);
  p.kept.emplace_back(key, value);
  return ValueRead::Taken;
}

// "left,top,right,bottom"
std::string RectText(const Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

// Expects four integers in -1000000..1000000 separated by commas, so "0,0,800,600" gives left 0,
// top 0, right 800, bottom 600. The fourth part takes the rest of the text, so "1,2,3,4,5" fails
// because "4,5" is not a number.
std::optional<Rect> ParseRect(std::string_view text) {
  std::int32_t v[4];
  for (int i = 0; i < 4; ++i) {
    const std::size_t comma = i < 3 ? text.find(',') : text.size();
    if (comma == std::string_view::npos) return std::nullopt;
    auto n = Whole(text.substr(0, comma), -1000000, 1000000);
    if (!n) return std::nullopt;
    v[i] = *n;
    text.remove_prefix(i < 3 ? comma + 1 : comma);
  }
  // A rectangle whose right is left of its left, or whose bottom is above its top, is refused; an
  // empty one is allowed.
  if (v[2] < v[0] || v[3] < v[1]) return std::nullopt;
  return Rect{v[0], v[1], v[2], v[3]};
}

ValueRead ReadLayoutKey(WindowLayout& l, std::string_view key, std::string_view value) {
  if (key == "name") return NonEmpty(l.name, value);
  if (key == "hotkey") return HotkeyValue(l.hotkey, value);
  if (key == "on_display_change") return Set(l.onDisplayChange, Flag(value));
  l.kept.emplace_back(key, value);
  return ValueRead::Taken;
}

// The title takes any text, even empty; the settle timeout must lie within the
// kLeastSettleTimeoutMs..kLongestSettleTimeoutMs bounds.
ValueRead ReadLayoutWindowKey(LayoutWindow& w, std::string_view key, std::string_view value) {
  if (key == "program") return NonEmpty(w.program, value);
  if (key == "title") return (w.title = value, ValueRead::Taken);
  if (key == "frame") return Set(w.frame, ParseRect(value));
  if (key == "monitor") return Set(w.monitor, ParseRect(value));
  if (key == "work") return Set(w.work, ParseRect(value));
  if (key == "show") return Set(w.show, Named(value, kLayoutShowNames));
  if (key == "always_on_top") return Set(w.topmost, Flag(value));
  if (key == "level") return Set(w.alpha, Whole(value, 10, 255));
  if (key == "rule") return Set(w.rule, Flag(value));
  if (key == "keep") return Set(w.keep, Flag(value));
  if (key == "settle_timeout_ms")
    return Set(w.settleTimeoutMs, Whole(value, kLeastSettleTimeoutMs, kLongestSettleTimeoutMs));
  w.kept.emplace_back(key, value);
  return ValueRead::Taken;
}

}  // namespace

// True as soon as any preset, layout or action has a key set.
bool PresetBook::AnyHotkey() const {
  for (const Preset& p : presets)
    if (!p.hotkey.empty()) return true;
  for (const WindowLayout& l : layouts)
    if (!l.hotkey.empty()) return true;
  for (const Hotkey& h : actionKeys)
    if (!h.empty()) return true;
  return false;
}

// The match is exact and case-sensitive; with duplicate names, the first preset in the book is
// returned.
const Preset* PresetBook::Find(std::string_view name) const {
  for (const Preset& p : presets)
    if (p.name == name) return &p;
  return nullptr;
}

const WindowLayout* PresetBook::FindLayout(std::string_view name) const {
  for (const WindowLayout& l : layouts)
    if (l.name == name) return &l;
  return nullptr;
}

WindowLayout* PresetBook::FindLayout(std::string_view name) {
  for (WindowLayout& l : layouts)
    if (l.name == name) return &l;
  return nullptr;
}

// The version line comes first in [Pemka], so reading it back sees the version before any known
// section, as ReadPresetText requires. Hotkeys that are empty are left out, and reading then
// leaves them empty.
std::string WritePresetText(const PresetBook& book) {
  std::string t = "; Pemka presets (UTF-8)\r\n";
  // A value stands on one line: a line break in a name would start a new key.
  auto line = [&t](std::string_view key, std::string_view value) {
    t.append(key).append("=");
    // CR and LF become spaces, so a value never splits into two lines.
    for (char ch : value) t += ch == '\r' || ch == '\n' ? ' ' : ch;
    t.append("\r\n");
  };
  // A kept line goes back as it was read: a carriage return inside it reads back as itself (a
  // line read holds no line feed).
  auto keptLine = [&t](std::string_view key, std::string_view value) {
    t.append(key).append("=");
    for (char ch : value) t += ch == '\n' ? ' ' : ch;
    t.append("\r\n");
  };
  t += std::string("[") + kMainSection + "]\r\n";
  line("version", std::to_string(kPresetFileVersion));
  line("close_to_tray", book.closeToTray ? "1" : "0");
  for (std::size_t i = 0; i < kHotkeyActionCount; ++i)
    if (!book.actionKeys[i].empty()) line(kActionKeys[i], HotkeyText(book.actionKeys[i]));
  // Unknown [Pemka] keys follow the known ones, where a read puts them back into book.kept.
  for (const auto& [key, value] : book.kept) keptLine(key, value);
  // Sections kept as they were go before the presets and layouts: a window kept because no
  // layout came before it must not come after one when read again.
  for (const std::string& section : book.keptSections) t += section;
  for (const Preset& p : book.presets) {
    t += std::string("[") + kPresetSection + "]\r\n";
    line("name", p.name);
    line("size_mode", std::to_string(p.sizeMode));
    line("width", p.width);
    line("height", p.height);
    line("keep_4_3", p.keepRatio ? "1" : "0");
    line("resolution", std::to_string(p.resolutionRow));
    line("pattern", std::to_string(p.patternRow));
    line("basis", std::to_string(static_cast<int>(p.basis)));
    // The enum's integer value indexes the name array, as Named gives it back on reading.
    line("move", kMoveNames[static_cast<int>(p.move)]);
    line("forced", p.forced ? "1" : "0");
    line("show", kShowNames[static_cast<int>(p.show)]);
    line("always_on_top", p.alwaysOnTop ? "1" : "0");
    line("keep_size", p.keepSize ? "1" : "0");
    line("translucent", p.translucent ? "1" : "0");
    line("level", std::to_string(p.level));
    if (!p.hotkey.empty()) line("hotkey", HotkeyText(p.hotkey));
    for (const auto& [key, value] : p.kept) keptLine(key, value);
  }
  for (const WindowLayout& l : book.layouts) {
    t += std::string("[") + kLayoutSection + "]\r\n";
    line("name", l.name);
    if (!l.hotkey.empty()) line("hotkey", HotkeyText(l.hotkey));
    line("on_display_change", l.onDisplayChange ? "1" : "0");
    for (const auto& [key, value] : l.kept) keptLine(key, value);
    for (const LayoutWindow& w : l.windows) {
      t += std::string("[") + kLayoutWindowSection + "]\r\n";
      line("program", w.program);
      line("title", w.title);
      line("frame", RectText(w.frame));
      line("monitor", RectText(w.monitor));
      line("work", RectText(w.work));
      line("show", kLayoutShowNames[static_cast<int>(w.show)]);
      line("always_on_top", w.topmost ? "1" : "0");
      line("level", std::to_string(w.alpha));
      line("rule", w.rule ? "1" : "0");
      line("keep", w.keep ? "1" : "0");
      line("settle_timeout_ms", std::to_string(w.settleTimeoutMs));
      for (const auto& [key, value] : w.kept) keptLine(key, value);
    }
  }
  return t;
}

// A text that cannot be read gives no book, with line naming where reading stopped. A readable
// text gives the book with badLines listing each line kept rather than taken.
PresetTextRead ReadPresetText(std::string_view text) {
  PresetTextRead result;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  if (!IsUtf8(text)) return result;
  PresetBook book;
  enum class In { Nothing, Main, Preset, Layout, LayoutWindow, Other } in = In::Nothing;
  bool versionSeen = false;
  // The 1-based number of the line being read; after the loop it holds the count of lines read.
  int number = 0;
  // A text that cannot be read names its line alone.
  auto fail = [&result, &number] {
    result.line = number;
    result.badLines.clear();
    return result;
  };
  // The preset, layout or layout window being read, as its lines stand in the text: one that
  // turns out to have no name (a window no program) is taken out of the book and kept as it
  // was, and so are the windows of a layout taken out.
  struct Section {
    // The header's line number, which names a section taken out of the book.
    int header = 0;
    std::string lines;
    bool named = false;  // a bad line of it is named already
  } section;
  // The windows that follow a layout taken out go with it; a window before any layout is kept
  // on its own.
  enum class Windows { Taken, WithKeptLayout, Kept } windows = Windows::Taken;
  // Called at each header and once at the end to close the section before it. A preset or layout
  // without a name is popped, and a window without a program is taken off its layout. A window
  // after a kept layout joins that layout's kept text; a window with no layout before it is always
  // kept. A section taken out is named by its header, unless one of its lines was named already,
  // and its lines go to keptSections. [Pemka] and unknown sections always stay as they are.
  auto endSection = [&] {
    bool whole = true;
    if (in == In::Preset) {
      whole = !book.presets.back().name.empty();
      if (!whole) book.presets.pop_back();
    } else if (in == In::Layout) {
      whole = !book.layouts.back().name.empty();
      if (!whole) book.layouts.pop_back();
    } else if (in == In::LayoutWindow && windows == Windows::WithKeptLayout) {
      book.keptSections.back() += section.lines;
      return;
    } else if (in == In::LayoutWindow && windows == Windows::Taken) {
      auto& taken = book.layouts.back().windows;
      whole = !taken.back().program.empty();
      if (!whole) taken.pop_back();
    } else if (in == In::LayoutWindow) {
      whole = false;
    }
    if (whole) return;
    if (!section.named) {
      // Only the header, up to the first CRLF of the gathered lines, is reported as the bad line.
      const std::size_t end = section.lines.find("\r\n");
      result.badLines.push_back({section.header, section.lines.substr(0, end), false});
    }
    book.keptSections.push_back(section.lines);
  };
  while (!text.empty()) {
    ++number;
    // Lines are split at LF and a trailing CR is dropped below, so both CRLF and LF texts read
    // alike.
    std::size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    std::string_view line = raw;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const bool header = line.size() >= 2 && line.front() == '[' && line.back() == ']';
    // Inside an unknown section, every non-header line, comments and blanks included, is copied as
    // it stands.
    if (in == In::Other && !header) {
      book.keptSections.back().append(line).append("\r\n");
      continue;
    }
    // Lines of a preset, layout or window, comments and blanks included, are gathered before the
    // comment check, so a section taken out comes back whole; the header itself starts
    // section.lines further on.
    if (!header && in != In::Nothing && in != In::Main) section.lines.append(line).append("\r\n");
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      // A line that starts with '[' but has no closing ']' fails the whole read.
      if (!header) return fail();
      std::string_view name = line.substr(1, line.size() - 2);
      const bool known = name == kMainSection || name == kPresetSection || name == kLayoutSection ||
                         name == kLayoutWindowSection;
      // A known section other than [Pemka] needs the version line first, so "[Preset]" before
      // "version=1" fails at that header; unknown sections do not need it.
      if (known && name != kMainSection && !versionSeen) return fail();
      // This is taken before endSection, which may pop a layout without a name.
      const bool layoutWhole = in != In::Layout || !book.layouts.back().name.empty();
      endSection();
      // Any other header resets the mode. A window right after a layout follows whether that
      // layout was whole, and a window after another window keeps the mode it had.
      if (name != kLayoutWindowSection)
        windows = Windows::Taken;
      else if (in == In::Layout)
        windows = layoutWhole ? Windows::Taken : Windows::WithKeptLayout;
      section = {number, std::string(line) + "\r\n", false};
      if (name == kMainSection) {
        in = In::Main;
      } else if (name == kPresetSection) {
        book.presets.emplace_back();
        in = In::Preset;
      } else if (name == kLayoutSection) {
        book.layouts.emplace_back();
        in = In::Layout;
      } else if (name == kLayoutWindowSection) {
        // With no layout read yet the window is kept on its own; otherwise, in the Taken mode, it
        // is added to the last layout read.
        if (windows == Windows::Taken && book.layouts.empty()) windows = Windows::Kept;
        if (windows == Windows::Taken) book.layouts.back().windows.emplace_back();
        in = In::LayoutWindow;
      } else {
        book.keptSections.push_back(std::string(line) + "\r\n");
        in = In::Other;
      }
      continue;
    }
    std::size_t eq = line.find('=');
    // A line without '=', with an empty key or before any section fails the whole read.
    if (eq == std::string_view::npos || eq == 0 || in == In::Nothing) return fail();
    std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
    ValueRead read = ValueRead::Taken;
    KeptKeys* kept = nullptr;
    if (in == In::Main) {
      kept = &book.kept;
      if (key == "version") {
        // A version outside 1..1000000 fails; one above kPresetFileVersion also sets newer.
        auto v = Whole(value, 1, 1000000);
        if (!v) return fail();
        if (*v > kPresetFileVersion) {
          result.newer = true;
          return fail();
        }
        versionSeen = true;
      } else if (key == "close_to_tray") {
        read = Set(book.closeToTray, Flag(value));
      } else if (auto a = Named(key, kActionKeys)) {
        read = HotkeyValue(book.actionKeys[static_cast<std::size_t>(*a)], value);
      } else {
        book.kept.emplace_back(key, value);
      }
    } else if (in == In::Preset) {
      kept = &book.presets.back().kept;
      read = ReadPresetKey(book.presets.back(), key, value);
    } else if (in == In::Layout) {
      kept = &book.layouts.back().kept;
      read = ReadLayoutKey(book.layouts.back(), key, value);
    } else if (windows == Windows::Taken) {
      kept = &book.layouts.back().windows.back().kept;
      read = ReadLayoutWindowKey(book.layouts.back().windows.back(), key, value);
    }
    // A value the key does not take leaves the key as it was; the line is kept as it stands
    // (after the keys written in their own place, so a later write keeps it too) and named.
    if (read == ValueRead::Taken) continue;
    // kept is set here, because every branch that can leave read other than Taken sets it first.
    kept->emplace_back(key, value);
    section.named = true;
    result.badLines.push_back({number, std::string(line), read == ValueRead::LacksModifier});
  }
  if (!versionSeen) return fail();
  // The last section has no header after it, so it is closed here.
  endSection();
  result.book = std::move(book);
  return result;
}

}  // namespace pemka
