#include "app/NativeEntry.hpp"

#include "app/DebugFormats.hpp"
#include "app/GameApp.hpp"
#include "engine/services/Log.hpp"

extern "C" void lumirelle_native_entry(void* /*hostEnvironment*/) {
    engine::logTagged(debugformat::kMainTag, "native entry: starting the game application");
    if (engine::Application::getInstance() == nullptr) {
        // Never deleted: the application lives as long as the process.
        new GameApp();
    }
} // NOLINT(clang-analyzer-cplusplus.NewDeleteLeaks): the application is kept for the whole process
