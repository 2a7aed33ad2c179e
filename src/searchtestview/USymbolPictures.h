// The pictures of the search sheet's symbols: one table that the asset
// generator writes and the window reads, so the two never disagree on a
// name. Each picture is a square that a symbol's circle (SymbolSize across)
// fills; the drawing stays inside that circle.
#pragma once

#include <array>
#include <string>

#include "searchtest/USheet.h"

namespace kometora {

struct TSymbolPictureDef {
  TSymbolKind Kind;
  const char* FileName;  // in SymbolPictureFolder, without ".png"
};

inline constexpr std::array SymbolPictureDefs{
    TSymbolPictureDef{TSymbolKind::skComet, "Komet"},
    TSymbolPictureDef{TSymbolKind::skStar, "Stern"},
    TSymbolPictureDef{TSymbolKind::skStone, "Stein"},
};

// Below the asset folder.
inline constexpr const char* SymbolPictureFolder = "Suchtest/";
// Width and height of every picture: enough for a printed page.
inline constexpr int SymbolPicturePixels = 192;

inline const TSymbolPictureDef& SymbolPictureDef(TSymbolKind AKind) {
  return SymbolPictureDefs[static_cast<std::size_t>(AKind)];
}

inline std::string SymbolPictureFile(TSymbolKind AKind) {
  return std::string(SymbolPictureFolder) + SymbolPictureDef(AKind).FileName + ".png";
}

}  // namespace kometora
