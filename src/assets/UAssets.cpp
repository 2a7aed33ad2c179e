#include "assets/UAssets.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <mutex>
#include <numeric>
#include <system_error>
#include <thread>

#include "platform/UFileUtil.h"
#include "game/UGame.h"
#include "assets/UPictureCache.h"
#include "platform/UPixelArena.h"
#include "base/UPngImage.h"
#include "platform/UProgramFolder.h"

namespace kometora {

namespace fs = std::filesystem;

namespace {

const char* const Unreadable = " (nicht lesbar)";

// x * a / 255, rounded, without a division.
inline std::uint32_t MulAlpha(std::uint32_t X, std::uint32_t A) {
  const std::uint32_t T = X * A + 128;
  return (T + (T >> 8)) >> 8;
}

void Premultiply(std::uint32_t* P, std::size_t N) {
  for (std::size_t i = 0; i < N; ++i) {
    const std::uint32_t C = P[i], A = C >> 24;
    if (A == 255) continue;
    P[i] = A == 0 ? 0u
                  : (C & 0xFF000000u) | MulAlpha((C >> 16) & 0xFF, A) << 16 |
                        MulAlpha((C >> 8) & 0xFF, A) << 8 | MulAlpha(C & 0xFF, A);
  }
}

// 1 wherever alpha is above 0, however faint: anything visible collides.
void MaskRow(const std::uint32_t* P, std::size_t N, std::uint8_t* AMask) {
  for (std::size_t i = 0; i < N; ++i) AMask[i] = (P[i] >> 24) != 0;
}

// More threads than this find too little work among the asset files.
constexpr unsigned MaxLoadThreads = 8;

// Runs AWork once for every index below ACount, on every core, and returns
// when all runs are done. A worker's exception is thrown again here.
void ForEachOnAllCores(std::size_t ACount,
                       const std::function<void(std::size_t)>& AWork) {
  std::atomic<std::size_t> Next{0};
  std::exception_ptr Failure;
  std::mutex FailureLock;
  auto Worker = [&] {
    try {
      for (std::size_t i; (i = Next.fetch_add(1)) < ACount;) AWork(i);
    } catch (...) {
      const std::lock_guard<std::mutex> Lock(FailureLock);
      if (!Failure) Failure = std::current_exception();
    }
  };
  const unsigned Cores =
      std::clamp(std::thread::hardware_concurrency(), 1u, MaxLoadThreads);
  std::vector<std::thread> Helpers;
  try {
    for (unsigned c = 1; c < Cores && c < ACount; ++c)
      Helpers.emplace_back(Worker);
  } catch (const std::system_error&) {
    // Fewer threads than cores: the ones there share the work.
  }
  Worker();
  for (std::thread& T : Helpers) T.join();
  if (Failure) std::rethrow_exception(Failure);
}

}  // namespace

// One file of the folder on its way from the disk to the store; the result
// goes to *File.
struct TAssets::TLoad {
  std::string Path;
  TLoadedFile* File = nullptr;
  std::vector<std::uint8_t> Bytes;  // the whole file, until decoded
  TPngHeader Header;
  bool HeaderRead = false;

