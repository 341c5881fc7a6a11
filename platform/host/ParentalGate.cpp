#include "platform/host/ParentalGate.hpp"

#include "engine/scene/Director.hpp"
#include "engine/scene/FixedStep.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/services/Log.hpp"
#include "engine/ui/Menu.hpp"
#include "engine/ui/MenuItemSprite.hpp"
#include "platform/host/HostText.hpp"
#include "platform/host/OverlayKit.hpp"
#include "platform/host/OverlayLayer.hpp"
#include "platform/host/OverlayPictures.hpp"
#include "platform/host/OverlayStage.hpp"
#include "platform/host/TextSprite.hpp"

#include <vector>

namespace {

// The gate's own sequence starts here on every launch; the frame each opening falls on stirs it.
constexpr std::uint64_t kGateSeed = 0x6A7E5EEDu;

// Layout in design points; the panel is centred on the screen.
constexpr float kPanelWidth = HostWords::kGatePanelWidth;
constexpr float kPanelHeight = 760.0f;
constexpr float kPanelTop = 512.0f + kPanelHeight / 2.0f;
constexpr int kKeysPerRow = 5;
constexpr float kKeyWidth = 120.0f;
constexpr float kKeyHeight = 148.0f;
constexpr float kKeyGapX = 14.0f;
constexpr float kKeyGapY = 20.0f;
constexpr float kTopRowY = 440.0f;
// A digit about 90 points tall on its key: read at arm's length.
constexpr TextSlot kDigitSlot{kKeyWidth, kKeyHeight, 96.0f, 60.0f};
constexpr unsigned kKeyColour = 0x7A4FD0;
constexpr unsigned kDigitColour = 0xFFFFFF;
constexpr unsigned kInstructionColour = 0x46285A;
constexpr float kCrossDiameter = 92.0f;
constexpr float kProgressDotDiameter = 30.0f;

/// The place of the `slot`th key: two rows of five, left to right, top row first.
engine::Vec2 keyPlace(int slot) {
    const int column = slot % kKeysPerRow;
    const int row = slot / kKeysPerRow;
    const float rowWidth = kKeysPerRow * kKeyWidth + (kKeysPerRow - 1) * kKeyGapX;
    const float left = 384.0f - rowWidth / 2.0f + kKeyWidth / 2.0f;
    return {left + static_cast<float>(column) * (kKeyWidth + kKeyGapX),
            kTopRowY - static_cast<float>(row) * (kKeyHeight + kKeyGapY)};
}

} // namespace

ParentalGate::ParentalGate(OverlayStage& stage) : stage_(stage), sequence_(kGateSeed) {}

ParentalGate::~ParentalGate() {
    // Going away with the host is no answer: nobody is left to hear one.
    onAnswer_ = nullptr;
    close();
}

bool ParentalGate::ask(const std::string& url, Answer onAnswer) {
    if (overlay_) {
        engine::log("gate: already asking for %s; %s refused", url_.c_str(), url.c_str());
        return false;
    }
    OverlayLayer* overlay = OverlayLayer::create("parentalGate", OverlayLayer::Input::Everything);
    if (overlay == nullptr) {
        return false;
    }
    url_ = url;
    onAnswer_ = std::move(onAnswer);
    overlay_ = overlay;
    idleSeconds_ = 0.0;

    const engine::Director* director = engine::Director::peekInstance();
    const std::uint64_t frame = director != nullptr ? director->getTotalFrames() : 0;
    // One draw of the gate's own sequence an opening, mixed with the frame: the same script sees
    // the same gates, a person opening it at another moment another one.
    engine::RandomSource draw((static_cast<std::uint64_t>(sequence_.nextU32()) << 32) ^ frame);
    puzzle_ = GatePuzzle::draw(draw, openings_ > 0 ? &puzzle_ : nullptr);
    ++openings_;

    build(overlay);
    engine::log("gate: asking a grown-up before opening %s", url.c_str());
    stage_.show(overlay);
    return true;
}

