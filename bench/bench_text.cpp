// What a grown-up text costs, laid out and drawn once when its dialog opens: a title at density 1
// and 2 in the scripts that shape the most (Arabic, Devanagari) and break the most (Japanese),
// beside the pixel-font picture the host drew before (the baseline). Run with
// --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true for the median and spread.
// Also prints the size of each cut font (the bytes a first visit downloads for it).

#include "platform/host/HostText.hpp"
#include "platform/host/OverlayPictures.hpp"
#include "platform/host/text/FontSet.hpp"
#include "platform/host/text/TextLayout.hpp"
#include "platform/host/text/TextPicture.hpp"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

const std::string kFolder = std::string(LUMI_BINARY_DIR) + "/resources/text";

struct Sample {
    const char* language;
    const char* text;
};
const Sample kSamples[] = {
    {"en", "LEAVE THE GAME?"},      {"ar", "هل تريد مغادرة اللعبة؟"}, {"hi", "गेम से बाहर जाना है?"},
    {"ja", "ゲームをやめますか？"}, {"qps", "[ĹÉÁṼÉ ŢĤÉ ĜÁṀÉ? ĺóŕ]"},
};

void BM_LayOutAndDraw(benchmark::State& state) {
    const Sample& sample = kSamples[state.range(0)];
    const auto density = static_cast<float>(state.range(1));
    std::string why;
    std::unique_ptr<FontSet> fonts = FontSet::open(kFolder + "/fonts", sample.language, why);
    const TextSlot slot = TextSlot::panelTitle(600.0f, 40.0f);
    const TextDirection direction =
        sample.language == std::string("ar") ? TextDirection::RightToLeft : TextDirection::LeftToRight;
    for (auto _ : state) {
        const TextLayout layout =
            TextLayout::fit(*fonts, sample.text, static_cast<int>(slot.size * density),
                            static_cast<int>(slot.floor * density), slot.width * density,
                            slot.height * density, direction, sample.language);
        const TextPicture picture = TextPicture::draw(*fonts, layout);
        benchmark::DoNotOptimize(picture.coverage().data());
    }
    state.SetLabel(std::string(sample.language) + " at density " + std::to_string(state.range(1)));
}
BENCHMARK(BM_LayOutAndDraw)->ArgsProduct({{0, 1, 2, 3, 4}, {1, 2}})->Unit(benchmark::kMicrosecond);

/// The picture the pixel font made of the same English title (what the host drew before).
void BM_PixelFontBaseline(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(OverlayPictures::words("LEAVE THE GAME?", 6, 520.0f, 0x46285A));
    }
}
BENCHMARK(BM_PixelFontBaseline)->Unit(benchmark::kMicrosecond);

void printFontSizes() {
    std::uintmax_t total = 0;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(kFolder + "/fonts", ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".ttf") || name.ends_with(".otf")) {
            const std::uintmax_t bytes = entry.file_size(ignored);
            total += bytes;
            std::printf("font %-16s %8ju bytes\n", name.c_str(), bytes);
        }
    }
    std::uintmax_t catalogues = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kFolder + "/catalogues", ignored)) {
        catalogues += entry.file_size(ignored);
    }
    std::printf("fonts together    %8ju bytes; catalogues together %ju bytes\n", total, catalogues);
}

} // namespace

int main(int argc, char** argv) {
    printFontSizes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
