#include "presets/preset_file.h"

#include <charconv>

namespace pemka {

namespace {

constexpr const char* kMainSection = "Pemka";
constexpr const char* kPresetSection = "Preset";
constexpr const char* kLayoutSection = "Layout";
constexpr const char* kLayoutWindowSection = "LayoutWindow";
constexpr const char* kLayoutShowNames[] = {"normal", "minimize", "maximize"};

constexpr const char* kActionKeys[kHotkeyActionCount] = {
    "hotkey_more_translucent", "hotkey_less_translucent", "hotkey_topmost", "hotkey_undo",
    "hotkey_reset_all"};

constexpr const char* kMoveNames[] = {"keep", "corner", "centre"};
constexpr const char* kShowNames[] = {"keep", "maximize", "minimize"};

// Well-formed UTF-8 without overlong forms or surrogates.
bool IsUtf8(std::string_view s) {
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

std::optional<int> Whole(std::string_view text, int min, int max) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max)
    return std::nullopt;
  return v;
}

std::optional<bool> Flag(std::string_view text) {
  if (text == "0") return false;
  if (text == "1") return true;
  return std::nullopt;
}

template <std::size_t N>
std::optional<int> Named(std::string_view text, const char* const (&names)[N]) {
  for (std::size_t i = 0; i < N; ++i)
    if (text == names[i]) return static_cast<int>(i);
  return std::nullopt;
}

// Reads one key of a preset; false when the value is not one the key takes.
bool ReadPresetKey(Preset& p, std::string_view key, std::string_view value) {
  auto set = [](auto& field, auto parsed) {
    if (!parsed) return false;
    field = static_cast<std::remove_reference_t<decltype(field)>>(*parsed);
    return true;
  };
  if (key == "name") return (p.name = value, !value.empty());
  if (key == "size_mode") return set(p.sizeMode, Whole(value, 0, 2));
  if (key == "width") return (p.width = value, true);
  if (key == "height") return (p.height = value, true);
  if (key == "keep_4_3") return set(p.keepRatio, Flag(value));
  if (key == "resolution") return set(p.resolutionRow, Whole(value, 0, 4));
  if (key == "pattern") return set(p.patternRow, Whole(value, 0, 3));
  if (key == "basis") return set(p.basis, Whole(value, 0, 2));
  if (key == "move") return set(p.move, Named(value, kMoveNames));
  if (key == "forced") return set(p.forced, Flag(value));
  if (key == "show") return set(p.show, Named(value, kShowNames));
  if (key == "always_on_top") return set(p.alwaysOnTop, Flag(value));
  if (key == "keep_size") return set(p.keepSize, Flag(value));
  if (key == "translucent") return set(p.translucent, Flag(value));
  if (key == "level") return set(p.level, Whole(value, 10, 255));
  if (key == "hotkey") return set(p.hotkey, ParseHotkey(value));
  p.kept.emplace_back(key, value);
  return true;
}

// "left,top,right,bottom"
std::string RectText(const Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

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
  if (v[2] < v[0] || v[3] < v[1]) return std::nullopt;
  return Rect{v[0], v[1], v[2], v[3]};
}

bool ReadLayoutKey(WindowLayout& l, std::string_view key, std::string_view value) {
  if (key == "name") return (l.name = value, !value.empty());
  if (key == "hotkey") {
    auto h = ParseHotkey(value);
    return h && (l.hotkey = *h, true);
  }
  if (key == "on_display_change") {
    auto f = Flag(value);
    return f && (l.onDisplayChange = *f, true);
  }
  l.kept.emplace_back(key, value);
  return true;
}

bool ReadLayoutWindowKey(LayoutWindow& w, std::string_view key, std::string_view value) {
  auto set = [](auto& field, auto parsed) {
    if (!parsed) return false;
    field = static_cast<std::remove_reference_t<decltype(field)>>(*parsed);
    return true;
  };
  if (key == "program") return (w.program = value, !value.empty());
  if (key == "title") return (w.title = value, true);
  if (key == "frame") return set(w.frame, ParseRect(value));
  if (key == "monitor") return set(w.monitor, ParseRect(value));
  if (key == "work") return set(w.work, ParseRect(value));
  if (key == "show") return set(w.show, Named(value, kLayoutShowNames));
  if (key == "always_on_top") return set(w.topmost, Flag(value));
  if (key == "level") return set(w.alpha, Whole(value, 10, 255));
  if (key == "rule") return set(w.rule, Flag(value));
  if (key == "keep") return set(w.keep, Flag(value));
  if (key == "settle_timeout_ms")
    return set(w.settleTimeoutMs, Whole(value, kLeastSettleTimeoutMs, kLongestSettleTimeoutMs));
  w.kept.emplace_back(key, value);
  return true;
}

// The sections read so far are whole: every preset and layout has its name, every layout window
// its program.
bool Complete(const PresetBook& book) {
  if (!book.presets.empty() && book.presets.back().name.empty()) return false;
  if (book.layouts.empty()) return true;
  const WindowLayout& l = book.layouts.back();
  return !l.name.empty() && (l.windows.empty() || !l.windows.back().program.empty());
}

}  // namespace

