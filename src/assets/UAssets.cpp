#include "UAssets.h"

#include <filesystem>
#include <system_error>

#include "UPngImage.h"
#include "UProgramFolder.h"

namespace kometora {

namespace fs = std::filesystem;

namespace {

const char* const Unreadable = " (nicht lesbar)";

bool IsFile(const std::string& APath) {
  std::error_code Ec;
  return fs::exists(APath, Ec) && !fs::is_directory(APath, Ec);
}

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
TByteArr CoverageMask(const std::uint32_t* P, std::size_t N, bool AHasAlpha) {
  TByteArr Mask(N, 1);
  if (!AHasAlpha) return Mask;
  std::uint8_t* M = Mask.data();
  for (std::size_t i = 0; i < N; ++i) M[i] = (P[i] >> 24) != 0;
  return Mask;
}

}  // namespace

std::string FindAssetsFolder(const std::string& ABase) {
  const std::string Base = WithDelimiter(ABase);
  const std::string Found = FindNearProgram(Base, {"Assets/"}, "Sprites");
  if (Found.empty()) return Base + "Assets/";
  std::error_code Ec;
  fs::path Full = fs::absolute(fs::path(Base + Found), Ec);
  if (Ec) Full = fs::path(Base + Found);
  return WithDelimiter(Full.lexically_normal().string());
}

std::string FindAssetsFolder() { return FindAssetsFolder(ExecutableFolder()); }

void TAssets::LoadImage(const std::string& AFileName, bool AWantMask,
                        TPicture& AImage, TByteArr& AMask) {
  AImage.reset();
  AMask.clear();
  const std::string Name = fs::path(AFileName).filename().string();
  if (!IsFile(AFileName)) {
    FMissing.push_back(Name);
    return;
  }
  TPngPixels Png;
  if (!ReadWholeFile(AFileName, FBytes) ||
      !DecodePng(FBytes.data(), FBytes.size(), Png)) {
    FMissing.push_back(Name + Unreadable);
    return;
  }
  if (AWantMask)
    AMask = CoverageMask(Png.Pixels.data(), Png.Pixels.size(), Png.HasAlpha);
  if (Png.HasAlpha) Premultiply(Png.Pixels.data(), Png.Pixels.size());
  auto Image = std::make_shared<TImage>();
  Image->Width = Png.Width;
  Image->Height = Png.Height;
  Image->Stride = Png.Width * 4;
  Image->HasAlpha = Png.HasAlpha;
  Image->Pixels = std::move(Png.Pixels);
  AImage = std::move(Image);
}

void TAssets::LoadSprite(TSpriteId ASprite) {
  const TSpriteDef& D = SpriteDef(ASprite);
  const auto S = static_cast<std::size_t>(ASprite);
  const bool Precise = D.Mask == TMaskKind::mkPrecise;
  const int N = D.Frames > 0 ? D.Frames : 0;
  FSprites[S].assign(std::size_t(N), nullptr);
  FMasks[S].assign(Precise ? std::size_t(N) : 0, TByteArr());
  for (int n = 0; n < N; ++n) {
    const std::string File = FFolder + "Sprites/" + D.FileName + "_" +
                             std::to_string(n) + ".png";
    TByteArr Mask;
    LoadImage(File, Precise, FSprites[S][n], Mask);
    const TImage* P = FSprites[S][n].get();
    // A frame of another size is drawn but has no mask: its bytes would not
    // line up with the sprite's rows even when the count happened to match.
    if (Precise && P && P->Width == D.W && P->Height == D.H)
      FMasks[S][n] = std::move(Mask);
  }
}

void TAssets::LoadFolder(const std::string& AFolder) {
  FFolder = WithDelimiter(AFolder);
  FMissing.clear();
  for (int s = 0; s < SpriteCount; ++s) LoadSprite(static_cast<TSpriteId>(s));
  TByteArr NoMask;
  LoadImage(FFolder + "Sternenhimmel.png", false, FBackground, NoMask);
  LoadImage(FFolder + "Logo.png", false, FLogo, NoMask);
  FBytes = std::vector<std::uint8_t>();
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