  std::size_t PixelCount() const {
    return HeaderRead ? std::size_t(Header.Width) * std::size_t(Header.Height)
                      : 0;
  }
  void Read();
  void Decode(const std::shared_ptr<TPixelArena>& AArena);
};

void TAssets::TLoad::Read() {
  File->Exists = StampOf(Path).Exists();
  HeaderRead = File->Exists && ReadWholeFile(Path, Bytes, TLinks::lkFollow, PngMaxFileBytes) &&
               ReadPngHeader(Bytes.data(), Bytes.size(), Header);
}

// Straight into the store's memory; each row is premultiplied and masked
// while it is still in the cache.
void TAssets::TLoad::Decode(const std::shared_ptr<TPixelArena>& AArena) {
  std::uint32_t* Pixels = HeaderRead ? AArena->Take(PixelCount()) : nullptr;
  const std::size_t W = std::size_t(Header.Width);
  TByteArr& Mask = File->Mask;
  if (File->WantMask && Pixels) Mask.assign(PixelCount(), 1);
  const bool Alpha = Header.HasAlpha;
  const TPngRowDone Finish = [&](std::uint32_t* ARow, std::int32_t AY) {
    if (!Alpha) return;
    if (!Mask.empty()) MaskRow(ARow, W, Mask.data() + W * std::size_t(AY));
    Premultiply(ARow, W);
  };
  if (Pixels && DecodePngInto(Bytes.data(), Bytes.size(), Header, Pixels,
                              Finish)) {
    auto Picture = std::make_shared<TImage>();
    Picture->Width = Header.Width;
    Picture->Height = Header.Height;
    Picture->Stride = Header.Width * 4;
    Picture->HasAlpha = Alpha;
    Picture->Pixels = Pixels;
    Picture->Memory = AArena;
    File->Image = std::move(Picture);
  } else {
    Mask = TByteArr();
  }
  Bytes = std::vector<std::uint8_t>();
}

std::string FindAssetsFolder(const std::string& ABase) {
  const std::string Base = WithDelimiter(ABase);
  const std::string Found = FindNearProgram(Base, {"Assets/"}, "Sprites");
  if (Found.empty()) return Base + "Assets/";
  std::error_code Ec;
  // UTF-8 both ways: a narrow path is read as ANSI on Windows.
  fs::path Full = fs::absolute(PathOf(Base + Found), Ec);
  if (Ec) Full = PathOf(Base + Found);
  const std::u8string Text = Full.lexically_normal().generic_u8string();
  return WithDelimiter(std::string(Text.begin(), Text.end()));
}

std::string FindAssetsFolder() { return FindAssetsFolder(ExecutableFolder()); }

// Every frame of every sprite in table order, then the background and the
// logo: the order of the Missing list. AFiles gets one entry per file.
std::vector<TAssets::TLoad> TAssets::ListFiles(std::vector<TLoadedFile>& AFiles) const {
  std::vector<TLoad> Loads;
  AFiles.clear();
  for (int s = 0; s < SpriteCount; ++s) {
    const TSpriteDef& D = SpriteDef(static_cast<TSpriteId>(s));
    for (int n = 0; n < D.Frames; ++n) {
      Loads.emplace_back().Path = FFolder + "Sprites/" + D.FileName + "_" +
                                  std::to_string(n) + ".png";
      AFiles.emplace_back().WantMask = D.Mask == TMaskKind::mkPrecise;
    }
  }
  for (const char* Name : {"Sternenhimmel.png", "Logo.png"}) {
    Loads.emplace_back().Path = FFolder + Name;
    AFiles.emplace_back();
  }
  for (std::size_t i = 0; i < Loads.size(); ++i) Loads[i].File = &AFiles[i];
  return Loads;
}

void TAssets::Keep(const TLoad& ALoad, TPicture& AImage, TByteArr* AMask) {
  const std::string Name = Utf8Of(PathOf(ALoad.Path).filename());
  TLoadedFile& File = *ALoad.File;
  if (!File.Exists)
    FMissing.push_back(Name);
  else if (!File.Image)
    FMissing.push_back(Name + Unreadable);
  AImage = std::move(File.Image);
  if (AMask) *AMask = std::move(File.Mask);
}

// ALoads in the order of ListFiles.
void TAssets::KeepSprites(const std::vector<TLoad>& ALoads) {
  std::size_t Next = 0;
  for (int s = 0; s < SpriteCount; ++s) {
    const TSpriteDef& D = SpriteDef(static_cast<TSpriteId>(s));
    const bool Precise = D.Mask == TMaskKind::mkPrecise;
    const std::size_t N = D.Frames > 0 ? std::size_t(D.Frames) : 0;
    FSprites[std::size_t(s)].assign(N, nullptr);
    FMasks[std::size_t(s)].assign(Precise ? N : 0, TByteArr());
    for (std::size_t n = 0; n < N; ++n) {
      TPicture& Picture = FSprites[std::size_t(s)][n];
      Keep(ALoads[Next++], Picture, Precise ? &FMasks[std::size_t(s)][n] : nullptr);
      // A frame of another size is drawn but has no mask: its bytes would
      // not line up with the sprite's rows even when the count happened to
      // match.
      if (Precise && !(Picture && Picture->Width == D.W && Picture->Height == D.H))
        FMasks[std::size_t(s)][n] = TByteArr();
    }
  }
}

TAssets::~TAssets() {
  if (FCacheWriter.joinable()) FCacheWriter.join();
}

void TAssets::LoadFolder(const std::string& AFolder, const std::string& ACacheFile) {
  if (FCacheWriter.joinable()) FCacheWriter.join();
  FFolder = WithDelimiter(AFolder);
  FMissing.clear();
  std::vector<TLoadedFile> Files;
  std::vector<TLoad> Loads = ListFiles(Files);
  std::vector<TFileStamp> Stamps;
  FFromCache = false;
  if (!ACacheFile.empty()) {
    for (TLoad& L : Loads) {
      Stamps.push_back(StampOf(L.Path));
      L.File->Exists = Stamps.back().Exists();
    }
    FFromCache = ReadPictureCache(ACacheFile, FFolder, Stamps, Files);
  }
  if (!FFromCache) {
    Decode(Loads);
    // The writer gets its own list: the pictures are shared and never
    // change, the masks are copied. A copy that cannot be written only costs
    // the next start its speed.
    if (!ACacheFile.empty()) {
      auto Write = [ACacheFile, Folder = FFolder, Stamps, Copy = Files] {
        WritePictureCache(ACacheFile, Folder, Stamps, Copy);
      };
      try {
        FCacheWriter = std::thread(Write);
      } catch (const std::system_error&) {
        Write();  // no thread to be had: write it now
      }
    }
  }
  KeepSprites(Loads);
  Keep(Loads[Loads.size() - 2], FBackground, nullptr);
  Keep(Loads[Loads.size() - 1], FLogo, nullptr);
}

// Reads and decodes every file on all cores.
void TAssets::Decode(std::vector<TLoad>& ALoads) {
  ForEachOnAllCores(ALoads.size(), [&ALoads](std::size_t i) { ALoads[i].Read(); });
  std::size_t Pixels = 0;
  for (const TLoad& L : ALoads) Pixels += L.PixelCount();
  const auto Arena = std::make_shared<TPixelArena>(Pixels);
  // Largest first, so that no core is left with a big picture at the end.
  std::vector<std::size_t> Order(ALoads.size());
  std::iota(Order.begin(), Order.end(), std::size_t(0));
  std::stable_sort(Order.begin(), Order.end(), [&ALoads](auto a, auto b) {
    return ALoads[a].PixelCount() > ALoads[b].PixelCount();
  });
  ForEachOnAllCores(Order.size(), [&](std::size_t i) {
    ALoads[Order[i]].Decode(Arena);
  });
}

void TAssets::ForEachMask(const TMaskSink& ASink) const {
  for (int s = 0; s < SpriteCount; ++s) {
    const auto Sprite = static_cast<TSpriteId>(s);
    const TSpriteDef& D = SpriteDef(Sprite);
    const std::size_t Size = std::size_t(D.W) * std::size_t(D.H);
    const auto& List = FMasks[std::size_t(s)];
    for (std::size_t n = 0; n < List.size(); ++n)
      if (List[n].size() == Size) ASink(Sprite, int(n), List[n]);
  }
}

void TAssets::ApplyMasks(TGame& AGame) const {
  ForEachMask([&AGame](TSpriteId ASprite, int AFrame, const TByteArr& AMask) {
    AGame.SetMask(ASprite, AFrame, AMask);
  });
}

const TImage* TAssets::Frame(TSpriteId ASprite, int AIndex) const {
  const TFrames& F = Sprites(ASprite);
  if (AIndex < 0 || std::size_t(AIndex) >= F.size()) return nullptr;
  return F[std::size_t(AIndex)].get();
}

// An id outside the table has no frames and no masks.
const TFrames& TAssets::Sprites(TSpriteId ASprite) const {
  static const TFrames None;
  const auto S = static_cast<std::size_t>(ASprite);
  return S < FSprites.size() ? FSprites[S] : None;
}

const std::vector<TByteArr>& TAssets::Masks(TSpriteId ASprite) const {
  static const std::vector<TByteArr> None;
  const auto S = static_cast<std::size_t>(ASprite);
  return S < FMasks.size() ? FMasks[S] : None;
}

}  // namespace kometora
