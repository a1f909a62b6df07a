// Writes the seed inputs of the settings reader's fuzz target into the folder given: the tricky
// settings file alone and followed by writes (NUL, section choice, key choice, value).
#include <cstdio>
#include <fstream>
#include <string>

#include "common/tricky_ini.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s folder\n", argv[0]);
    return 2;
  }
  std::string folder = argv[1];
  std::string file = pemka::testing::TrickyIniFile();
  // The choice bytes pick among the file's own names first, then fixed ones.
  const std::string writes[] = {
      "",
      std::string{'\0', 0, 0} + "800",
      std::string{'\0', 1, 3} + pemka::Utf8ToAnsi("幅"),
      std::string{'\0', 2, 11} + std::string(1100, 'w'),
      std::string{'\0', 7, 5} + "x y",
      std::string{'\0', 10, 12} + "&HFF",
  };
  int n = 0;
  for (const std::string& write : writes) {
    std::ofstream out(folder + "/tricky-" + std::to_string(n++), std::ios::binary);
    out << file << write;
    if (!out) return 1;
  }
  return 0;
}
