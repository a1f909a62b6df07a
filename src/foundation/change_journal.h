// The journal of the windows whose always on top, translucency or click-through Pemka changed,
// kept beside the settings file so that they can be given back what they had even after Pemka
// ended without closing (a crash, a kill, a power cut) and was started again.
//
// Each window is written before its first change (what it had then) and marked done once the
// change was made. The whole file is written again each time and put in place of the old one in
// one step (FileAccess::WriteReplacing: a temporary file flushed to the disk, then renamed over
// the journal), so a crash at any moment leaves either the old or the new journal, never half of
// one. Each line carries its own checksum as well, so a file damaged in any other way is read as
// far as its sound lines go. Only a window's first change writes: a later one finds it there.
//
// Two processes write it: the running Pemka and the command line (which may run beside it). Each
// change of the journal reads the file again, changes what it read and puts the result in place,
// all while it holds the file (FileAccess::HoldFor), so neither writer loses what the other wrote
// in between. The journal says "open" from a Pemka's start to its normal end; the command line
// keeps whatever the file says. A write that fails (a read-only folder) keeps the windows in
// memory, so this run's reset still gives them back, and is told once (cannotWrite).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/file_access.h"
#include "foundation/window_system.h"

namespace pemka {

inline constexpr const char* kJournalFileName = "changes.journal";

// A window as the journal knows it: a handle is only the same window while its process (by id
// and start time) is the same, so a handle the system gave to another window is never taken
// for it.
struct JournalWindow {
  WindowHandle hWnd = 0;
  ProcessIdentity process;
  friend bool operator==(const JournalWindow&, const JournalWindow&) = default;
};

// What the window had before its first change.
struct JournalEntry {
  JournalWindow window;
  bool topmost = false;
  bool layered = false;
  std::uint8_t alpha = 0;  // the level it had while layered; 0 where it could not be read
  bool clickThrough = false;
  bool done = false;  // the change was made (else it was about to be)
  friend bool operator==(const JournalEntry&, const JournalEntry&) = default;
};

struct JournalContents {
  bool closed = true;  // the run that wrote it ended normally
  std::vector<JournalEntry> entries;
  friend bool operator==(const JournalContents&, const JournalContents&) = default;
};

std::string FormatJournal(const JournalContents& contents);
// Reads what is sound: a line whose checksum or fields do not hold is skipped; a file without
// the closing line counts as not closed.
JournalContents ParseJournal(std::string_view bytes);

// The window's identity as the system tells it now; nullopt for a window that is gone or whose
// process cannot be read.
std::optional<JournalWindow> IdentifyWindow(WindowSystem& windows, WindowHandle h);
// True when h is still the window the journal knows (alive, same process, same start).
bool IsSameWindow(WindowSystem& windows, const JournalWindow& w);

// What the user is told, once, when the journal cannot be written.
extern const char* const kJournalNotWritten;

class ChangeJournal {
 public:
  // The file kJournalFileName in `folder` (which ends with its separator). `cannotWrite` runs at
  // the first write that fails, once.
  ChangeJournal(FileAccess& files, const std::string& folder,
                std::function<void()> cannotWrite = {});

  // The running Pemka's start: reads what the last run left and marks the journal open. Windows
  // that are gone (or whose handle now belongs to another window) are left out. Returns what was
  // read. The command line never starts it: it only adds its windows.
  JournalContents Start(WindowSystem& windows);
  // Reads the file again (what another process wrote since), for the reset.
  const JournalContents& Refresh();
  // Before a change of the window's Z band, translucency or click-through: what it has now,
  // unless the journal holds it already.
  void Before(const JournalEntry& entry);
  // The change was made.
  void Done(const JournalWindow& window);
  // The windows given back what they had (or gone): out of the journal.
  void Forget(const std::vector<JournalWindow>& windows);
  // A normal end: the journal says so.
  void Close();

  const JournalContents& contents() const { return contents_; }
  const std::string& path() const { return path_; }
  // False while the last write failed (the journal on disk is the last one written).
  bool writing() const { return writing_; }

 private:
  // Reads the file into contents_, keeping what a failed write did not get there.
  void Reread();
  // Holds the file, reads it again, lets `change` change it and writes it when it did.
  void Update(const std::function<bool(JournalContents&)>& change);
  void Write();

  FileAccess& files_;
  std::string path_;
  std::function<void()> cannotWrite_;
  JournalContents contents_;
  bool open_ = false;  // this process holds the journal open (a Pemka between start and end)
  bool writing_ = true;
  bool told_ = false;
};

}  // namespace pemka
