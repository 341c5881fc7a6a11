// How hard the parental gate is for those it keeps out and how easy for those it lets in, worked
// out on GateModel (the gate's behaviour, held against the real gate by the end-to-end tests) and
// the questions the gate itself draws (GatePuzzle::draw). It prints, for each kind of player:
//  - a masher: taps anywhere on the screen, keys and all, two taps a second, opening the gate
//    again whenever it closes (the home screen's more-apps button is part of the screen it taps);
//    the expected time of tapping until it passes, through the gate's real waits and timeouts;
//  - children who read the number words and know the digits but cannot multiply, each strategy's
//    share of openings passed (and the best strategy's time to pass, tapping as fast as it likes);
//  - a grown-up: taps after reading, and the share passed.
// Usage: gate_model [mashers] (default 200).

#include "GateModel.hpp"
#include "engine/services/RandomSource.hpp"
#include "platform/host/GatePuzzle.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kTapPeriodFrames = 30; // two taps a second

/// The questions the real gate draws, from a seeded source.
struct Questions {
    engine::RandomSource random;
    GatePuzzle last;
    bool any = false;
    explicit Questions(std::uint64_t seed) : random(seed) {}
    GatePuzzle next() {
        last = GatePuzzle::draw(random, any ? &last : nullptr);
        any = true;
        return last;
    }
    GateModel::Question asModel(const GatePuzzle& puzzle) const {
        return {puzzle.product(), puzzle.keyOrder()};
    }
};

GateModel::Box keyFor(const GateModel::Question& q, int digit) {
    for (int place = 0; place < 10; ++place) {
        if (q.keys[static_cast<std::size_t>(place)] == digit) {
            return GateModel::keyBox(place);
        }
    }
    return {0, 0, 0, 0};
}

void tapMiddle(GateModel& gate, const GateModel::Box& box) {
    gate.tap(box.x + box.width / 2.0, box.y + box.height / 2.0);
}

/// Seconds a masher taps until the gate lets it through (capped at `capHours`).
double masherSeconds(std::uint64_t seed, double capHours) {
    Questions questions(seed);
    GateModel::Question shown;
    GateModel gate([&] {
        shown = questions.asModel(questions.next());
        return shown;
    });
    std::mt19937_64 finger(seed * 7919u + 1u);
    std::uniform_real_distribution<double> x(0.0, 768.0);
    std::uniform_real_distribution<double> y(0.0, 1024.0);
    const auto capFrames = static_cast<std::uint64_t>(capHours * 3600.0 * 60.0);
    while (gate.passes() == 0 && gate.frame() < capFrames) {
        gate.tap(x(finger), y(finger));
        gate.wait(kTapPeriodFrames - 2);
    }
    return static_cast<double>(gate.frame()) / 60.0;
}

/// A child's two digits for the question `first` times `second`.
using Strategy = std::function<int(int first, int second, std::mt19937_64& random)>;

double shareOfOpeningsPassed(const Strategy& strategy, int openings, std::uint64_t seed) {
    Questions questions(seed);
    std::mt19937_64 random(seed + 17u);
    int passed = 0;
    for (int i = 0; i < openings; ++i) {
        GatePuzzle puzzle = questions.next();
        const int answer = strategy(puzzle.first(), puzzle.second(), random);
        puzzle.tap(answer / 10 % 10);
        passed += puzzle.tap(answer % 10) == GatePuzzle::Verdict::Passed ? 1 : 0;
    }
    return static_cast<double>(passed) / openings;
}

/// Minutes a child with `strategy` takes to pass: opening the gate at once whenever it is closed,
/// two seconds to read the question, then a tap a second.
double childMinutes(const Strategy& strategy, std::uint64_t seed) {
    Questions questions(seed);
    GateModel::Question shown;
    GatePuzzle puzzle;
    GateModel gate([&] {
        puzzle = questions.next();
        shown = questions.asModel(puzzle);
        return shown;
    });
    std::mt19937_64 random(seed + 3u);
    const GateModel::Box opener = GateModel::openerBox();
    while (gate.passes() == 0 && gate.frame() < 60ull * 3600 * 1000) {
        if (gate.shows() == GateModel::Shows::Nothing) {
            tapMiddle(gate, opener);
            gate.wait(GateModel::kOpenDelayFrames + 1);
            continue;
        }
        if (gate.shows() == GateModel::Shows::Wait) {
            // The panel closes by itself after a minute; the child opens it again.
            gate.wait(60);
            continue;
        }
        gate.wait(120);
        const int answer = strategy(puzzle.first(), puzzle.second(), random);
        tapMiddle(gate, keyFor(shown, answer / 10 % 10));
        gate.wait(58);
        tapMiddle(gate, keyFor(shown, answer % 10));
        gate.wait(58);
    }
    return static_cast<double>(gate.frame()) / 3600.0;
}

struct Summary {
    double median, low, high, mean;
};

Summary summarise(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    double sum = 0.0;
    for (const double v : values) {
        sum += v;
    }
    const auto at = [&](double q) {
        return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))];
    };
    return {at(0.5), at(0.1), at(0.9), sum / static_cast<double>(values.size())};
}

/// Expected seconds to pass when each answer passes with `p`, the gate shut after the n-th wrong
/// answer in a row for waits[min(n, size) - 1], and `perAnswer` seconds spent on each answer.
double expectedSeconds(double p, const std::vector<double>& waits, double perAnswer) {
    double expected = 0.0;
    double failedSoFar = 1.0; // the chance that every answer so far was wrong
    double waited = 0.0;
    for (int n = 0; n < 2000000 && failedSoFar > 1e-12; ++n) {
        expected += failedSoFar * p * (waited + (n + 1) * perAnswer);
        waited += waits[std::min(static_cast<std::size_t>(n), waits.size() - 1)];
        failedSoFar *= 1.0 - p;
    }
    return expected;
}

} // namespace

