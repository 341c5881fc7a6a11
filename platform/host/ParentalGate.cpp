#include "platform/host/ParentalGate.hpp"

#include "engine/scene/Director.hpp"
#include "engine/scene/FixedStep.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/services/Log.hpp"
#include "engine/ui/Menu.hpp"
#include "engine/ui/MenuItemSprite.hpp"
#include "platform/host/CatalogueGateWords.hpp"
#include "platform/host/HostWords.hpp"
#include "platform/host/OverlayKit.hpp"
#include "platform/host/OverlayLayer.hpp"
#include "platform/host/OverlayPictures.hpp"
#include "platform/host/OverlayStage.hpp"
#include "platform/host/TextSprite.hpp"

#include <vector>

namespace {

// The gate's own sequence starts here on every launch; the frame each question falls on stirs it.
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
constexpr float kTopRowY = 396.0f;
// A digit about 90 points tall on its key: read at arm's length.
constexpr TextSlot kDigitSlot{kKeyWidth, kKeyHeight, 96.0f, 60.0f};
// The question's slot runs from under the title's band (the panel's top 120 points) down to the
// boxes: room for three lines, as a long language takes for two products.
constexpr float kWordsY = 690.0f;
constexpr float kBoxWidth = 96.0f;
constexpr float kBoxHeight = 116.0f;
constexpr float kBoxGap = 16.0f;
// The boxes of one product stand close, the two products well apart: the grown-up sees two answers
// of two digits, not one number of four.
constexpr float kProductGap = 88.0f;
constexpr float kBoxesY = 538.0f;
// A tapped digit fills most of its box.
constexpr TextSlot kEnteredSlot{kBoxWidth, kBoxHeight, 80.0f, 50.0f};
constexpr float kClockDiameter = 260.0f;
constexpr float kClockY = 430.0f;
constexpr unsigned kKeyColour = 0x7A4FD0;
constexpr unsigned kDigitColour = 0xFFFFFF;
constexpr unsigned kWordsColour = 0x46285A;
constexpr float kCrossDiameter = 92.0f;

/// The place of the `slot`th key: two rows of five, left to right, top row first.
engine::Vec2 keyPlace(int slot) {
    const int column = slot % kKeysPerRow;
    const int row = slot / kKeysPerRow;
    const float rowWidth = kKeysPerRow * kKeyWidth + (kKeysPerRow - 1) * kKeyGapX;
    const float left = 384.0f - rowWidth / 2.0f + kKeyWidth / 2.0f;
    return {left + static_cast<float>(column) * (kKeyWidth + kKeyGapX),
            kTopRowY - static_cast<float>(row) * (kKeyHeight + kKeyGapY)};
}

constexpr float kProductWidth =
    GatePuzzle::kDigitsPerProduct * kBoxWidth + (GatePuzzle::kDigitsPerProduct - 1) * kBoxGap;
constexpr float kBoxesWidth =
    GatePuzzle::kProducts * kProductWidth + (GatePuzzle::kProducts - 1) * kProductGap;

/// The middle of the `index`th answer box, the products' boxes left to right in the order they are
/// answered.
engine::Vec2 boxPlace(int index) {
    const int product = index / GatePuzzle::kDigitsPerProduct;
    const int digit = index % GatePuzzle::kDigitsPerProduct;
    return {384.0f - kBoxesWidth / 2.0f + static_cast<float>(product) * (kProductWidth + kProductGap) +
                static_cast<float>(digit) * (kBoxWidth + kBoxGap) + kBoxWidth / 2.0f,
            kBoxesY};
}

std::uint64_t currentFrame() {
    const engine::Director* director = engine::Director::peekInstance();
    return director != nullptr ? director->getTotalFrames() : 0;
}

} // namespace

ParentalGate::ParentalGate(OverlayStage& stage)
    : stage_(stage), words_(std::make_shared<CatalogueGateWords>()), sequence_(kGateSeed) {}

ParentalGate::~ParentalGate() {
    // Going away with the host is no answer: nobody is left to hear one.
    onAnswer_ = nullptr;
    close();
}

void ParentalGate::setWords(std::shared_ptr<const GateWords> words) {
    if (words) {
        words_ = std::move(words);
    }
}

int ParentalGate::lockedSeconds() const {
    return lockout_.secondsLeft(currentFrame());
}

bool ParentalGate::ask(const std::string& url, Answer onAnswer) {
    if (overlay_) {
        engine::log("gate: already asking for %s; %s refused", url_.c_str(), url.c_str());
        return false;
    }
    url_ = url;
    onAnswer_ = std::move(onAnswer);
    present();
    if (!overlay_) {
        url_.clear();
        onAnswer_ = nullptr;
        return false;
    }
    engine::log("gate: asking a grown-up before opening %s", url.c_str());
    return true;
}

