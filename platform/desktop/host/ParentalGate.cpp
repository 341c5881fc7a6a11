/*
 * Holds one pending address and its callback while an overlay waits for an answer. ask() fills
 * that state and shows the overlay; the hold button leads to pass(), while the cross and the back
 * key lead to giveUp(). Both end in close(), which empties the state so that the next request can
 * be taken.
 */
#include "platform/desktop/host/ParentalGate.hpp"

#include "engine/Log.hpp"
#include "engine/Menu.hpp"
#include "engine/MenuItemSprite.hpp"
#include "engine/Sprite.hpp"
#include "platform/desktop/host/HoldButton.hpp"
#include "platform/desktop/host/OverlayKit.hpp"
#include "platform/desktop/host/OverlayPictures.hpp"
#include "platform/desktop/host/OverlayStage.hpp"

ParentalGate::ParentalGate(OverlayStage& stage) : stage_(stage) {}

ParentalGate::~ParentalGate() {
    close();
}

void ParentalGate::ask(const std::string& url, std::function<void()> onPassed) {
    if (overlay_) {
        engine::log("gate: already asking for %s; %s refused", url_.c_str(), url.c_str());
        return;
    }
    OverlayLayer* overlay = OverlayLayer::create("parentalGate", OverlayLayer::Input::Everything);
    // Nothing has been stored yet, so the gate stays free for another request and onPassed is
    // dropped without running.
    if (overlay == nullptr) {
        return;
    }
    url_ = url;
    onPassed_ = std::move(onPassed);
    overlay_ = overlay;
    overlay->setBackHandler([this] { giveUp(); });

    OverlayKit::addVeil(overlay);
    OverlayKit::addPanel(overlay, 600.0f, 520.0f, "GROWN-UPS ONLY", "HOLD FOR 3 SECONDS");

    HoldButton* hold = HoldButton::create(
        OverlayPictures::button(440.0f, 130.0f, OverlayPictures::Icon::Hand, "HOLD", 0x7A4FD0),
        OverlayPictures::bar(440.0f, 16.0f, 0xF2A0D0), kHoldSeconds, [this] { pass(); });
    hold->setName("gateHold");
    hold->setPosition(384.0f, 500.0f);
    overlay->addChild(hold);

    auto* cancel = engine::MenuItemSprite::create(
        engine::Sprite::createWithTexture(OverlayPictures::closeButton(110.0f)),
        engine::Sprite::createWithTexture(OverlayPictures::closeButton(110.0f)),
        [this](engine::Ref*) { giveUp(); });
    cancel->setName("gateCancel");
    cancel->setPosition(384.0f, 340.0f);
    engine::Menu* menu = engine::Menu::create({cancel});
    menu->setPosition(0.0f, 0.0f);
    overlay->addChild(menu);

    engine::log("gate: asking a grown-up before opening %s", url.c_str());
    stage_.show(overlay);
}

void ParentalGate::pass() {
    // close() clears both members, so they are taken out first. The callback runs last, with the
    // gate already free, and may therefore call ask() again.
    const std::string url = url_;
    std::function<void()> onPassed = std::move(onPassed_);
    close();
    engine::log("gate: passed; opening %s", url.c_str());
    if (onPassed) {
        onPassed();
    }
}

// The stored callback is discarded by close() without being run.
void ParentalGate::giveUp() {
    engine::log("gate: given up; %s not opened", url_.c_str());
    close();
}

void ParentalGate::close() {
    if (overlay_) {
        // The local reference keeps the layer alive through dismiss(), while the emptied member
        // already makes isShowing() false. With no overlay up, as in most destructions, only the
        // stored request is cleared.
        const engine::RefPtr<OverlayLayer> overlay = overlay_;
        overlay_.reset();
        stage_.dismiss(overlay.get());
    }
    url_.clear();
    onPassed_ = nullptr;
}
