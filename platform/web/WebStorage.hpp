#pragma once
// Keeps the data folder (settings, the analytics lines, the captured picture) in the browser's
// storage. The folder is Emscripten's IDBFS: files live in the page's memory and are copied into
// IndexedDB by the page's script (lumirelle-storage.js), which loaded them back before main. This
// tells that script each time a file of the folder has been written whole, so that it copies the
// folder soon after; it never copies anything itself, and never in the middle of a write.

#include <string>

namespace web {

class WebStorage {
public:
    /// Listens to every whole write (AtomicFile's write observer) for the files under `dataDir`.
    explicit WebStorage(std::string dataDir);
    /// Stops listening.
    ~WebStorage();
    WebStorage(const WebStorage&) = delete;
    WebStorage& operator=(const WebStorage&) = delete;

private:
    std::string dataDir_;
};

} // namespace web
