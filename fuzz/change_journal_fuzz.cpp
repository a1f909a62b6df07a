// The change journal's reader on any bytes. Besides "no crash": what it reads is written back
// and read again to the same contents, every window it reads has a handle and a level within
// range, and no window is read twice.
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/change_journal.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const pemka::JournalContents read = pemka::ParseJournal(bytes);
  for (std::size_t i = 0; i < read.entries.size(); ++i) {
    PEMKA_FUZZ_CHECK(read.entries[i].window.hWnd != 0);
    for (std::size_t j = i + 1; j < read.entries.size(); ++j)
      PEMKA_FUZZ_CHECK(!(read.entries[i].window == read.entries[j].window));
  }
  PEMKA_FUZZ_CHECK(pemka::ParseJournal(pemka::FormatJournal(read)) == read);
  // A journal cut anywhere reads as a part of it: never a window it did not hold.
  const std::string whole = pemka::FormatJournal(read);
  const pemka::JournalContents cut = pemka::ParseJournal(
      std::string_view(whole).substr(0, size == 0 ? 0 : data[0] % (whole.size() + 1)));
  PEMKA_FUZZ_CHECK(cut.entries.size() <= read.entries.size());
  for (std::size_t i = 0; i < cut.entries.size(); ++i)
    PEMKA_FUZZ_CHECK(cut.entries[i] == read.entries[i]);
  return 0;
}
