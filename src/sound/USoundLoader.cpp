#include "sound/USoundLoader.h"

#include <system_error>

namespace kometora {

namespace {

IMediaControl& MediaOf(IMediaControl* AMedia) {
  return AMedia != nullptr ? *AMedia : SystemMediaControl();
}

std::unique_ptr<TSoundPlayer> MakePlayerAside(const std::string& AFolder,
                                              IMediaControl* AMedia) {
  auto Player = std::make_unique<TSoundPlayer>(AFolder, MediaOf(AMedia));
  MediaOf(AMedia).ThreadEnding();  // the worker ends with the player made
  return Player;
}

}  // namespace

TSoundPlayerLoader::TSoundPlayerLoader(const std::string& AFolder,
                                       IMediaControl* AMedia) {
  try {
    FMaking = std::async(std::launch::async, MakePlayerAside, AFolder, AMedia);
  } catch (const std::system_error&) {
    // No thread to be had: made here, which only costs the start its speed.
    FPlayer = std::make_unique<TSoundPlayer>(AFolder, MediaOf(AMedia));
  }
}

TSoundPlayerLoader::~TSoundPlayerLoader() {
  if (FMaking.valid()) FMaking.wait();
}

TSoundPlayer& TSoundPlayerLoader::Player() {
  if (FMaking.valid()) FPlayer = FMaking.get();
  return *FPlayer;
}

}  // namespace kometora
