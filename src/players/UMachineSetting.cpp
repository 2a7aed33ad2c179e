#include "players/UMachineSetting.h"

#include "base/UIniFile.h"
#include "platform/UFileUtil.h"
#include "platform/UProgramFolder.h"

namespace kometora {

namespace {

std::string Trimmed(const std::string& AText) {
  const std::size_t first = AText.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return AText.substr(first, AText.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string MachineSettingText(const std::string& AFolder) {
  return std::string("\xEF\xBB\xBF[") + MachineSettingSection + "]\r\n" + MachineSettingKey + "=" +
         AFolder + "\r\n";
}

// Windows takes "\" between folders, POSIX only "/": the generic form of a
// path is the one this system reads the same way.
std::string MachineDataFolder(const std::string& ASettingFile) {
  if (ASettingFile.empty()) return {};
  const TIniFile setting(ASettingFile);
  const std::string folder =
      Trimmed(setting.ReadString(MachineSettingSection, MachineSettingKey, ""));
  if (folder.empty()) return {};
  return WithDelimiter(Utf8Of(PathOf(folder).generic_u8string()));
}

}  // namespace kometora
