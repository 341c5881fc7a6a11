/*
 * Puts up a turning spinner and starts a timer on the host clock with it. When the time is up, the
 * bar goes unless a share is running; otherwise it stays until hide(). `timeout_` is the waiting
 * timer's id, or 0 for none, and hide() cancels it so that an old timer cannot take down a later
 * bar.
 */
#include "platform/host/LoadingBar.hpp"

#include "engine/scene/Sprite.hpp"
#include "engine/services/Log.hpp"
#include "platform/host/HostClock.hpp"
#include "platform/host/OverlayLayer.hpp"
#include "platform/host/OverlayPictures.hpp"
#include "platform/host/OverlayStage.hpp"

LoadingBar::LoadingBar(OverlayStage& stage, HostClock& clock, std::function<bool()> shareRunning)
    : stage_(stage), clock_(clock), shareRunning_(std::move(shareRunning)) {}

LoadingBar::~LoadingBar() {
    hide();
}

void LoadingBar::show() {
    if (bar_) {
        return;
    }
    OverlayLayer* bar = OverlayLayer::create("loadingBar", OverlayLayer::Input::Nothing);
    if (bar == nullptr) {
        return;
    }
    engine::Sprite* spinner = engine::Sprite::createWithTexture(OverlayPictures::spinner(140.0f));
    spinner->setName("loadingSpinner");
    spinner->setPosition(384.0f, 512.0f);
    bar->addChild(spinner);
    bar->setFrameHandler([spinner](float dt) {
        // One turn a second.
        float angle = spinner->getRotation() + 360.0f * dt;
        // One subtraction is enough for steps of up to a second: 357 degrees and a 1/60 second
        // frame make 363, which becomes 3.
        if (angle >= 360.0f) {
            angle -= 360.0f;
        }
        spinner->setRotation(angle);
    });
    bar_ = bar;
    stage_.show(bar);
    // If no share follows (the capture failed), the spinner must not turn for ever.
    timeout_ = clock_.after(kTimeoutSeconds, [this] {
        // This timer has fired, so hide() must not cancel it. The question is asked once: nothing
        // here starts another timer if a share is running.
        timeout_ = 0;
        if (!shareRunning_ || !shareRunning_()) {
            engine::log("host: loading bar: no share came; hidden");
            hide();
        }
    });
}

void LoadingBar::hide() {
    if (timeout_ != 0) {
        clock_.cancel(timeout_);
        timeout_ = 0;
    }
    if (bar_) {
        const engine::RefPtr<OverlayLayer> bar = bar_;
        bar_.reset();
        stage_.dismiss(bar.get());
    }
}
