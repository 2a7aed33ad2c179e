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

#include "assets/UAssets.h"
#include "platform/UFileStamp.h"

namespace kometora {

// What loading one file gave.
struct TLoadedFile {
  bool Exists = false;
  bool WantMask = false;  // a frame of a pixel-exact sprite
  TPicture Image;         // null when missing or unreadable
  TByteArr Mask;          // with WantMask, when the picture was decoded
};

// The copy's place: "kometora/pictures.cache" in the user's cache folder
// (UserCacheFolder); empty when there is none.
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
