/*
 * Builds the asset table, writes what its entries describe into one folder, and reports whether
 * that worked. Run() first checks the names and creates the folder, then shares sounds and
 * pictures over threads that draw task numbers from one atomic counter. Particle definitions,
 * contact sheet, icons and previews follow on the calling thread once those threads have been
 * joined. Failures go into one mutex-guarded list, so one bad asset does not stop the rest. The
 * manifest is written only if that list is still empty at the end.
 */
#include "Generator.hpp"

#include "AppIcon.hpp"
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
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace lumi::assets {

namespace {

// Replaces the file byte for byte; binary mode keeps Windows from turning newline bytes in an MP3
// into two. The folder must already exist: if the open fails, the write does nothing and the
// stream tests false.
bool writeFile(const std::string& path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

/// True when every pixel of the outermost ring is fully transparent.
bool borderIsClear(cairo_surface_t* s) {
    // Cairo requires a flush before the pixels are read directly, or pending drawing may not be in
    // memory yet.
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s);
    const int h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    auto alpha = [&](int x, int y) {
        // The stride counts bytes, so the row offset is added to the byte pointer before the cast
        // to 32-bit pixels. Alpha is the top byte of the native-endian word: 0x80402010 >> 24
        // gives 0x80.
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

using ProblemSink = std::function<void(const std::string&)>;

// Compares the base file names and stops at the first repeat. It has to run before any task
// starts, since two entries with the same name could be written to the same path by two threads at
// once.
bool namesAreUnique(const std::vector<AssetEntry>& entries) {
    std::set<std::string> names;
    for (const AssetEntry& e : entries) {
        if (!names.insert(e.file).second) {
            std::fprintf(stderr, "asset listed twice: %s\n", e.file.c_str());
            return false;
        }
    }
    return true;
}

// The indices come back in ascending order, so they follow the table; they also serve as positions
// in the thumbnail list.
std::vector<std::size_t> indicesOfKind(const std::vector<AssetEntry>& entries, AssetKind kind) {
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].kind == kind) {
            indices.push_back(i);
        }
    }
    return indices;
}

/// Encodes and writes the sounds one after another (the encoder is not shared between threads);
/// returns each sound's length in seconds, for the manifest.
std::map<std::string, double> writeSounds(const std::vector<AssetEntry>& entries,
                                          const std::vector<std::size_t>& sounds,
                                          const std::filesystem::path& out, const ProblemSink& problem) {
    std::map<std::string, double> seconds;
    for (std::size_t i : sounds) {
        const AssetEntry& e = entries[i];
        const std::vector<float> samples = e.synthesise();
        const std::vector<std::uint8_t> mp3 = Mp3Encoder::encode(samples, Synth::kRate, kSoundKbps);
        if (mp3.empty() || !writeFile((out / e.file).string(), mp3.data(), mp3.size())) {
            problem("cannot encode or write " + e.file);
        }
        // The length comes from the raw samples, not the encoded data: at a rate of 44100, 66150
        // samples would give 1.5 s. It is recorded even after a failure, which does no harm
        // because a reported problem keeps the manifest from being written.
        seconds[e.file] = static_cast<double>(samples.size()) / Synth::kRate;
    }
    return seconds;
}

/// Paints and writes one picture at one density; returns its thumbnail when one is wanted and
/// the drawing succeeded, else null.
cairo_surface_t* writePicture(const AssetEntry& e, int density, const std::filesystem::path& out,
                              bool wantThumbnail, const ProblemSink& problem) {
    const std::string file = e.fileAt(density);
    Canvas canvas(e.width, e.height, density);
    e.paint(canvas);
    // A cairo context keeps its first error and ignores later drawing, so one check after painting
    // covers the whole picture. A failed drawing is not written; a touched border or failed write
    // is reported, and the function carries on.
    cairo_status_t status = cairo_status(canvas.cr());
    if (status != CAIRO_STATUS_SUCCESS) {
        problem("drawing " + file + " failed: " + cairo_status_to_string(status));
        return nullptr;
    }
    if (e.clearBorder && !borderIsClear(canvas.surface())) {
        problem(file + " is drawn up to its edge (it would show cut off)");
    }
    if (!canvas.writePng((out / file).string())) {
        problem("cannot write " + file);
    }
    return wantThumbnail ? ContactSheet::thumbnail(canvas.surface()) : nullptr;
}

// Runs on the calling thread after the workers are done. The text is generated and written in one
// step per entry, and a failed write does not stop the remaining ones.
void writeParticleDefinitions(const std::vector<AssetEntry>& entries, const std::filesystem::path& out,
                              const ProblemSink& problem) {
    for (const AssetEntry& e : entries) {
        if (e.kind == AssetKind::Particles) {
            const std::string text = e.writeText();
            if (!writeFile((out / e.file).string(), text.data(), text.size())) {
                problem("cannot write " + e.file);
            }
        }
    }
}

/// Hands every thumbnail to the sheet, which takes them over.
void writeContactSheet(const std::vector<AssetEntry>& entries, std::vector<cairo_surface_t*>& thumbs,
                       const std::filesystem::path& out, const ProblemSink& problem) {
    ContactSheet sheet;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (thumbs[i] != nullptr) {
            sheet.add(entries[i].section, entries[i].file, entries[i].width, entries[i].height, thumbs[i]);
            // The sheet now owns this surface; clearing the slot keeps the cleanup loop in run()
            // from destroying it a second time.
            thumbs[i] = nullptr;
        }
    }
    if (!sheet.write((out / "contact_sheet.png").string(), (out / "contact_sheet_small.png").string(),
                     1400)) {
        problem("cannot write the contact sheet");
    }
}

