// make-assets: draws every sprite frame, the star sky, the logo and the
// search sheet's symbols, and synthesises the sounds; writes <root>/Assets,
// <root>/docs/sprites.png and the program's icons in <root>/install/icons.
// Deterministic: the same inputs give the same files.
#include <QGuiApplication>

#include <cstdio>
#include <filesystem>
#include <string>

#include "ArtCommon.h"
#include "ContactSheet.h"
#include "Icon.h"
#include "SearchSymbols.h"
#include "Sounds.h"
#include "SpriteArt.h"

using namespace kometora;
using namespace kometora::art;

namespace {

// Reports the failing path on stderr, so callers only combine the results and carry on.
bool Save(const QImage& AImage, const std::string& AFile) {
  if (SavePng(AImage, AFile)) return true;
  std::fprintf(stderr, "make-assets: cannot write %s\n", AFile.c_str());
  return false;
}

// Each frame goes to Sprites/<FileName>_<n>.png and is also kept in AFrames under its sprite
// number for the contact sheet.
bool WriteSprites(const std::string& AAssets, TAllFrames& AFrames) {
  bool Ok = true;
  for (int s = 0; s < SpriteCount; ++s) {
    const auto Sprite = static_cast<TSpriteId>(s);
    const TSpriteDef& D = SpriteDef(Sprite);
    for (int n = 0; n < D.Frames; ++n) {
      QImage F = PaintSprite(Sprite, n);
      // The &= lets every file be attempted even after one fails.
      Ok &= Save(F, AAssets + "Sprites/" + D.FileName + "_" +
                        std::to_string(n) + ".png");
      AFrames[std::size_t(s)].push_back(std::move(F));
    }
  }
  return Ok;
}

bool WriteSounds(const std::string& AAssets) {
  bool Ok = true;
  for (const TSoundDef& S : SoundDefs()) {
    const std::string File = AAssets + "sound/" + S.FileName + ".wav";
    if (!SaveWav(S.Make(), File)) {
      std::fprintf(stderr, "make-assets: cannot write %s\n", File.c_str());
      Ok = false;
    }
  }
  return Ok;
}

bool WriteSearchSymbols(const std::string& AAssets) {
  bool Ok = true;
  for (const TSymbolPictureDef& D : SymbolPictureDefs)
    Ok &= Save(PaintSearchSymbol(D.Kind), AAssets + SymbolPictureFile(D.Kind));
  return Ok;
}

bool WriteIcons(const std::string& ARoot) {
  bool Ok = true;
  for (int Size : IconSizes) {
    // A size of 48 would give install/icons/48x48/kometora.png. These folders are created here
    // rather than in main.
    const std::string Folder = ARoot + "install/icons/" + std::to_string(Size) +
                               "x" + std::to_string(Size) + "/";
    std::filesystem::create_directories(Folder);
    Ok &= Save(PaintIcon(Size), Folder + "kometora.png");
  }
  return Ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-assets <output root>\n");
    return 2;
  }
  // Fonts need a GUI application, a window system does not.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication App(argc, argv);
  // The trailing slash lets every path below be built by plain concatenation.
  const std::string Root = std::string(argv[1]) + "/";
  const std::string Assets = Root + "Assets/";
  // The folders are created before any writes, since the save helpers only write files.
  for (const char* Dir : {"Assets/Sprites", "Assets/Suchtest", "Assets/sound", "docs"})
    std::filesystem::create_directories(Root + Dir);
  TAllFrames Frames;
  bool Ok = WriteSprites(Assets, Frames);
  Ok &= Save(PaintBackground(), Assets + "Sternenhimmel.png");
  Ok &= Save(PaintLogo(), Assets + "Logo.png");
  Ok &= WriteSearchSymbols(Assets);
  Ok &= WriteSounds(Assets);
  // This must come after WriteSprites, which fills Frames.
  Ok &= Save(ContactSheet(Frames), Root + "docs/sprites.png");
  Ok &= WriteIcons(Root);
  // The exit code is 1 if any file failed, 2 on bad usage, and 0 otherwise.
  return Ok ? 0 : 1;
}
