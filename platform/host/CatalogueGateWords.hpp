#pragma once
// The parental gate's words from the host's message catalogue, in the language in use (HostText):
// the question with the numbers of both products as the language's number words, the wait in seconds under a
// minute and in whole minutes (rounded up) from a minute on, each in the plural form its count
// takes.

#include "platform/host/GateWords.hpp"

class CatalogueGateWords final : public GateWords {
public:
    std::string title() const override;
    std::string question(const GatePuzzle::Products& products) const override;
    std::string waitMessage(int seconds) const override;
};
