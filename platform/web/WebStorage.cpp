#include "WebStorage.hpp"

#include "engine/services/AtomicFile.hpp"

#include <emscripten/emscripten.h>
#include <string>
#include <utility>

namespace web {

namespace {

// NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): Emscripten's way into the page's JavaScript
EM_JS(void, lumiStorageWrittenToPage, (), {
    if (Module["lumirelleStorageWritten"]) {
        Module["lumirelleStorageWritten"]();
    }
});

/// Whether `path` names a file inside the folder `dataDir` (a shot may be written anywhere).
bool isInside(const std::string& path, const std::string& dataDir) {
    if (dataDir.empty()) {
        return false;
    }
    const bool endsWithSlash = dataDir.back() == '/';
    const std::size_t prefix = endsWithSlash ? dataDir.size() : dataDir.size() + 1;
    return path.size() > prefix && path.compare(0, dataDir.size(), dataDir) == 0 &&
           (endsWithSlash || path[dataDir.size()] == '/');
}

} // namespace

WebStorage::WebStorage(std::string dataDir) : dataDir_(std::move(dataDir)) {
    // Called inside the write, after its rename: the page only notes that a copy is due and makes
    // it once this call has returned to the browser, so a copy never sees a temporary.
    engine::AtomicFile::setWriteObserver([this](const std::string& path) {
        if (isInside(path, dataDir_)) {
            lumiStorageWrittenToPage();
        }
    });
}

WebStorage::~WebStorage() {
    engine::AtomicFile::setWriteObserver({});
}

} // namespace web
