/*
 * Saves and restores the results of one picture load as a single file: a header, the folder name,
 * one fixed-size entry per file, then all pixels as 32-bit words, and last all mask bytes.
 * WritePictureCache builds the header and entries from the loaded files, hashes them, appends
 * pixels and masks in file order and replaces the file in one step. ReadPictureCache runs
 * TCacheReader over a copy of the caller's files. The reader checks header, folder, entries, hash
 * and total size before reading any pixel, and only then are the results moved back. All pictures
 * read share one pixel arena.
 */
#include "assets/UPictureCache.h"

#include <cstddef>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <type_traits>

#include "platform/UFileUtil.h"
#include "platform/UPixelArena.h"

namespace kometora {

namespace {

// Raised whenever what the copy holds or how the pictures are prepared
// (premultiplying, masks) changes.
constexpr std::uint32_t FormatVersion = 1;
constexpr char Magic[8] = {'K', 'M', 'T', 'P', 'I', 'C', 'S', '\n'};
// Far above any picture of the program; keeps sizes of a damaged copy from
// overflowing.
constexpr std::int32_t MaxSide = 1 << 15;
// Longest folder name stored; writer and reader both refuse a longer one.
constexpr std::size_t MaxFolderBytes = 4096;

// Read and written as raw bytes at offset 0, so this layout is the file format. Pixels counts
// 32-bit pixels and MaskBytes counts bytes, both summed over all entries.
struct THeader {
  char Magic[8];
  std::uint32_t Version;
  std::uint32_t Files;
  std::uint64_t Pixels;
  std::uint64_t MaskBytes;
  std::uint64_t FolderBytes;
  std::uint64_t Check;  // FNV-1a over the header before it, folder and entries
};

// One record per file, in the order of the stamps. Width and Height stay 0 unless Decoded is set.
struct TEntry {
  TFileStamp Stamp;
  std::int32_t Width;
  std::int32_t Height;
  std::uint8_t Exists;
  std::uint8_t Decoded;
  std::uint8_t HasAlpha;
  std::uint8_t HasMask;
  std::uint32_t Unused;
};

// Both records are copied to and from the file with raw reads and appends, which needs trivially
// copyable types.
static_assert(std::is_trivially_copyable_v<THeader> &&
              std::is_trivially_copyable_v<TEntry>);

// FNV-1a, 64 bits: cheap, and any damage to the few kilobytes it covers
// shows. The pixels are not covered; hashing them would cost what the cache
// saves.
std::uint64_t Fnv1a(const void* AData, std::size_t ACount,
                    std::uint64_t AHash = 14695981039346656037ull) {
  const auto* bytes = static_cast<const unsigned char*>(AData);
  for (std::size_t i = 0; i < ACount; ++i) AHash = (AHash ^ bytes[i]) * 1099511628211ull;
  return AHash;
}

std::uint64_t CheckOf(const THeader& AHeader, const std::string& AFolder,
                      const std::vector<TEntry>& AEntries) {
  // Hashes the header only up to Check, so the stored hash never covers itself.
  std::uint64_t hash = Fnv1a(&AHeader, offsetof(THeader, Check));
  hash = Fnv1a(AFolder.data(), AFolder.size(), hash);
  return Fnv1a(AEntries.data(), AEntries.size() * sizeof(TEntry), hash);
}

std::size_t Area(const TEntry& AEntry) {
  // Widened before multiplying; for a checked entry the largest area is 32768 × 32768 = 2^30.
  return std::size_t(AEntry.Width) * std::size_t(AEntry.Height);
}

// An entry that the loader could have written for a file with this stamp.
bool EntryFits(const TEntry& AEntry, const TFileStamp& AStamp, const TLoadedFile& AFile) {
  // A file without a decoded picture needs an all-zero entry. A decoded one must exist, have sides
  // in 1..MaxSide and carry a mask exactly when the caller wants one, so changed mask wishes make
  // the copy stale.
  if (!(AEntry.Stamp == AStamp) || AEntry.Exists != AFile.Exists) return false;
  if (!AEntry.Decoded)
    return !AEntry.HasMask && !AEntry.HasAlpha && AEntry.Width == 0 && AEntry.Height == 0;
  return AEntry.Exists && AEntry.Width >= 1 && AEntry.Width <= MaxSide &&
         AEntry.Height >= 1 && AEntry.Height <= MaxSide &&
         AEntry.HasAlpha <= 1 && AEntry.HasMask == (AFile.WantMask ? 1 : 0);
}

// Reads one copy front to back. FOffset marks the end of what has been checked so far.
class TCacheReader {
 public:
  explicit TCacheReader(const TReadFile& AFile) : FFile(AFile) {}

