// kometora-sim: plays one whole run without a window and prints its figures.
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>

#include "SimRun.h"

namespace {

using kometora::TDriftMode;
using kometora::TSimOptions;
using kometora::TSteering;

// Printed to stdout for --help and to stderr after every error.
constexpr const char* Usage =
    "Usage: kometora-sim [options]\n"
    "Plays one whole run of Kometora headless and prints its figures.\n"
    "  --minutes N        length of the run in minutes (default 2)\n"
    "  --seed N           seed of the random generator (default 1)\n"
    "  --side links|rechts  side of the neglect (default links)\n"
    "  --tempo PCT        tempo in percent, 70 to 120 (default 100)\n"
    "  --drift none|half|normal|far  drift of the ship (default normal)\n"
    "  --options LIST     comma list of diagonal,crystal,ufo, or none\n"
    "                     (default ufo)\n"
    "  --steer none|random|dodge  how the keys are pressed (default dodge)\n"
    "  --width N          room width, 1024 or more (default 1024)\n"
    "  --skip-every S     fast-forward 60 s after every S played seconds\n"
    "  --no-masks         collide with boxes only\n"
    "  --help             this text\n";

// Never returns, so callers need no value after calling it. Every bad call exits with code 2.
[[noreturn]] void Fail(const std::string& AMessage) {
  std::cerr << "kometora-sim: " << AMessage << "\n" << Usage;
  std::exit(2);
}

// The whole text must be one decimal number. Empty text, trailing characters ("12x" stops at x) or
// a value outside [AMin, AMax] fail. An overflowing number comes back clamped by strtol and is
// then rejected by the range check.
long ParseInt(const std::string& AText, long AMin, long AMax, const char* AName) {
  char* End = nullptr;
  const long V = std::strtol(AText.c_str(), &End, 10);
  if (AText.empty() || *End != '\0' || V < AMin || V > AMax)
    Fail(std::string("bad value for ") + AName + ": " + AText);
  return V;
}

// Clears all three flags first, so the list replaces the default instead of adding to it. "none"
// leaves all three off.
void ParseOptionList(const std::string& AList, TSimOptions& O) {
  O.Diagonal = O.Emergency = O.Hunter = false;
  if (AList == "none") return;
  std::size_t Pos = 0;
  // Items are split at commas, and the last item runs to the end of the string. An empty item, as
  // from "ufo," or ",ufo", is rejected as unknown.
  while (Pos <= AList.size()) {
    const std::size_t Comma = AList.find(',', Pos);
    const std::string Item = AList.substr(Pos, Comma - Pos);
    if (Item == "diagonal") O.Diagonal = true;
    else if (Item == "crystal") O.Emergency = true;
    else if (Item == "ufo") O.Hunter = true;
    else Fail("unknown option in --options: " + Item);
    if (Comma == std::string::npos) break;
    Pos = Comma + 1;
  }
}

// Options are read in order, and a repeated option overrides the earlier one. --help exits at
// once, even after other options.
TSimOptions Parse(int argc, char** argv) {
  TSimOptions O;
  for (int i = 1; i < argc; ++i) {
    const std::string A = argv[i];
    if (A == "--help" || A == "-h") {
      std::cout << Usage;
      std::exit(0);
    }
    if (A == "--no-masks") {
      O.SolidMasks = false;
      continue;
    }
    // Every other option takes the next argument as its value, even when that argument starts with
    // "--".
    if (i + 1 >= argc) Fail("missing value after " + A);
    const std::string V = argv[++i];
    // A known option with a value it does not accept, such as "--side oben", falls through to the
    // final Fail.
    if (A == "--minutes") O.Minutes = static_cast<int>(ParseInt(V, 1, 600, "--minutes"));
    else if (A == "--seed") O.Seed = std::strtoull(V.c_str(), nullptr, 10);
    else if (A == "--side" && (V == "links" || V == "rechts")) O.Reverse = V == "rechts";
    else if (A == "--tempo") O.Tempo = ParseInt(V, 70, 120, "--tempo") / 100.0;
    else if (A == "--drift" && V == "none") O.Drift = TDriftMode::dmNone;
    else if (A == "--drift" && V == "half") O.Drift = TDriftMode::dmHalf;
    else if (A == "--drift" && V == "normal") O.Drift = TDriftMode::dmNormal;
    else if (A == "--drift" && V == "far") O.Drift = TDriftMode::dmFar;
    else if (A == "--options") ParseOptionList(V, O);
    else if (A == "--steer" && V == "none") O.Steering = TSteering::stNone;
    else if (A == "--steer" && V == "random") O.Steering = TSteering::stRandom;
    else if (A == "--steer" && V == "dodge") O.Steering = TSteering::stDodge;
    else if (A == "--width") O.RoomW = static_cast<int>(ParseInt(V, kometora::BaseRoomWidth, 16384, "--width"));
    else if (A == "--skip-every") O.SkipEverySec = static_cast<int>(ParseInt(V, 1, 36000, "--skip-every"));
    else Fail("unknown option or value: " + A + " " + V);
  }
  return O;
}

}  // namespace

int main(int argc, char** argv) {
  // Parsing stays outside the try because its errors already exit with code 2.
  const TSimOptions O = Parse(argc, argv);
  try {
    const kometora::TSimResult R = kometora::RunSim(O);
    std::cout << kometora::FormatResult(O, R);
    // The exit code is 0 only for a finished run. An unfinished run or an exception gives 1.
    return R.Finished ? 0 : 1;
  } catch (const std::exception& E) {
    std::cerr << "kometora-sim: " << E.what() << "\n";
    return 1;
  }
}
