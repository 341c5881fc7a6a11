#pragma once
// A host's platform as the engine sees it, with the parental gate in front of openUrl: every
// address the game asks the engine to open goes first to the grown-up check of the running host
// (GameHost), and only once it is passed to the wrapped platform (which runs the system's opener
// directly, never through a shell; headless ones only log the address). Anything that is not an
// http or https address is refused outright, and without a host to ask, nothing opens.
//
// Whoever needs to know how the check ended (the rating dialog: only a passed check is a rating)
// asks through openAfterGate().
//
// Everything else is the wrapped platform's.

#include "engine/backends/Platform.hpp"
#include "platform/host/ParentalGate.hpp"

#include <memory>
#include <string>

class ParentalGatePlatform : public engine::Platform {
public:
    explicit ParentalGatePlatform(std::unique_ptr<engine::Platform> inner);

    std::string assetRoot() const override { return inner_->assetRoot(); }
    std::string writableDirectory() const override { return inner_->writableDirectory(); }
    std::string fullPathForAsset(const std::string& name) const override {
        return inner_->fullPathForAsset(name);
    }
    std::optional<std::vector<std::uint8_t>> readFile(const std::string& path) const override {
        return inner_->readFile(path);
    }
    /// Puts the grown-up check up; returns false (nothing is open yet).
    bool openUrl(const std::string& url) override;
    /// As openUrl, and `onAnswer` hears how the check ended once it has (after the address was
    /// handed on, when it passed). Returns whether a check was put up at all: false for an address
    /// that is not a web address, without a host, or while another check is up; then
    /// `onAnswer` is never called.
    bool openAfterGate(const std::string& url, ParentalGate::Answer onAnswer);

    /// Whether `url` is an address the gate may hand on at all (http or https, no control bytes).
    static bool isOpenableAddress(const std::string& url);

    engine::Platform& inner() { return *inner_; }

private:
    std::unique_ptr<engine::Platform> inner_;
};

/// Wraps a host's own platform so every address the game opens waits for the parental gate.
std::unique_ptr<engine::Platform> gateOutsideAddresses(std::unique_ptr<engine::Platform> platform);
