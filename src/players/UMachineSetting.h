// The data folder an administrator sets for the whole machine, for example
// a folder on the clinic's file server that all therapy PCs share:
//   [Daten]
//   Ordner=\\server\therapie\Kometora
// in MachineSettingFile() (UTF-8). Without the file or the key, the data
// folder is decided as on a single PC.
#pragma once

#include <string>

namespace kometora {

inline constexpr const char* MachineSettingSection = "Daten";
inline constexpr const char* MachineSettingKey = "Ordner";

// The setting file's text that names AFolder (as the administrator spelt
// it), UTF-8 with a byte order mark, so that Notepad keeps umlauts.
std::string MachineSettingText(const std::string& AFolder);

// The folder ASettingFile names, in this system's spelling with "/" and
// ending in "/"; empty when the file or the key is missing or blank.
std::string MachineDataFolder(const std::string& ASettingFile);

}  // namespace kometora
