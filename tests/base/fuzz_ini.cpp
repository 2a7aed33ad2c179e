// libFuzzer target: any bytes as "users.ini". Reading must not crash, and a
// write must leave every value that was readable before readable as before.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "platform/UFileUtil.h"
#include "base/UIniFile.h"

namespace {

using TTriple = std::tuple<std::string, std::string, std::string>;

std::vector<TTriple> ReadAll(const kometora::TIniFile& AIni) {
  std::vector<TTriple> all;
  for (const std::string& section : AIni.ReadSections())
    for (const std::string& key : AIni.ReadSection(section))
      all.emplace_back(section, key, AIni.ReadString(section, key, "\x01missing"));
  return all;
}

// On tmpfs: the writes flush to disk, which a real disk makes slow.
const std::string& Folder() {
  static const std::string folder = [] {
    static char pattern[] = "/dev/shm/kometora-fuzz-XXXXXX";
    std::atexit([] {
      ::unlink((std::string(pattern) + "/users.ini").c_str());
      ::rmdir(pattern);
    });
    return std::string(::mkdtemp(pattern)) + "/";
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize) {
  const std::string file = Folder() + "users.ini";
  ::unlink(file.c_str());
  if (!kometora::ReplaceFileAtomically(file, std::string(reinterpret_cast<const char*>(AData), ASize)))
    std::abort();
  kometora::TIniFile ini(file);
  const std::vector<TTriple> before = ReadAll(ini);
  const std::string section = before.empty() ? "Neu" : std::get<0>(before.front());
  try {
    ini.WriteString(section, "fuzz", "1");
  } catch (const kometora::EIniWriteError&) {
    return 0;  // a name that cannot be stored is refused, not written
  }
  if (ini.ReadString(section, "fuzz", "") != "1") std::abort();
  for (const auto& [s, k, v] : before) {
    if (kometora::IniSameText(s, section) && kometora::IniSameText(k, "fuzz")) continue;
    if (ini.ReadString(s, k, "\x01missing") != v) {
      std::fprintf(stderr, "[%s] %s changed\n", s.c_str(), k.c_str());
      std::abort();
    }
  }
  return 0;
}
