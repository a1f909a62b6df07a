#include "foundation/ini_option_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/tricky_ini.h"
#include "foundation/ansi_text.h"

namespace pemka {
namespace {

class IniFile : public ::testing::Test {
 protected:
  std::filesystem::path dir;
  std::filesystem::path path;
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("pemka-ini-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    path = dir / "option.ini";
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  void Write(const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  std::string Bytes() {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

TEST_F(IniFile, AbsentFileSectionAndKeyAllReadEmpty) {
  IniOptionFile file(path);
  EXPECT_EQ(file.ReadOptionValue("APP", "SELECT"), "");
  Write("[APP]\r\nSELECT=2\r\n");
  EXPECT_EQ(file.ReadOptionValue("WINDOW", "TOP"), "");
  EXPECT_EQ(file.ReadOptionValue("APP", "OPTION"), "");
  EXPECT_EQ(file.ReadOptionValue("APP", "SELECT"), "2");
}

// The rules of the system's profile reader, one tricky line at a time.
TEST_F(IniFile, ReadsTrickyFilesAsTheSystemDoes) {
  Write(testing::TrickyIniFile());
  IniOptionFile file(path);
  for (const auto& k : testing::TrickyIniKeys())
    EXPECT_EQ(file.ReadOptionValue(k.section, k.key), k.value) << "[" << k.section << "] " << k.key;
}

// A pass that holds the reads reads the file once: the same values, a write made meanwhile
// (through the file or beside it) seen after it, and each pass reading the file anew.
TEST_F(IniFile, HeldReadsReadTheSameValuesAndSeeWrites) {
  Write(testing::TrickyIniFile());
  IniOptionFile file(path);
  {
    HeldOptionReads held(file);
    for (const auto& k : testing::TrickyIniKeys())
      EXPECT_EQ(file.ReadOptionValue(k.section, k.key), k.value)
          << "[" << k.section << "] " << k.key;
    file.WriteOptionValue("APP", "SELECT", "1");
    file.WriteOptionValue("NEW", "KEY", "x");
    EXPECT_EQ(file.ReadOptionValue("APP", "SELECT"), "1");
    EXPECT_EQ(file.ReadOptionValue("NEW", "KEY"), "x");
    EXPECT_EQ(file.ReadOptionValue("APP", "DUP"), "first");
    // Changed beside the program while held: the held pass keeps its reading.
    Write("[APP]\r\nSELECT=0\r\n");
    EXPECT_EQ(file.ReadOptionValue("APP", "SELECT"), "1");
  }
  EXPECT_EQ(file.ReadOptionValue("APP", "SELECT"), "0");
  HeldOptionReads again(file);
  EXPECT_EQ(file.ReadOptionValue("APP", "SELECT"), "0");
  EXPECT_EQ(file.ReadOptionValue("NEW", "KEY"), "");
}

TEST_F(IniFile, LongValuesComeBackCutTo1023AnsiBytes) {
  IniOptionFile file(path);
  std::string ascii(1500, 'x');
  file.WriteOptionValue("APP", "WIDTH", ascii);
  EXPECT_EQ(file.ReadOptionValue("APP", "WIDTH"), std::string(1023, 'x'));
  // Two-byte characters are never cut in half.
  std::string wide;
  for (int i = 0; i < 600; ++i) wide += "幅";
  file.WriteOptionValue("APP", "HEIGHT", wide);
  std::string back = file.ReadOptionValue("APP", "HEIGHT");
  EXPECT_EQ(Utf8ToAnsi(back).size(), 1022u);
  EXPECT_EQ(back, wide.substr(0, 511 * 3));
}

TEST_F(IniFile, WritesKeepTheAnsiCodePageAndTheRestOfTheFile) {
  Write("; kept\r\n[APP]\r\nSELECT=1\r\n\r\n[OTHER]\r\nK=v\r\n");
  IniOptionFile file(path);
  file.WriteOptionValue("APP", "SELECT", "2");
  file.WriteOptionValue("APP", "WIDTH", "幅");
  file.WriteOptionValue("BORDER", "BORDER_COLOR", "255");
  EXPECT_EQ(Bytes(),
            "; kept\r\n[APP]\r\nSELECT=2\r\nWIDTH=\x95\x9D\r\n\r\n[OTHER]\r\nK=v\r\n\r\n"
            "[BORDER]\r\nBORDER_COLOR=255\r\n");
  EXPECT_EQ(file.ReadOptionValue("APP", "WIDTH"), "幅");
}

// A read ignores the blanks around names, so a write must find the same section and key.
TEST_F(IniFile, NamesWithBlanksAroundThemAreWrittenWhereTheyAreRead) {
  Write("[APP]\r\nSELECT=1\r\n");
  IniOptionFile file(path);
  file.WriteOptionValue(" APP ", "\tSELECT ", "2");
  file.WriteOptionValue(" NEW", "KEY ", "a");
  file.WriteOptionValue("NEW ", " KEY", "b");
  EXPECT_EQ(Bytes(), "[APP]\r\nSELECT=2\r\n\r\n[NEW]\r\nKEY=b\r\n");
  EXPECT_EQ(file.ReadOptionValue(" APP ", " SELECT"), "2");
  EXPECT_EQ(file.ReadOptionValue("NEW", "KEY"), "b");
}

// The byte order mark is kept; otherwise a second mark would become the first, and the line
// behind it, not a section until then, would turn into one.
TEST_F(IniFile, AWriteKeepsTheByteOrderMark) {
  const std::string mark = "\xEF\xBB\xBF";
  Write(mark + mark + "[APP]\r\nK=1\r\n");
  IniOptionFile file(path);
  file.WriteOptionValue("OTHER", "X", "2");
  EXPECT_EQ(Bytes(), mark + mark + "[APP]\r\nK=1\r\n\r\n[OTHER]\r\nX=2\r\n");
  EXPECT_EQ(file.ReadOptionValue("APP", "K"), "");
  EXPECT_EQ(file.ReadOptionValue("OTHER", "X"), "2");
}

TEST_F(IniFile, AFailedWriteLeavesTheFileAsItWas) {
  IniOptionFile file(dir / "missing-folder" / "option.ini");
  file.WriteOptionValue("APP", "SELECT", "1");  // no folder: nothing happens, nothing throws
  EXPECT_EQ(file.ReadOptionValue("APP", "SELECT"), "");
}

TEST(OptionFilePath, AppendsTheFileNameWithoutLookingAtTheFolder) {
  EXPECT_EQ(OptionFilePath("C:\\Tools\\Pemka"), "C:\\Tools\\Pemka\\option.ini");
  EXPECT_EQ(OptionFilePath("C:\\"), "C:\\\\option.ini");
}

}  // namespace
}  // namespace pemka