  bool Read(const std::string& AFolder, const std::vector<TFileStamp>& AStamps,
            std::vector<TLoadedFile>& AFiles) {
    // The short-circuit order matters: entries, hash and total file size are all checked before
    // ReadPictures sizes an arena from FHeader.Pixels.
    return ReadHeader(AFolder, AStamps.size()) && ReadEntries(AStamps, AFiles) &&
           CheckOf(FHeader, AFolder, FEntries) == FHeader.Check && SizeMatches() &&
           ReadPictures(AFiles);
  }

 private:
  bool ReadHeader(const std::string& AFolder, std::size_t AFiles) {
    // FolderBytes must equal the caller's folder length, which is itself capped, so the stored
    // length never sizes an allocation on its own.
    if (!FFile.ReadAt(&FHeader, sizeof FHeader, 0) ||
        std::memcmp(FHeader.Magic, Magic, sizeof Magic) != 0 ||
        FHeader.Version != FormatVersion || FHeader.Files != AFiles ||
        FHeader.FolderBytes != AFolder.size() || AFolder.size() > MaxFolderBytes)
      return false;
    std::string folder(AFolder.size(), '\0');
    FOffset = sizeof FHeader;
    if (!FFile.ReadAt(folder.data(), folder.size(), FOffset)) return false;
    FOffset += folder.size();
    // The compare is exact, byte by byte: the same folder in other letter case makes the copy
    // stale.
    return folder == AFolder;
  }

  bool ReadEntries(const std::vector<TFileStamp>& AStamps,
                   const std::vector<TLoadedFile>& AFiles) {
    // Sized from the caller's stamps; Files was already checked to match them.
    FEntries.resize(AStamps.size());
    if (!FFile.ReadAt(FEntries.data(), FEntries.size() * sizeof(TEntry), FOffset))
      return false;
    FOffset += FEntries.size() * sizeof(TEntry);
    std::uint64_t pixels = 0, maskBytes = 0;
    for (std::size_t i = 0; i < FEntries.size(); ++i) {
      const TEntry& entry = FEntries[i];
      if (!EntryFits(entry, AStamps[i], AFiles[i])) return false;
      if (entry.Decoded) pixels += Area(entry);
      if (entry.HasMask) maskBytes += Area(entry);
    }
    // The recounted sums must equal the header. For example, two decoded 10×10 pictures, one with
    // a mask, give Pixels 200 and MaskBytes 100.
    return pixels == FHeader.Pixels && maskBytes == FHeader.MaskBytes;
  }

  bool SizeMatches() const {
    // The file must end right after the last mask byte; with the example above that is FOffset +
    // 800 + 100.
    return FFile.Size() == FOffset + FHeader.Pixels * 4 + FHeader.MaskBytes;
  }

  bool ReadPictures(std::vector<TLoadedFile>& AFiles) {
    // Each image holds the arena as Memory, so the block lives until the last image goes.
    const auto arena = std::make_shared<TPixelArena>(FHeader.Pixels);
    std::uint32_t* pixels = arena->Take(FHeader.Pixels);
    TByteArr masks(FHeader.MaskBytes);
    if (!FFile.ReadAt(pixels, FHeader.Pixels * 4, FOffset) ||
        !FFile.ReadAt(masks.data(), masks.size(), FOffset + FHeader.Pixels * 4))
      return false;
    const std::uint8_t* mask = masks.data();
    // Pixels and masks lie in entry order without gaps, so both pointers advance by each picture's
    // area. Files without a decoded picture keep the Image and Mask they came with.
    for (std::size_t i = 0; i < FEntries.size(); ++i) {
      const TEntry& entry = FEntries[i];
      if (!entry.Decoded) continue;
      auto image = std::make_shared<TImage>();
      image->Width = entry.Width;
      image->Height = entry.Height;
      // Rows are packed at 4 bytes per pixel.
      image->Stride = entry.Width * 4;
      image->HasAlpha = entry.HasAlpha != 0;
      image->Pixels = pixels;
      image->Memory = arena;
      pixels += Area(entry);
      AFiles[i].Image = std::move(image);
      if (entry.HasMask) {
        AFiles[i].Mask.assign(mask, mask + Area(entry));
        mask += Area(entry);
      }
    }
    return true;
  }

