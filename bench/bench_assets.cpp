// Loading the whole asset folder through the store, against a bare libpng
// decode of the same files into RGBA buffers. Compare the two in one run:
// the store should add little on top of the decode. The cached rows read
// the decoded pictures back instead.
#include <benchmark/benchmark.h>
#include <png.h>

#include <malloc.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "assets/UAssets.h"
#include "base/UPngImage.h"

namespace kometora {
namespace {

const std::string Folder = KOMETORA_ASSETS_DIR;

// With argument 1, hands freed memory back to the system between
// iterations, so that every iteration gets fresh pages like the program's
// one load at start-up; with 0 the heap stays warm.
void Fresh(benchmark::State& S) {
  if (S.range(0) == 0) return;
  S.PauseTiming();
  malloc_trim(0);
  S.ResumeTiming();
}

std::vector<std::string> AllFiles() {
  std::vector<std::string> F;
  for (const TSpriteDef& D : SpriteDefs)
    for (int n = 0; n < D.Frames; ++n)
      F.push_back(Folder + "Sprites/" + D.FileName + "_" + std::to_string(n) +
                  ".png");
  F.push_back(Folder + "Sternenhimmel.png");
  F.push_back(Folder + "Logo.png");
  return F;
}

void BM_LoadFolder(benchmark::State& S) {
  for (auto _ : S) {
    {
      TAssets A;
      A.LoadFolder(Folder);
      if (!A.Missing().empty()) S.SkipWithError("asset folder incomplete");
      benchmark::DoNotOptimize(A.Frame(TSpriteId::spShip, 0));
    }
    Fresh(S);
  }
}

// The same load from an up-to-date cache of the decoded pictures, as every
// start after the first one.
void BM_LoadFolderCached(benchmark::State& S) {
  char Pattern[] = "/tmp/kometora-bench-cache-XXXXXX";
  if (mkdtemp(Pattern) == nullptr) return S.SkipWithError("no temporary folder");
  const std::string Cache = std::string(Pattern) + "/pictures.cache";
  TAssets().LoadFolder(Folder, Cache);
  for (auto _ : S) {
    {
      TAssets A;
      A.LoadFolder(Folder, Cache);
      if (!A.FromCache()) S.SkipWithError("cache not used");
      benchmark::DoNotOptimize(A.Frame(TSpriteId::spShip, 0));
    }
    Fresh(S);
  }
  std::remove(Cache.c_str());
  rmdir(Pattern);
}

// Each file decoded into a buffer of its own, kept until all are loaded
// (as any loader that holds the pictures must), not zeroed first.
using TKept = std::vector<std::unique_ptr<std::uint8_t[]>>;

// libpng's simplified reader, the same one the store uses.
void BM_BareDecodeSimplified(benchmark::State& S) {
  const auto Files = AllFiles();
  for (auto _ : S) {
    {
    TKept Kept;
    for (const std::string& F : Files) {
      png_image Img{};
      Img.version = PNG_IMAGE_VERSION;
      if (!png_image_begin_read_from_file(&Img, F.c_str())) continue;
      Img.format = PNG_FORMAT_RGBA;
      Kept.emplace_back(new std::uint8_t[PNG_IMAGE_SIZE(Img)]);
      png_image_finish_read(&Img, nullptr, Kept.back().get(), 0, nullptr);
    }
    benchmark::DoNotOptimize(Kept.data());
    }
    Fresh(S);
  }
}

// The classic reader with the transforms to 8-bit RGBA. Plain C style on
// purpose: nothing with a destructor lives across setjmp.
bool ClassicDecode(const char* AFile, TKept& AKept,
                   std::vector<png_bytep>& ARows) {
  std::FILE* Fp = std::fopen(AFile, "rb");
  if (!Fp) return false;
  png_structp Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr,
                                           nullptr, nullptr);
  png_infop Info = png_create_info_struct(Png);
  if (setjmp(png_jmpbuf(Png))) {
    png_destroy_read_struct(&Png, &Info, nullptr);
    std::fclose(Fp);
    return false;
  }
  png_init_io(Png, Fp);
  png_read_info(Png, Info);
  png_set_expand(Png);
  png_set_strip_16(Png);
  png_set_gray_to_rgb(Png);
  png_set_add_alpha(Png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(Png, Info);
  const png_uint_32 W = png_get_image_width(Png, Info);
  const png_uint_32 H = png_get_image_height(Png, Info);
  AKept.emplace_back(new std::uint8_t[std::size_t(W) * H * 4]);
  ARows.resize(H);
  for (png_uint_32 y = 0; y < H; ++y) ARows[y] = AKept.back().get() + y * W * 4;
  png_read_image(Png, ARows.data());
  png_read_end(Png, nullptr);
  png_destroy_read_struct(&Png, &Info, nullptr);
  std::fclose(Fp);
  return true;
}

void BM_BareDecodeClassic(benchmark::State& S) {
  const auto Files = AllFiles();
  for (auto _ : S) {
    {
      std::vector<png_bytep> Rows;
      TKept Kept;
      for (const std::string& F : Files) ClassicDecode(F.c_str(), Kept, Rows);
      benchmark::DoNotOptimize(Kept.data());
    }
    Fresh(S);
  }
}

BENCHMARK(BM_BareDecodeClassic)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK(BM_BareDecodeSimplified)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK(BM_LoadFolder)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);
BENCHMARK(BM_LoadFolderCached)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);

}  // namespace
}  // namespace kometora

BENCHMARK_MAIN();
