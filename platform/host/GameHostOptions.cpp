/*
 * Supplies the build's rating address and turns the ads option's text into a mode, matching it
 * exactly, case included.
 */
#include "platform/host/GameHostOptions.hpp"

#ifndef LUMI_RATING_URL
#define LUMI_RATING_URL ""
#endif

std::string GameHostOptions::builtRatingUrl() {
    return LUMI_RATING_URL;
}

std::optional<GameHostOptions::Ads> GameHostOptions::parseAds(const std::string& text) {
    if (text == "off") {
        return Ads::Off;
    }
    if (text == "house") {
        return Ads::House;
    }
    return std::nullopt;
}
