// The per-player options as stored in the player's section of "users.ini",
// and the program-wide loudspeaker setting.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kometora {

class TUserManager;

struct TPlayerOptions {
  bool Sound = true;
  bool Engine = true;
  bool Wide = true;
  std::int32_t Minutes = 10;  // run length, 5..60
  std::int32_t Tempo = 100;   // percent of normal, 70..120
  std::int32_t Drift = 2;     // ordinal of TDriftMode, 0..3
  bool Diagonal = true;
  bool Emergency = true;
  bool Stereo = false;
  bool Hunter = true;
};

// Names of the drift modes as the protocol writes them, indexed by Drift.
extern const std::array<const char*, 4> DriftNames;

// True exactly when the stored text (or ADefault when absent) is "1".
bool ReadFlag(const TUserManager& AUsers, const std::string& AUsername,
              const std::string& AKey, const std::string& ADefault);
// "1" or "0": the form every Boolean option is written in.
std::string FlagText(bool AValue);
void LoadPlayerOptions(const TUserManager& AUsers, const std::string& AUsername,
                       TPlayerOptions& AOptions);
// Convenience form of the above.
TPlayerOptions LoadPlayerOptions(const TUserManager& AUsers,
                                 const std::string& AUsername);
// "Lautsprecher" = "getauscht" in any letter case.
bool SpeakersSwapped(const TUserManager& AUsers);
// DriftNames[ADrift]; out of range gives "normal".
std::string DriftName(std::int32_t ADrift);

}  // namespace kometora
