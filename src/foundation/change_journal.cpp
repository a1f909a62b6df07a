/*
 * Writes and reads a line-based journal in which each line carries the CRC-32 of its payload.
 * FormatJournal and ParseJournal turn JournalContents into text and back. Each ChangeJournal
 * change holds the file, rereads it so that lines written by another process are kept, applies the
 * change, and writes the whole file back through WriteReplacing. Start sets open_ and Close clears
 * it; in between, every reread keeps the file marked open.
 */
#include "foundation/change_journal.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace pemka {

namespace {

// Lines before this header are ignored by ParseJournal.
constexpr std::string_view kHeader = "pemka-changes 1";

std::uint32_t Crc32(std::string_view text) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : text) {
    crc ^= c;
    // A bitwise reflected CRC-32: 0u - (crc & 1u) is all ones when the low bit is set and zero
    // otherwise, so the polynomial is XORed in only in that case.
    for (int i = 0; i < 8; ++i) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::string Line(const std::string& payload) {
  char sum[9];
  // Eight zero-padded hex digits, a space, the payload and CRLF: the exact shape that Payload
  // checks.
  std::snprintf(sum, sizeof sum, "%08x", static_cast<unsigned>(Crc32(payload)));
  return std::string(sum) + " " + payload + "\r\n";
}

// The payload of a sound line; empty when its checksum does not hold.
std::string_view Payload(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // Eight digits, the space and at least one payload character, so an empty payload is never
  // sound.
  if (line.size() < 10 || line[8] != ' ') return {};
  std::uint32_t sum = 0;
  const auto [end, ec] = std::from_chars(line.data(), line.data() + 8, sum, 16);
  // All eight characters must be hex digits; a shorter number stops end before position 8.
  if (ec != std::errc() || end != line.data() + 8) return {};
  const std::string_view payload = line.substr(9);
  return Crc32(payload) == sum ? payload : std::string_view{};
}

template <typename T>
bool Field(std::string_view& rest, T& value) {
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  // The number must end at the end of the text or at a space, so "12x" fails while "12 1" leaves "
  // 1" for the next field.
  if (ec != std::errc() || (end != rest.data() + rest.size() && *end != ' ')) return false;
  rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
  return true;
}

bool Flag(std::string_view& rest, bool& value) {
  unsigned v = 0;
  // Only 0 and 1 are flags; 2 fails the whole line.
  if (!Field(rest, v) || v > 1) return false;
  value = v == 1;
  return true;
}

}  // namespace

std::string FormatJournal(const JournalContents& contents) {
  // Header first, then the entries, then the status line.
  std::string text = Line(std::string(kHeader));
  for (const JournalEntry& e : contents.entries) {
    text +=
        Line("window " + std::to_string(e.window.hWnd) + " " + std::to_string(e.window.process.id) +
             " " + std::to_string(e.window.process.started) + " " + (e.topmost ? "1" : "0") + " " +
             (e.layered ? "1" : "0") + " " + std::to_string(e.alpha) + " " +
             (e.clickThrough ? "1" : "0") + " " + (e.done ? "1" : "0"));
  }
  text += Line(contents.closed ? "closed" : "open");
  return text;
}

JournalContents ParseJournal(std::string_view bytes) {
  JournalContents contents;
  // Set before any status line is seen, so a file cut off before its last line reads as not
  // closed.
  contents.closed = false;
  bool headed = false;
  while (!bytes.empty()) {
    const std::size_t eol = bytes.find('\n');
    const std::string_view line = bytes.substr(0, eol);
    // With no final newline, the rest of the text is the last line and the loop ends.
    bytes.remove_prefix(eol == std::string_view::npos ? bytes.size() : eol + 1);
    std::string_view p = Payload(line);
    if (p.empty()) continue;
    if (p == kHeader) {
      headed = true;
    } else if (!headed) {
      continue;
    } else if (p == "closed" || p == "open") {
      // A later status line overrides an earlier one.
      contents.closed = p == "closed";
    } else if (p.substr(0, 7) == "window ") {
      p.remove_prefix(7);
      JournalEntry e;
      unsigned alpha = 0;
      if (Field(p, e.window.hWnd) && Field(p, e.window.process.id) &&
          Field(p, e.window.process.started) && Flag(p, e.topmost) && Flag(p, e.layered) &&
          Field(p, alpha) && alpha <= 255 && Flag(p, e.clickThrough) && Flag(p, e.done) &&
          p.empty() && e.window.hWnd != 0) {
        e.alpha = static_cast<std::uint8_t>(alpha);
        // A window written twice (a damaged file): the first line holds what it had first.
        const bool known = std::any_of(contents.entries.begin(), contents.entries.end(),
                                       [&](const JournalEntry& k) { return k.window == e.window; });
        if (!known) contents.entries.push_back(e);
      }
    }
  }
  return contents;
}

std::optional<JournalWindow> IdentifyWindow(WindowSystem& windows, WindowHandle h) {
  if (!h || !windows.IsWindow(h)) return std::nullopt;
  const std::optional<ProcessIdentity> process = windows.ProcessOfWindow(h);
  if (!process) return std::nullopt;
  return JournalWindow{h, *process};
}

