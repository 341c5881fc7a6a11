/*
 * Builds a modal rating dialog on the overlay stage and turns the player's choice into a delivered
 * answer. doShow checks its conditions, then wires the back key and two buttons to close()
 * followed by an answer; the rate button hands over to rateThroughGate, which answers by the
 * gate's outcome. dialog_ marks a prompt on screen, while shownThisRun_ outlives it to hold back
 * later unforced ones.
 */
#include "platform/plugins/OverlayRatingPrompt.hpp"

#include "engine/scene/Director.hpp"
#include "engine/services/Log.hpp"
#include "engine/ui/Menu.hpp"
#include "engine/ui/MenuItemSprite.hpp"
#include "platform/host/HostText.hpp"
#include "platform/host/OverlayKit.hpp"
#include "platform/host/OverlayLayer.hpp"
#include "platform/host/OverlayStage.hpp"
#include "platform/host/ParentalGatePlatform.hpp"

OverlayRatingPrompt::OverlayRatingPrompt(OverlayStage& stage, std::string storeUrl)
    : stage_(stage), storeUrl_(std::move(storeUrl)) {}

OverlayRatingPrompt::~OverlayRatingPrompt() {
    // Handlers in the dialog capture this, so one still on screen is dismissed here; no answer is
    // delivered for it.
    close();
}

void OverlayRatingPrompt::doInit(const std::string& configuration) {
    if (!configuration.empty()) {
        engine::log("rating: configuration ignored on the desktop");
    }
}

void OverlayRatingPrompt::doShow(bool forced) {
    if (storeUrl_.empty()) {
        engine::log("rating: no rating page in this build; no prompt");
        return;
    }
    // Forcing skips only the once-per-run test: after a first prompt has closed, doShow(false)
    // returns here and doShow(true) goes on.
    if (dialog_ || (!forced && shownThisRun_)) {
        return;
    }
    OverlayLayer* dialog = OverlayLayer::create("ratingDialog", OverlayLayer::Input::Everything);
    if (dialog == nullptr) {
        return;
    }
    dialog->setBackHandler([this] {
        // Each handler closes before it answers, so whoever receives the answer finds dialog_
        // already empty and can show a prompt again.
        close();
        deliverRemindLater();
    });
    OverlayKit::addVeil(dialog);
    OverlayKit::addPanel(dialog, HostWords::kRatingPanelWidth, 640.0f, HostText::say(HostWords::kRatingTitle),
                         HostText::say(HostWords::kRatingSubtitle));
    auto* rate = OverlayKit::button("ratingRate", OverlayPictures::Icon::Star,
                                    HostText::say(HostWords::kRatingRate), 0xF0A020, [this] {
                                        close();
                                        rateThroughGate();
                                    });
    rate->setPosition(384.0f, 590.0f);
    auto* later = OverlayKit::button("ratingLater", OverlayPictures::Icon::Clock,
                                     HostText::say(HostWords::kRatingLater), 0x4A90D9, [this] {
                                         close();
                                         deliverRemindLater();
                                     });
    later->setPosition(384.0f, 450.0f);
    auto* never = OverlayKit::button("ratingNever", OverlayPictures::Icon::Cross,
                                     HostText::say(HostWords::kRatingNever), 0x8A8A9A, [this] {
                                         close();
                                         deliverDeclineToRate();
                                     });
    never->setPosition(384.0f, 310.0f);
    engine::Menu* menu = engine::Menu::create({rate, later, never});
    menu->setPosition(0.0f, 0.0f);
    dialog->addChild(menu);
    dialog_ = dialog;
    // Set for forced prompts too, so a forced one also uses up the run's unforced prompt; the
    // early returns above leave it unset.
    shownThisRun_ = true;
    stage_.show(dialog);
    deliverDisplayAlert();
}

// Delivers no answer and leaves dialog_ alone, unlike the dialog's rate button.
void OverlayRatingPrompt::doRate() {
    openStorePage();
}

void OverlayRatingPrompt::rateThroughGate() {
    engine::Director* director = engine::Director::getInstance();
    auto* gated = dynamic_cast<ParentalGatePlatform*>(&director->getPlatform());
    if (gated == nullptr) {
        // Nothing stands in front of this platform: the page opens at once, and that is the answer.
        openStorePage();
        deliverRate();
        return;
    }
    engine::log("rating: opening the store page %s once a grown-up agrees", storeUrl_.c_str());
    // The handler captures nothing, so a late outcome does not need this object to exist still.
    const bool asked = gated->openAfterGate(storeUrl_, [](ParentalGate::Outcome outcome) {
        if (outcome == ParentalGate::Outcome::Passed) {
            deliverRate();
        } else {
            deliverRemindLater();
        }
    });
    if (!asked) {
        // Nobody could be asked, so nothing was rated; the prompt may come back next launch.
        deliverRemindLater();
    }
}

void OverlayRatingPrompt::openStorePage() {
    engine::log("rating: opening the store page %s", storeUrl_.c_str());
    engine::Director::getInstance()->openURL(storeUrl_);
}

void OverlayRatingPrompt::close() {
    if (dialog_) {
        // The local reference keeps the layer alive through dismiss(); clearing dialog_ first
        // makes a nested close() do nothing.
        const engine::RefPtr<OverlayLayer> dialog = dialog_;
        dialog_.reset();
        stage_.dismiss(dialog.get());
    }
}
