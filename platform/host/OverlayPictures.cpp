/*
 * Paints the overlays' pictures in code and hands each back as a named texture. A painter opens a
 * canvas in points at the texture cache's density, reads back the size it really got, draws from
 * back to front in fractions of that size, and ends with toTexture. Words go first to the host's
 * text stack, and where that gives no picture the pixel font draws them at a whole-number scale
 * chosen to fit. Nothing is kept between calls, and the patterns are computed without chance, so
 * the same arguments and density lay out the same picture.
 */
#include "platform/host/OverlayPictures.hpp"

#include "engine/scene/Director.hpp"
#include "engine/scene/TextureCache.hpp"
#include "platform/host/HostText.hpp"
#include "platform/host/PixelCanvas.hpp"
#include "platform/host/PixelFont.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using Rgba = PixelCanvas::Rgba;

// Splits a 0xRRGGBB number into channels: 0x7A4FD0 gives 122, 79, 208. Bits above the lowest 24
// are ignored.
Rgba fromRgb(unsigned rgb, std::uint8_t alpha = 255) {
    return {static_cast<std::uint8_t>((rgb >> 16) & 0xFF), static_cast<std::uint8_t>((rgb >> 8) & 0xFF),
            static_cast<std::uint8_t>(rgb & 0xFF), alpha};
}

/// A picture's side in points: whole points, as the dialogs have always been laid out in.
float wholePoints(float v) {
    // Rounds to the nearest point and never below 1, so 99.6 becomes 100 and 0.3 becomes 1 and no
    // canvas is asked for with an empty side.
    return static_cast<float>(std::max(1, static_cast<int>(std::lround(v))));
}

/// A canvas of `width` x `height` points at the screen's density.
PixelCanvas canvas(float width, float height) {
    // The rounding means the canvas may differ a little from what was asked, which is why the
    // painters measure by pointSize() and not by their arguments.
    return PixelCanvas(wholePoints(width), wholePoints(height), OverlayPictures::density());
}

constexpr Rgba kWhite{255, 255, 255, 255};

/// `text` drawn to fit `slot`, its picture centred on (centreX, centreY) points; false (nothing
/// drawn) where there is no text stack, for the caller to draw it its own way.
bool drawWords(PixelCanvas& c, const std::string& text, const TextSlot& slot, float centreX, float centreY,
               Rgba color) {
    const std::optional<HostText::Picture> picture = HostText::draw(text, slot, c.density());
    if (!picture) {
        return false;
    }
    // The centre is in points but the picture is in pixels, so the centre is scaled first: at
    // density 2, a centre of 230 and a picture 301 pixels wide give 460 - 150 = 310. Whole pixels
    // let the coverage be copied without resampling.
    const int left = static_cast<int>(std::lround(centreX * c.density())) - picture->width / 2;
    const int top = static_cast<int>(std::lround(centreY * c.density())) - picture->height / 2;
    c.drawCoverage(picture->coverage, picture->width, picture->height, left, top, color);
    return true;
}
constexpr Rgba kInk{70, 40, 90, 255};

