#pragma once
// What a host program (the desktop runner, the browser page) tells the game's host and plugins when
// it starts them.

#include <functional>
#include <optional>
#include <string>

struct GameHostOptions {
    enum class Ads {
        Off,   ///< the default: a child's game on a desktop shows no ads unless asked
        House, ///< the game's own house ads
    };

    Ads ads = Ads::Off;
    /// The store's rating page, opened (through the parental gate) when the player rates; the
    /// build's (LUMI_RATING_URL) unless a host says otherwise. Empty: the game cannot be rated
    /// here, and the rating prompt is never shown.
    std::string storeUrl = builtRatingUrl();
    /// The language asked for this run (--lang, ?lang=), which wins over the grown-ups' corner;
    /// empty when none was.
    std::string languageAsked;
    /// The language the system names (the environment, the browser's list); empty leaves the text
    /// as it is.
    std::string systemLanguage;
    /// Where shared pictures go; empty means the user's XDG pictures folder.
    std::string picturesFolder;
    /// Ends the program when the player quits from the exit dialog. Empty: the host asks the
    /// program to stop with SIGTERM, which both the windowed and the headless runner end on.
    std::function<void()> requestQuit;

    /// The rating page this build was made with (empty when none).
    static std::string builtRatingUrl();
    /// "off" or "house" (the value of --ads); nullopt for anything else.
    static std::optional<Ads> parseAds(const std::string& text);
};
