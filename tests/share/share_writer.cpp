// One writer of the shared data folder, as one copy of the program on one
// PC: stores RUNS runs into the given players with the very calls the
// program stores a run and a changed option with, and changes an option of
// the player every OPTIONS_EVERY runs. share_store.py starts several of
// these on the mounts of one share and checks what the share holds after.
//
// usage: share_writer SHARE_ROOT WRITER RUNS OPTIONS_EVERY PLAYER...
//   SHARE_ROOT     the share as this PC mounts it; the data folder is
//                  SHARE_ROOT/Velmora/Kometora/, as the machine's common
//                  folder would give it
//   WRITER         this writer's number (0..99): its runs carry it
//   RUNS           how many runs to store
//   OPTIONS_EVERY  an option change after every this many runs
// Each run has the score WRITER * 100000 + its number (from 0); option
// change c of this writer is the key "Probe<WRITER>_<c>" with the value c,
// set for the player of that run. Ends with 0 when every run and change is
// stored, 1 (and says why) when one could not be, 2 for bad arguments.
// A refused option change is reported and the writer goes on, as a user
// would after the window's message.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "players/UUserManager.h"
#include "protocol/UProtocol.h"

namespace {

using namespace kometora;

constexpr int ScoreBase = 100000;  // runs of one writer per score block
// A run the store refused is tried again with the next run, as the window
// does; at the end this many more times before the writer gives up.
constexpr int FinalTries = 50;

struct TArguments {
  std::string ShareRoot;
  int Writer = 0;
  int Runs = 0;
  int OptionsEvery = 1;
  std::vector<std::string> Players;
};

bool ParseArguments(int argc, char** argv, TArguments& AArgs) {
  if (argc < 6) return false;
  AArgs.ShareRoot = argv[1];
  AArgs.Writer = std::atoi(argv[2]);
  AArgs.Runs = std::atoi(argv[3]);
  AArgs.OptionsEvery = std::atoi(argv[4]);
  for (int i = 5; i < argc; ++i) AArgs.Players.emplace_back(argv[i]);
  return AArgs.Writer >= 0 && AArgs.Writer < 100 && AArgs.Runs >= 0 &&
         AArgs.OptionsEvery > 0;
}

TProtocolEntry RunOf(const TArguments& AArgs, int ARun) {
  TProtocolEntry entry;
  entry.Player = AArgs.Players[ARun % AArgs.Players.size()];
  entry.Started = std::chrono::system_clock::now();
  entry.Minutes = 5;
  entry.PlayedSec = 300;
  entry.Completed = true;
  entry.Figures.Score = AArgs.Writer * ScoreBase + ARun;
  return entry;
}

// Stores what is waiting, oldest first; what the store refuses stays.
void StoreWaiting(const std::string& ADataFolder, std::vector<TProtocolEntry>& AWaiting) {
  std::erase_if(AWaiting,
                [&](const TProtocolEntry& ARun) { return WriteProtocol(ADataFolder, ARun); });
}

// The window shows a refused change to the user, who carries on: so does
// the writer, and says so.
bool ChangeOption(const std::string& ADataFolder, const TArguments& AArgs,
                  const std::string& APlayer, int AChange) {
  try {
    TUserManager users(ADataFolder);
    users.SaveUser(APlayer);
    users.SetCurrentUser(APlayer);
    users.SetUserString("Probe" + std::to_string(AArgs.Writer) + "_" + std::to_string(AChange),
                        std::to_string(AChange));
    return true;
  } catch (const EUserStoreError& AError) {
    std::printf("writer %d: change %d refused: %s\n", AArgs.Writer, AChange, AError.what());
    return false;
  }
}

int StoreAll(const std::string& ADataFolder, const TArguments& AArgs) {
  std::vector<TProtocolEntry> waiting;
  int refusedOnce = 0;
  int refusedChanges = 0;
  for (int run = 0; run < AArgs.Runs; ++run) {
    waiting.push_back(RunOf(AArgs, run));
    StoreWaiting(ADataFolder, waiting);
    refusedOnce += waiting.empty() ? 0 : 1;
    if ((run + 1) % AArgs.OptionsEvery == 0 &&
        !ChangeOption(ADataFolder, AArgs, RunOf(AArgs, run).Player, run / AArgs.OptionsEvery))
      ++refusedChanges;
  }
  for (int i = 0; i < FinalTries && !waiting.empty(); ++i) StoreWaiting(ADataFolder, waiting);
  std::printf("writer %d: %d runs, %d times a run waited, %zu not stored, %d option "
              "changes refused\n", AArgs.Writer, AArgs.Runs, refusedOnce, waiting.size(),
              refusedChanges);
  return waiting.empty() && refusedChanges == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  TArguments args;
  if (!ParseArguments(argc, argv, args) || args.Players.empty()) {
    std::fprintf(stderr, "usage: share_writer SHARE_ROOT WRITER RUNS OPTIONS_EVERY PLAYER...\n");
    return 2;
  }
  // The folder the program would decide on with the share as the machine's
  // common folder; no folder beside this program stands in for it.
  const std::string expected = args.ShareRoot + "/Velmora/Kometora/";
  const std::string folder = GetDataFolder(args.ShareRoot + "/", "/nonexistent/");
  if (folder != expected) {
    std::fprintf(stderr, "writer %d: data folder %s, not %s\n", args.Writer, folder.c_str(),
                 expected.c_str());
    return 1;
  }
  try {
    return StoreAll(folder, args);
  } catch (const std::exception& AError) {
    std::fprintf(stderr, "writer %d: %s\n", args.Writer, AError.what());
    return 1;
  }
}
