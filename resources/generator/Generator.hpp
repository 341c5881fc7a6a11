#pragma once
// Makes the whole asset set: pictures on worker threads, sounds on one more, then the particle
// definitions, the manifest and the contact sheet.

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
