/*
 * Game calls run straight through, on the caller's thread, to the one plugin held in a global
 * pointer. Answers travel the other way as member-function pointers, queued on the director and
 * called on the listener. Nothing is kept for later, so an init() made before install() is not
 * replayed.
 */
#include "bridge/plugins/RatingPromptPlugin.hpp"

#include "bridge/plugins/RatingPromptListener.hpp"
#include "engine/scene/Director.hpp"
#include "engine/services/Log.hpp"

namespace {

RatingPromptPlugin* gPlugin = nullptr;
// Not owned: a listener must be replaced or set to null here before it is destroyed.
RatingPromptListener* gListener = nullptr;

using Callback = void (RatingPromptListener::*)();

// The queued task keeps only the pointer `what`, so callers pass string literals, which outlive
// it.
void toMainThread(const char* what, Callback callback) {
    engine::Director* director = engine::Director::peekInstance();
    // With no director there is no queue, and the event is dropped without a log line.
    if (director == nullptr) {
        return;
    }
    director->getMainThreadQueue().post([what, callback] {
        engine::log("plugin: rating -> %s()", what);
        // Read when the task runs, not when it is posted: a listener cleared in between is not
        // called.
        if (gListener != nullptr) {
            (gListener->*callback)();
        }
    });
}

} // namespace

RatingPromptPlugin::~RatingPromptPlugin() {
    // If B was installed over A, destroying A leaves B installed.
    if (gPlugin == this) {
        gPlugin = nullptr;
    }
}

void RatingPromptPlugin::install(RatingPromptPlugin* plugin) {
    gPlugin = plugin;
}

RatingPromptPlugin* RatingPromptPlugin::installed() {
    return gPlugin;
}

void RatingPromptPlugin::init(const std::string& configuration) {
    engine::log("plugin: rating.init(\"%s\")", configuration.c_str());
    if (gPlugin != nullptr) {
        gPlugin->doInit(configuration);
    }
}

void RatingPromptPlugin::setListener(RatingPromptListener* listener) {
    engine::log("plugin: rating.setListener(%s)", listener != nullptr ? "bridge" : "none");
    gListener = listener;
}

RatingPromptListener* RatingPromptPlugin::getListener() {
    return gListener;
}

void RatingPromptPlugin::show(bool forced) {
    engine::log("plugin: rating.show(%s)", forced ? "forced" : "not forced");
    if (gPlugin != nullptr) {
        gPlugin->doShow(forced);
    }
}

void RatingPromptPlugin::rate() {
    engine::log("plugin: rating.rate()");
    if (gPlugin != nullptr) {
        gPlugin->doRate();
    }
}

bool RatingPromptPlugin::canRate() {
    return gPlugin == nullptr || gPlugin->doCanRate();
}

void RatingPromptPlugin::deliverDisplayAlert() {
    toMainThread("onDisplayAlert", &RatingPromptListener::onDisplayAlert);
}

void RatingPromptPlugin::deliverDeclineToRate() {
    toMainThread("onDeclineToRate", &RatingPromptListener::onDeclineToRate);
}

void RatingPromptPlugin::deliverRate() {
    toMainThread("onRate", &RatingPromptListener::onRate);
}

void RatingPromptPlugin::deliverRemindLater() {
    toMainThread("onRemindLater", &RatingPromptListener::onRemindLater);
}
