// The presets file: its text round-trips every preset with names in any script, keeps what this
// version does not know, and a damaged file is moved aside and never written over.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "presets/preset_file.h"
#include "presets/preset_store.h"

namespace pemka {
namespace {

PresetBook SampleBook() {
  PresetBook book;
  Preset a;
  a.name = "録画 1280×720";  // × is outside code page 932's single bytes but inside it
  a.sizeMode = 0, a.width = "1280", a.height = "720", a.basis = SizeBasis::ClientArea;
  a.move = PresetMove::Centre, a.alwaysOnTop = true, a.hotkey = {'1', kModControl | kModAlt};
  Preset b;
  b.name = "Ελληνικά 🎬 한국어";  // outside code page 932 altogether
  b.sizeMode = 2, b.patternRow = 3, b.forced = true, b.show = PresetShow::Maximize;
  b.translucent = true, b.level = 128, b.keepRatio = true;
  Preset c;
  c.name = " blanks kept = and [brackets] ";
  c.sizeMode = 1, c.resolutionRow = 4, c.keepSize = true, c.move = PresetMove::Corner;
  book.presets = {a, b, c};
  book.key(HotkeyAction::MoreTranslucent) = {0x28, kModControl | kModAlt};
  book.key(HotkeyAction::Undo) = {'Z', kModControl | kModAlt};
  book.key(HotkeyAction::ResetAll) = {'R', kModControl | kModAlt};
  book.closeToTray = true;
  return book;
}

TEST(PresetFileTest, EveryPresetAndSettingReadsBackAsWritten) {
  const PresetBook book = SampleBook();
  const std::string text = WritePresetText(book);
  PresetTextRead read = ReadPresetText(text);
  ASSERT_TRUE(read.book.has_value()) << "line " << read.line;
  EXPECT_EQ(*read.book, book);
  EXPECT_TRUE(book.AnyHotkey());
  ASSERT_NE(read.book->Find("Ελληνικά 🎬 한국어"), nullptr);
  EXPECT_EQ(read.book->Find("Ελληνικά 🎬 한국어")->level, 128);
  EXPECT_EQ(read.book->Find("missing"), nullptr);
}

TEST(PresetFileTest, KeysAndSectionsOfALaterVersionAreKept) {
  const std::string text =
      "\xEF\xBB\xBF; written by hand\n"
      "[Pemka]\nversion=1\nmonitor_rule=next\n"
      "[Preset]\nname=A\nsize_mode=1\nmonitor=2\nratio=16:9\n"
      "[Later]\nkey=value\n; its comment\n\n"
      "[Preset]\nname=B\n";
  PresetTextRead read = ReadPresetText(text);
  ASSERT_TRUE(read.book.has_value()) << "line " << read.line;
  const PresetBook& book = *read.book;
  ASSERT_EQ(book.presets.size(), 2u);
  EXPECT_EQ(book.kept, (KeptKeys{{"monitor_rule", "next"}}));
  EXPECT_EQ(book.presets[0].kept, (KeptKeys{{"monitor", "2"}, {"ratio", "16:9"}}));
  // Written again and read back, nothing is lost.
  const std::string again = WritePresetText(book);
  for (const char* kept :
       {"monitor_rule=next", "monitor=2", "ratio=16:9", "[Later]", "key=value", "; its comment"})
    EXPECT_NE(again.find(kept), std::string::npos) << kept;
  EXPECT_EQ(ReadPresetText(again).book, book);
}

TEST(PresetFileTest, ADamagedTextNamesItsFirstBadLine) {
  struct Case {
    const char* text;
    int line;
    bool newer;
  } const cases[] = {
      {"", 0, false},                                             // no version
      {"[Pemka]\nversion=1\n[Preset]\nsize_mode=1\n", 4, false},  // a preset without a name
      {"[Pemka]\nversion=1\n[Preset]\nname=A\nsize_mode=7\n", 5, false},
      {"[Pemka]\nversion=1\n[Preset]\nname=A\nlevel=9\n", 5, false},
      {"[Pemka]\nversion=1\n[Preset]\nname=A\nhotkey=Ctrl+Nothing\n", 5, false},
      {"[Pemka]\nversion=1\nthis line has no equals sign\n", 3, false},
      {"name=A\n", 1, false},  // a key before any section
      {"[Pemka\nversion=1\n", 1, false},
      {"[Preset]\nname=A\n[Pemka]\nversion=1\n", 1, false},  // presets before the version
      {"[Pemka]\nversion=2\n", 2, true},
      {"[Pemka]\nversion=1\n[Preset]\nname=\x82\xA0\n", 0, false},  // Shift-JIS, not UTF-8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PresetTextRead read = ReadPresetText(c.text);
    EXPECT_FALSE(read.book.has_value());
    EXPECT_EQ(read.line, c.line);
    EXPECT_EQ(read.newer, c.newer);
  }
}

// A folder of its own under the system's temporary folder, removed with what it holds.
class PresetStoreTest : public ::testing::Test {
 protected:
  std::string folder;
  void SetUp() override {
    char name[] = "/tmp/pemka-presets-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    folder = std::string(name) + "/";
  }
  void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }
  std::string Read(const std::string& name) {
    std::ifstream in(folder + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder + name, std::ios::binary) << bytes;
  }
  bool Exists(const std::string& name) { return access((folder + name).c_str(), F_OK) == 0; }
};

TEST_F(PresetStoreTest, NoFileIsAnEmptyBookAndASaveWritesItWhole) {
  PresetStore store(SystemFiles(), folder);
  PresetLoad load = store.Load();
  EXPECT_EQ(load.book, PresetBook{});
  EXPECT_EQ(load.notice, "");
  ASSERT_TRUE(store.Save(SampleBook()));
  EXPECT_EQ(Read(kPresetFileName), WritePresetText(SampleBook()));
  EXPECT_FALSE(Exists(std::string(kPresetFileName) + ".new"));
  EXPECT_EQ(PresetStore(SystemFiles(), folder).Load().book, SampleBook());
}

TEST_F(PresetStoreTest, AWriteThatCannotFinishLeavesTheFileAsItWas) {
  Write(kPresetFileName, WritePresetText(SampleBook()));
  // The temporary file's place is taken by a folder, so the new text can never be written.
  ASSERT_EQ(mkdir((folder + kPresetFileName + ".new").c_str(), 0755), 0);
  PresetStore store(SystemFiles(), folder);
  ASSERT_EQ(store.Load().book, SampleBook());
  EXPECT_FALSE(store.Save(PresetBook{}));
  EXPECT_EQ(Read(kPresetFileName), WritePresetText(SampleBook()));
}

TEST_F(PresetStoreTest, ADamagedFileIsKeptAsideOnceAndNeverWrittenOver) {
  const std::string damaged = "[Pemka]\nversion=1\n[Preset]\nname=A\nsize_mode=9\n";
  Write(kPresetFileName, damaged);
  Write(std::string(kPresetFileName) + ".damaged", "an older one");
  PresetStore store(SystemFiles(), folder);
  PresetLoad load = store.Load();
  EXPECT_EQ(load.book, PresetBook{});
  EXPECT_NE(load.notice.find("5 行目"), std::string::npos) << load.notice;
  EXPECT_NE(load.notice.find("presets.txt.damaged2"), std::string::npos) << load.notice;
  EXPECT_EQ(Read(std::string(kPresetFileName) + ".damaged2"), damaged);
  EXPECT_EQ(Read(std::string(kPresetFileName) + ".damaged"), "an older one");
  EXPECT_FALSE(Exists(kPresetFileName));
  // The next save starts a new file; the next start reports nothing.
  ASSERT_TRUE(store.Save(SampleBook()));
  EXPECT_EQ(Read(std::string(kPresetFileName) + ".damaged2"), damaged);
  EXPECT_EQ(PresetStore(SystemFiles(), folder).Load().notice, "");
}

TEST_F(PresetStoreTest, AFileOfALaterVersionIsLeftAloneAndNotWritten) {
  const std::string later = "[Pemka]\nversion=7\n[Preset]\nname=A\n";
  Write(kPresetFileName, later);
  PresetStore store(SystemFiles(), folder);
  PresetLoad load = store.Load();
  EXPECT_NE(load.notice.find("新しいバージョン"), std::string::npos) << load.notice;
  EXPECT_FALSE(store.writable());
  EXPECT_FALSE(store.Save(SampleBook()));
  EXPECT_EQ(Read(kPresetFileName), later);
}

}  // namespace
}  // namespace pemka
