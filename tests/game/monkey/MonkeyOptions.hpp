#pragma once
// How long and with which seeds the random player plays, from the test program's own command line:
//   test_game_monkey --monkey-minutes=3 --monkey-seeds=1,2,3,4 [--monkey-draw]
// Minutes are game minutes on the fixed 1/60 s clock. The defaults are the short form CI runs.
// --monkey-draw draws real pixels (SDL's software renderer) for every frame; without it only
// captures are drawn, which is enough for shares to reach the host.

#include <cstdint>
#include <string>
#include <vector>

struct MonkeyOptions {
    double minutes = 3.0;
    std::vector<std::uint64_t> seeds{1, 2, 3, 4};
    bool drawPixels = false;

    /// Takes the --monkey-* arguments out of argv (leaving the rest, e.g. for gtest). False with
    /// `error` set for a value that does not parse.
    bool parse(int& argc, char** argv, std::string& error);

    /// The options the program was started with.
    static MonkeyOptions& current();
};
