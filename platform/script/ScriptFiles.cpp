/*
 * Writes the picture and the state dump a script asks for, both taken from the running director at
 * the time of the call. The folder is checked first, so a wrong path is reported before anything
 * is drawn or collected.
 */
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
    // Draws afresh, so the pixels read back below do not depend on an earlier frame.
    renderer.render(engine::Director::getInstance()->buildDrawList());
    engine::Image image;
    if (!renderer.readPixels(image)) {
        error = "the frame could not be read back";
        return false;
    }
    std::string why;
    if (!engine::writePng(image, file, why)) {
        error = "cannot write " + file + ": " + why;
        return false;
    }
    return true;
}

bool ScriptFiles::writeDump(StateDump& dump, const std::string& file, std::string& error) {
    if (!folderExists(file, error)) {
        return false;
    }
    // Nothing needs a dump to outlive a power cut.
    std::string why;
    if (!engine::AtomicFile::replace(file, dump.take(*engine::Director::getInstance()).dump() + "\n", why,
                                     engine::AtomicFile::FolderSync::No)) {
        error = "cannot write " + file + ": " + why;
        return false;
    }
    return true;
}

} // namespace runner