void ParentalGate::present() {
    const std::uint64_t frame = currentFrame();
    asking_ = !lockout_.isShut(frame);
    if (asking_) {
        // One draw of the gate's own sequence a question, mixed with the frame: the same script
        // meets the same questions, a person opening it at another moment another one.
        engine::RandomSource draw((static_cast<std::uint64_t>(sequence_.nextU32()) << 32) ^ frame);
        puzzle_ = GatePuzzle::draw(draw, questions_ > 0 ? &puzzle_ : nullptr);
        ++questions_;
    }
    idleSeconds_ = 0.0;
    for (TextSprite*& digit : digits_) {
        digit = nullptr;
    }
    waitWords_ = nullptr;
    waitText_.clear();

    if (overlay_) {
        // The wait is over while the panel is up: the same overlay turns into the question.
        overlay_->removeAllChildren();
    } else {
        OverlayLayer* overlay = OverlayLayer::create("parentalGate", OverlayLayer::Input::Everything);
        if (overlay == nullptr) {
            return;
        }
        overlay->setBackHandler([this] { finish(Outcome::Cancelled); });
        overlay->setFrameHandler([this](float dt) { onFrame(dt); });
        overlay_ = overlay;
    }

    OverlayKit::addVeil(overlay_.get());
    OverlayKit::addPanel(overlay_.get(), kPanelWidth, kPanelHeight, words_->title(), "",
                         HostWords::kGateTitleInset);
    if (asking_) {
        buildQuestion(overlay_.get());
    } else {
        buildWait(overlay_.get());
    }

    auto* cancel = engine::MenuItemSprite::create(
        engine::Sprite::createWithTexture(OverlayPictures::closeButton(kCrossDiameter)),
        engine::Sprite::createWithTexture(OverlayPictures::closeButton(kCrossDiameter)),
        [this](engine::Ref*) { finish(Outcome::Cancelled); });
    cancel->setName("gateCancel");
    cancel->setPosition(384.0f + kPanelWidth / 2.0f - 64.0f, kPanelTop - 64.0f);
    engine::Menu* menu = engine::Menu::createWithArray({cancel});
    menu->setPosition(0.0f, 0.0f);
    overlay_->addChild(menu);

    if (stage_.isShowing(overlay_.get())) {
        overlay_->setDrawOrder(overlay_->getGlobalZOrder());
    } else {
        stage_.show(overlay_.get());
    }
}

void ParentalGate::buildQuestion(OverlayLayer* overlay) {
    TextSprite* words =
        TextSprite::create(words_->question(puzzle_.products()), HostWords::kGateQuestion.slot, kWordsColour);
    words->setName("gateInstruction");
    words->setPosition(384.0f, kWordsY);
    overlay->addChild(words);

    engine::Sprite* boxes = engine::Sprite::createWithTexture(OverlayPictures::answerBoxes(
        GatePuzzle::kProducts, GatePuzzle::kDigitsPerProduct, kBoxWidth, kBoxHeight, kBoxGap, kProductGap));
    boxes->setName("gateAnswer");
    boxes->setPosition(384.0f, kBoxesY);
    overlay->addChild(boxes);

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
    engine::Menu* menu = engine::Menu::createWithArray(items);
    menu->setPosition(0.0f, 0.0f);
    overlay->addChild(menu);
}

void ParentalGate::buildWait(OverlayLayer* overlay) {
    waitText_ = words_->waitMessage(std::max(1, lockedSeconds()));
    waitWords_ = TextSprite::create(waitText_, HostWords::kGateWaitSeconds.slot, kWordsColour);
    waitWords_->setName("gateWait");
    waitWords_->setPosition(384.0f, kWordsY);
    overlay->addChild(waitWords_);

    engine::Sprite* clock = engine::Sprite::createWithTexture(OverlayPictures::calmClock(kClockDiameter));
    clock->setName("gateClock");
    clock->setPosition(384.0f, kClockY);
    overlay->addChild(clock);
}

void ParentalGate::tapKey(int digit) {
    if (!overlay_ || !asking_) {
        return;
    }
    idleSeconds_ = 0.0;
    switch (puzzle_.tap(digit)) {
    case GatePuzzle::Verdict::Passed:
        lockout_.passed();
        finish(Outcome::Passed);
        return;
    case GatePuzzle::Verdict::Wrong:
        lockout_.wrong(currentFrame());
        finish(Outcome::Wrong);
        return;
    case GatePuzzle::Verdict::Waiting:
        showEntered();
        return;
    }
}

void ParentalGate::showEntered() {
    for (int i = 0; i < puzzle_.enteredCount(); ++i) {
        if (digits_[i] != nullptr) {
            continue;
        }
        const int digit = puzzle_.entered()[static_cast<std::size_t>(i)];
        digits_[i] =
            TextSprite::create(std::string(1, static_cast<char>('0' + digit)), kEnteredSlot, kWordsColour);
        digits_[i]->setName("gateDigit" + std::to_string(i));
        digits_[i]->setPosition(boxPlace(i));
        overlay_->addChild(digits_[i]);
        overlay_->setDrawOrder(overlay_->getGlobalZOrder());
    }
}

void ParentalGate::onFrame(float dt) {
    if (!overlay_) {
        return;
    }
    idleSeconds_ += static_cast<double>(dt);
    if (!asking_) {
        if (!lockout_.isShut(currentFrame())) {
            present();
            return;
        }
        const std::string text = words_->waitMessage(std::max(1, lockedSeconds()));
        if (text != waitText_ && waitWords_ != nullptr) {
            waitText_ = text;
            const engine::Vec2 place = waitWords_->getPosition();
            waitWords_->removeFromParent();
            waitWords_ = TextSprite::create(text, HostWords::kGateWaitSeconds.slot, kWordsColour);
            waitWords_->setName("gateWait");
            waitWords_->setPosition(place);
            overlay_->addChild(waitWords_);
            overlay_->setDrawOrder(overlay_->getGlobalZOrder());
        }
    }
    // Sums of 1/60 drift by a few ulps; the minute is up on the frame it is due.
    if (idleSeconds_ >= kTimeOutSeconds - engine::kTimeTolerance) {
        finish(Outcome::TimedOut);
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
    case Outcome::Wrong:
        engine::log("gate: wrong answer; %s not opened, the gate shuts for %d s", url.c_str(),
                    GateLockout::waitSeconds(lockout_.wrongInARow()));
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
    for (TextSprite*& digit : digits_) {
        digit = nullptr;
    }
    waitWords_ = nullptr;
    asking_ = false;
    url_.clear();
    onAnswer_ = nullptr;
}
