/*
 * Lays a card that takes all input over the game, fades it in by frame time and keeps the volume
 * low while it is up. show() builds the card, offerChoices() adds the two ways back to a card
 * already showing, and close() removes it and restores the volume. A set card_ means the card is
 * up, and all three test it first.
 */
#include "platform/host/BreakCard.hpp"

#include "app/DesignSize.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/services/Log.hpp"
#include "engine/ui/Menu.hpp"
#include "engine/ui/MenuItemSprite.hpp"
#include "platform/host/HostText.hpp"
#include "platform/host/MasterVolume.hpp"
#include "platform/host/OverlayKit.hpp"
#include "platform/host/OverlayLayer.hpp"
#include "platform/host/OverlayPictures.hpp"
#include "platform/host/OverlayStage.hpp"
#include "platform/host/TextSprite.hpp"

#include <algorithm>
#include <cmath>

namespace {

constexpr unsigned kTitleColour = 0xF4EEFF;

} // namespace

BreakCard::BreakCard(OverlayStage& stage, std::function<void()> onMore, std::function<void()> onNoLimit)
    : stage_(stage), onMore_(std::move(onMore)), onNoLimit_(std::move(onNoLimit)) {}

// The card's handlers capture this object, so the card is dismissed before the object goes.
BreakCard::~BreakCard() {
    close();
}

void BreakCard::show() {
    if (card_) {
        return;
    }
    OverlayLayer* card = OverlayLayer::create("breakCard", OverlayLayer::Input::Everything);
    if (card == nullptr) {
        return;
    }
    // Back does nothing here: the card is not the child's to close.
    card->setBackHandler([] {});
    engine::Sprite* picture = engine::Sprite::createWithTexture(
        OverlayPictures::sleepingPicture(kDesignSize.width, kDesignSize.height));
    picture->setName("breakPicture");
    picture->setPosition(kDesignSize.width / 2.0f, kDesignSize.height / 2.0f);
    card->addChild(picture);
    TextSprite* title =
        TextSprite::create(HostText::say(HostWords::kBreakTitle), HostWords::kBreakTitle.slot, kTitleColour);
    title->setName("breakTitle");
    title->setPosition(kDesignSize.width / 2.0f, kDesignSize.height - 110.0f);
    card->addChild(title);
    shownFor_ = 0.0;
    // Opacity follows the time shown: at 0.5 s, 0.5 / 2.0 gives 0.25, and 255 * 0.25 rounds to 64.
    // From 2 s on the clamp holds it at 255. The raw pointers are children of the card that keeps
    // this handler.
    const auto fade = [picture, title](double t) {
        const auto opacity =
            static_cast<std::uint8_t>(std::lround(255.0 * std::clamp(t / kFadeSeconds, 0.0, 1.0)));
        picture->setOpacity(opacity);
        title->setOpacity(opacity);
    };
    // Starts both fully transparent; otherwise the card could be drawn opaque before the first
    // frame reaches the handler.
    fade(0.0);
    card->setFrameHandler([this, fade](float dt) {
        shownFor_ += static_cast<double>(dt);
        fade(shownFor_);
    });
    card_ = card;
    offering_ = false;
    MasterVolume::setQuiet(kQuietVolume);
    engine::log("host: play time is up; the break card is shown");
    stage_.show(card);
}

void BreakCard::offerChoices(int minutes) {
    // Without a card there is nothing to add the buttons to, and a second call would lay a second
    // menu over the first.
    if (!card_ || offering_) {
        return;
    }
    offering_ = true;
    auto* more = OverlayKit::button(
        "breakMore", OverlayPictures::Icon::Clock,
        HostText::sayCount(HostWords::kBreakMore, static_cast<unsigned long>(minutes)), 0x7A4FD0, [this] {
            engine::log("host: break: another period");
            // Copied before close(), which lets go of the card whose button is running this; the
            // call afterwards then needs neither the lambda's capture nor the member.
            const std::function<void()> done = onMore_;
            close();
            if (done) {
                done();
            }
        });
    more->setPosition(kDesignSize.width / 2.0f, 300.0f);
    auto* off = OverlayKit::button("breakNoLimit", OverlayPictures::Icon::Tick,
                                   HostText::say(HostWords::kBreakTimerOff), 0x3CB371, [this] {
                                       engine::log("host: break: no more limit");
                                       const std::function<void()> done = onNoLimit_;
                                       close();
                                       if (done) {
                                           done();
                                       }
                                   });
    off->setPosition(kDesignSize.width / 2.0f, 150.0f);
    engine::Menu* menu = engine::Menu::create({more, off});
    menu->setPosition(0.0f, 0.0f);
    card_->addChild(menu);
    // The new children draw at the card's place among the overlays.
    card_->setDrawOrder(card_->getGlobalZOrder());
}

void BreakCard::close() {
    offering_ = false;
    if (card_) {
        // The local reference keeps the card alive through dismiss(). card_ is emptied first, so
        // isShowing() is already false by then and a nested close() finds nothing to do.
        const engine::RefPtr<OverlayLayer> card = card_;
        card_.reset();
        stage_.dismiss(card.get());
        // Inside the check, so closing with no card up leaves the volume alone.
        MasterVolume::setQuiet(1.0f);
    }
}
