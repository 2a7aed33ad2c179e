/*
 * Reads a player's options into TPlayerOptions. The player's values are fetched once. Each key is
 * looked up case-insensitively, falling back to its default when absent, and each number is
 * clamped to its option's range. The loudspeaker setting is read program-wide.
 */
#include "settings/USettings.h"

#include "base/UIniFile.h"
#include "base/UNumberText.h"
#include "players/UUserManager.h"

namespace kometora {

namespace {

// The player's stored values, read from the file once for all options.
class TStoredOptions {
 public:
  TStoredOptions(const TUserManager& AUsers, const std::string& AUsername)
      : FValues(AUsers.GetUserValues(AUsername)) {}

  // The first matching key wins. A stored empty value is returned as it is, not replaced by the
  // default.
  std::string Text(const std::string& AKey, const std::string& ADefault) const {
    for (const auto& [key, value] : FValues)
      if (IniSameText(key, AKey)) return value;
    return ADefault;
  }
  bool Flag(const TOptionDef& AOption) const {
    // Only the text "1" counts as true; any other stored text reads as false.
    return Text(AOption.Key, FlagText(AOption.DefaultFlag())) == "1";
  }
  // Not yet held to the option's range.
  std::int32_t Int(const TOptionDef& AOption) const {
    return StrToIntDef(Text(AOption.Key, std::to_string(AOption.Default)), AOption.Default);
  }

 private:
  TStoredValues FValues;
};

// 0, 1 and 2 are how older versions stored their three tempo steps: the
// slowest, normal and the fastest.
std::int32_t TempoFromStored(std::int32_t AValue) {
  switch (AValue) {
    case 0: return OptionDefs.Tempo.Min;
    case 1: return OptionDefs.Tempo.Default;
    case 2: return OptionDefs.Tempo.Max;
    default: return AValue;
  }
}

}  // namespace

bool ReadFlag(const TUserManager& AUsers, const std::string& AUsername,
              const std::string& AKey, const std::string& ADefault) {
  return AUsers.GetUserString(AUsername, AKey, ADefault) == "1";
}

std::string FlagText(bool AValue) { return AValue ? "1" : "0"; }

void LoadPlayerOptions(const TUserManager& AUsers, const std::string& AUsername,
                       TPlayerOptions& AOptions) {
  const TStoredOptions stored(AUsers, AUsername);
  const TOptionDefs& D = OptionDefs;
  AOptions.Sound = stored.Flag(D.Sound);
  AOptions.Engine = stored.Flag(D.Engine);
  AOptions.Wide = stored.Flag(D.Wide);
  AOptions.Minutes = D.Minutes.Held(stored.Int(D.Minutes));
  // The old steps are mapped before clamping, so a stored 1 becomes 100 while a stored 50 is
  // clamped to 70.
  AOptions.Tempo = D.Tempo.Held(TempoFromStored(stored.Int(D.Tempo)));
  AOptions.Drift = D.Drift.Held(stored.Int(D.Drift));
  AOptions.Diagonal = stored.Flag(D.Diagonal);
  AOptions.Emergency = stored.Flag(D.Emergency);
  AOptions.Stereo = stored.Flag(D.Stereo);
  AOptions.Hunter = stored.Flag(D.Hunter);
}

TPlayerOptions LoadPlayerOptions(const TUserManager& AUsers,
                                 const std::string& AUsername) {
  TPlayerOptions options;
  LoadPlayerOptions(AUsers, AUsername, options);
  return options;
}

bool SpeakersSwapped(const TUserManager& AUsers) {
  // An absent key reads as an empty text, which means not swapped.
  return IniSameText(AUsers.GetProgramString(SpeakersKey, ""), SpeakersSwappedText);
}

std::string DriftName(std::int32_t ADrift) {
  const TOptionDef& drift = OptionDefs.Drift;
  // This check keeps the index inside DriftTexts, whose size is Drift.Max + 1.
  if (ADrift < drift.Min || ADrift > drift.Max) ADrift = drift.Default;
  return DriftTexts[static_cast<std::size_t>(ADrift)].Name;
}

}  // namespace kometora
