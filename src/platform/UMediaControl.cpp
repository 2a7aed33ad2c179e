#include "UMediaControl.h"

namespace kometora {

namespace {

// Placeholder until the SDL2_mixer interpreter lands: no device opens.
class TSilentMediaControl : public IMediaControl {
 public:
  bool Send(const std::string&) override { return false; }
};

}  // namespace

IMediaControl& SystemMediaControl() {
  static TSilentMediaControl Media;
  return Media;
}

}  // namespace kometora
