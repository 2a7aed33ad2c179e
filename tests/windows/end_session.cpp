// end-session TITLE: sends the top-level window of that title what Windows
// sends every window at log-off, WM_QUERYENDSESSION and then WM_ENDSESSION,
// and returns as Windows would before it ends the process. Exit 0 when the
// window agreed to end, 1 when it refused, 2 for a wrong call, 3 when no
// such window shows, 4 when it did not answer the question.
#include <windows.h>

#include <cstdio>

namespace {

constexpr UINT AnswerWithinMs = 30000;
constexpr UINT EndAnswerWithinMs = 5000;

bool AskToEnd(HWND AWindow, DWORD_PTR& AAgreed) {
  if (SendMessageTimeoutW(AWindow, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL,
                          AnswerWithinMs, &AAgreed) != 0)
    return true;
  fwprintf(stderr, L"WM_QUERYENDSESSION: error %lu\n", GetLastError());
  return false;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  const HWND window = FindWindowW(nullptr, argv[1]);
  if (window == nullptr) return 3;
  DWORD_PTR agreed = 0;
  if (!AskToEnd(window, agreed)) return 4;
  // The program may end while it handles this one, and Windows does not
  // wait for its answer either.
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(window, WM_ENDSESSION, agreed != 0 ? TRUE : FALSE, ENDSESSION_LOGOFF,
                      SMTO_NORMAL, EndAnswerWithinMs, &ignored);
  return agreed != 0 ? 0 : 1;
}
