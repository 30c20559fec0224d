#include <sonatrasettings/overlay/DesktopWallpaperLoader.h>
#include <sonatrasettings/overlay/FontPickerView.h>

#include <platform/testing/Testing.h>

#include <QImageReader>

#include <benchmark/benchmark.h>

namespace {

// A 4000 × 3000 desktop picture of photographic smoothness (about 1 MB), made once for the run.
const std::filesystem::path& largePicture() {
    static platform::testing::TemporaryDirectory folder;
    static const std::filesystem::path path = [] {
        const auto picture = folder / "desktop.jpg";
        platform::testing::runCommand("convert -size 4000x3000 plasma: -blur 0x4 -quality 90 '" + picture.string() + "'");
        return picture;
    }();
    return path;
}

// The preview decodes the desktop picture as the miniature needs it, 260 points at scale 2:
// should stay below 40 ms, far below the whole decode beside it.
void BM_DesktopPictureThumbnail(benchmark::State& state) {
    largePicture();
    for (auto _ : state) benchmark::DoNotOptimize(sonatrasettings::DesktopWallpaperLoader::thumbnail(largePicture(), 520.46));
}
BENCHMARK(BM_DesktopPictureThumbnail)->Unit(benchmark::kMillisecond);

void BM_DesktopPictureWholeDecode(benchmark::State& state) {
    largePicture();
    for (auto _ : state) benchmark::DoNotOptimize(QImageReader(QString::fromStdString(largePicture().string())).read());
}
BENCHMARK(BM_DesktopPictureWholeDecode)->Unit(benchmark::kMillisecond);

// Every keystroke in the font search scans all families: 2,000 names, a three-letter search.
// Should stay below 1 ms.
void BM_FilterTwoThousandFamilies(benchmark::State& state) {
    std::vector<std::string> families = {"System"};
    const std::vector<std::string> stems = {"Helvetica", "Noto Sans", "Source Serif", "Fira Code", "Liberation Mono", "Ubuntu", "Cantarell"};
    for (int i = 0; families.size() < 2000; ++i) families.push_back(stems[static_cast<std::size_t>(i) % stems.size()] + " " + std::to_string(i));
    for (auto _ : state) benchmark::DoNotOptimize(sonatrasettings::FontPickerView::filteredFontFamilies(families, "nts"));
}
BENCHMARK(BM_FilterTwoThousandFamilies)->Unit(benchmark::kMicrosecond);

}  // namespace
