// Reading and writing the presets file. A write goes to a temporary file beside it that then
// replaces it in one step, so a crash never leaves half a file. A file that cannot be read is
// reported once, moved aside under another name and never overwritten; a file of a later format
// is left alone and not written to. Lines whose values cannot be used are named once (by the
// first load that finds them) and kept in the file; the rest of it is used.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/file_access.h"
#include "presets/preset_file.h"

namespace pemka {

struct PresetLoad {
  PresetBook book;
  std::string notice;  // what went wrong, for the user; empty when nothing did
};

class PresetStore {
 public:
  // The file `kPresetFileName` in `folder` (which ends with its separator).
  PresetStore(FileAccess& files, std::string folder);

  const std::string& path() const { return path_; }
  // False once a file that could not be read was left in place: it is never written over.
  bool writable() const { return writable_; }

  // `moveAside`: a damaged file is moved aside (the resident program); without it the file is
  // left in place and reported (the command line, which never writes).
  PresetLoad Load(bool moveAside = true);
  // False when the file may not be written or the write failed.
  bool Save(const PresetBook& book);

 private:
  FileAccess& files_;
  std::string path_;
  bool writable_ = true;
  std::vector<std::string> toldLines_;  // the bad lines named already, as they stand
};

}  // namespace pemka
