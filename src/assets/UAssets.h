// The asset store: finds the asset folder, loads every sprite frame, the
// star-sky background and the logo, and derives the collision masks of the
// pixel-exact sprites from the frames' transparency.
//
// Free of Qt on purpose: pictures are held as TImage (below), which the
// window wraps without copying, e.g.
//   QImage(reinterpret_cast<const uchar*>(P->Pixels), P->Width,
//          P->Height, P->Stride, QImage::Format_ARGB32_Premultiplied)
//
// The files are read and decoded on every core; all workers have finished
// when LoadFolder returns, and its results are the same as one after the
// other.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/UGameTables.h"

namespace kometora {

class TGame;
class TPixelArena;
struct TLoadedFile;

// A decoded picture. Each pixel is one std::uint32_t 0xAARRGGBB in native
// byte order, colour PREMULTIPLIED by alpha (QImage's ARGB32_Premultiplied
// layout). Rows are Stride bytes apart (Stride == Width * 4). Never empty:
// Width and Height are at least 1.
struct TImage {
  std::int32_t Width = 0;   // pixels
  std::int32_t Height = 0;  // pixels
  std::int32_t Stride = 0;  // bytes per row
  bool HasAlpha = false;    // the file had an alpha channel or tRNS
  const std::uint32_t* Pixels = nullptr;  // Width * Height
  // The memory that Pixels points into, shared by the pictures of one load.
  std::shared_ptr<const TPixelArena> Memory;
};

// Pictures are immutable once loaded and shared by reference; an absent
// picture (missing or unreadable file) is a null pointer.
using TPicture = std::shared_ptr<const TImage>;
using TFrames = std::vector<TPicture>;  // one entry per animation frame

// Receives one coverage mask: sprite, frame number, W x H bytes row-major.
using TMaskSink =
    std::function<void(TSpriteId ASprite, int AFrame, const TByteArr& AMask)>;

// The asset folder with a trailing '/': the first of "Assets/",
// "../Assets/", "../../Assets/" beside the running executable that has a
// "Sprites" subfolder, with the ".." parts resolved; otherwise
// <executable folder>/Assets/.
std::string FindAssetsFolder();
// The same search starting from ABase (a folder) instead of the executable's.
std::string FindAssetsFolder(const std::string& ABase);

class TAssets {
 public:
  TAssets() = default;
  // Waits for a cache file still being written.
  ~TAssets();
  TAssets(const TAssets&) = delete;
  TAssets& operator=(const TAssets&) = delete;

  // Loads everything from AFolder, replacing what was loaded before. Never
  // stops early: missing and unreadable files are only listed in Missing().
  // With ACacheFile, the decoded pictures are taken from that copy when it
  // is up to date, and the copy is written anew when it is not, on a thread
  // of its own so that the start does not wait for the disk (see
  // UPictureCache.h); the results are the same either way.
  void LoadFolder(const std::string& AFolder, const std::string& ACacheFile = {});
  // Whether the last LoadFolder took the pictures from the cache file.
  bool FromCache() const { return FFromCache; }

  // Hands every mask of table size to AGame.SetMask.
  void ApplyMasks(TGame& AGame) const;
  // The same masks, in the same order, to any receiver.
  void ForEachMask(const TMaskSink& ASink) const;

  // The picture of one frame; nullptr when AIndex is out of range or the
  // frame is missing or unreadable. Valid until the next LoadFolder or the
  // end of this object.
  const TImage* Frame(TSpriteId ASprite, int AIndex) const;

  const std::string& Folder() const { return FFolder; }
  // File names (without folder) missing or unreadable, in the order met;
  // an unreadable one carries the suffix " (nicht lesbar)".
  const std::vector<std::string>& Missing() const { return FMissing; }
  // All frames of a sprite (Frames entries after LoadFolder, null ones absent).
  const TFrames& Sprites(TSpriteId ASprite) const;
  // The coverage masks of a pixel-exact sprite, one per frame; an empty
  // mask means none (file missing, unreadable or not of table size).
  const std::vector<TByteArr>& Masks(TSpriteId ASprite) const;
  // nullptr when missing or unreadable.
  const TImage* Background() const { return FBackground.get(); }
  const TImage* Logo() const { return FLogo.get(); }

 private:
  struct TLoad;  // one file: its name, bytes and where its result goes
  std::vector<TLoad> ListFiles(std::vector<TLoadedFile>& AFiles) const;
  static void Decode(std::vector<TLoad>& ALoads);
  void Keep(const TLoad& ALoad, TPicture& AImage, TByteArr* AMask);
  void KeepSprites(const std::vector<TLoad>& ALoads);

  std::string FFolder;
  std::vector<std::string> FMissing;
  std::array<std::vector<TByteArr>, SpriteCount> FMasks;
  std::array<TFrames, SpriteCount> FSprites;
  TPicture FBackground;
  TPicture FLogo;
  bool FFromCache = false;
  std::thread FCacheWriter;
};

}  // namespace kometora