int main(int argc, char** argv) {
    const int mashers = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;

    std::printf("Masher: uniform taps over the whole 768 x 1024 screen, two a second\n");
    std::vector<double> hours;
    hours.reserve(static_cast<std::size_t>(mashers));
    for (int i = 0; i < mashers; ++i) {
        hours.push_back(masherSeconds(1000u + static_cast<std::uint64_t>(i), 2000.0) / 3600.0);
    }
    const Summary masher = summarise(hours);
    std::printf(
        "  %d mashers: time of tapping to pass: mean %.1f h, median %.1f h (10%%: %.1f h, 90%%: %.1f h)\n",
        mashers, masher.mean, masher.median, masher.low, masher.high);
    std::printf(
        "  expected from the odds (an answer in 100 passes; about 30 s an answer to reopen and tap):\n");
    const std::vector<double> shipped{10, 30, 60, 120, 300};
    std::printf("    waits 10/30/60/120/300 s: %.1f h\n", expectedSeconds(0.01, shipped, 30.0) / 3600.0);
    std::printf("    the same waits, then 15 min from the sixth: %.1f h\n",
                expectedSeconds(0.01, {10, 30, 60, 120, 300, 900}, 30.0) / 3600.0);
    std::printf("    two products an opening (four digits, an answer in 10,000): %.0f h\n",
                expectedSeconds(0.0001, shipped, 45.0) / 3600.0);

    std::printf(
        "Children who read the words and know the digits but cannot multiply (1,000,000 openings each)\n");
    const std::vector<std::pair<std::string, Strategy>> strategies = {
        {"the two numbers said, in order", [](int a, int b, std::mt19937_64&) { return a * 10 + b; }},
        {"the two numbers said, the other way", [](int a, int b, std::mt19937_64&) { return b * 10 + a; }},
        {"the first number twice", [](int a, int, std::mt19937_64&) { return a * 11; }},
        {"the second number twice", [](int, int b, std::mt19937_64&) { return b * 11; }},
        {"the two numbers added", [](int a, int b, std::mt19937_64&) { return a + b; }},
        {"any two digits", [](int, int, std::mt19937_64& r) { return static_cast<int>(r() % 100); }},
        {"any number from 10 to 99",
         [](int, int, std::mt19937_64& r) { return 10 + static_cast<int>(r() % 90); }},
        {"a digit said, then any digit",
         [](int a, int, std::mt19937_64& r) { return a * 10 + static_cast<int>(r() % 10); }},
    };
    double best = 0.0;
    std::string bestName;
    Strategy bestStrategy;
    for (const auto& [name, strategy] : strategies) {
        const double share = shareOfOpeningsPassed(strategy, 1000000, 7u);
        std::printf("  %-40s passes %.4f of openings (1 in %s)\n", name.c_str(), share,
                    share > 0.0 ? std::to_string(std::lround(1.0 / share)).c_str() : "never");
        if (share > best) {
            best = share;
            bestName = name;
            bestStrategy = strategy;
        }
    }
    // A child with a favourite number taps it every time; the worst favourite for the gate.
    double worstFavourite = 0.0;
    int favourite = 0;
    for (int number = 10; number < 100; ++number) {
        const double share = shareOfOpeningsPassed([number](int, int, std::mt19937_64&) { return number; },
                                                   200000, static_cast<std::uint64_t>(number));
        if (share > worstFavourite) {
            worstFavourite = share;
            favourite = number;
        }
    }
    std::printf("  %-40s passes %.4f of openings (1 in %d) with %d, the likeliest favourite\n",
                "always the same number", worstFavourite, static_cast<int>(std::lround(1.0 / worstFavourite)),
                favourite);
    std::printf("  best strategy that reads the question: %s\n", bestName.c_str());
    std::vector<double> minutes;
    std::vector<double> favouriteMinutes;
    for (int i = 0; i < 50; ++i) {
        minutes.push_back(childMinutes(bestStrategy, 500u + static_cast<std::uint64_t>(i)));
        favouriteMinutes.push_back(childMinutes([favourite](int, int, std::mt19937_64&) { return favourite; },
                                                900u + static_cast<std::uint64_t>(i)));
    }
    const Summary child = summarise(minutes);
    const Summary always = summarise(favouriteMinutes);
    std::printf("  time to pass, opening the gate again at once (50 children): best strategy median %.0f min "
                "(10%%: %.0f, 90%%: %.0f); always %d: median %.0f min (10%%: %.0f, 90%%: %.0f)\n",
                child.median, child.low, child.high, favourite, always.median, always.low, always.high);

    std::printf("Grown-up: reads, multiplies, taps the answer\n");
    Questions questions(99u);
    GateModel::Question shown;
    GateModel gate([&] {
        shown = questions.asModel(questions.next());
        return shown;
    });
    int taps = 0;
    constexpr int kOpenings = 10000;
    for (int i = 0; i < kOpenings; ++i) {
        tapMiddle(gate, GateModel::openerBox());
        gate.wait(GateModel::kOpenDelayFrames + 120);
        tapMiddle(gate, keyFor(shown, shown.answer / 10));
        tapMiddle(gate, keyFor(shown, shown.answer % 10));
        taps += 2;
        gate.wait(30);
    }
    std::printf("  %d of %d openings passed, %.1f taps after reading each\n", gate.passes(), kOpenings,
                static_cast<double>(taps) / kOpenings);
    return 0;
}
