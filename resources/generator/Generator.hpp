#pragma once
// Makes the whole asset set: pictures on worker threads, sounds on one more, then the particle
// definitions, the manifest and the contact sheet. Every picture is drawn twice from the same
// vectors: "name.png" at density 1 (a pixel a design point) and "name@2x.png" at density 2 (twice
// the pixels each way, the same anchor fractions) for high-density screens; the manifest lists
// both (see ManifestWriter), the particle definitions name the density-1 file and the contact
// sheet shows density 1. Beside them go the app icons (AppIcon), which the manifest leaves out.

#include <string>

namespace lumi::assets {

struct GeneratorOptions {
    std::string outDir;
    /// Worker threads for the pictures; 0 picks the machine's count.
    int jobs = 0;
    bool contactSheet = true;
    /// When set, also writes composed screens there, to check the layout by eye.
    std::string previewDir;
};

class Generator {
public:
    explicit Generator(GeneratorOptions options);
    /// False (with a message on stderr) when an asset could not be made or written.
    bool run();

private:
    GeneratorOptions options_;
};

} // namespace lumi::assets