// Draws within about `r` points of (cx, cy). Strokes and details are fractions of `r`, so an icon
// keeps its look at any size. The cross, tick and door are white and need a coloured ground behind
// them.
void drawIcon(PixelCanvas& c, OverlayPictures::Icon icon, float cx, float cy, float r) {
    using Icon = OverlayPictures::Icon;
    switch (icon) {
    case Icon::None:
        return;
    case Icon::Star:
        c.fillStar(cx, cy, r, r * 0.45f, {255, 214, 60, 255});
        return;
    case Icon::Clock:
        c.fillCircle(cx, cy, r, kWhite);
        c.fillRing(cx, cy, r * 0.8f, r, kInk);
        // Rows run downwards, so subtracting from cy points up: the hands show three o'clock.
        c.drawLine(cx, cy, cx, cy - r * 0.6f, r * 0.14f, kInk);
        c.drawLine(cx, cy, cx + r * 0.45f, cy, r * 0.14f, kInk);
        return;
    case Icon::Cross:
        c.drawLine(cx - r * 0.7f, cy - r * 0.7f, cx + r * 0.7f, cy + r * 0.7f, r * 0.3f, kWhite);
        c.drawLine(cx + r * 0.7f, cy - r * 0.7f, cx - r * 0.7f, cy + r * 0.7f, r * 0.3f, kWhite);
        return;
    case Icon::Tick:
        // The two strokes share the point at the tick's foot; move it in both or the tick comes
        // apart.
        c.drawLine(cx - r * 0.7f, cy, cx - r * 0.2f, cy + r * 0.55f, r * 0.3f, kWhite);
        c.drawLine(cx - r * 0.2f, cy + r * 0.55f, cx + r * 0.75f, cy - r * 0.6f, r * 0.3f, kWhite);
        return;
    case Icon::Door:
        c.fillRoundedRect(cx - r * 0.55f, cy - r * 0.9f, r * 1.1f, r * 1.8f, r * 0.15f, kWhite);
        c.fillCircle(cx + r * 0.3f, cy, r * 0.12f, kInk);
        return;
    }
}

} // namespace

float OverlayPictures::density() {
    engine::Director* director = engine::Director::peekInstance();
    // Without a director there is no texture cache to ask, so a point counts as one pixel.
    return director != nullptr ? director->getTextureCache().density() : 1.0f;
}

engine::Texture* OverlayPictures::houseInterstitial(float width, float height) {
    PixelCanvas c = canvas(width, height);
    c.verticalGradient({255, 150, 200, 255}, {150, 90, 220, 255});
    const float w = c.pointSize().width;
    const float h = c.pointSize().height;
    // A sky of stars and bubbles, laid out by a fixed pattern so every run shows the same advert.
    for (int i = 0; i < 18; ++i) {
        // fmod keeps the fraction, so steps of 0.37 and 0.53 scatter the shapes over the whole
        // picture: number 2 lands at (0.85, 0.13) of its sides, number 3 at (0.22, 0.66).
        const float x = std::fmod(static_cast<float>(i) * 0.37f + 0.11f, 1.0f) * w;
        const float y = std::fmod(static_cast<float>(i) * 0.53f + 0.07f, 1.0f) * h;
        if (i % 2 == 0) {
            c.fillStar(x, y, w * 0.035f, w * 0.015f, {255, 240, 150, 220});
        } else {
            c.fillCircle(x, y, w * 0.025f, {255, 255, 255, 110});
        }
    }
    // Painted after the sky, so this nearly opaque card hides the shapes behind the words.
    c.fillRoundedRect(w * 0.1f, h * 0.3f, w * 0.8f, h * 0.36f, w * 0.06f, {255, 255, 255, 235});
    c.fillStar(w * 0.5f, h * 0.38f, w * 0.09f, w * 0.04f, {255, 200, 40, 255});
    const int big = std::max(2, static_cast<int>(w / 80.0f));
    c.drawText("LUMIRELLE", w * 0.5f, h * 0.46f, big, kInk);
    const int small = std::max(1, big / 2);
    c.drawText("SPA  MAKEUP  DRESS-UP", w * 0.5f, h * 0.56f, small, {200, 60, 140, 255});
    return c.toTexture("house:interstitial");
}

engine::Texture* OverlayPictures::closeButton(float diameter) {
    PixelCanvas c = canvas(diameter, diameter);
    const float r = c.pointSize().width / 2.0f;
    c.fillCircle(r, r, r, kWhite);
    // The smaller red disc leaves a white rim 16% of the radius wide, which keeps the button
    // visible on a red or dark picture.
    c.fillCircle(r, r, r * 0.84f, {225, 50, 70, 255});
    drawIcon(c, Icon::Cross, r, r, r * 0.55f);
    return c.toTexture("house:close");
}

