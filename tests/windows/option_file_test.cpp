// option.ini through the system's profile functions, and the program's own reader (used by the
// Linux build) reading the same tricky files to the same values.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/tricky_ini.h"
#include "foundation/ansi_text.h"
#include "foundation/ini_option_file.h"
#include "foundation/win32/profile_option_file_win32.h"

namespace pemka {
namespace {

// Each test gets its own temporary folder, named from the process id and the tick count, so
// concurrent or repeated runs never share an option.ini; TearDown removes the folder and ignores
// failures.
class OptionFileTest : public ::testing::Test {
 protected:
  std::filesystem::path dir;
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    dir = std::filesystem::path(temp) / (L"pemka-option-" + std::to_wstring(GetCurrentProcessId()) +
                                         L"-" + std::to_wstring(GetTickCount()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }
  // Bytes are written in binary mode, so byte order marks, CRLF pairs and UTF-16 text reach the
  // file unchanged.
  std::filesystem::path Write(const std::string& name, const std::string& bytes) {
    auto p = dir / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  // ProfileOptionFile takes its path as UTF-8 in a std::string; u8string yields char8_t, which is
  // copied byte for byte.
  static std::string Utf8Path(const std::filesystem::path& p) {
    auto u8 = p.u8string();
    return std::string(u8.begin(), u8.end());
  }
  std::string Bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

// The system's reader is checked against the expected values, and the program's own reader is
// checked against what the system read, so each disagreement is reported on its own.
TEST_F(OptionFileTest, TheSystemAndTheProgramsOwnReaderReadTrickyFilesAlike) {
  auto path = Write("tricky.ini", testing::TrickyIniFile());
  ProfileOptionFile system(Utf8Path(path));
  IniOptionFile own(path);
  for (const auto& k : testing::TrickyIniKeys()) {
    std::string read = system.ReadOptionValue(k.section, k.key);
    EXPECT_EQ(read, k.value) << "[" << k.section << "] " << k.key;
    EXPECT_EQ(own.ReadOptionValue(k.section, k.key), read) << "[" << k.section << "] " << k.key;
  }
  // Held, the system's reader parses one reading of the file with the program's own rules.
  HeldOptionReads held(system);
  // The held object lives to the end of the test, so every read in this loop happens while held.
  for (const auto& k : testing::TrickyIniKeys())
    EXPECT_EQ(system.ReadOptionValue(k.section, k.key), k.value)
        << "held: [" << k.section << "] " << k.key;
}

// Held reads see the system's writes; a file with a byte order mark is read by the system,
// which takes it for Unicode, and an absent file reads empty.
TEST_F(OptionFileTest, HeldReadsSeeWritesAndLeaveMarkedFilesToTheSystem) {
  auto path = dir / "option.ini";
  ProfileOptionFile file(Utf8Path(path));
  {
    HeldOptionReads held(file);
    // The file does not exist yet, and a held read of it gives an empty string.
    EXPECT_EQ(file.ReadOptionValue("APP", "SELECT"), "");
    file.WriteOptionValue("APP", "SELECT", "2");
    file.WriteOptionValue("APP", "HEIGHT", "高さ");
    EXPECT_EQ(file.ReadOptionValue("APP", "SELECT"), "2");
    // The lowercase section and the key padded with spaces find the same entry, so held lookups
    // ignore case and surrounding blanks as the system does.
    EXPECT_EQ(file.ReadOptionValue("app", " height "), "高さ");
  }
  // The first mark is UTF-8's and the second is UTF-16 little-endian's; for the second, the UTF-16
  // text's raw bytes replace the UTF-8 text.
  for (std::string mark : {"\xEF\xBB\xBF", "\xFF\xFE"}) {
    std::string text = "[APP]\r\nHEIGHT=高さ\r\n";  // UTF-8
    if (mark == "\xFF\xFE") {
      std::u16string wide = u"[APP]\r\nHEIGHT=高さ\r\n";
      text.assign(reinterpret_cast<const char*>(wide.data()), wide.size() * 2);
    }
    auto marked = Write("marked.ini", mark + text);
    ProfileOptionFile system(Utf8Path(marked));
    std::string unheld = system.ReadOptionValue("APP", "HEIGHT");
    HeldOptionReads held(system);
    // The value the system read before holding is the reference, so the held read must give the
    // same value whatever the system made of the marked file.
    EXPECT_EQ(system.ReadOptionValue("APP", "HEIGHT"), unheld) << ::testing::PrintToString(mark);
  }
}

TEST_F(OptionFileTest, WritesKeepTheAnsiCodePageAndReadBack) {
  auto path = dir / "option.ini";
  ProfileOptionFile file(Utf8Path(path));
  EXPECT_EQ(file.ReadOptionValue("APP", "SELECT"), "");  // no file yet
  file.WriteOptionValue("EXCLAMATIONDIALOG", "COMPULSION", "0");
  file.WriteOptionValue("APP", "WIDTH", "幅");
  file.WriteOptionValue("BORDER", "BORDER_COLOR", "&HFF");
  // Writing WIDTH a second time replaces the earlier value instead of adding a second entry.
  file.WriteOptionValue("APP", "WIDTH", "640");
  file.WriteOptionValue("APP", "HEIGHT", "高さ");
  EXPECT_EQ(file.ReadOptionValue("APP", "WIDTH"), "640");
  EXPECT_EQ(file.ReadOptionValue("APP", "HEIGHT"), "高さ");
  EXPECT_EQ(file.ReadOptionValue("BORDER", "BORDER_COLOR"), "&HFF");
  std::string bytes = Bytes(path);
  // The stored bytes are in the ANSI code page rather than UTF-8, so the file keeps the encoding
  // the profile functions use.
  EXPECT_NE(bytes.find("HEIGHT=" + Utf8ToAnsi("高さ")), std::string::npos) << bytes;
  // The program's own reader reads what the system wrote.
  IniOptionFile own(path);
  EXPECT_EQ(own.ReadOptionValue("APP", "HEIGHT"), "高さ");
  EXPECT_EQ(own.ReadOptionValue("EXCLAMATIONDIALOG", "COMPULSION"), "0");
}

TEST_F(OptionFileTest, AFolderNameOutsideTheAnsiCodePageStillWorks) {
  auto sub = dir / L"Ünïcødé ✓";
  std::filesystem::create_directories(sub);
  // The path travels as UTF-8, so a folder whose name the ANSI code page cannot spell is still
  // reached for both the write and the read.
  ProfileOptionFile file(Utf8Path(sub / "option.ini"));
  file.WriteOptionValue("APP", "SELECT", "2");
  EXPECT_EQ(file.ReadOptionValue("APP", "SELECT"), "2");
}

TEST(ProgramFolder, IsTheFolderOfTheRunningExecutable) {
  std::string folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  // ProgramFolder gives a folder as UTF-8 with no trailing backslash; it is compared as a path
  // with the executable's parent folder.
  EXPECT_NE(folder.back(), '\\');
  wchar_t exe[MAX_PATH];
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  EXPECT_EQ(std::filesystem::path(exe).parent_path(),
            std::filesystem::path(std::u8string(folder.begin(), folder.end())));
}

}  // namespace
}  // namespace pemka
