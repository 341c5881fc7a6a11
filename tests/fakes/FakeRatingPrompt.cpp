#include "fakes/FakeRatingPrompt.hpp"

#include <algorithm>

FakeRatingPrompt::FakeRatingPrompt() {
    install(this);
}

FakeRatingPrompt::~FakeRatingPrompt() {
    if (installed() == this) {
        install(nullptr);
    }
}

int FakeRatingPrompt::count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

void FakeRatingPrompt::doInit(const std::string& configuration) {
    calls.push_back("init(" + configuration + ")");
}

void FakeRatingPrompt::doShow(bool forced) {
    calls.push_back(forced ? "show(forced)" : "show(unforced)");
}

void FakeRatingPrompt::doRate() {
    calls.push_back("rate()");
}
