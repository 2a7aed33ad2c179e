// The two levels of the shared data folder in C:\ProgramData (the
// publisher's folder "Velmora", then the program's "Kometora" in it), made
// and checked so that nobody gains rights through them.
//
// Any account can make either level before the installer runs, or put a
// junction in its place. An installer that then gave every user the right to
// change the folder would give that right wherever the junction leads (the
// program's own folder, where a replaced DLL runs in every account), and a
// folder a standard user owns can have its list changed by that user at any
// time. So a level that is a link, no folder, or owned by anyone but the
// administrators, the system or the account that asks is refused, before
// anything is changed. A standard user can make no folder that one of these
// owns. Wine keeps no owners and makes no junctions: the decision is a table
// of its own (JudgeFolderLevel), tested apart from the system.
#pragma once

#include <string>

namespace kometora {

enum class TFolderOwner { foAdministrators, foSystem, foThisAccount, foOther, foUnknown };

// What the system says of one level; a failing query leaves foUnknown.
struct TFolderFacts {
  bool Exists = false;
  bool Known = false;  // its attributes could be read
  bool Folder = false;
  bool Link = false;  // a junction, symbolic link or other reparse point
  TFolderOwner Owner = TFolderOwner::foUnknown;
};

enum class TFolderVerdict {
  fvMake,          // missing: made with the list of its own
  fvTake,          // a plain folder of a trusted owner
  fvLink,          // a link, or something else than a folder: refused
  fvForeignOwner,  // owned by another account: refused
  fvUnknown,       // the system did not say: refused
};

TFolderVerdict JudgeFolderLevel(const TFolderFacts& AFacts);

// What the installer does with the data folder: both levels checked and, when
// missing, made; then each given the administrators as owner and its
// protected list (the data folder's carried down to what is already inside).
enum class TDataFolderSetup {
  dsDone = 0,
  dsLink = 10,          // exit codes of the installer's helper, read by kometora.nsi
  dsForeignOwner = 11,
  dsFailed = 12,
};

// Sets up ACommonFolder + "Velmora/Kometora" (ACommonFolder ends in "/") for
// the installer, which runs as an administrator.
TDataFolderSetup SetUpDataFolderAsAdministrator(const std::string& ACommonFolder);

// Writes the machine's setting file AFile (in the publisher's folder) for
// the installer, which runs as an administrator: replaced whole, then given
// the administrators as owner and a protected list that lets users read it
// and nothing more. An empty AText removes the file. True when done.
bool WriteMachineSettingAsAdministrator(const std::string& AFile, const std::string& AText);

// The program making AFolder (the data folder, without trailing delimiter)
// itself: the same refusal for both levels, the data folder made with its
// list; the owner stays the account's. True when the folder may be used.
bool MakeDataFolderAsUser(const std::string& AFolder);

}  // namespace kometora
