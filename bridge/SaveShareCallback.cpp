#include "bridge/SaveShareCallback.hpp"

#include "app/GameState.hpp"
#include "bridge/CommanBridge.hpp"

extern "C" void saveShareCallback(void* /*hostEnvironment*/, void* /*hostObject*/) {
    // Building the bridge here would make a layer off the main thread. The bridge exists before
    // any share can start; if it does not, clearing the flag is all shareDone would have done.
    if (CommanBridge* bridge = CommanBridge::peekInstance()) {
        bridge->shareDone();
    } else {
        isShareRunning.store(false);
    }
}
