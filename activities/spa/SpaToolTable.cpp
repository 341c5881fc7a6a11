/*
 * A constant table with one row per tool, handed out by number through a single lookup. Where a
 * row has nothing to give for a field, it holds a null picture, dirt 0 or a placeholder point, so
 * a reader goes by the kind or the resting flag before using that field.
 */
#include "activities/spa/SpaToolTable.hpp"

#include <array>

namespace {

using Kind = SpaToolTable::Kind;
using Tool = SpaToolTable::Tool;

// A filler, not a place: the rows that carry it are told apart by restsInTray or by their kind.
constexpr engine::Vec2 kNoSpot{0.0f, 0.0f};

// Index 0 is tool 1.
constexpr std::array<Tool, SpaToolTable::kToolCount> kTools{{
    {Kind::Mask, 1, {226.0f, 137.0f}, true, {283.0f, 58.0f}, "mask_1.png", {371.0f, 605.0f}, 0},
    {Kind::Shower, 1, {516.0f, 116.0f}, false, kNoSpot, nullptr, kNoSpot, 1},
    {Kind::Mask, 2, {230.0f, 80.0f}, true, {317.0f, 103.0f}, "mask_2.png", {368.0f, 624.0f}, 0},
    {Kind::Shower, 2, {530.0f, 116.0f}, false, kNoSpot, nullptr, kNoSpot, 0},
    {Kind::Steamer, 3, {180.0f, 120.0f}, false, kNoSpot, nullptr, kNoSpot, 0},
    {Kind::Pimple, 3, {504.0f, 60.0f}, false, kNoSpot, nullptr, kNoSpot, 0},
    {Kind::Mask, 4, {173.0f, 80.0f}, true, {240.0f, 107.0f}, "mask_3.png", {368.0f, 624.0f}, 0},
    {Kind::EyePad, 4, {396.0f, 62.0f}, true, SpaToolTable::kFirstPadSpot, nullptr, kNoSpot, 0},
    {Kind::Shower, 4, {566.0f, 117.0f}, false, kNoSpot, nullptr, kNoSpot, 2},
    {Kind::Plucker, 5, {250.0f, 76.0f}, false, kNoSpot, nullptr, kNoSpot, 0},
    {Kind::ShadowRemover, 5, {511.0f, 76.0f}, false, kNoSpot, nullptr, kNoSpot, 0},
    {Kind::Dryer, 6, {396.0f, 102.0f}, true, {491.0f, 83.0f}, nullptr, kNoSpot, 0},
}};

} // namespace

const SpaToolTable::Tool& SpaToolTable::tool(int n) {
    if (n < 1 || n > kToolCount) {
        return kTools[0];
    }
    // Numbers start at 1 and the array at 0, so tool 12 reads entry 11.
    return kTools[static_cast<std::size_t>(n - 1)];
}
