// The asset generator: `lumirelle_asset_generator --out DIR [--jobs N] [--no-sheet] [--previews DIR]`.
// DIR is its own: pictures, sounds and effects there that it does not make are removed.

#include "Generator.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

// Under ThreadSanitizer: cairo passes its own small objects between threads through lock-free
// pools whose atomics the sanitizer cannot see, the library not being instrumented. Each worker
// draws on surfaces and contexts of its own, so races reported inside cairo are not ours.
extern "C" const char* __tsan_default_suppressions() {
    return "race:libcairo.so\n";
}

int main(int argc, char** argv) {
    lumi::assets::GeneratorOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--out" && hasValue) {
            options.outDir = argv[++i];
        } else if (arg == "--jobs" && hasValue) {
            options.jobs = std::atoi(argv[++i]);
        } else if (arg == "--previews" && hasValue) {
            options.previewDir = argv[++i];
        } else if (arg == "--no-sheet") {
            options.contactSheet = false;
        } else {
            std::fprintf(stderr, "usage: %s --out DIR [--jobs N] [--no-sheet] [--previews DIR]\n", argv[0]);
            return 2;
        }
    }
    if (options.outDir.empty()) {
        std::fprintf(stderr, "usage: %s --out DIR [--jobs N] [--no-sheet] [--previews DIR]\n", argv[0]);
        return 2;
    }
    return lumi::assets::Generator(options).run() ? 0 : 1;
}
