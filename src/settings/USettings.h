// The per-player options as stored in the player's section of "users.ini",
// and the program-wide loudspeaker setting.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace kometora {

class TUserManager;

// A stored player option: its key in the player's section, its value when
// the key is absent (1 or 0 for a flag) and the range a number is held to.
struct TOptionDef {
  const char* Key;
  std::int32_t Default;
  std::int32_t Min = 0;
  std::int32_t Max = 1;

  constexpr std::int32_t Held(std::int32_t AValue) const { return std::clamp(AValue, Min, Max); }
  constexpr bool DefaultFlag() const { return Default != 0; }
};

// Every player option, declared once; loader, settings dialog and menu read
// their keys, defaults and ranges from here.
struct TOptionDefs {
  //                   Key          Default  Min  Max
  TOptionDef Sound     {"Sound",     1};
  TOptionDef Engine    {"Motor",     1};
  TOptionDef Wide      {"Breitbild", 1};
  TOptionDef Minutes   {"Minuten",   10,     5,   60};   // run length
  TOptionDef Tempo     {"Tempo",     100,    70,  120};  // percent of normal
  TOptionDef Drift     {"Wandern",   2,      0,   3};    // ordinal of TDriftMode
  TOptionDef Diagonal  {"Schraeg",   1};
  TOptionDef Emergency {"Notfall",   1};
  TOptionDef Stereo    {"Stereo",    0};
  TOptionDef Hunter    {"Ufo",       1};
};
inline constexpr TOptionDefs OptionDefs{};

// What else the player's section holds, written by the window: the side of
// the latest run ("links" or "rechts") and how many runs were completed.
inline constexpr const char* SideKey = "Seite";
inline constexpr const char* SideLeftValue = "links";
inline constexpr const char* SideRightValue = "rechts";
inline constexpr const char* GamesKey = "Spiele";

// The drift modes in the order of the option's values: the name the
// protocol writes and the choice the settings dialog offers.
struct TDriftText {
  const char* Name;
  const char* Choice;
};
inline constexpr std::array<TDriftText, OptionDefs.Drift.Max + 1> DriftTexts{{
    // Name            Choice
    {"gar nicht",      "gar nicht - das Schiff bleibt am Start"},
    {"halb so weit",   "halb so weit"},
    {"normal",         "normal"},
    {"weiter",         "weiter als in den älteren Versionen"},
}};
constexpr bool EveryDriftHasTexts() {
  for (const TDriftText& text : DriftTexts)
    if (text.Name == nullptr || text.Choice == nullptr) return false;
  return OptionDefs.Drift.Min == 0;
}
static_assert(EveryDriftHasTexts(), "texts for every value of the drift option");

struct TPlayerOptions {
  bool Sound = OptionDefs.Sound.DefaultFlag();
  bool Engine = OptionDefs.Engine.DefaultFlag();
  bool Wide = OptionDefs.Wide.DefaultFlag();
  std::int32_t Minutes = OptionDefs.Minutes.Default;
  std::int32_t Tempo = OptionDefs.Tempo.Default;
  std::int32_t Drift = OptionDefs.Drift.Default;
  bool Diagonal = OptionDefs.Diagonal.DefaultFlag();
  bool Emergency = OptionDefs.Emergency.DefaultFlag();
  bool Stereo = OptionDefs.Stereo.DefaultFlag();
  bool Hunter = OptionDefs.Hunter.DefaultFlag();

  bool operator==(const TPlayerOptions&) const = default;
};

// The program-wide loudspeaker setting and its two stored texts.
inline constexpr const char* SpeakersKey = "Lautsprecher";
inline constexpr const char* SpeakersSwappedText = "getauscht";
inline constexpr const char* SpeakersNormalText = "normal";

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
// DriftTexts[ADrift].Name; out of range gives the default's, "normal".
std::string DriftName(std::int32_t ADrift);

}  // namespace kometora
