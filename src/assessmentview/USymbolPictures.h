// The pictures of the search sheet's symbols: one table that the asset
// generator writes and the window reads, so the two never disagree on a
// name. Free of Qt.
#pragma once

#include <array>
#include <string>

namespace kometora {

enum class TSymbolPicture { Comet, Star, Stone };

struct TSymbolPictureDef {
  TSymbolPicture Picture;
  const char* FileName;  // in SymbolPictureFolder, without ".png"
};

inline constexpr std::array SymbolPictureDefs{
    TSymbolPictureDef{TSymbolPicture::Comet, "Komet"},
    TSymbolPictureDef{TSymbolPicture::Star, "Stern"},
    TSymbolPictureDef{TSymbolPicture::Stone, "Stein"},
};

// Below the asset folder.
inline constexpr const char* SymbolPictureFolder = "Suchtest/";
// Width and height of every picture; the symbol fills about 80 % of it.
inline constexpr int SymbolPicturePixels = 128;

inline std::string SymbolPictureFile(TSymbolPicture APicture) {
  return std::string(SymbolPictureFolder) +
         SymbolPictureDefs[static_cast<std::size_t>(APicture)].FileName + ".png";
}

}  // namespace kometora
