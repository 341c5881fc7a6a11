#include "ScriptFiles.hpp"

#include "engine/backends/Renderer.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/TextureCache.hpp"
#include "engine/services/AtomicFile.hpp"

#include <filesystem>

namespace runner {

namespace {

// A bare name such as "a.png" has no parent path and passes, meaning the current folder. The
// error_code overload does not throw; a folder that cannot be examined counts as missing.
bool folderExists(const std::string& file, std::string& error) {
    const std::filesystem::path path(file);
    std::error_code ignored;
    if (path.has_parent_path() && !std::filesystem::is_directory(path.parent_path(), ignored)) {
        error = "cannot write " + file + ": the folder " + path.parent_path().string() + " does not exist";
        return false;
    }
    return true;
}

} // namespace

bool ScriptFiles::writeShot(engine::Renderer& renderer, const std::string& file, std::string& error) {
    if (!folderExists(file, error)) {
        return false;
    }
    renderer.render(engine::Director::getInstance()->buildDrawList());
    engine::Image image;
    if (!renderer.readPixels(image)) {
        error = "the frame could not be read back";
        return false;
    }
    std::string bytes;
    std::string why;
    if (!engine::encodePng(engine::Director::getInstance()->getPictures(), image, bytes, why)) {
        error = "cannot write " + file + ": " + why;
        return false;
    }
    return write(file, bytes, error);
}

bool ScriptFiles::writeDump(StateDump& dump, const std::string& file, std::string& error) {
    if (!folderExists(file, error)) {
        return false;
    }
    return write(file, dump.take(*engine::Director::getInstance()).dump() + "\n", error);
}

bool ScriptFiles::write(const std::string& file, const std::string& bytes, std::string& error) {
    // Nothing needs a shot or a dump to outlive a power cut. Whoever reads them may read them from
    // a FIFO or a terminal (`dump /dev/stdout` in a CI script) as well as from a file.
    std::string why;
    if (!engine::AtomicFile::replace(file, bytes, why, engine::AtomicFile::FolderSync::No,
                                     engine::AtomicFile::Streams::WrittenInto)) {
        error = "cannot write " + file + ": " + why;
        return false;
    }
    return true;
}

} // namespace runner