engine::Texture* OverlayPictures::houseBanner(float width, float height) {
    PixelCanvas c = canvas(width, height);
    c.verticalGradient({150, 90, 220, 255}, {255, 150, 200, 255});
    const float w = c.pointSize().width;
    const float h = c.pointSize().height;
    c.fillStar(h * 0.6f, h * 0.5f, h * 0.38f, h * 0.17f, {255, 220, 80, 255});
    c.fillStar(w - h * 0.6f, h * 0.5f, h * 0.38f, h * 0.17f, {255, 220, 80, 255});
    static constexpr char kText[] = "LUMIRELLE - MORE SALON FUN";
    // As large as the strip's height allows, but clear of the two stars.
    const float room = w - 2.4f * h;
    const int fitting = static_cast<int>(room / static_cast<float>(PixelCanvas::textWidth(kText, 1)));
    // The height allows one step for every 16 points, so a strip 90 high allows 5, and the smaller
    // of the two limits wins. The floor of 1 still draws the words on a strip too narrow for them.
    const int scale = std::max(1, std::min(static_cast<int>(h / 16.0f), fitting));
    // Letters count as 7 font pixels high here: at scale 5 they take 35 points, so in a 90-point
    // strip they start 27.5 down.
    c.drawText(kText, w * 0.5f, (h - 7.0f * static_cast<float>(scale)) / 2.0f, scale, kWhite);
    return c.toTexture("house:banner");
}

engine::Texture* OverlayPictures::veil(float width, float height) {
    // Small and stretched: a flat colour needs no full-size picture.
    PixelCanvas c(8.0f, 8.0f, density(), {20, 10, 30, 150});
    (void)width;
    (void)height;
    return c.toTexture("overlay:veil");
}

// Lays the title in a slot starting 20 points below the top edge, and the subtitle in a slot
// directly under it. The margins and corners are fixed in points, so panels of different sizes
// share the same frame.
engine::Texture* OverlayPictures::dialogPanel(float width, float height, const std::string& title,
                                              const std::string& subtitle, float titleInset) {
    PixelCanvas c = canvas(width, height);
    const float w = c.pointSize().width;
    const float h = c.pointSize().height;
    c.fillRoundedRect(0.0f, 0.0f, w, h, 36.0f, {255, 200, 230, 255});
    // White laid 8 points inside the pink leaves the pink as a border.
    c.fillRoundedRect(8.0f, 8.0f, w - 16.0f, h - 16.0f, 30.0f, kWhite);
    const TextSlot titleSlot = TextSlot::panelTitle(w, titleInset);
    if (!drawWords(c, title, titleSlot, w / 2.0f, 20.0f + titleSlot.height / 2.0f, kInk)) {
        c.drawText(title, w / 2.0f, 36.0f, 6, kInk);
    }
    const TextSlot subtitleSlot = TextSlot::panelSubtitle(w);
    const Rgba subtitleInk{150, 80, 160, 255};
    // An empty subtitle stops the test at once, so neither way of drawing is tried.
    if (!subtitle.empty() && !drawWords(c, subtitle, subtitleSlot, w / 2.0f,
                                        20.0f + titleSlot.height + subtitleSlot.height / 2.0f, subtitleInk)) {
        c.drawText(subtitle, w / 2.0f, 100.0f, 4, subtitleInk);
    }
    return c.toTexture("overlay:panel");
}