void ParentalGate::build(OverlayLayer* overlay) {
    overlay->setBackHandler([this] { finish(Outcome::Cancelled); });
    overlay->setFrameHandler([this](float dt) { onFrame(dt); });

    OverlayKit::addVeil(overlay);
    OverlayKit::addPanel(overlay, kPanelWidth, kPanelHeight, HostText::say(HostWords::kGateTitle), "",
                         HostWords::kGateTitleInset);

    TextSprite* words = TextSprite::create(puzzle_.instruction(HostText::catalogue()),
                                           HostWords::kGateTapInstruction.slot, kInstructionColour);
    words->setName("gateInstruction");
    words->setPosition(384.0f, kPanelTop - 192.0f);
    overlay->addChild(words);

    progress_ = engine::Sprite::createWithTexture(
        OverlayPictures::progressDots(0, GatePuzzle::kDigitsToTap, kProgressDotDiameter));
    progress_->setName("gateProgress");
    progress_->setPosition(384.0f, kTopRowY + kKeyHeight / 2.0f + 57.0f);
    overlay->addChild(progress_);

    // One blank key picture for all ten (and one pressed): the digits are drawn over them.
    const engine::RefPtr<engine::Texture> key = OverlayPictures::keypadKey(kKeyWidth, kKeyHeight, kKeyColour);
    const engine::RefPtr<engine::Texture> pressed =
        OverlayPictures::keypadKey(kKeyWidth, kKeyHeight, OverlayPictures::darker(kKeyColour));
    std::vector<engine::MenuItem*> items;
    for (int slot = 0; slot < 10; ++slot) {
        const int digit = puzzle_.keyOrder()[static_cast<std::size_t>(slot)];
        auto* item = engine::MenuItemSprite::create(engine::Sprite::createWithTexture(key.get()),
                                                    engine::Sprite::createWithTexture(pressed.get()),
                                                    [this, digit](engine::Ref*) { tapKey(digit); });
        item->setName("gateKey" + std::to_string(digit));
        item->setPosition(keyPlace(slot));
        TextSprite* label =
            TextSprite::create(std::string(1, static_cast<char>('0' + digit)), kDigitSlot, kDigitColour);
        label->setPosition(kKeyWidth / 2.0f, kKeyHeight / 2.0f);
        item->addChild(label, 1);
        items.push_back(item);
    }
    auto* cancel = engine::MenuItemSprite::create(
        engine::Sprite::createWithTexture(OverlayPictures::closeButton(kCrossDiameter)),
        engine::Sprite::createWithTexture(OverlayPictures::closeButton(kCrossDiameter)),
        [this](engine::Ref*) { finish(Outcome::Cancelled); });
    cancel->setName("gateCancel");
    cancel->setPosition(384.0f + kPanelWidth / 2.0f - 64.0f, kPanelTop - 64.0f);
    items.push_back(cancel);
    engine::Menu* menu = engine::Menu::createWithArray(items);
    menu->setPosition(0.0f, 0.0f);
    overlay->addChild(menu);
}

void ParentalGate::tapKey(int digit) {
    if (!overlay_) {
        return;
    }
    idleSeconds_ = 0.0;
    const int wrongBefore = puzzle_.wrongTaps();
    switch (puzzle_.tap(digit)) {
    case GatePuzzle::Verdict::Passed:
        finish(Outcome::Passed);
        return;
    case GatePuzzle::Verdict::TooManyWrong:
        engine::log("gate: %d wrong keys", puzzle_.wrongTaps());
        finish(Outcome::Cancelled);
        return;
    case GatePuzzle::Verdict::Waiting:
        if (puzzle_.wrongTaps() > wrongBefore) {
            engine::log("gate: wrong key (%d wrong so far)", puzzle_.wrongTaps());
        }
        showProgress();
        return;
    }
}

void ParentalGate::onFrame(float dt) {
    if (!overlay_) {
        return;
    }
    idleSeconds_ += static_cast<double>(dt);
    // Sums of 1/60 drift by a few ulps; the minute is up on the frame it is due.
    if (idleSeconds_ >= kTimeOutSeconds - engine::kTimeTolerance) {
        finish(Outcome::TimedOut);
    }
}

void ParentalGate::showProgress() {
    if (progress_ != nullptr) {
        progress_->setTexture(OverlayPictures::progressDots(puzzle_.rightSoFar(), GatePuzzle::kDigitsToTap,
                                                            kProgressDotDiameter));
    }
}

void ParentalGate::finish(Outcome outcome) {
    const std::string url = url_;
    Answer onAnswer = std::move(onAnswer_);
    close();
    switch (outcome) {
    case Outcome::Passed:
        engine::log("gate: passed; opening %s", url.c_str());
        break;
    case Outcome::Cancelled:
        engine::log("gate: given up; %s not opened", url.c_str());
        break;
    case Outcome::TimedOut:
        engine::log("gate: nobody answered for %.0f s; %s not opened", kTimeOutSeconds, url.c_str());
        break;
    }
    if (onAnswer) {
        onAnswer(outcome);
    }
}

void ParentalGate::close() {
    if (overlay_) {
        const engine::RefPtr<OverlayLayer> overlay = overlay_;
        overlay_.reset();
        stage_.dismiss(overlay.get());
    }
    progress_ = nullptr;
    url_.clear();
    onAnswer_ = nullptr;
}
