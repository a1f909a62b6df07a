#include "foundation/option_file.h"

#include "foundation/option_value.h"

namespace pemka {

std::string OptionFilePath(std::string_view programFolder) {
  std::string path(programFolder);
  path += "\\option.ini";
  return path;
}

bool UnderstoodOptionText(std::string_view bytes, bool (*validAnsi)(std::string_view)) {
  if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF" ||
      bytes.substr(0, 3) == "\xEF\xBB\xBF")
    return true;
  if (bytes.find('\0') != std::string_view::npos) return false;
  return !validAnsi || validAnsi(bytes);
}

std::string SaveProblemMessage(SaveProblem problem, std::string_view path) {
  const std::string where = "\r\n\r\n    " + std::string(path) + "\r\n\r\n";
  if (problem == SaveProblem::kNotUnderstood)
    return "設定ファイル option.ini の内容を読み取れないため、読み取れた設定のほかは既定の設定で"
           "起動しました。" +
           where +
           "このファイルは変更せずに残します。設定は保存されません。\r\n"
           "ファイルを削除するか名前を変えると、次回から設定が保存されます。";
  if (problem == SaveProblem::kNotWritable)
    return "設定ファイル option.ini に書き込めないため、設定は保存されません。" + where +
           "ファイルまたはフォルダーが読み取り専用になっていないか、書き込みの権限があるかを"
           "確認してください。";
  return {};
}

std::uint8_t StoredMainOpacity(OptionFile& options) {
  auto translucent = ToInteger16(options.ReadOptionValue("APP", "TRANCEPARENT"));
  if (!translucent || *translucent != 1) return 255;
  auto level = ToByte(options.ReadOptionValue("APP", "TRANC_LEVEL"));
  return level && *level >= 10 ? *level : 255;
}

}  // namespace pemka