// Paints the body, a light sheen over its upper part, the icon at the leading end, and the label
// in the space that is left. The icon takes a square as wide as the button is high, and the label
// is centred in the remainder.
engine::Texture* OverlayPictures::button(float width, float height, Icon icon, const std::string& label,
                                         unsigned rgb) {
    PixelCanvas c = canvas(width, height);
    const float w = c.pointSize().width;
    const float h = c.pointSize().height;
    c.fillRoundedRect(0.0f, 0.0f, w, h, h * 0.3f, fromRgb(rgb));
    c.fillRoundedRect(0.0f, 0.0f, w, h * 0.45f, h * 0.3f, {255, 255, 255, 50});
    const float iconRadius = h * 0.32f;
    const bool hasIcon = icon != Icon::None;
    // A right-to-left reader starts at the right: the icon leads there, as the system's own
    // buttons are mirrored.
    const bool mirrored = HostText::direction() == TextDirection::RightToLeft;
    // On a 460 x 120 button the icon's centre is 66 points from its edge: at 66, or at 394 when
    // mirrored. Icon::None draws nothing.
    drawIcon(c, icon, mirrored ? w - h * 0.55f : h * 0.55f, h / 2.0f, iconRadius);
    const TextSlot slot = TextSlot::buttonLabel(w, h);
    const float room = hasIcon ? w - h : w;
    // With an icon on a 460 x 120 button, room is 340, so the label is centred at 120 + 170 = 290,
    // or at 170 when mirrored. Without one it is centred at 230.
    const float labelCentre = hasIcon ? (mirrored ? room / 2.0f : h + room / 2.0f) : w / 2.0f;
    if (drawWords(c, label, slot, labelCentre, h / 2.0f, kWhite)) {
        return c.toTexture("overlay:button:" + label);
    }
    // From here the pixel font draws the label, as the text stack gave no picture.
    const float textLeft = hasIcon ? h * 1.0f : 0.0f;
    // As large as the height allows, but never running into the icon or off the edge.
    const int fitting = static_cast<int>((w - textLeft - h * 0.2f) /
                                         static_cast<float>(std::max(1, PixelCanvas::textWidth(label, 1))));
    // On a 460 x 120 button with an icon, 316 points are free. A label 70 wide at scale 1 fits 4
    // times, less than the 6 the height allows, so the scale is 4. Taking at least 1 as the
    // label's width keeps an empty label from dividing by zero.
    const int scale = std::max(1, std::min(static_cast<int>(h / 18.0f), fitting));
    c.drawText(label, textLeft + (w - textLeft) / 2.0f, (h - 7.0f * static_cast<float>(scale)) / 2.0f, scale,
               kWhite);
    return c.toTexture("overlay:button:" + label);
}

engine::Texture* OverlayPictures::spinner(float diameter) {
    PixelCanvas c = canvas(diameter, diameter);
    const float r = c.pointSize().width / 2.0f;
    c.fillCircle(r, r, r, {255, 255, 255, 200});
    // Twelve dots fading round the ring: turning it reads as motion.
    for (int i = 0; i < 12; ++i) {
        const double angle = static_cast<double>(i) * std::numbers::pi / 6.0;
        const float x = r + r * 0.68f * static_cast<float>(std::cos(angle));
        const float y = r + r * 0.68f * static_cast<float>(std::sin(angle));
        // Runs from 40 at the first dot to 238 at the last, within a byte; more dots or a larger
        // step would wrap round past 255. Angles grow clockwise on the canvas, so the strongest
        // dot leads a tail that fades behind it.
        const auto alpha = static_cast<std::uint8_t>(40 + i * 18);
        c.fillCircle(x, y, r * 0.13f, {200, 70, 160, alpha});
    }
    return c.toTexture("overlay:spinner");
}

// Takes each channel to three quarters on its own, rounding down, so no channel spills into its
// neighbour: 0xFF8040 becomes 0xBF6030.
unsigned OverlayPictures::darker(unsigned rgb) {
    unsigned out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const unsigned channel = (rgb >> shift) & 0xFFu;
        out |= (channel * 3u / 4u) << shift;
    }
    return out;
}

// Paints a blank key with a light sheen along its top; the sign on it is not part of the picture.
engine::Texture* OverlayPictures::keypadKey(float width, float height, unsigned rgb) {
    PixelCanvas c = canvas(width, height);
    const float w = c.pointSize().width;
    const float h = c.pointSize().height;
    c.fillRoundedRect(0.0f, 0.0f, w, h, h * 0.2f, fromRgb(rgb));
    c.fillRoundedRect(0.0f, 0.0f, w, h * 0.3f, h * 0.2f, {255, 255, 255, 40});
    return c.toTexture("overlay:key");
}

