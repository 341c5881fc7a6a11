#include "Generator.hpp"

#include "AssetTable.hpp"
#include "ContactSheet.hpp"
#include "ManifestWriter.hpp"
#include "Mp3Encoder.hpp"
#include "ScenePreview.hpp"
#include "Synth.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace lumi::assets {

namespace {

bool writeFile(const std::string& path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

/// True when every pixel of the outermost ring is fully transparent.
bool borderIsClear(cairo_surface_t* s) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s);
    const int h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    auto alpha = [&](int x, int y) {
        const auto* px =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        return px[x] >> 24;
    };
    for (int x = 0; x < w; ++x) {
        if (alpha(x, 0) != 0 || alpha(x, h - 1) != 0) {
            return false;
        }
    }
    for (int y = 0; y < h; ++y) {
        if (alpha(0, y) != 0 || alpha(w - 1, y) != 0) {
            return false;
        }
    }
    return true;
}

constexpr int kSoundKbps = 112;

} // namespace

Generator::Generator(GeneratorOptions options) : options_(std::move(options)) {}

bool Generator::run() {
    const auto started = std::chrono::steady_clock::now();
    const std::vector<AssetEntry> entries = AssetTable::build();
    {
        std::set<std::string> names;
        for (const AssetEntry& e : entries) {
            if (!names.insert(e.file).second) {
                std::fprintf(stderr, "asset listed twice: %s\n", e.file.c_str());
                return false;
            }
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(options_.outDir, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", options_.outDir.c_str(), ec.message().c_str());
        return false;
    }
    const std::filesystem::path out(options_.outDir);

    // Work list: the sounds first (one task: the encoder is not shared between threads), then
    // the pictures, largest first so the threads finish together.
    std::vector<std::size_t> pictures;
    std::vector<std::size_t> sounds;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].kind == AssetKind::Picture) {
            pictures.push_back(i);
        } else if (entries[i].kind == AssetKind::Sound) {
            sounds.push_back(i);
        }
    }
    std::stable_sort(pictures.begin(), pictures.end(), [&](std::size_t a, std::size_t b) {
        return entries[a].width * entries[a].height > entries[b].width * entries[b].height;
    });

    std::vector<cairo_surface_t*> thumbs(entries.size(), nullptr);
    std::map<std::string, double> soundSeconds;
    std::mutex lock;
    std::vector<std::string> problems;
    auto problem = [&](const std::string& text) {
        std::lock_guard<std::mutex> guard(lock);
        problems.push_back(text);
    };

    std::atomic<std::size_t> nextTask{0};
    const std::size_t taskCount = pictures.size() + 1;
    auto worker = [&]() {
        for (;;) {
            const std::size_t task = nextTask.fetch_add(1);
            if (task >= taskCount) {
                return;
            }
            if (task == 0) {
                for (std::size_t i : sounds) {
                    const AssetEntry& e = entries[i];
                    const std::vector<float> samples = e.synthesise();
                    const std::vector<std::uint8_t> mp3 =
                        Mp3Encoder::encode(samples, Synth::kRate, kSoundKbps);
                    if (mp3.empty() || !writeFile((out / e.file).string(), mp3.data(), mp3.size())) {
                        problem("cannot encode or write " + e.file);
                    }
                    std::lock_guard<std::mutex> guard(lock);
                    soundSeconds[e.file] = static_cast<double>(samples.size()) / Synth::kRate;
                }
                continue;
            }
            const AssetEntry& e = entries[pictures[task - 1]];
            Canvas canvas(e.width, e.height);
            e.paint(canvas);
            cairo_status_t status = cairo_status(canvas.cr());
            if (status != CAIRO_STATUS_SUCCESS) {
                problem("drawing " + e.file + " failed: " + cairo_status_to_string(status));
                continue;
            }
            if (e.clearBorder && !borderIsClear(canvas.surface())) {
                problem(e.file + " is drawn up to its edge (it would show cut off)");
            }
            if (!canvas.writePng((out / e.file).string())) {
                problem("cannot write " + e.file);
            }
            if (options_.contactSheet) {
                thumbs[pictures[task - 1]] = ContactSheet::thumbnail(canvas.surface());
            }
        }
    };
    int jobs = options_.jobs > 0 ? options_.jobs : static_cast<int>(std::thread::hardware_concurrency());
    jobs = std::clamp(jobs, 1, 32);
    std::vector<std::thread> threads;
    for (int i = 0; i < jobs; ++i) {
        threads.emplace_back(worker);
    }
    for (std::thread& t : threads) {
        t.join();
    }

    for (const AssetEntry& e : entries) {
        if (e.kind == AssetKind::Particles) {
            const std::string text = e.writeText();
            if (!writeFile((out / e.file).string(), text.data(), text.size())) {
                problem("cannot write " + e.file);
            }
        }
    }

    if (options_.contactSheet) {
        ContactSheet sheet;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (thumbs[i] != nullptr) {
                sheet.add(entries[i].section, entries[i].file, entries[i].width, entries[i].height,
                          thumbs[i]);
                thumbs[i] = nullptr;
            }
        }
        if (!sheet.write((out / "contact_sheet.png").string(), (out / "contact_sheet_small.png").string(),
                         1400)) {
            problem("cannot write the contact sheet");
        }
    }
    for (cairo_surface_t* t : thumbs) {
        if (t != nullptr) {
            cairo_surface_destroy(t);
        }
    }

    if (!options_.previewDir.empty()) {
        std::filesystem::create_directories(options_.previewDir, ec);
        if (!ScenePreview::writeAll(options_.outDir, options_.previewDir)) {
            problem("cannot write the previews");
        }
    }

    for (const std::string& p : problems) {
        std::fprintf(stderr, "asset generator: %s\n", p.c_str());
    }
    if (!problems.empty()) {
        return false;
    }
    // The manifest goes last: the build takes it as the sign that the set is complete.
    const std::string manifest = ManifestWriter::text(entries, soundSeconds);
    if (!writeFile((out / "manifest.json").string(), manifest.data(), manifest.size())) {
        std::fprintf(stderr, "asset generator: cannot write the manifest\n");
        return false;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("asset generator: %zu assets in %.2f s with %d threads\n", entries.size(), seconds, jobs);
    return true;
}

} // namespace lumi::assets
