/*
 * Reads and writes the shared settings in the option file, turning each stored text into a typed
 * value, or nullopt, through the option_value conversions. ReadSetting and WriteSetting pass a
 * key's section and name straight to the option file. Every reader here goes through ReadSetting,
 * so all reads share one path. The composite readers are built on the simple ones:
 * StoredMainOpacity on StoredSwitch and StoredTranslucencyLevel, and StoredExtensions on
 * StoredUndoDepth and StoredSwitch.
 */
#include "foundation/stored_settings.h"

#include "foundation/option_value.h"

namespace pemka {

std::string ReadSetting(OptionFile& options, SettingKey setting) {
  return options.ReadOptionValue(setting.section, setting.key);
}

void WriteSetting(OptionFile& options, SettingKey setting, std::string_view value) {
  options.WriteOptionValue(setting.section, setting.key, value);
}

std::optional<bool> StoredSwitch(OptionFile& options, SettingKey setting) {
  // Only an integer of exactly 1 or exactly 0 counts. Values such as 2, -1 or unreadable text give
  // nullopt, which callers that compare with true treat as off.
  auto value = ToInteger32(ReadSetting(options, setting));
  if (value == 1) return true;
  if (value == 0) return false;
  return std::nullopt;
}

std::optional<std::uint8_t> StoredTranslucencyLevel(OptionFile& options) {
  auto level = ToByte(ReadSetting(options, kTranslucencyLevelSetting));
  // The floor is checked after the byte conversion, so 9 fails and 10 through 255 pass. A text
  // that ToByte cannot hold comes back empty and fails too.
  if (!level || *level < 10) return std::nullopt;
  return level;
}

std::uint8_t StoredMainOpacity(OptionFile& options) {
  // Comparing the optional with true sends false, absent and broken switches all to opaque. For
  // example, switch 1 with level 5 still gives 255, because the level is refused.
  if (StoredSwitch(options, kTranslucentSetting) != true) return 255;
  return StoredTranslucencyLevel(options).value_or(255);
}

std::optional<std::int32_t> StoredBorderWidth(OptionFile& options) {
  return ToInteger32(ReadSetting(options, kBorderWidthSetting));
}

std::optional<std::uint32_t> StoredBorderColor(OptionFile& options) {
  auto color = ToInteger32(ReadSetting(options, kBorderColorSetting));
  // 0xFFFFFF is 16777215, so a stored 16777216 or -1 yields nullopt rather than a clipped colour.
  if (!color || *color < 0 || *color > 0xFFFFFF) return std::nullopt;
  return static_cast<std::uint32_t>(*color);
}

std::optional<std::int32_t> StoredListIntervalMs(OptionFile& options) {
  auto seconds = ToReal(ReadSetting(options, kListIntervalSetting));
  if (!seconds) return std::nullopt;
  // The seconds are rounded before the range check, so 1.25 seconds gives 1250.
  double ms = RoundHalfEven(*seconds * 1000);
  // The negated form also rejects NaN, whose comparisons are all false, so the cast never sees a
  // value outside the int32 range.
  if (!(ms >= INT32_MIN && ms <= INT32_MAX)) return std::nullopt;
  return static_cast<std::int32_t>(ms);
}

SizeBasis StoredSizeBasis(OptionFile& options) {
  return SizeBasisFromText(ReadSetting(options, kSizeBasisSetting));
}

WorkAreaOf StoredWorkAreaOf(OptionFile& options) {
  return WorkAreaOfFromText(ReadSetting(options, kWorkAreaSetting));
}

AspectRatio StoredAspectRatio(OptionFile& options) {
  return AspectRatioFromText(ReadSetting(options, kAspectRatioSetting));
}

int StoredUndoDepth(OptionFile& options) {
  auto depth = ToInteger32(ReadSetting(options, kUndoDepthSetting));
  // Out-of-range values fall back to one step instead of being clamped: 0, -5 or anything above
  // kMaxUndoDepth all give 1.
  if (!depth || *depth < 1 || *depth > kMaxUndoDepth) return 1;
  return *depth;
}

Extensions StoredExtensions(OptionFile& options) {
  // An absent or broken switch counts as off here.
  auto on = [&options](SettingKey key) { return StoredSwitch(options, key) == true; };
  // sizeReport is on whenever any size-basis text is stored, even a text that StoredSizeBasis does
  // not recognise.
  return {.undoDepth = StoredUndoDepth(options),
          .styleMarks = on(kStyleMarksSetting),
          .moreSwitches = on(kMoreSwitchesSetting),
          .dropOnContent = on(kDropOnContentSetting),
          .sizeReport = !ReadSetting(options, kSizeBasisSetting).empty()};
}

bool WarningShown(OptionFile& options, Warning warning) {
  // The value is read as a real, so "0.0" also shows the warning, while "1" or any other non-zero
  // number hides it.
  auto value = ToReal(ReadSetting(options, WarningSetting(warning)));
  return !value || *value == 0;
}

}  // namespace pemka