// Draws a row of empty boxes in groups, with `gap` between boxes of a group and `groupGap` between
// groups. Counts below 1 are taken as 1. Two groups of three boxes 60 wide, with gaps of 10 and
// 30, need 6 * 60 + 4 * 10 + 30 = 430 points.
engine::Texture* OverlayPictures::answerBoxes(int groups, int perGroup, float width, float height, float gap,
                                              float groupGap) {
    const int groupCount = std::max(1, groups);
    const int inGroup = std::max(1, perGroup);
    const int boxes = groupCount * inGroup;
    const float gaps =
        static_cast<float>(groupCount * (inGroup - 1)) * gap + static_cast<float>(groupCount - 1) * groupGap;
    PixelCanvas c = canvas(static_cast<float>(boxes) * width + gaps, height);
    const float h = c.pointSize().height;
    // The boxes take up what whole points leave after the gaps, so the row ends at the picture's edge.
    const float w = (c.pointSize().width - gaps) / static_cast<float>(boxes);
    for (int group = 0; group < groupCount; ++group) {
        for (int i = 0; i < inGroup; ++i) {
            // A group's start steps over the whole groups before it, each with its own gaps and
            // the gap after it. With the numbers above, group 1 starts at 180 + 20 + 30 = 230, and
            // its last box at 230 + 2 * 70 = 370, ending at 430.
            const float left =
                static_cast<float>(group) *
                    (static_cast<float>(inGroup) * w + static_cast<float>(inGroup - 1) * gap + groupGap) +
                static_cast<float>(i) * (w + gap);
            c.fillRoundedRect(left, 0.0f, w, h, h * 0.16f, {190, 170, 220, 255});
            // The white inside is set in 6 points on every side, so a box has to be more than 12
            // points wide and high to show any.
            c.fillRoundedRect(left + 6.0f, 6.0f, w - 12.0f, h - 12.0f, h * 0.12f, kWhite);
        }
    }
    return c.toTexture("overlay:answerBoxes:" + std::to_string(groupCount) + "x" + std::to_string(inGroup));
}

engine::Texture* OverlayPictures::calmClock(float diameter) {
    PixelCanvas c = canvas(diameter, diameter);
    const float r = c.pointSize().width / 2.0f;
    const Rgba face{235, 225, 250, 255};
    const Rgba rim{190, 170, 220, 255};
    const Rgba hands{122, 79, 208, 255};
    c.fillCircle(r, r, r, rim);
    c.fillCircle(r, r, r * 0.9f, face);
    // Twelve soft marks round the face, the quarters larger.
    for (int i = 0; i < 12; ++i) {
        const double angle = static_cast<double>(i) * std::numbers::pi / 6.0;
        // Sine across and minus cosine down put angle 0 at twelve o'clock and run clockwise,
        // unlike the spinner's dots, which start at three.
        const float x = r + r * 0.74f * static_cast<float>(std::sin(angle));
        const float y = r - r * 0.74f * static_cast<float>(std::cos(angle));
        c.fillCircle(x, y, r * (i % 3 == 0 ? 0.07f : 0.045f), rim);
    }
    // Ten to two: the hands open like a smile. Canvas rows run downwards.
    const auto hand = [&](double hourAngle, float length, float thickness) {
        const float x = r + length * static_cast<float>(std::sin(hourAngle));
        const float y = r - length * static_cast<float>(std::cos(hourAngle));
        c.drawLine(r, r, x, y, thickness, hands);
    };
    // Minus 60 degrees is the ten, for the longer hand; the shorter, thicker one stands at 63
    // degrees, just past the two.
    hand(-std::numbers::pi / 3.0, r * 0.62f, r * 0.1f);
    hand(std::numbers::pi / 3.0 * 1.05, r * 0.45f, r * 0.13f);
    // Drawn last, the hub covers the place where the hands meet.
    c.fillCircle(r, r, r * 0.09f, hands);
    return c.toTexture("overlay:calmClock");
}

