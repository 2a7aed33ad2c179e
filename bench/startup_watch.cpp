// Starts a program and reports the time from its exec until it maps its
// first dialog window on the X display, seen from outside the program: it
// watches the root window for newly mapped top-level windows and takes the
// first one that is a dialog (window type dialog, or transient for another
// window). Then it stops the program with SIGTERM.
//
// usage: startup-watch PROGRAM [ARGUMENT...]
// prints the time in milliseconds; exit status 1 when the program ended or
// mapped no dialog within the time limit.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using TClock = std::chrono::steady_clock;
constexpr auto GiveUpAfter = std::chrono::seconds(60);
constexpr int PollMs = 50;

struct TFree {
  void operator()(void* P) const { std::free(P); }
};
template <class T>
using TReply = std::unique_ptr<T, TFree>;

xcb_atom_t Atom(xcb_connection_t* AConn, const char* AName) {
  TReply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
      AConn, xcb_intern_atom(AConn, 0, std::strlen(AName), AName), nullptr));
  return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

struct TWatch {
  xcb_connection_t* Conn = nullptr;
  xcb_atom_t WindowType = XCB_ATOM_NONE;
  xcb_atom_t DialogType = XCB_ATOM_NONE;
};

// The atoms of one property of AWindow; an empty reply when it has none.
TReply<xcb_get_property_reply_t> Property(const TWatch& AWatch,
                                          xcb_window_t AWindow,
                                          xcb_atom_t AName, xcb_atom_t AType) {
  return TReply<xcb_get_property_reply_t>(xcb_get_property_reply(
      AWatch.Conn,
      xcb_get_property(AWatch.Conn, 0, AWindow, AName, AType, 0, 64),
      nullptr));
}

bool IsDialog(const TWatch& AWatch, xcb_window_t AWindow) {
  auto types = Property(AWatch, AWindow, AWatch.WindowType, XCB_ATOM_ATOM);
  if (types) {
    const auto* atoms =
        static_cast<const xcb_atom_t*>(xcb_get_property_value(types.get()));
    const int n = xcb_get_property_value_length(types.get()) / 4;
    for (int i = 0; i < n; ++i)
      if (atoms[i] == AWatch.DialogType) return true;
  }
  auto owner = Property(AWatch, AWindow, XCB_ATOM_WM_TRANSIENT_FOR,
                        XCB_ATOM_WINDOW);
  return owner && xcb_get_property_value_length(owner.get()) >= 4;
}

// Mapping of the root's children is reported from the moment this returns.
bool WatchRoot(TWatch& AWatch) {
  int screenNumber = 0;
  AWatch.Conn = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(AWatch.Conn)) return false;
  const xcb_screen_t* screen =
      xcb_setup_roots_iterator(xcb_get_setup(AWatch.Conn)).data;
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(AWatch.Conn, screen->root, XCB_CW_EVENT_MASK,
                               &mask);
  AWatch.WindowType = Atom(AWatch.Conn, "_NET_WM_WINDOW_TYPE");
  AWatch.DialogType = Atom(AWatch.Conn, "_NET_WM_WINDOW_TYPE_DIALOG");
  return AWatch.DialogType != XCB_ATOM_NONE;  // the round trip is done too
}

pid_t Launch(const TWatch& AWatch, char** AArgs) {
  const pid_t pid = fork();
  if (pid == 0) {
    close(xcb_get_file_descriptor(AWatch.Conn));
    execvp(AArgs[0], AArgs);
    std::perror(AArgs[0]);
    _exit(127);
  }
  return pid;
}

// True when a dialog was mapped; false when the program ended first or the
// connection broke.
bool NextDialogMapped(const TWatch& AWatch, pid_t AProgram, bool& AEnded) {
  while (xcb_generic_event_t* e = xcb_poll_for_event(AWatch.Conn)) {
    TReply<xcb_generic_event_t> event(e);
    if ((e->response_type & 0x7F) != XCB_MAP_NOTIFY) continue;
    const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(e);
    if (!map->override_redirect && IsDialog(AWatch, map->window)) return true;
  }
  AEnded = xcb_connection_has_error(AWatch.Conn) ||
           waitpid(AProgram, nullptr, WNOHANG) == AProgram;
  return false;
}

void Stop(pid_t AProgram) {
  kill(AProgram, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    if (waitpid(AProgram, nullptr, WNOHANG) == AProgram) return;
    usleep(50 * 1000);
  }
  kill(AProgram, SIGKILL);
  waitpid(AProgram, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
  TWatch watch;
  if (argc < 2 || !WatchRoot(watch)) {
    std::fprintf(stderr, "usage: startup-watch PROGRAM [ARGUMENT...] (needs DISPLAY)\n");
    return 2;
  }
  const auto start = TClock::now();
  const pid_t program = Launch(watch, argv + 1);
  pollfd fd{xcb_get_file_descriptor(watch.Conn), POLLIN, 0};
  bool ended = false;
  while (!ended && TClock::now() - start < GiveUpAfter) {
    if (NextDialogMapped(watch, program, ended)) {
      const std::chrono::duration<double, std::milli> ms = TClock::now() - start;
      std::printf("%.1f\n", ms.count());
      std::fflush(stdout);
      Stop(program);
      return 0;
    }
    poll(&fd, 1, PollMs);
  }
  std::fprintf(stderr, "%s: no dialog mapped\n", argv[1]);
  if (!ended) Stop(program);
  return 1;
}
