// A copy of the decoded pictures in the user's cache folder.
//
// Decoding every PNG file is most of the program's start-up. The copy holds
// each picture exactly as the store keeps it (premultiplied pixels and
// coverage mask) together with the stamp of the file it came from, so a
// start after the first reads all pictures in one piece. Any change to a
// file, the folder or the copy's format makes the copy stale, and the files
// are decoded again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "UAssets.h"

namespace kometora {

// What identifies one version of a file: a file replaced, rewritten or
// touched has another stamp. A missing file has the all-zero stamp.
struct TFileStamp {
  std::uint64_t Size = 0;
  std::uint64_t Inode = 0;
  std::uint64_t Device = 0;
  std::int64_t ModifiedNs = 0;
  std::int64_t ChangedNs = 0;
  std::uint32_t Type = 0;  // the file-type bits of st_mode
  std::uint32_t Unused = 0;
  bool operator==(const TFileStamp&) const = default;
  // Something that is not a folder is there (a link counts as what it
  // points to).
  bool Exists() const;
};

TFileStamp StampOf(const std::string& APath);

// What loading one file gave.
struct TLoadedFile {
  bool Exists = false;
  bool WantMask = false;  // a frame of a pixel-exact sprite
  TPicture Image;         // null when missing or unreadable
  TByteArr Mask;          // with WantMask, when the picture was decoded
};

// The copy's place: "kometora/pictures.cache" in $XDG_CACHE_HOME, else in
// $HOME/.cache, else in the home folder of the user's account; empty when
// there is none.
std::string DefaultPictureCacheFile();

// Fills the pictures and masks of AFiles (Exists and WantMask set by the
// caller) from ACacheFile when it was written for AFolder with files of
// exactly AStamps (one per entry of AFiles). False when there is no such
// copy or it does not hold together; AFiles is then unchanged.
bool ReadPictureCache(const std::string& ACacheFile, const std::string& AFolder,
                      const std::vector<TFileStamp>& AStamps,
                      std::vector<TLoadedFile>& AFiles);

// Replaces ACacheFile (its folder made when missing) with the results of
// one load. False when it cannot be written; the old copy then stays.
bool WritePictureCache(const std::string& ACacheFile, const std::string& AFolder,
                       const std::vector<TFileStamp>& AStamps,
                       const std::vector<TLoadedFile>& AFiles);

}  // namespace kometora
