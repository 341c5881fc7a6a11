/*
 * Times repeated whole draws of one unchanged scene and reports the median, fastest and slowest as
 * one line of text. Each pass covers building the draw list, rendering it and finishing the frame.
 */
#include "DrawTiming.hpp"

#include "engine/backends/Renderer.hpp"
#include "engine/scene/Director.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace runner {

std::string DrawTiming::measure(engine::Renderer& renderer, int draws) {
    engine::Director* director = engine::Director::getInstance();
    std::vector<double> milliseconds;
    // The floor of 1 keeps a negative count from turning into a huge unsigned size.
    milliseconds.reserve(static_cast<std::size_t>(std::max(draws, 1)));
    for (int i = 0; i < draws; ++i) {
        const auto start = std::chrono::steady_clock::now();
        // The same frame each time, drawn whole, not only where it changed (nowhere).
        renderer.redrawWholeNextFrame();
        renderer.render(director->buildDrawList());
        renderer.finishFrame();
        const auto end = std::chrono::steady_clock::now();
        milliseconds.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    const std::size_t count = milliseconds.size();
    // With 5 draws this is the third fastest; with 4 it is the mean of the second and third.
    const double median = count == 0       ? 0.0
                          : count % 2 == 1 ? milliseconds[count / 2]
                                           : 0.5 * (milliseconds[count / 2 - 1] + milliseconds[count / 2]);
    // Read back after the loop, so the copy is in no timing; a failed read reports 0 x 0 pixels.
    engine::Image frame;
    const bool read = renderer.readPixels(frame);
    char text[160];
    std::snprintf(text, sizeof text, "ok %d draws of %d x %d pixels: median %.3f ms (min %.3f, max %.3f)",
                  draws, read ? frame.width : 0, read ? frame.height : 0, median,
                  count ? milliseconds.front() : 0.0, count ? milliseconds.back() : 0.0);
    return text;
}

} // namespace runner