  // Borrowed; the file must outlive the reader.
  const TReadFile& FFile;
  THeader FHeader{};
  std::uint64_t FOffset = 0;
  std::vector<TEntry> FEntries;
};

template <typename T>
void Append(std::string& ABytes, const T* AData, std::size_t ACount) {
  ABytes.append(reinterpret_cast<const char*>(AData), ACount * sizeof(T));
}

// Builds what EntryFits expects. Without an image only Stamp and Exists are set; with one, the
// sides, the alpha flag and a mask flag taken from WantMask are filled in too.
TEntry EntryOf(const TFileStamp& AStamp, const TLoadedFile& AFile) {
  TEntry entry{};
  entry.Stamp = AStamp;
  entry.Exists = AFile.Exists;
  if (const TImage* image = AFile.Image.get()) {
    entry.Decoded = 1;
    entry.Width = image->Width;
    entry.Height = image->Height;
    entry.HasAlpha = image->HasAlpha;
    entry.HasMask = AFile.WantMask;
  }
  return entry;
}

}  // namespace

// Empty when UserCacheFolder gives nothing.
std::string DefaultPictureCacheFile() {
  const std::string base = UserCacheFolder();
  return base.empty() ? std::string() : base + "/kometora/pictures.cache";
}

bool ReadPictureCache(const std::string& ACacheFile, const std::string& AFolder,
                      const std::vector<TFileStamp>& AStamps,
                      std::vector<TLoadedFile>& AFiles) {
  if (AStamps.size() != AFiles.size()) return false;
  const TReadFile file(ACacheFile);
  if (!file.IsOpen()) return false;
  // Works on a copy so that a failure part way through leaves AFiles unchanged.
  std::vector<TLoadedFile> files = AFiles;
  const bool read = TCacheReader(file).Read(AFolder, AStamps, files);
  // Element by element: callers may hold pointers to the entries.
  if (read) std::move(files.begin(), files.end(), AFiles.begin());
  return read;
}

bool WritePictureCache(const std::string& ACacheFile, const std::string& AFolder,
                       const std::vector<TFileStamp>& AStamps,
                       const std::vector<TLoadedFile>& AFiles) {
  // The same limits the reader applies, so an accepted copy can be read back.
  if (AStamps.size() != AFiles.size() || AFolder.size() > MaxFolderBytes) return false;
  std::vector<TEntry> entries;
  THeader header{};
  std::memcpy(header.Magic, Magic, sizeof Magic);
  header.Version = FormatVersion;
  header.Files = static_cast<std::uint32_t>(AFiles.size());
  header.FolderBytes = AFolder.size();
  for (std::size_t i = 0; i < AFiles.size(); ++i) {
    const TEntry& entry = entries.emplace_back(EntryOf(AStamps[i], AFiles[i]));
    if (entry.Decoded) header.Pixels += Area(entry);
    if (entry.HasMask) header.MaskBytes += Area(entry);
  }
  // Computed while Check is still zero.
  header.Check = CheckOf(header, AFolder, entries);
  std::string bytes;
  bytes.reserve(sizeof header + AFolder.size() + entries.size() * sizeof(TEntry) +
                header.Pixels * 4 + header.MaskBytes);
  Append(bytes, &header, 1);
  bytes += AFolder;
  Append(bytes, entries.data(), entries.size());
  // Must follow entry order, as ReadPictures walks it. Width × Height words are taken from each
  // image's Pixels.
  for (const TLoadedFile& file : AFiles)
    if (file.Image) Append(bytes, file.Image->Pixels, std::size_t(file.Image->Width) * file.Image->Height);
  for (std::size_t i = 0; i < AFiles.size(); ++i)
    if (entries[i].HasMask) {
      // A mask of the wrong size would shift every later mask, so nothing is written and the old
      // copy stays.
      if (AFiles[i].Mask.size() != Area(entries[i])) return false;
      Append(bytes, AFiles[i].Mask.data(), AFiles[i].Mask.size());
    }
  std::error_code error;
  // The error is not checked; the write below decides the result.
  std::filesystem::create_directories(PathOf(FolderOf(ACacheFile)), error);
  return ReplaceFileAtomically(ACacheFile, bytes);
}

}  // namespace kometora