engine::Texture* OverlayPictures::holdRing(float fraction, float diameter) {
    PixelCanvas c = canvas(diameter, diameter);
    const float r = c.pointSize().width / 2.0f;
    const float thickness = r * 0.28f;
    // The middle line of the band, placed so that one point stays free outside it. At a diameter
    // of 100 the band is 14 thick and runs from 35 to 49.
    const float middle = r - thickness / 2.0f - 1.0f;
    c.fillRing(r, r, middle - thickness / 2.0f, middle + thickness / 2.0f, {255, 255, 255, 120});
    // The filled part as short strokes along the arc: smooth enough at this size.
    const int strokes = static_cast<int>(std::lround(std::clamp(fraction, 0.0f, 1.0f) * 72.0f));
    // A full ring is 72 strokes of 5 degrees, clockwise from the top; a fraction of 0.5 draws 36.
    // Each stroke starts where the last ended, so the arc has no breaks.
    for (int i = 0; i < strokes; ++i) {
        const float a0 = static_cast<float>(i) / 72.0f * 2.0f * std::numbers::pi_v<float>;
        const float a1 = static_cast<float>(i + 1) / 72.0f * 2.0f * std::numbers::pi_v<float>;
        c.drawLine(r + middle * std::sin(a0), r - middle * std::cos(a0), r + middle * std::sin(a1),
                   r - middle * std::cos(a1), thickness, {122, 79, 208, 255});
    }
    // The name carries the stroke count, not the fraction, so fractions that round to the same
    // count share a name as well as a picture.
    return c.toTexture("overlay:holdRing:" + std::to_string(strokes));
}

engine::Texture* OverlayPictures::sleepingPicture(float width, float height) {
    PixelCanvas c = canvas(width, height);
    const float w = c.pointSize().width;
    const float h = c.pointSize().height;
    c.verticalGradient({40, 44, 96, 255}, {92, 78, 150, 255});
    // A few still stars, the same on every card.
    for (int i = 0; i < 14; ++i) {
        const float x = std::fmod(static_cast<float>(i) * 0.41f + 0.07f, 1.0f) * w;
        // Wrapping at 0.45 instead of 1 keeps the stars in the upper part, above the face: number
        // 3 comes to 0.92, which leaves 0.02.
        const float y = std::fmod(static_cast<float>(i) * 0.29f + 0.05f, 0.45f) * h;
        c.fillStar(x, y, w * 0.018f, w * 0.008f, {255, 244, 200, 200});
    }
    // A crescent moon: a pale disc with the sky's colour over one side.
    const float moonR = w * 0.11f;
    c.fillCircle(w * 0.78f, h * 0.2f, moonR, {255, 240, 190, 255});
    // This disc covers the moon's upper left and leaves the crescent at the lower right. Its flat
    // colour is close to the gradient's at a fifth of the height; if the gradient or the moon's
    // place changes, this colour has to follow or the disc will show.
    c.fillCircle(w * 0.78f - moonR * 0.45f, h * 0.2f - moonR * 0.2f, moonR * 0.85f, {48, 50, 104, 255});
    // A round sleeping face on a pillow: closed eyes as soft arcs, a small smile.
    const float faceR = w * 0.2f;
    const float fx = w * 0.45f;
    const float fy = h * 0.62f;
    // The pillow comes before the face, so the head lies on top of it.
    c.fillRoundedRect(fx - faceR * 1.7f, fy + faceR * 0.55f, faceR * 3.4f, faceR * 0.9f, faceR * 0.4f,
                      {236, 226, 250, 255});
    c.fillCircle(fx, fy, faceR, {255, 214, 190, 255});
    c.fillCircle(fx - faceR * 0.55f, fy + faceR * 0.25f, faceR * 0.16f, {255, 170, 180, 200});
    c.fillCircle(fx + faceR * 0.55f, fy + faceR * 0.25f, faceR * 0.16f, {255, 170, 180, 200});
    const Rgba lash{110, 70, 90, 255};
    // One pass for each eye, mirrored about fx: two short strokes meet 0.1 of the face's radius
    // lower in the middle, so the lid curves down as if shut.
    for (const float side : {-1.0f, 1.0f}) {
        const float ex = fx + side * faceR * 0.38f;
        const float ey = fy - faceR * 0.08f;
        c.drawLine(ex - faceR * 0.18f, ey, ex, ey + faceR * 0.1f, faceR * 0.06f, lash);
        c.drawLine(ex, ey + faceR * 0.1f, ex + faceR * 0.18f, ey, faceR * 0.06f, lash);
    }
    c.drawLine(fx - faceR * 0.14f, fy + faceR * 0.42f, fx, fy + faceR * 0.5f, faceR * 0.05f, lash);
    c.drawLine(fx, fy + faceR * 0.5f, fx + faceR * 0.14f, fy + faceR * 0.42f, faceR * 0.05f, lash);
    // Three Zs drifting up from the face, smaller as they go.
    const Rgba zColour{230, 230, 255, 230};
    for (int i = 0; i < 3; ++i) {
        // The sizes are 0.32, 0.25 and 0.18 of the face's radius. A fourth and fifth would still
        // be drawn, but a sixth would come out negative.
        const float s = faceR * (0.32f - 0.07f * static_cast<float>(i));
        const float zx = fx + faceR * (1.0f + 0.45f * static_cast<float>(i));
        const float zy = fy - faceR * (0.9f + 0.5f * static_cast<float>(i));
        // Top bar, diagonal, bottom bar; each begins where the one before it ended.
        c.drawLine(zx, zy, zx + s, zy, s * 0.18f, zColour);
        c.drawLine(zx + s, zy, zx, zy + s, s * 0.18f, zColour);
        c.drawLine(zx, zy + s, zx + s, zy + s, s * 0.18f, zColour);
    }
    return c.toTexture("overlay:sleeping");
}

