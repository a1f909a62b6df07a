// The presets file: its text round-trips every preset with names in any script, keeps what this
// version does not know, and a damaged file is moved aside and never written over.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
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
      {"", 0, false},  // no version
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

// A value its key does not take costs that line only: the rest is read, the line is named and
// kept as it stands, so the file written again holds it, and that file reads the same again.
TEST(PresetFileTest, ABadValueIsNamedAndKeptAndTheRestIsRead) {
  const std::string sound =
      "[Pemka]\nversion=1\nhotkey_topmost=Ctrl+Alt+T\n"
      "[Preset]\nname=A\nsize_mode=0\nwidth=800\nhotkey=Ctrl+Alt+1\n"
      "[Layout]\nname=L\nhotkey=Ctrl+Alt+L\n[LayoutWindow]\nprogram=a.exe\ntitle=x\n";
  struct Case {
    const char* name;
    const char* bad;     // the line put after `after`
    const char* after;   // the line it follows in `sound`
    bool lacksModifier;  // a hotkey the dialog would refuse
    int presets, layouts, windows;
  } const cases[] = {
      {"an action's key", "hotkey_undo=Ctrl+Alt+Banana", "version=1", false, 1, 1, 1},
      {"an action's key alone", "hotkey_reset_all=A", "version=1", true, 1, 1, 1},
      {"an action's key with shift", "hotkey_undo=Shift+Z", "version=1", true, 1, 1, 1},
      {"the tray switch", "close_to_tray=yes", "version=1", false, 1, 1, 1},
      {"a preset's size mode", "size_mode=7", "name=A", false, 1, 1, 1},
      {"a preset's level", "level=9", "name=A", false, 1, 1, 1},
      {"a preset's key", "hotkey=Ctrl+Nothing", "name=A", false, 1, 1, 1},
      {"a preset's key alone", "hotkey=Space", "name=A", true, 1, 1, 1},
      {"a preset's empty name after its name", "name=", "width=800", false, 1, 1, 1},
      {"a layout's key alone", "hotkey=F", "name=L", true, 1, 1, 1},
      {"a layout's switch", "on_display_change=2", "name=L", false, 1, 1, 1},
      {"a layout's empty name after its name", "name=", "hotkey=Ctrl+Alt+L", false, 1, 1, 1},
      {"a window's frame", "frame=1,2,3", "program=a.exe", false, 1, 1, 1},
      {"a window's upside-down frame", "frame=5,5,1,1", "program=a.exe", false, 1, 1, 1},
      {"a window's wait", "settle_timeout_ms=5", "program=a.exe", false, 1, 1, 1},
      {"a window's empty program after its program", "program=", "title=x", false, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = sound;
    const std::size_t at = text.find(std::string(c.after) + "\n") + std::strlen(c.after) + 1;
    text.insert(at, std::string(c.bad) + "\n");
    const int number = static_cast<int>(std::count(text.begin(), text.begin() + at, '\n')) + 1;
    const PresetTextRead read = ReadPresetText(text);
    ASSERT_TRUE(read.book.has_value()) << "line " << read.line;
    EXPECT_EQ(read.badLines, (std::vector<PresetBadLine>{{number, c.bad, c.lacksModifier}}));
    const PresetBook& book = *read.book;
    EXPECT_EQ(book.presets.size(), static_cast<std::size_t>(c.presets));
    EXPECT_EQ(book.layouts.size(), static_cast<std::size_t>(c.layouts));
    EXPECT_EQ(book.layouts.empty() ? 0 : book.layouts[0].windows.size(),
              static_cast<std::size_t>(c.windows));
    // The sound keys around it are read, a key refused stays unset.
    EXPECT_EQ(book.key(HotkeyAction::ToggleTopmost), (Hotkey{'T', kModControl | kModAlt}));
    EXPECT_TRUE(book.key(HotkeyAction::Undo).empty());
    EXPECT_TRUE(book.key(HotkeyAction::ResetAll).empty());
    EXPECT_FALSE(book.closeToTray);
    if (c.presets) {
      EXPECT_EQ(book.presets[0].hotkey, (Hotkey{'1', kModControl | kModAlt}));
      EXPECT_EQ(book.presets[0].sizeMode, 0);
      EXPECT_EQ(book.presets[0].level, 255);
    }
    if (c.layouts) {
      EXPECT_FALSE(book.layouts[0].onDisplayChange);
    }
    // Written again, the line is still there, and the text reads to the same book and line.
    const std::string again = WritePresetText(book);
    EXPECT_NE(again.find(std::string(c.bad) + "\r\n"), std::string::npos) << again;
    const PresetTextRead reread = ReadPresetText(again);
    ASSERT_TRUE(reread.book.has_value());
    EXPECT_EQ(*reread.book, book);
    ASSERT_EQ(reread.badLines.size(), 1u);
    EXPECT_EQ(WritePresetText(*reread.book), again);
  }
}

// A layout without its name is kept with its windows; a window before any layout on its own.
TEST(PresetFileTest, SectionsWithoutTheirNameAreKeptWhole) {
  const std::string text =
      "[Pemka]\nversion=1\n[LayoutWindow]\nprogram=lost.exe\n"
      "[Layout]\nhotkey=Ctrl+Alt+Q\n[LayoutWindow]\nprogram=a.exe\n[LayoutWindow]\nprogram=b.exe\n"
      "[Preset]\nwidth=1\n[Preset]\nname=P\n";
  const PresetTextRead read = ReadPresetText(text);
  ASSERT_TRUE(read.book.has_value()) << read.line;
  EXPECT_EQ(read.badLines,
            (std::vector<PresetBadLine>{{3, "[LayoutWindow]"}, {5, "[Layout]"}, {11, "[Preset]"}}));
  ASSERT_EQ(read.book->presets.size(), 1u);
  EXPECT_TRUE(read.book->layouts.empty());
  const std::string again = WritePresetText(*read.book);
  EXPECT_NE(again.find("[Layout]\r\nhotkey=Ctrl+Alt+Q\r\n[LayoutWindow]\r\nprogram=a.exe\r\n"
                       "[LayoutWindow]\r\nprogram=b.exe\r\n"),
            std::string::npos)
      << again;
  const PresetTextRead reread = ReadPresetText(again);
  ASSERT_TRUE(reread.book.has_value());
  EXPECT_EQ(reread.badLines.size(), 3u);
  EXPECT_EQ(WritePresetText(*reread.book), again);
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
  const std::string damaged = "[Pemka]\nversion=1\n[Preset]\nname=A\nsize_mode 9\n";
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

// One bad value: the file stays where it is, the rest is used, the line is named once (a second
// load by the same program says nothing of it), and a save keeps it.
TEST_F(PresetStoreTest, ABadValueIsNamedOnceAndTheFileIsUsedAndKept) {
  const std::string text =
      "[Pemka]\nversion=1\nhotkey_undo=Ctrl+Alt+Banana\nhotkey_topmost=A\n"
      "[Preset]\nname=A\nhotkey=Ctrl+Alt+1\n";
  Write(kPresetFileName, text);
  PresetStore store(SystemFiles(), folder);
  PresetLoad load = store.Load();
  ASSERT_EQ(load.book.presets.size(), 1u);
  EXPECT_EQ(load.book.presets[0].hotkey, (Hotkey{'1', kModControl | kModAlt}));
  EXPECT_TRUE(load.book.key(HotkeyAction::ToggleTopmost).empty()) << "never registered";
  for (const char* part : {"3行目：hotkey_undo=Ctrl+Alt+Banana", "4行目：hotkey_topmost=A",
                           "そのまま残し", kHotkeyNeedsModifier})
    EXPECT_NE(load.notice.find(part), std::string::npos) << part << " in " << load.notice;
  EXPECT_FALSE(Exists(std::string(kPresetFileName) + ".damaged"));
  EXPECT_EQ(Read(kPresetFileName), text);
  EXPECT_EQ(store.Load().notice, "") << "told once";
  ASSERT_TRUE(store.Save(load.book));
  for (const char* kept : {"hotkey_undo=Ctrl+Alt+Banana\r\n", "hotkey_topmost=A\r\n"})
    EXPECT_NE(Read(kPresetFileName).find(kept), std::string::npos) << kept;
  EXPECT_EQ(store.Load().notice, "") << "told once, though the lines moved";
  // Another program (a new start) is told again.
  EXPECT_NE(PresetStore(SystemFiles(), folder).Load().notice, "");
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
