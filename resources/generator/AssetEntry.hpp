#pragma once
// One row of the asset table: a file the game names, what it is and how it is made.

#include "Canvas.hpp"

#include <functional>
#include <string>
#include <vector>

namespace lumi::assets {

enum class AssetKind { Picture, Sound, Particles };

/// The densities every picture is drawn at, in pixels a point: one for the design size, and two
/// for high-density screens, from the same vectors.
inline constexpr int kPictureDensities[] = {1, 2};

struct AssetEntry {
    std::string file;
    AssetKind kind = AssetKind::Picture;
    /// What the picture, sound or effect is for, in a few words.
    std::string role;
    /// The screen it belongs to; groups the contact sheet.
    std::string section;

    // Pictures: size in points (= pixels at density 1) and the anchor the game places it by, as a
    // fraction of the size, the same at every density.
    int width = 0;
    int height = 0;
    double anchorX = 0.5;
    double anchorY = 0.5;
    /// A layer drawn over others: nothing may touch the picture's edges (it would show cut off).
    bool clearBorder = false;
    std::function<void(Canvas&)> paint;
    /// The file this picture is written to at `density`: `file` itself at 1, "name@2x.png" at 2,
    /// the name the engine's texture cache looks for on a high-density screen.
    std::string fileAt(int density) const;

    // Sounds: mono samples at the encoder's rate, and whether the game loops it.
    bool loops = false;
    std::function<std::vector<float>()> synthesise;

    // Particle definitions: the property-list text and the picture it names.
    std::string texture;
    double emitSeconds = -1.0;
    std::function<std::string()> writeText;
};

} // namespace lumi::assets