engine::Texture* OverlayPictures::crossedOutFolder(float width, float height) {
    PixelCanvas c = canvas(width, height);
    const float w = c.pointSize().width;
    const float h = c.pointSize().height;
    // Soft colours and no alarm red: it tells a grown-up, and must not frighten a child.
    c.fillRoundedRect(0.0f, 0.0f, w, h, h * 0.18f, {255, 200, 230, 230});
    c.fillRoundedRect(5.0f, 5.0f, w - 10.0f, h - 10.0f, h * 0.15f, {255, 255, 255, 235});
    // Bound by whichever side is tighter, so the folder fits wide and tall pictures alike: in 200
    // x 100 it is min(120, 80) = 80 wide and 57.6 high.
    const float fw = std::min(w * 0.6f, h * 0.8f);
    const float fh = fw * 0.72f;
    const float fx = (w - fw) / 2.0f;
    const float fy = (h - fh) / 2.0f;
    const Rgba folder{150, 120, 200, 255};
    // The tab stands 12% of the folder's height above the body and runs on beneath it, so its
    // lower round corners are hidden by the body drawn next.
    c.fillRoundedRect(fx, fy - fh * 0.12f, fw * 0.42f, fh * 0.3f, fh * 0.08f, folder);
    c.fillRoundedRect(fx, fy, fw, fh, fh * 0.1f, folder);
    c.fillRoundedRect(fx, fy + fh * 0.22f, fw, fh * 0.78f, fh * 0.1f, {180, 155, 225, 255});
    const float reach = fw * 0.62f;
    const float cx = w / 2.0f;
    const float cy = fy + fh * 0.45f;
    // The same stroke twice: the wide white one first, then a narrower pink one, which leaves a
    // white edge that parts the line from the folder. It reaches 0.62 of the folder's width to
    // either side, past the folder's own half.
    c.drawLine(cx - reach, cy + reach * 0.75f, cx + reach, cy - reach * 0.75f, fh * 0.2f, kWhite);
    c.drawLine(cx - reach, cy + reach * 0.75f, cx + reach, cy - reach * 0.75f, fh * 0.11f,
               {200, 90, 130, 255});
    return c.toTexture("overlay:crossedOutFolder");
}

