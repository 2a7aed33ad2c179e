#include "USoundLoader.h"

namespace kometora {

namespace {

std::unique_ptr<TSoundPlayer> MakePlayer(const std::string& AFolder,
                                         IMediaControl* AMedia) {
  IMediaControl& Media = AMedia != nullptr ? *AMedia : SystemMediaControl();
  auto Player = std::make_unique<TSoundPlayer>(AFolder, Media);
  Media.ThreadEnding();  // the worker ends with the player made
  return Player;
}

}  // namespace

TSoundPlayerLoader::TSoundPlayerLoader(const std::string& AFolder,
                                       IMediaControl* AMedia)
    : FMaking(std::async(std::launch::async, MakePlayer, AFolder, AMedia)) {}

TSoundPlayerLoader::~TSoundPlayerLoader() {
  if (FMaking.valid()) FMaking.wait();
}

TSoundPlayer& TSoundPlayerLoader::Player() {
  if (FMaking.valid()) FPlayer = FMaking.get();
  return *FPlayer;
}

}  // namespace kometora
