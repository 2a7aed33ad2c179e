// The media-control layer: named sound devices driven by command strings
// ("open \"<path>\" type waveaudio alias an_expl", "play an_expl from 0",
// "setaudio an_engine left volume to 700", ...). The sound player speaks only
// these strings, so a Windows build can hand the same ones to mciSendStringW.
#pragma once

#include <string>

namespace kometora {

class IMediaControl {
 public:
  virtual ~IMediaControl() = default;
  // Executes one command; true on success. Never throws.
  virtual bool Send(const std::string& ACommand) = 0;
};

// The program's media control, over SDL2_mixer. Audio output is opened on
// first use and stays open for the life of the process; when no sound device
// can be opened every "open" fails and the program runs silently.
IMediaControl& SystemMediaControl();

}  // namespace kometora