engine::Texture* OverlayPictures::words(const std::string& text, const TextSlot& slot, unsigned rgb) {
    const std::optional<HostText::Picture> picture = HostText::draw(text, slot, density());
    if (!picture) {
        // The pixel font at about the slot's size.
        return words(text, std::max(1, static_cast<int>(slot.size / 7.0f)), slot.width, rgb);
    }
    const float d = density();
    // The canvas is made in points, so the pixel size is divided by the density: 301 pixels at
    // density 2 are 150.5 points. Should the canvas come out a pixel larger than the picture, the
    // centring below takes up the difference.
    PixelCanvas c(static_cast<float>(picture->width) / d, static_cast<float>(picture->height) / d, d);
    c.drawCoverage(picture->coverage, picture->width, picture->height, (c.width() - picture->width) / 2,
                   (c.height() - picture->height) / 2, fromRgb(rgb));
    return c.toTexture("overlay:words:" + text);
}

// Fills each line with as many words as fit `maxWidth` and breaks at spaces alone. Text that is
// empty or all spaces gives no lines.
std::vector<std::string> OverlayPictures::wrapWords(const std::string& text, int scale, float maxWidth) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t space = text.find(' ', at);
        const std::size_t end = space == std::string::npos ? text.size() : space;
        const std::string word = text.substr(at, end - at);
        // Steps over the space; after the last word this passes the end of the text, which ends
        // the loop.
        at = end + 1;
        // Spaces in a row, or at the start, give empty words; skipping them leaves a single space
        // between words.
        if (word.empty()) {
            continue;
        }
        std::string longer = line;
        if (!longer.empty()) {
            longer += ' ';
        }
        longer += word;
        // A word too wide by itself still gets a line of its own: with nothing on the line yet
        // there is nothing to push, so it is taken whole and may exceed the width.
        if (!line.empty() && static_cast<float>(PixelCanvas::textWidth(longer, scale)) > maxWidth) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

engine::Texture* OverlayPictures::words(const std::string& text, int scale, float maxWidth, unsigned rgb) {
    const std::vector<std::string> lines = wrapWords(text, scale, maxWidth);
    std::string widestLine;
    // Starting from 1 gives the canvas a width even when there are no lines.
    int widest = 1;
    for (const std::string& line : lines) {
        if (PixelCanvas::textWidth(line, scale) > widest) {
            widest = PixelCanvas::textWidth(line, scale);
            widestLine = line;
        }
    }
    // Lines are set with three font pixels of lead between them.
    constexpr int kPitch = PixelFont::kGlyphHeight + 3;
    const int rows = std::max(1, static_cast<int>(lines.size()));
    // The lead after the last row is taken off, so the picture ends with its letters. Its width is
    // that of the widest line, which may be less than `maxWidth`.
    PixelCanvas c(static_cast<float>(widest), static_cast<float>((rows * kPitch - 3) * scale), density());
    // Each font pixel is a whole number of pixels, the nearest to its size in points that leaves
    // the words inside the picture; what rounding leaves over is shared above and below.
    int pixelScale = c.fontPixels(scale);
    // Scale 3 at density 1.5 is 4.5 pixels; rounded up to 5, the words would be larger than the
    // canvas, so it drops to 4. The widest line is measured again at each step, and the scale
    // stops at 1 even if that does not fit.
    while (pixelScale > 1 && (PixelCanvas::textWidth(widestLine, pixelScale) > c.width() ||
                              (rows * kPitch - 3) * pixelScale > c.height())) {
        --pixelScale;
    }
    const int top = (c.height() - (rows * kPitch - 3) * pixelScale) / 2;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Each line is centred on its own, one pitch below the line before, in pixels and not in
        // points.
        c.drawTextInPixels(lines[i], static_cast<float>(c.width()) / 2.0f,
                           static_cast<float>(top + static_cast<int>(i) * kPitch * pixelScale), pixelScale,
                           fromRgb(rgb));
    }
    return c.toTexture("overlay:words:" + text);
}
