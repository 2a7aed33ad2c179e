#include "platform/USignalCloser.h"

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace kometora {
namespace {

// The self-pipe: the handler may only write a byte, the rest happens later in
// the event loop. One pipe per process, made with the first closer.
std::array<int, 2> SignalPipe = {-1, -1};
constexpr std::array<int, 2> Signals = {SIGTERM, SIGINT};
// A child forked by a library (printing, a helper program) keeps the handler
// and the pipe until it executes its program; a signal meant for the child
// must not close the program.
pid_t PipeOwner = 0;

extern "C" void OnSignal(int ASignal) {
  if (getpid() != PipeOwner) return;
  const int saved = errno;
  const auto byte = static_cast<unsigned char>(ASignal);
  [[maybe_unused]] auto n = write(SignalPipe[1], &byte, 1);
  errno = saved;
}

bool OpenPipe() {
  if (SignalPipe[0] >= 0) return true;
  if (pipe2(SignalPipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) return false;
  PipeOwner = getpid();
  return true;
}

// A hangup of the terminal that started the program is no end of the
// session: the window stays on the display and a run goes on. A logout
// sends SIGTERM as well. Caught, not ignored, so that programs started from
// here get the default again.
extern "C" void OnHangup(int) {}

void SetHandler(int ASignal, void (*AHandler)(int)) {
  struct sigaction sa = {};
  sa.sa_handler = AHandler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(ASignal, &sa, nullptr);
}

void SetHandlers(bool AInstall) {
  for (int s : Signals) SetHandler(s, AInstall ? OnSignal : SIG_DFL);
  SetHandler(SIGHUP, AInstall ? OnHangup : SIG_DFL);
}

}  // namespace

TSignalCloser::TSignalCloser(std::function<void(int)> AOnSignal)
    : FOnSignal(std::move(AOnSignal)) {
  if (!OpenPipe()) return;
  FNotifier = std::make_unique<QSocketNotifier>(SignalPipe[0],
                                                QSocketNotifier::Read);
  QObject::connect(FNotifier.get(), &QSocketNotifier::activated,
                   [this] { Received(); });
  SetHandlers(true);
}

TSignalCloser::~TSignalCloser() {
  if (FNotifier) SetHandlers(false);
}

void TSignalCloser::Received() {
  unsigned char byte = 0;
  while (read(SignalPipe[0], &byte, 1) == 1) FOnSignal(byte);
}

}  // namespace kometora
