/*
 * Matches the ads option exactly, case included, so "House" gives nullopt rather than Off.
 */
#include "platform/host/GameHostOptions.hpp"

std::optional<GameHostOptions::Ads> GameHostOptions::parseAds(const std::string& text) {
    if (text == "off") {
        return Ads::Off;
    }
    if (text == "house") {
        return Ads::House;
    }
    return std::nullopt;
}
