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
    /// The store's rating page, opened (through the parental gate) when the player rates.
    std::string storeUrl = "https://lumirelle.example/rate";
    /// Where shared pictures go; empty means the user's XDG pictures folder.
    std::string picturesFolder;
    /// Ends the program when the player quits from the exit dialog. Empty: the host asks the
    /// program to stop with SIGTERM, which both the windowed and the headless runner end on.
    std::function<void()> requestQuit;

    /// "off" or "house" (the value of --ads); nullopt for anything else.
    static std::optional<Ads> parseAds(const std::string& text);
};
