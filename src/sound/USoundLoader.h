// The sound player made on a worker thread. Opening the audio output and
// decoding every sound takes a good part of the program's start; made aside,
// it runs while the window goes on (the welcome dialog waits for a choice).
// The player is handed out only after the worker has finished, so no two
// threads ever use it or its media control at once.
#pragma once

#include <future>
#include <memory>
#include <string>

#include "sound/USound.h"

namespace kometora {

class TSoundPlayerLoader {
 public:
  // Starts making the player for the folder, over the given media control
  // (which must outlive the loader) or, when null, the program's. Where no
  // thread can be started, the player is made before this returns.
  TSoundPlayerLoader(const std::string& AFolder, IMediaControl* AMedia);
  // Waits for the worker; the player goes with the loader.
  ~TSoundPlayerLoader();
  TSoundPlayerLoader(const TSoundPlayerLoader&) = delete;
  TSoundPlayerLoader& operator=(const TSoundPlayerLoader&) = delete;

  // The player; the first call waits until it is made.
  TSoundPlayer& Player();

 private:
  std::future<std::unique_ptr<TSoundPlayer>> FMaking;
  std::unique_ptr<TSoundPlayer> FPlayer;
};

}  // namespace kometora
