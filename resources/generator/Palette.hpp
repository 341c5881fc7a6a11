/*
 * Turns packed 0xRRGGBB numbers into named Colour constants at compile time, so drawing code picks
 * a colour by name. The constants are all built by rgb() and, being inline constexpr, share one
 * definition across the sources that include this header and need no start-up initialisation.
 */
#pragma once
// The colours the whole game shares: the character's skin, eyes and default hair, and the
// pastel set of the backgrounds and buttons.

#include "Colour.hpp"

#include <cstdint>

namespace lumi::assets::palette {

// Shifting and masking isolate one byte, and dividing by 255 maps it to 0..1: 0xFF8FA8 splits into
// 255, 143 and 168, about 1.0, 0.561 and 0.659. Bits above the low 24 are dropped, so opacity has
// to come through alpha.
constexpr Colour rgb(std::uint32_t hex, double alpha = 1.0) {
    return Colour{static_cast<double>((hex >> 16) & 0xFF) / 255.0,
                  static_cast<double>((hex >> 8) & 0xFF) / 255.0, static_cast<double>(hex & 0xFF) / 255.0,
                  alpha};
}

// The character.
inline constexpr Colour kSkin = rgb(0xFFDCC6);
inline constexpr Colour kSkinShade = rgb(0xF7C1A6);
inline constexpr Colour kSkinLine = rgb(0xE29A7E);
// The only entry with an alpha below 1, so what was painted before it shows through.
inline constexpr Colour kCheek = rgb(0xFF8FA8, 0.45);
inline constexpr Colour kIris = rgb(0x7A4A2A);
inline constexpr Colour kPupil = rgb(0x3A2230);
inline constexpr Colour kEyeLine = rgb(0x4A2A3A);
inline constexpr Colour kLips = rgb(0xF27A93);
inline constexpr Colour kMouth = rgb(0xC8506A);
inline constexpr Colour kHair = rgb(0x8A4B2C);
inline constexpr Colour kWhite = rgb(0xFFFFFF);
inline constexpr Colour kEyeWhite = rgb(0xFFFDFB);

// Pastels.
inline constexpr Colour kPink = rgb(0xFF9EC4);
inline constexpr Colour kHotPink = rgb(0xFF6FA8);
inline constexpr Colour kLilac = rgb(0xC7A6FF);
inline constexpr Colour kPurple = rgb(0x9B6BE8);
inline constexpr Colour kSky = rgb(0x8FD3FF);
inline constexpr Colour kBlue = rgb(0x5AA8F0);
inline constexpr Colour kMint = rgb(0x8FE3C8);
inline constexpr Colour kGreen = rgb(0x6CCB7A);
inline constexpr Colour kLemon = rgb(0xFFE27A);
inline constexpr Colour kGold = rgb(0xF5C242);
inline constexpr Colour kPeach = rgb(0xFFC09A);
inline constexpr Colour kCoral = rgb(0xFF8A7A);
inline constexpr Colour kRed = rgb(0xF0506A);
inline constexpr Colour kOrange = rgb(0xFFA44F);
inline constexpr Colour kCream = rgb(0xFFF6E6);
inline constexpr Colour kSilver = rgb(0xCFD6E6);
inline constexpr Colour kInk = rgb(0x5A3A6A); ///< pictogram ink: deep plum, never black

} // namespace lumi::assets::palette
