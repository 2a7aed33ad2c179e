// This account's queue of runs and search tests on their way to the data
// folder, on this PC's own disk (AccountDataFolder() + "Warteschlange/").
// Every record is kept here first and moved to the data folder from here,
// so that a data folder on a file server that went away loses nothing. One
// file per record, named by its place in the queue ("00000042.txt"):
//   Kometora-Warteschlange;1
//   Art=Lauf                      (or Suchtest)
//   Ziel=//server/therapie/Kometora/   (the data folder it is meant for)
//   Spieler=Anna
//   Versucht=nein                 ("ja" once a move was begun)
//   <empty line>
//   <the protocol line, or the detail file's text>
#pragma once

#include <string>
#include <vector>

namespace kometora {

enum class TQueuedKind { qkRun, qkSearchTest };

struct TQueued {
  std::string File;  // the entry's file in the queue
  TQueuedKind Kind = TQueuedKind::qkRun;
  std::string Target;  // the data folder it goes to, ending in "/"
  std::string Player;
  bool Tried = false;  // a move was begun: it may have reached the data folder
  std::string Record;  // the protocol line, or the detail file's text
};

// The account's queue folder, ending in "/"; empty when there is none.
std::string AccountQueueFolder();

class TRecordQueue {
 public:
  explicit TRecordQueue(std::string AFolder);  // ends in "/"

  const std::string& Folder() const { return FFolder; }
  // Keeps the record as the queue's last entry, flushed to disk; the
  // entry's file, or empty when it could not be kept.
  std::string Keep(TQueuedKind AKind, const std::string& ATarget, const std::string& APlayer,
                   const std::string& ARecord) const;
  // The entries in the order kept; a file that is no whole entry (cut off
  // by a crash while it was kept) is left where it is and skipped.
  std::vector<TQueued> Entries() const;
  bool MarkTried(const TQueued& AEntry) const;
  void Remove(const TQueued& AEntry) const;

 private:
  std::string FFolder;
};

}  // namespace kometora
