#pragma once
// The words of the parental gate, in one language: what the host hands the gate so the grown-up
// reads it in the family's own. The gate itself holds no words; it asks for these when it draws
// its panel. CatalogueGateWords, the gate's own, speaks the language the host's catalogue is in;
// another (a test's, a host's) can stand in its place.

#include "platform/host/GatePuzzle.hpp"

#include <string>

class GateWords {
public:
    virtual ~GateWords() = default;

    /// The panel's heading: "FOR GROWN-UPS".
    virtual std::string title() const = 0;
    /// The question for `products` (their numbers each 3 to 9), in the order they are answered,
    /// the numbers in words, never in digits (the keys show digits): "WHAT IS SEVEN TIMES SIX, AND
    /// FOUR TIMES FIVE?".
    virtual std::string question(const GatePuzzle::Products& products) const = 0;
    /// What the gate says while it stays shut, `seconds` (at least 1) still to wait: "TRY AGAIN IN
    /// 30 SECONDS", "TRY AGAIN IN 2 MINUTES".
    virtual std::string waitMessage(int seconds) const = 0;
};