bool PresetBook::AnyHotkey() const {
  for (const Preset& p : presets)
    if (!p.hotkey.empty()) return true;
  for (const WindowLayout& l : layouts)
    if (!l.hotkey.empty()) return true;
  for (const Hotkey& h : actionKeys)
    if (!h.empty()) return true;
  return false;
}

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

std::string WritePresetText(const PresetBook& book) {
  std::string t = "; Pemka presets (UTF-8)\r\n";
  // A value stands on one line: a line break in a name would start a new key.
  auto line = [&t](std::string_view key, std::string_view value) {
    t.append(key).append("=");
    for (char ch : value) t += ch == '\r' || ch == '\n' ? ' ' : ch;
    t.append("\r\n");
  };
  t += std::string("[") + kMainSection + "]\r\n";
  line("version", std::to_string(kPresetFileVersion));
  line("close_to_tray", book.closeToTray ? "1" : "0");
  for (std::size_t i = 0; i < kHotkeyActionCount; ++i)
    if (!book.actionKeys[i].empty()) line(kActionKeys[i], HotkeyText(book.actionKeys[i]));
  for (const auto& [key, value] : book.kept) line(key, value);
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
    line("move", kMoveNames[static_cast<int>(p.move)]);
    line("forced", p.forced ? "1" : "0");
    line("show", kShowNames[static_cast<int>(p.show)]);
    line("always_on_top", p.alwaysOnTop ? "1" : "0");
    line("keep_size", p.keepSize ? "1" : "0");
    line("translucent", p.translucent ? "1" : "0");
    line("level", std::to_string(p.level));
    if (!p.hotkey.empty()) line("hotkey", HotkeyText(p.hotkey));
    for (const auto& [key, value] : p.kept) line(key, value);
  }
  for (const WindowLayout& l : book.layouts) {
    t += std::string("[") + kLayoutSection + "]\r\n";
    line("name", l.name);
    if (!l.hotkey.empty()) line("hotkey", HotkeyText(l.hotkey));
    line("on_display_change", l.onDisplayChange ? "1" : "0");
    for (const auto& [key, value] : l.kept) line(key, value);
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
      for (const auto& [key, value] : w.kept) line(key, value);
    }
  }
  for (const std::string& section : book.keptSections) t += section;
  return t;
}

PresetTextRead ReadPresetText(std::string_view text) {
  PresetTextRead result;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  if (!IsUtf8(text)) return result;
  PresetBook book;
  enum class In { Nothing, Main, Preset, Layout, LayoutWindow, Other } in = In::Nothing;
  bool versionSeen = false;
  int number = 0;
  auto fail = [&result, &number] {
    result.line = number;
    return result;
  };
  while (!text.empty()) {
    ++number;
    std::size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    std::string_view line = raw;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (in == In::Other && !(line.size() >= 2 && line.front() == '[' && line.back() == ']')) {
      book.keptSections.back().append(line).append("\r\n");
      continue;
    }
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      if (line.back() != ']') return fail();
      std::string_view name = line.substr(1, line.size() - 2);
      if (name == kMainSection) {
        in = In::Main;
      } else if (name == kPresetSection) {
        if (!versionSeen) return fail();
        if (!Complete(book)) return fail();
        book.presets.emplace_back();
        in = In::Preset;
      } else if (name == kLayoutSection) {
        if (!versionSeen || !Complete(book)) return fail();
        book.layouts.emplace_back();
        in = In::Layout;
      } else if (name == kLayoutWindowSection) {
        if (book.layouts.empty() || !Complete(book)) return fail();
        book.layouts.back().windows.emplace_back();
        in = In::LayoutWindow;
      } else {
        book.keptSections.push_back(std::string(line) + "\r\n");
        in = In::Other;
      }
      continue;
    }
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos || eq == 0 || in == In::Nothing) return fail();
    std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
    if (in == In::Main) {
      if (key == "version") {
        auto v = Whole(value, 1, 1000000);
        if (!v) return fail();
        if (*v > kPresetFileVersion) {
          result.newer = true;
          return fail();
        }
        versionSeen = true;
      } else if (key == "close_to_tray") {
        auto f = Flag(value);
        if (!f) return fail();
        book.closeToTray = *f;
      } else if (auto a = Named(key, kActionKeys)) {
        auto h = ParseHotkey(value);
        if (!h) return fail();
        book.actionKeys[static_cast<std::size_t>(*a)] = *h;
      } else {
        book.kept.emplace_back(key, value);
      }
    } else if (in == In::Preset) {
      if (!ReadPresetKey(book.presets.back(), key, value)) return fail();
    } else if (in == In::Layout) {
      if (!ReadLayoutKey(book.layouts.back(), key, value)) return fail();
    } else if (!ReadLayoutWindowKey(book.layouts.back().windows.back(), key, value)) {
      return fail();
    }
  }
  if (!versionSeen || !Complete(book)) return fail();
  result.book = std::move(book);
  return result;
}

}  // namespace pemka