// Zero or a negative request means the machine's count. That count may itself be reported as 0,
// which the clamp raises to 1 so that the work still gets done; a request of 64 becomes 32.
int workerCount(int requested) {
    const int jobs = requested > 0 ? requested : static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(jobs, 1, 32);
}

/// The sounds as one task and each picture at each density as one task, shared out over `jobs`
/// threads. Returns the sounds' lengths; fills `thumbs`, by entry, with thumbnails of the
/// density-1 pictures when they are wanted (the contact sheet shows the design size).
std::map<std::string, double> writeSoundsAndPictures(const std::vector<AssetEntry>& entries,
                                                     const std::filesystem::path& out, int jobs,
                                                     bool wantThumbnails,
                                                     std::vector<cairo_surface_t*>& thumbs,
                                                     const ProblemSink& problem) {
    struct PictureTask {
        std::size_t entry;
        int density;
        long pixels;
    };
    // Work list: the sounds first, then the pictures, largest in pixels first so the threads
    // finish together.
    const std::vector<std::size_t> sounds = indicesOfKind(entries, AssetKind::Sound);
    std::vector<PictureTask> pictures;
    for (std::size_t i : indicesOfKind(entries, AssetKind::Picture)) {
        for (int density : kPictureDensities) {
            const long side = density;
            // Density counts once for each direction: a 200 by 100 picture is 20000 pixels at
            // density 1 and 80000 at density 2.
            pictures.push_back({i, density, side * side * entries[i].width * entries[i].height});
        }
    }
    // Pictures of equal size keep their table order, so the task list is the same on every run.
    std::stable_sort(pictures.begin(), pictures.end(),
                     [](const PictureTask& a, const PictureTask& b) { return a.pixels > b.pixels; });

    std::map<std::string, double> soundSeconds;
    std::atomic<std::size_t> nextTask{0};
    // The extra task is number 0, the sounds; task n is picture n - 1. With three pictures the
    // numbers 0 to 3 are work, and a thread that draws 4 or more returns.
    const std::size_t taskCount = pictures.size() + 1;
    auto worker = [&]() {
        for (;;) {
            const std::size_t task = nextTask.fetch_add(1);
            if (task >= taskCount) {
                return;
            }
            if (task == 0) {
                // Needs no lock: the counter hands out 0 once, so a single thread assigns the map,
                // and it is read only after the joins.
                soundSeconds = writeSounds(entries, sounds, out, problem);
                continue;
            }
            const PictureTask& picture = pictures[task - 1];
            const bool wantThumbnail = wantThumbnails && picture.density == 1;
            cairo_surface_t* thumb =
                writePicture(entries[picture.entry], picture.density, out, wantThumbnail, problem);
            if (thumb != nullptr) {
                // Also without a lock, because only an entry's density-1 task stores here, so
                // threads write to different slots. The vector must not be resized while they run.
                thumbs[picture.entry] = thumb;
            }
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < jobs; ++i) {
        threads.emplace_back(worker);
    }
    // The workers hold references to this function's locals, so all must finish before it returns.
    for (std::thread& t : threads) {
        t.join();
    }
    return soundSeconds;
}

} // namespace

Generator::Generator(GeneratorOptions options) : options_(std::move(options)) {}

bool Generator::run() {
    const auto started = std::chrono::steady_clock::now();
    const std::vector<AssetEntry> entries = AssetTable::build();
    if (!namesAreUnique(entries)) {
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(options_.outDir, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", options_.outDir.c_str(), ec.message().c_str());
        return false;
    }
    const std::filesystem::path out(options_.outDir);

    std::mutex lock;
    std::vector<std::string> problems;
    // Workers call this concurrently, hence the lock. The texts are printed together at the end,
    // in the order they were reported.
    const ProblemSink problem = [&](const std::string& text) {
        std::lock_guard<std::mutex> guard(lock);
        problems.push_back(text);
    };
    const int jobs = workerCount(options_.jobs);
    std::vector<cairo_surface_t*> thumbs(entries.size(), nullptr);
    const std::map<std::string, double> soundSeconds =
        writeSoundsAndPictures(entries, out, jobs, options_.contactSheet, thumbs, problem);

    writeParticleDefinitions(entries, out, problem);
    if (options_.contactSheet) {
        writeContactSheet(entries, thumbs, out, problem);
    }
    for (const AppIcon::File& icon : AppIcon::files()) {
        if (!AppIcon::write(icon, (out / icon.name).string())) {
            problem("cannot draw or write " + icon.name);
        }
    }
    // Slots handed to the contact sheet are null by now, so this releases only surfaces still
    // owned here.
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
    // The problem list has already been printed, so this failure goes straight to stderr.
    if (!writeFile((out / "manifest.json").string(), manifest.data(), manifest.size())) {
        std::fprintf(stderr, "asset generator: cannot write the manifest\n");
        return false;
    }
    // The total counts table entries, so a picture counts once despite its two densities, and the
    // app icons are not included.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("asset generator: %zu assets in %.2f s with %d threads\n", entries.size(), seconds, jobs);
    return true;
}

} // namespace lumi::assets