bool IsSameWindow(WindowSystem& windows, const JournalWindow& w) {
  const std::optional<JournalWindow> now = IdentifyWindow(windows, w.hWnd);
  return now && *now == w;
}

const char* const kJournalNotWritten =
    "変更の記録 (changes.journal) を書き込めません。\r\n"
    "常に前面・半透明・クリック透過にしたウィンドウは、異常終了の後には元に戻せないことがあります。"
    "\r\n"
    "ファイルやフォルダーが読み取り専用になっていないか確認してください。";

ChangeJournal::ChangeJournal(FileAccess& files, const std::string& folder,
                             std::function<void()> cannotWrite)
    : files_(files), path_(folder + kJournalFileName), cannotWrite_(std::move(cannotWrite)) {}

JournalContents ChangeJournal::Start(WindowSystem& windows) {
  const std::unique_ptr<FileAccess::Hold> hold = files_.HoldFor(path_);
  std::string bytes;
  JournalContents read;
  // An absent or unreadable file leaves read empty, so nothing is carried over.
  if (files_.ReadAll(path_, bytes) == FileAccess::ReadResult::Ok) read = ParseJournal(bytes);
  open_ = true;
  contents_.closed = false;
  contents_.entries.clear();
  // Only windows still owned by the same process are kept; the returned value still lists every
  // entry that was read.
  for (const JournalEntry& e : read.entries)
    if (IsSameWindow(windows, e.window)) contents_.entries.push_back(e);
  // Nothing to keep: no file is made until a window is changed.
  if (!contents_.entries.empty() || files_.Exists(path_)) Write();
  return read;
}

void ChangeJournal::Reread() {
  std::string bytes;
  JournalContents disk;
  switch (files_.ReadAll(path_, bytes)) {
    case FileAccess::ReadResult::Ok:
      disk = ParseJournal(bytes);
      break;
    case FileAccess::ReadResult::Absent:
      // No file: nobody has written one yet, or the folder takes none.
      disk.closed = contents_.closed;
      break;
    case FileAccess::ReadResult::Failed:
      return;  // what this process holds is all there is
  }
  // The windows a failed write did not get to the disk stay, for this run's reset.
  if (!writing_) {
    for (const JournalEntry& e : contents_.entries) {
      const bool there = std::any_of(disk.entries.begin(), disk.entries.end(),
                                     [&](const JournalEntry& d) { return d.window == e.window; });
      if (!there) disk.entries.push_back(e);
    }
  }
  // Between Start and Close, a file that another writer marked closed is still kept open.
  if (open_) disk.closed = false;
  contents_ = std::move(disk);
}

const JournalContents& ChangeJournal::Refresh() {
  const std::unique_ptr<FileAccess::Hold> hold = files_.HoldFor(path_);
  Reread();
  return contents_;
}

void ChangeJournal::Update(const std::function<bool(JournalContents&)>& change) {
  const std::unique_ptr<FileAccess::Hold> hold = files_.HoldFor(path_);
  Reread();
  // When change returns false, nothing is written.
  if (change(contents_)) Write();
}

void ChangeJournal::Before(const JournalEntry& entry) {
  Update([&](JournalContents& c) {
    for (const JournalEntry& e : c.entries)
      if (e.window == entry.window) return false;
    JournalEntry e = entry;
    // Recorded as not yet done; Done marks it once the change is made.
    e.done = false;
    c.entries.push_back(e);
    return true;
  });
}

void ChangeJournal::Done(const JournalWindow& window) {
  Update([&](JournalContents& c) {
    bool changed = false;
    for (JournalEntry& e : c.entries) {
      // Entries already marked done are skipped, so a repeated Done writes nothing.
      if (e.window == window && !e.done) {
        e.done = true;
        changed = true;
      }
    }
    return changed;
  });
}

void ChangeJournal::Forget(const std::vector<JournalWindow>& windows) {
  Update([&](JournalContents& c) {
    const std::size_t before = c.entries.size();
    std::erase_if(c.entries, [&](const JournalEntry& e) {
      return std::find(windows.begin(), windows.end(), e.window) != windows.end();
    });
    return c.entries.size() != before;
  });
}

void ChangeJournal::Close() {
  const std::unique_ptr<FileAccess::Hold> hold = files_.HoldFor(path_);
  Reread();
  // Reread ran while open_ was still set, so closed is set here; later rereads no longer force it
  // to false.
  open_ = false;
  contents_.closed = true;
  if (!contents_.entries.empty() || files_.Exists(path_)) Write();
}

void ChangeJournal::Write() {
  // writing_ keeps the outcome for Reread and for writing().
  writing_ = files_.WriteReplacing(path_, FormatJournal(contents_));
  // Returns on success or on a failure already reported, so cannotWrite_ runs at most once per
  // journal.
  if (writing_ || told_) return;
  told_ = true;
  if (cannotWrite_) cannotWrite_();
}

}  // namespace pemka
