/*
 * Puts a grown-up check between the game and the wrapped platform's opener. openUrl goes through
 * openAfterGate, which answers an empty address with the host's About page, refuses one that
 * isOpenableAddress rejects, and hands the rest to the host's gate. The outcome comes back through
 * a callback, which opens the address on the inner platform after a pass and then tells the
 * caller. gateOutsideAddresses does the wrapping and turns a null platform into null.
 */
#include "platform/host/ParentalGatePlatform.hpp"

#include "engine/scene/Director.hpp"
#include "engine/services/Log.hpp"
#include "platform/host/GameHost.hpp"

namespace {

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

} // namespace

ParentalGatePlatform::ParentalGatePlatform(std::unique_ptr<engine::Platform> inner)
    : inner_(std::move(inner)) {}

bool ParentalGatePlatform::isOpenableAddress(const std::string& url) {
    if (!startsWith(url, "https://") && !startsWith(url, "http://")) {
        return false;
    }
    for (const char c : url) {
        // Plain char may be signed; without the cast a UTF-8 byte such as 0xC3 would be negative
        // and count as below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == ' ') {
            return false;
        }
    }
    return url.size() > 8;
}

bool ParentalGatePlatform::openUrl(const std::string& url) {
    openAfterGate(url, nullptr);
    return false;
}

bool ParentalGatePlatform::openAfterGate(const std::string& url, ParentalGate::Answer onAnswer) {
    if (url.empty()) {
        // A link the build has no address for (no maker's page yet): the grown-up is shown what
        // the game is instead, behind the same gate.
        GameHost* host = GameHost::current();
        if (host == nullptr) {
            return false;
        }
        engine::log("gate: no address to open; the grown-ups' corner tells about the game instead");
        return host->openCorner(GrownUpsCorner::Page::About);
    }
    if (!isOpenableAddress(url)) {
        engine::log("gate: refused to open %s (not a web address)", url.c_str());
        return false;
    }
    GameHost* host = GameHost::current();
    if (host == nullptr) {
        engine::log("gate: no grown-up check available; %s not opened", url.c_str());
        return false;
    }
    // Both captures are copies of their own, so the callback does not depend on the caller's
    // string still existing when the answer comes.
    return host->gate().ask(url, [url, onAnswer = std::move(onAnswer)](ParentalGate::Outcome outcome) {
        if (outcome == ParentalGate::Outcome::Passed) {
            // The platform is looked up again: the gate may outlive the engine that asked.
            engine::Director* director = engine::Director::peekInstance();
            auto* gated =
                director != nullptr ? dynamic_cast<ParentalGatePlatform*>(&director->getPlatform()) : nullptr;
            if (gated != nullptr) {
                gated->inner().openUrl(url);
            }
        }
        if (onAnswer) {
            onAnswer(outcome);
        }
    });
}

std::unique_ptr<engine::Platform> gateOutsideAddresses(std::unique_ptr<engine::Platform> platform) {
    if (!platform) {
        return nullptr;
    }
    return std::make_unique<ParentalGatePlatform>(std::move(platform));
}
