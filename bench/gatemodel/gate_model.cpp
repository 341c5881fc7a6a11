// How hard the parental gate is for those it keeps out and how easy for those it lets in, worked
// out on GateModel (the gate's behaviour, held against the real gate by the end-to-end tests) and
// the questions the gate itself draws (GatePuzzle::draw: two products an opening, four digits to
// tap). It prints, for each kind of player:
//  - a masher: taps anywhere on the screen, keys and all, two taps a second, opening the gate
//    again whenever it closes (the home screen's more-apps button is part of the screen it taps);
//    the expected time of tapping until it passes, through the gate's real waits and timeouts;
//  - children who read the number words and know the digits but cannot multiply, each strategy's
//    share of openings passed (and the best strategy's time to pass, tapping as fast as it likes);
//  - a grown-up: taps after reading, and the share passed.
// Usage: gate_model [mashers] (default 200). The mashers take most of its minute or two.

#include "GateModel.hpp"
#include "engine/services/RandomSource.hpp"
#include "platform/host/GatePuzzle.hpp"

#include <algorithm>
#include <array>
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
    static GateModel::Question asModel(const GatePuzzle& puzzle) {
        return {puzzle.products()[0].value() * 100 + puzzle.products()[1].value(), puzzle.keyOrder()};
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

/// Seconds a masher taps until the gate lets it through (capped at `capHours`), and how many
/// answers it gave on the way.
std::pair<double, int> masherSeconds(std::uint64_t seed, double capHours) {
    Questions questions(seed);
    GateModel::Question shown;
    GateModel gate([&] {
        shown = Questions::asModel(questions.next());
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
    return {static_cast<double>(gate.frame()) / 60.0, gate.wrongAnswers() + gate.passes()};
}

/// The four digits a child taps for a question, as one number (4220 for 42 and 20).
using Strategy = std::function<int(const GatePuzzle::Products& asked, std::mt19937_64& random)>;

/// The two digits of each of two numbers: 42 and 20 are 4220 (a number over 99 keeps its units).
int twoNumbers(int first, int second) {
    return first % 100 * 100 + second % 100;
}

/// The four digits of `answer`, in the order they are tapped.
std::array<int, 4> digitsOf(int answer) {
    return {answer / 1000 % 10, answer / 100 % 10, answer / 10 % 10, answer % 10};
}

double shareOfOpeningsPassed(const Strategy& strategy, int openings, std::uint64_t seed) {
    Questions questions(seed);
    std::mt19937_64 random(seed + 17u);
    int passed = 0;
    for (int i = 0; i < openings; ++i) {
        GatePuzzle puzzle = questions.next();
        GatePuzzle::Verdict verdict = GatePuzzle::Verdict::Waiting;
        for (const int digit : digitsOf(strategy(puzzle.products(), random))) {
            verdict = puzzle.tap(digit);
        }
        passed += verdict == GatePuzzle::Verdict::Passed ? 1 : 0;
    }
    return static_cast<double>(passed) / openings;
}

/// Minutes a child with `strategy` takes to pass: opening the gate at once whenever it is closed,
/// two seconds to read the question, then a tap a second (capped at `capHours`).
double childMinutes(const Strategy& strategy, std::uint64_t seed, double capHours) {
    Questions questions(seed);
    GateModel::Question shown;
    GatePuzzle puzzle;
    GateModel gate([&] {
        puzzle = questions.next();
        shown = Questions::asModel(puzzle);
        return shown;
    });
    std::mt19937_64 random(seed + 3u);
    const GateModel::Box opener = GateModel::openerBox();
    const auto capFrames = static_cast<std::uint64_t>(capHours * 3600.0 * 60.0);
    while (gate.passes() == 0 && gate.frame() < capFrames) {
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
        for (const int digit : digitsOf(strategy(puzzle.products(), random))) {
            tapMiddle(gate, keyFor(shown, digit));
            gate.wait(58);
        }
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
    double tappedSeconds = 0.0;
    long answers = 0;
    constexpr double kCapHours = 20000.0;
    int capped = 0;
    for (int i = 0; i < mashers; ++i) {
        const auto [seconds, given] = masherSeconds(1000u + static_cast<std::uint64_t>(i), kCapHours);
        hours.push_back(seconds / 3600.0);
        capped += seconds / 3600.0 >= kCapHours ? 1 : 0;
        tappedSeconds += seconds;
        answers += given;
    }
    const Summary masher = summarise(hours);
    std::printf(
        "  %d mashers: time of tapping to pass: mean %.0f h, median %.0f h (10%%: %.0f h, 90%%: %.0f h)%s\n",
        mashers, masher.mean, masher.median, masher.low, masher.high,
        capped > 0 ? " (some stopped at the cap: the mean is a floor)" : "");
    const double perAnswer = tappedSeconds / static_cast<double>(std::max(1L, answers));
    std::printf(
        "  an answer every %.0f s of tapping, waits included; at one answer in 10,000: %.0f h expected\n",
        perAnswer, perAnswer * 10000.0 / 3600.0);
    const std::vector<double> shipped{10, 30, 60, 120, 300};
    std::printf("  beside it, one product an opening (an answer in 100, about 30 s an answer, the same "
                "waits): %.1f h\n",
                expectedSeconds(0.01, shipped, 30.0) / 3600.0);

    std::printf(
        "Children who read the words and know the digits but cannot multiply (1,000,000 openings each)\n");
    using Products = GatePuzzle::Products;
    const std::vector<std::pair<std::string, Strategy>> strategies = {
        {"the four numbers said, in order",
         [](const Products& p, std::mt19937_64&) {
             return twoNumbers(p[0].first * 10 + p[0].second, p[1].first * 10 + p[1].second);
         }},
        {"each pair of numbers the other way",
         [](const Products& p, std::mt19937_64&) {
             return twoNumbers(p[0].second * 10 + p[0].first, p[1].second * 10 + p[1].first);
         }},
        {"each pair's first number twice",
         [](const Products& p, std::mt19937_64&) { return twoNumbers(p[0].first * 11, p[1].first * 11); }},
        {"each pair's second number twice",
         [](const Products& p, std::mt19937_64&) { return twoNumbers(p[0].second * 11, p[1].second * 11); }},
        {"each pair's numbers added",
         [](const Products& p, std::mt19937_64&) {
             return twoNumbers(p[0].first + p[0].second, p[1].first + p[1].second);
         }},
        {"any four digits",
         [](const Products&, std::mt19937_64& r) { return static_cast<int>(r() % 10000); }},
        {"any two numbers from 10 to 99",
         [](const Products&, std::mt19937_64& r) {
             const int first = 10 + static_cast<int>(r() % 90);
             return twoNumbers(first, 10 + static_cast<int>(r() % 90));
         }},
        {"each pair's first number, then any digit",
         [](const Products& p, std::mt19937_64& r) {
             const int first = p[0].first * 10 + static_cast<int>(r() % 10);
             return twoNumbers(first, p[1].first * 10 + static_cast<int>(r() % 10));
         }},
    };
    double best = 0.0;
    std::string bestName;
    Strategy bestStrategy;
    for (const auto& [name, strategy] : strategies) {
        const double share = shareOfOpeningsPassed(strategy, 1000000, 7u);
        std::printf("  %-42s passes %.5f of openings (1 in %s)\n", name.c_str(), share,
                    share > 0.0 ? std::to_string(std::lround(1.0 / share)).c_str() : "never");
        if (share > best) {
            best = share;
            bestName = name;
            bestStrategy = strategy;
        }
    }
    // A child with a favourite number taps it for both products every time. The likeliest
    // favourite is found on 200,000 openings each, then measured again on fresh ones, so the figure
    // is not the luckiest of 90 draws.
    double likeliest = 0.0;
    int favourite = 0;
    for (int number = 10; number < 100; ++number) {
        const double share = shareOfOpeningsPassed(
            [number](const Products&, std::mt19937_64&) { return twoNumbers(number, number); }, 200000,
            static_cast<std::uint64_t>(number));
        if (share > likeliest) {
            likeliest = share;
            favourite = number;
        }
    }
    const Strategy always = [favourite](const Products&, std::mt19937_64&) {
        return twoNumbers(favourite, favourite);
    };
    const double alwaysShare = shareOfOpeningsPassed(always, 2000000, 4242u);
    std::printf("  %-42s passes %.5f of openings (1 in %d) with %d twice, the likeliest favourite, "
                "on 2,000,000 fresh openings\n",
                "always the same number", alwaysShare, static_cast<int>(std::lround(1.0 / alwaysShare)),
                favourite);
    const double fortyShare = shareOfOpeningsPassed(
        [](const Products&, std::mt19937_64&) { return twoNumbers(40, 40); }, 2000000, 4343u);
    std::printf("  %-42s passes %.5f of openings (1 in %d)\n", "always 40, 40", fortyShare,
                static_cast<int>(std::lround(1.0 / fortyShare)));
    std::printf("  best strategy that reads the question: %s\n", bestName.c_str());
    std::vector<double> bestHours;
    std::vector<double> favouriteHours;
    for (int i = 0; i < 50; ++i) {
        bestHours.push_back(childMinutes(bestStrategy, 500u + static_cast<std::uint64_t>(i), kCapHours) /
                            60.0);
        favouriteHours.push_back(childMinutes(always, 900u + static_cast<std::uint64_t>(i), kCapHours) /
                                 60.0);
    }
    const Summary child = summarise(bestHours);
    const Summary steady = summarise(favouriteHours);
    std::printf("  time to pass, opening the gate again at once (50 children): best strategy median %.0f h "
                "(10%%: %.0f, 90%%: %.0f); always %d: median %.0f h (10%%: %.0f, 90%%: %.0f)\n",
                child.median, child.low, child.high, favourite, steady.median, steady.low, steady.high);

    std::printf("Grown-up: reads, multiplies, taps the answer\n");
    Questions questions(99u);
    GateModel::Question shown;
    GateModel gate([&] {
        shown = Questions::asModel(questions.next());
        return shown;
    });
    int taps = 0;
    constexpr int kOpenings = 10000;
    for (int i = 0; i < kOpenings; ++i) {
        tapMiddle(gate, GateModel::openerBox());
        gate.wait(GateModel::kOpenDelayFrames + 120);
        for (const int digit : digitsOf(shown.answer)) {
            tapMiddle(gate, keyFor(shown, digit));
            ++taps;
        }
        gate.wait(30);
    }
    std::printf("  %d of %d openings passed, %.1f taps after reading each\n", gate.passes(), kOpenings,
                static_cast<double>(taps) / kOpenings);
    return 0;
}
