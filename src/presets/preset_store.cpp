#include "presets/preset_store.h"

namespace pemka {

namespace {

std::string Quoted(std::string_view fileName) { return "「" + std::string(fileName) + "」"; }

std::string FileName(const std::string& path) {
  std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

const char* const kKeptAsIs = "ファイルはそのまま残し、プリセットの変更は保存しません。";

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
  return writable_ && files_.WriteReplacing(path_, WritePresetText(book));
}

}  // namespace pemka
