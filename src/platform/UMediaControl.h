// The media-control layer: named sound devices driven by command strings
// ("open \"<path>\" type waveaudio alias an_expl", "play an_expl from 0",
// "setaudio an_engine left volume to 700", ...). The sound player speaks only
// these strings, so a Windows build can hand the same ones to mciSendStringW.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kometora {

class IMediaControl {
 public:
  virtual ~IMediaControl() = default;
  // Executes one command; true on success. Never throws.
  virtual bool Send(const std::string& ACommand) = 0;
  // The calling thread has used the media control for the last time and is
  // about to end: what the layer keeps for that thread can go.
  virtual void ThreadEnding() {}
};

struct TSdlMixerLib;

// Interprets the commands over SDL2_mixer: "open" decodes the file into
// memory under the alias and reserves one mixer channel for it. Only one
// instance holds the audio output at a time; a second one, or one created
// when no sound device opens or the library cannot be loaded, fails every
// "open".
class TSdlMediaControl : public IMediaControl {
 public:
  static constexpr int MaxDevices = 24;

  // Over the system's SDL2_mixer.
  TSdlMediaControl();
  // Over the SDL2_mixer library of that file name.
  explicit TSdlMediaControl(const char* AMixerLibrary);
  ~TSdlMediaControl() override;
  TSdlMediaControl(const TSdlMediaControl&) = delete;
  TSdlMediaControl& operator=(const TSdlMediaControl&) = delete;

  bool Send(const std::string& ACommand) override;
  // SDL keeps per-thread state (its last error) that it frees by itself
  // only for the threads it started.
  void ThreadEnding() override;
  bool AudioOpen() const { return FAudioOpen; }

  struct TDevice;
  struct TChunkCache;

 private:
  using TWords = std::vector<std::string>;
  bool Open(const TWords& AWords);
  bool Play(const TWords& AWords);
  bool SetAudio(const TWords& AWords);
  bool Close(const std::string& AAlias);
  TDevice* Find(const std::string& AAlias);

  bool OpenAudio();

  std::unique_ptr<const TSdlMixerLib> FSdl;  // null: not loadable
  bool FAudioOpen = false;
  std::map<std::string, std::unique_ptr<TDevice>> FDevices;  // by alias
  std::vector<int> FFreeChannels;
  std::unique_ptr<TChunkCache> FChunks;
};

// The program's media control, over SDL2_mixer. Audio output is opened on
// first use and stays open for the life of the process; when no sound device
// can be opened every "open" fails and the program runs silently.
IMediaControl& SystemMediaControl();

}  // namespace kometora
