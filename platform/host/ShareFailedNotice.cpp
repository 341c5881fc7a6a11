/*
 * Shows a self-dismissing overlay card and fades it by game time. show clears any earlier card,
 * has build create the layer and its sprites, then puts it on the stage and sets a timer that
 * calls hide. Two clocks run side by side: the frame handler adds up shownFor_ for the opacity,
 * while the timer decides when the card goes.
 */
#include "platform/host/ShareFailedNotice.hpp"

#include "app/DesignSize.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/services/Log.hpp"
#include "platform/host/HostClock.hpp"
#include "platform/host/OverlayLayer.hpp"
#include "platform/host/OverlayPictures.hpp"
#include "platform/host/OverlayStage.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr float kCardWidth = 180.0f;
constexpr float kCardHeight = 140.0f;
// Near the top and clear of the middle, where the child plays.
constexpr float kCardTop = kDesignSize.height - 40.0f;
constexpr float kLineGap = 12.0f;
constexpr float kLineWidth = 520.0f;
constexpr int kLineScale = 3;
constexpr unsigned kInk = 0x46285Au;

} // namespace

ShareFailedNotice::ShareFailedNotice(OverlayStage& stage, HostClock& clock) : stage_(stage), clock_(clock) {}

ShareFailedNotice::~ShareFailedNotice() {
    // The pending timer's callback holds this, so it has to be cancelled before the object is
    // gone.
    hide();
}

void ShareFailedNotice::show(const std::string& line) {
    hide();
    build(line);
    if (!notice_) {
        return;
    }
    stage_.show(notice_.get());
    timeout_ = clock_.after(kSeconds, [this] {
        // The timer has already fired; clearing its id first keeps hide from cancelling it.
        timeout_ = 0;
        hide();
    });
}

void ShareFailedNotice::build(const std::string& line) {
    OverlayLayer* notice = OverlayLayer::create("shareFailedNotice", OverlayLayer::Input::Nothing);
    if (notice == nullptr) {
        return;
    }
    std::vector<engine::Sprite*> parts;
    engine::Sprite* picture =
        engine::Sprite::createWithTexture(OverlayPictures::crossedOutFolder(kCardWidth, kCardHeight));
    picture->setName("shareFailedPicture");
    picture->setPosition(kDesignSize.width / 2.0f, kCardTop - kCardHeight / 2.0f);
    notice->addChild(picture);
    parts.push_back(picture);
    if (!line.empty()) {
        engine::Sprite* words =
            engine::Sprite::createWithTexture(OverlayPictures::words(line, kLineScale, kLineWidth, kInk));
        words->setName("shareFailedLine");
        const float height = words->getContentSize().height;
        words->setPosition(kDesignSize.width / 2.0f, kCardTop - kCardHeight - kLineGap - height / 2.0f);
        notice->addChild(words);
        parts.push_back(words);
    }
    shownFor_ = 0.0;
    // The lower of the two ramps wins: t = 0.2 gives 128 on the way in, t = 2 gives 255, and t =
    // 3.8 gives 128 on the way out.
    const auto opacityAt = [](double t) {
        const double in = std::clamp(t / kFadeSeconds, 0.0, 1.0);
        const double out = std::clamp((kSeconds - t) / kFadeSeconds, 0.0, 1.0);
        return static_cast<std::uint8_t>(std::lround(255.0 * std::min(in, out)));
    };
    // Starts the parts invisible, so the card cannot flash at full opacity before the first frame
    // handler call.
    for (engine::Sprite* part : parts) {
        part->setOpacity(opacityAt(0.0));
    }
    notice->setFrameHandler([this, parts, opacityAt](float dt) {
        shownFor_ += static_cast<double>(dt);
        for (engine::Sprite* part : parts) {
            part->setOpacity(opacityAt(shownFor_));
        }
    });
    notice_ = notice;
    engine::log("host: share: failed; the grown-up sees the notice for %.0f s", kSeconds);
}

void ShareFailedNotice::hide() {
    if (timeout_ != 0) {
        clock_.cancel(timeout_);
        timeout_ = 0;
    }
    if (notice_) {
        // The local reference keeps the layer alive through dismiss, while isShowing already
        // answers false.
        const engine::RefPtr<OverlayLayer> notice = notice_;
        notice_.reset();
        stage_.dismiss(notice.get());
    }
}
