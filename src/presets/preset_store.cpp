/*
 * Loads the presets file through FileAccess and turns each outcome into a PresetLoad, whose notice
 * is the user's message, and into writable_, which Save checks before writing. A missing file
 * gives an empty book, and a read failure or a later format leaves the file alone and blocks
 * saving. A damaged file is renamed aside when possible, after which saving is allowed again. Bad
 * lines in a readable file are remembered in toldLines_, so a later Load does not name them again.
 */
#include "presets/preset_store.h"

#include <algorithm>

namespace pemka {

namespace {

std::string Quoted(std::string_view fileName) { return "「" + std::string(fileName) + "」"; }

std::string FileName(const std::string& path) {
  std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

const char* const kKeptAsIs = "ファイルはそのまま残し、プリセットの変更は保存しません。";

// A line as the notice shows it: at most 60 bytes, cut between characters.
std::string Shown(std::string_view line) {
  constexpr std::size_t kMost = 60;
  if (line.size() <= kMost) return std::string(line);
  // Backs up while the byte at the cut is a UTF-8 continuation byte (10xxxxxx). Example: a
  // three-byte character at bytes 59–61 puts a continuation byte at 60, so the cut moves to 59 and
  // 59 bytes plus the ellipsis are shown.
  std::size_t cut = kMost;
  while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
  return std::string(line.substr(0, cut)) + "…";
}

// The lines not told yet, one a line with its number; empty when every one was told.
std::string BadLinesNotice(const std::string& name, const std::vector<PresetBadLine>& lines,
                           std::vector<std::string>& told) {
  constexpr std::size_t kListed = 5;
  std::string list;
  std::size_t fresh = 0;
  bool lacksModifier = false;
  for (const PresetBadLine& l : lines) {
    // A text told by an earlier Load, or earlier in this list, is skipped and not counted; lines
    // are matched by their text, not their number.
    if (std::find(told.begin(), told.end(), l.text) != told.end()) continue;
    told.push_back(l.text);
    lacksModifier = lacksModifier || l.lacksModifier;
    // Only the first five fresh lines are listed, but every fresh one is remembered and feeds
    // lacksModifier; with seven fresh lines, two go into the closing count.
    if (++fresh > kListed) continue;
    list += std::to_string(l.number) + "行目：" + Shown(l.text) +
            (l.lacksModifier ? "（Ctrl か Alt がないホットキー）" : "") + "\r\n";
  }
  if (fresh == 0) return {};
  if (fresh > kListed) list += "ほか" + std::to_string(fresh - kListed) + "行\r\n";
  return "プリセットのファイル" + name + "の次の行は使えませんでした。\r\n" + list +
         "これらの行は使わずにファイルにそのまま残し、ほかの設定を使います。" +
         (lacksModifier ? std::string("\r\n") + kHotkeyNeedsModifier : "");
}

}  // namespace

PresetStore::PresetStore(FileAccess& files, std::string folder)
    : files_(files), path_(std::move(folder) + kPresetFileName) {}

PresetLoad PresetStore::Load(bool moveAside) {
  PresetLoad load;
  std::string bytes;
  const std::string name = Quoted(FileName(path_));
  switch (files_.ReadAll(path_, bytes)) {
    case FileAccess::ReadResult::Absent:
      writable_ = true;
      return load;
    case FileAccess::ReadResult::Failed:
      writable_ = false;
      load.notice = "プリセットのファイル" + name + "を読めませんでした。\r\n" + kKeptAsIs;
      return load;
    case FileAccess::ReadResult::Ok:
      break;
  }
  PresetTextRead read = ReadPresetText(bytes);
  if (read.book) {
    writable_ = true;
    load.book = std::move(*read.book);
    load.notice = BadLinesNotice(name, read.badLines, toldLines_);
    return load;
  }
  if (read.newer) {
    writable_ = false;
    load.notice = "プリセットのファイル" + name +
                  "は新しいバージョンで書かれているため読めません。\r\n" + kKeptAsIs;
    return load;
  }
  std::string where = read.line > 0 ? "の " + std::to_string(read.line) + " 行目" : "";
  // Kept aside under a name no file has yet; the presets start empty.
  for (int n = 1; moveAside && n <= 100; ++n) {
    std::string aside = path_ + ".damaged" + (n == 1 ? "" : std::to_string(n));
    if (files_.Exists(aside)) continue;
    if (!files_.Rename(path_, aside)) break;
    writable_ = true;
    load.notice = "プリセットのファイル" + name + where + "を読めませんでした。\r\n" +
                  "ファイルは" + Quoted(FileName(aside)) +
                  "として残し、プリセットは空の状態から始めます。";
    return load;
  }
  writable_ = false;
  load.notice = "プリセットのファイル" + name + where + "を読めませんでした。\r\n" + kKeptAsIs;
  return load;
}

bool PresetStore::Save(const PresetBook& book) {
  // Short-circuits, so nothing is written while the last Load left the file unwritable.
  return writable_ && files_.WriteReplacing(path_, WritePresetText(book));
}

}  // namespace pemka
