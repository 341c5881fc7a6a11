/*
 * Puts a static front before one installed ad plugin and carries its reports back to one listener.
 * Requests are logged and forwarded to the plugin's virtual methods, or end at the log when none
 * is installed. Reports travel the other way through the deliver methods, which copy their texts
 * into a task on the director's main-thread queue.
 */
#include "bridge/plugins/AdPlugin.hpp"

#include "bridge/plugins/AdPluginListener.hpp"
#include "engine/scene/Director.hpp"
#include "engine/services/Log.hpp"

#include <functional>

namespace {

AdPlugin* gPlugin = nullptr;
// Neither pointer owns its object or is atomic. The queued reports read this one on the main
// thread, so it should be changed there too.
AdPluginListener* gListener = nullptr;

// The listener is looked up when the news arrives on the main thread, so a listener that changed
// in between hears nothing meant for the old one.
void toMainThread(const char* what, std::string name, std::function<void(AdPluginListener&)> call) {
    // Peeking avoids creating a director just for a report. Without one there is no queue, and the
    // report is dropped.
    engine::Director* director = engine::Director::peekInstance();
    if (director == nullptr) {
        return;
    }
    // The task outlives this call, so it owns the name and the callable. Only the pointer in what
    // is kept, which is why callers pass string literals.
    director->getMainThreadQueue().post([what, name = std::move(name), call = std::move(call)] {
        engine::log("plugin: ads -> %s(\"%s\")", what, name.c_str());
        if (gListener != nullptr) {
            call(*gListener);
        }
    });
}

} // namespace

AdPlugin::~AdPlugin() {
    // A plugin destroyed after another was installed must not clear its successor's registration.
    if (gPlugin == this) {
        gPlugin = nullptr;
    }
}

void AdPlugin::install(AdPlugin* plugin) {
    // The previous plugin is neither deleted nor told. Passing null leaves the front without a
    // plugin, and requests are then only logged.
    gPlugin = plugin;
}

AdPlugin* AdPlugin::installed() {
    return gPlugin;
}

void AdPlugin::init() {
    engine::log("plugin: ads.init()");
    if (gPlugin != nullptr) {
        gPlugin->doInit();
    }
}

void AdPlugin::setListener(AdPluginListener* listener) {
    engine::log("plugin: ads.setListener(%s)", listener != nullptr ? "bridge" : "none");
    gListener = listener;
}

AdPluginListener* AdPlugin::getListener() {
    return gListener;
}

void AdPlugin::cache(const std::string& name) {
    engine::log("plugin: ads.cache(\"%s\")", name.c_str());
    if (gPlugin != nullptr) {
        gPlugin->doCache(name);
    }
}

bool AdPlugin::isAvailable(const std::string& name) {
    // Without a plugin the answer is false, so callers that ask first skip their show or hide.
    const bool available = gPlugin != nullptr && gPlugin->doIsAvailable(name);
    engine::log("plugin: ads.isAvailable(\"%s\") -> %s", name.c_str(), available ? "true" : "false");
    return available;
}

void AdPlugin::show(const std::string& name) {
    engine::log("plugin: ads.show(\"%s\")", name.c_str());
    if (gPlugin != nullptr) {
        gPlugin->doShow(name);
    }
}

void AdPlugin::hide(const std::string& name) {
    engine::log("plugin: ads.hide(\"%s\")", name.c_str());
    if (gPlugin != nullptr) {
        gPlugin->doHide(name);
    }
}

void AdPlugin::deliverAdReceived(const std::string& name) {
    toMainThread("onAdReceived", name, [name](AdPluginListener& l) { l.onAdReceived(name); });
}

void AdPlugin::deliverAdFailed(const std::string& name, const std::string& error) {
    // Both texts are captured by value, since the caller's strings may be gone by the time the
    // queue runs the task.
    toMainThread("onAdFailed", name, [name, error](AdPluginListener& l) { l.onAdFailed(name, error); });
}

void AdPlugin::deliverAdWillPresentScreen(const std::string& name) {
    toMainThread("onAdWillPresentScreen", name,
                 [name](AdPluginListener& l) { l.onAdWillPresentScreen(name); });
}

void AdPlugin::deliverAdDidDismissScreen(const std::string& name) {
    toMainThread("onAdDidDismissScreen", name, [name](AdPluginListener& l) { l.onAdDidDismissScreen(name); });
}

void AdPlugin::deliverAdWillDismissScreen(const std::string& name) {
    toMainThread("onAdWillDismissScreen", name,
                 [name](AdPluginListener& l) { l.onAdWillDismissScreen(name); });
}

void AdPlugin::deliverAdWillLeaveApplication(const std::string& name) {
    toMainThread("onAdWillLeaveApplication", name,
                 [name](AdPluginListener& l) { l.onAdWillLeaveApplication(name); });
}
