/*
 * Draws one fixed word from hand-placed strokes, the curves being runs of points joined by short
 * straight lines. Each letter is a Glyph in units of the letter height, with y growing up from the
 * baseline. width() and draw() both find letters through glyph() and step on by the advance plus
 * kGap, so a change of spacing has to reach both. draw() goes over the whole word once per pass
 * and adds the sparkle last.
 */
#include "Lettering.hpp"

#include "Draw.hpp"
#include "Palette.hpp"

#include <cmath>
#include <numbers>
#include <string_view>
#include <vector>

namespace lumi::assets {

namespace {

using namespace palette;
constexpr double kPi = std::numbers::pi;
constexpr double kGap = 0.1;

using Stroke = std::vector<Point>;

// Samples 19 points, both ends included. They run from fromDeg to toDeg, so 180 to 360 goes round
// the bottom of the circle and 180 to 0 over its top.
std::vector<Point> arc(double cx, double cy, double r, double fromDeg, double toDeg) {
    std::vector<Point> pts;
    constexpr int kSteps = 18;
    for (int i = 0; i <= kSteps; ++i) {
        const double a = (fromDeg + (toDeg - fromDeg) * i / kSteps) * kPi / 180.0;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
}

// Puts the parts end to end; strokePath() then bridges them with straight lines. The u gets 1 + 19
// + 1 points: down to the arc's start at (0.08, 0.24), round the bowl, and up to (0.52, 0.58).
Stroke join(std::initializer_list<std::vector<Point>> parts) {
    Stroke s;
    for (const auto& p : parts) {
        s.insert(s.end(), p.begin(), p.end());
    }
    return s;
}

struct Glyph {
    char c;
    double advance;
    std::vector<Stroke> strokes;
    bool dot; ///< the dot of an i, drawn as a heart
};

// Built on the first call and kept for the whole run, so the pointers glyph() hands out stay
// valid.
const std::vector<Glyph>& glyphs() {
    static const std::vector<Glyph> kGlyphs = {
        {'L', 0.62, {{{0.1, 1.0}, {0.1, 0.0}, {0.56, 0.0}}}, false},
        {'u',
         0.66,
         {join({{{0.08, 0.58}}, arc(0.3, 0.24, 0.22, 180.0, 360.0), {{0.52, 0.58}}}),
          {{0.52, 0.58}, {0.52, 0.0}}},
         false},
        {'m',
         0.98,
         {{{0.08, 0.0}, {0.08, 0.58}},
          join({arc(0.26, 0.38, 0.18, 180.0, 0.0), {{0.44, 0.0}}}),
          join({arc(0.62, 0.38, 0.18, 180.0, 0.0), {{0.8, 0.0}}})},
         false},
        {'i', 0.26, {{{0.1, 0.0}, {0.1, 0.58}}}, true},
        {'r', 0.5, {{{0.08, 0.0}, {0.08, 0.58}}, arc(0.3, 0.34, 0.22, 180.0, 70.0)}, false},
        {'e', 0.64, {join({{{0.06, 0.3}, {0.53, 0.3}}, arc(0.3, 0.3, 0.24, 0.0, 320.0)})}, false},
        {'l', 0.3, {join({{{0.1, 1.0}}, arc(0.24, 0.14, 0.14, 180.0, 270.0)})}, false},
    };
    return kGlyphs;
}

// Null for a character without a glyph; width() and draw() both skip it, so it takes no room.
const Glyph* glyph(char c) {
    for (const Glyph& g : glyphs()) {
        if (g.c == c) {
            return &g;
        }
    }
    return nullptr;
}

constexpr std::string_view kName = "Lumirelle";
// Each letter its own candy colour.
constexpr Colour kLetterColours[] = {rgb(0xFF6FA8), rgb(0xFF9E4F), rgb(0xFFC93C),
                                     rgb(0x6CCB7A), rgb(0x5AA8F0), rgb(0x9B6BE8),
                                     rgb(0xFF6FA8), rgb(0xFF9E4F), rgb(0x5AA8F0)};

// Adds to the current path without clearing it, so callers start a new path and then collect all
// strokes of a letter.
void strokePath(cairo_t* cr, const Stroke& s) {
    cairo_new_sub_path(cr);
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (i == 0) {
            cairo_move_to(cr, s[i].x, s[i].y);
        } else {
            cairo_line_to(cr, s[i].x, s[i].y);
        }
    }
}

} // namespace

double Lettering::width() {
    // For this name the advances sum to 4.9 and the nine gaps to 0.9; less the last gap and plus
    // 0.2, that gives 5.9.
    double w = 0.0;
    for (char c : kName) {
        if (const Glyph* g = glyph(c)) {
            w += g->advance + kGap;
        }
    }
    return w - kGap + 0.2; // the outline's width on both ends
}

void Lettering::draw(cairo_t* cr, double x, double y, double height, double shine, double bounce) {
    // Three passes over all letters so outlines never cut into a neighbour: plum outline,
    // white rim, then the colour with its gleam.
    struct Pass {
        double width;
        bool colour;
    };
    // Widths are in letter heights. Each pass covers the middle of the one before, leaving (0.36 -
    // 0.29) / 2 = 0.035 of ink and (0.29 - 0.2) / 2 = 0.045 of white on each side.
    const Pass passes[] = {{0.36, false}, {0.29, false}, {0.2, true}};
    for (int pass = 0; pass < 3; ++pass) {
        // Half of the 0.2 that width() adds; the pen starts here again in each pass so the three
        // line up.
        double pen = 0.1;
        for (std::size_t i = 0; i < kName.size(); ++i) {
            const Glyph* g = glyph(kName[i]);
            if (g == nullptr) {
                continue;
            }
            cairo_save(cr);
            const double lift = (i % 2 == 1) ? bounce : 0.0;
            cairo_translate(cr, x + pen * height, y + lift * height);
            cairo_scale(cr, height, height);
            // Applied after the move and the scale, so each letter tilts about its own baseline
            // origin, alternately one way and the other.
            cairo_rotate(cr, (i % 2 == 0 ? 1.0 : -1.0) * 0.04);
            cairo_new_path(cr);
            for (const Stroke& s : g->strokes) {
                strokePath(cr, s);
            }
            const Colour c = pass == 0 ? kInk : (pass == 1 ? kWhite : kLetterColours[i % 9]);
            Draw::stroke(cr, c, passes[pass].width);
            if (passes[pass].colour) {
                // A gleam along the upper-left of each stroke.
                cairo_save(cr);
                cairo_translate(cr, -0.03, 0.04);
                cairo_new_path(cr);
                for (const Stroke& s : g->strokes) {
                    strokePath(cr, s);
                }
                Draw::stroke(cr, kWhite.withAlpha(0.45), 0.06);
                cairo_restore(cr);
            }
            if (g->dot) {
                // Sits over the stem, which ends at 0.58, and shrinks from pass to pass to get the
                // same two rims as the strokes.
                Draw::heart(cr, 0.1, 0.88, pass == 0 ? 0.5 : (pass == 1 ? 0.42 : 0.32));
                Draw::fill(cr, pass == 0 ? kInk : (pass == 1 ? kWhite : kHotPink));
            }
            cairo_restore(cr);
            pen += g->advance + kGap;
        }
    }
    if (shine >= 0.0) {
        // A sparkle riding over the letters.
        const double sx = x + (0.2 + shine * (width() - 0.4)) * height;
        Draw::twinkle(cr, sx, y + 0.75 * height, 0.3 * height, 0.0);
        Draw::fillStroke(cr, kWhite, kLemon, 0.03 * height);
        Draw::twinkle(cr, sx + 0.3 * height, y + 0.25 * height, 0.14 * height, 45.0);
        Draw::fill(cr, kLemon.lighter(0.4));
    }
}

} // namespace lumi::assets
