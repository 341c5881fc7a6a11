/*
 * Draws the game's buttons, card frames, trays, title and activity cards as flat vector art
 * through cairo. The paint methods take a Canvas, read its size and layer shapes in painter's
 * order: shadow, body, icon, then gloss or lights, so moving a call changes what covers what.
 * Coordinates have their origin at the centre with y pointing up, which is why shadows sit at a
 * slightly lower y. Round buttons share badge(), and the icon helpers scale with the radius they
 * are given. An activity card looks up its tint, scene and pictogram by folder name, then draws
 * the scene through a clip. Scattered details use fixed seeds, so a frame repeats from run to run.
 */
#include "UiArt.hpp"

#include "Draw.hpp"
#include "DressupArt.hpp"
#include "Layout.hpp"
#include "Lettering.hpp"
#include "MakeupArt.hpp"
#include "Palette.hpp"
#include "Random.hpp"
#include "SpaArt.hpp"

#include <cmath>
#include <numbers>
#include <string_view>

namespace lumi::assets {

namespace {

using namespace palette;
constexpr double kPi = std::numbers::pi;

// Only builds the outline; the caller paints it. Each tooth takes four steps, two at the full
// radius and two at 0.78 of it: with 8 teeth there are 32 steps of 11.25 degrees. Step n lands on
// the starting point again, so the outline is complete before it is closed.
void gearPath(cairo_t* cr, double r, int teeth) {
    cairo_new_sub_path(cr);
    const int n = teeth * 4;
    for (int i = 0; i <= n; ++i) {
        const double a = 2.0 * kPi * i / n;
        const double rr = (i % 4 < 2) ? r : r * 0.78;
        if (i == 0) {
            cairo_move_to(cr, rr * std::cos(a), rr * std::sin(a));
        } else {
            cairo_line_to(cr, rr * std::cos(a), rr * std::sin(a));
        }
    }
    cairo_close_path(cr);
}

// Points right and reaches from -0.55 s to 0.02 s, leaving the right half free for the sound waves
// or the cross. Fill and stroke share one ink, so the round-joined stroke only softens the
// corners. The join setting stays in the cairo state until the caller restores it.
void speaker(cairo_t* cr, double s, const Colour& ink) {
    Draw::polygon(cr, {{-0.55 * s, -0.18 * s},
                       {-0.3 * s, -0.18 * s},
                       {0.02 * s, -0.45 * s},
                       {0.02 * s, 0.45 * s},
                       {-0.3 * s, 0.18 * s},
                       {-0.55 * s, 0.18 * s}});
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Draw::fillStroke(cr, ink, ink, 0.08 * s);
}

// Two tilted heads, then one concave outline for both stems and the slanted beam. The stems are
// 0.08 s wide, and each starts at the height of its head's centre so that no gap shows between
// them.
void note(cairo_t* cr, double s, const Colour& ink) {
    Draw::ellipse(cr, -0.2 * s, -0.32 * s, 0.17 * s, 0.13 * s, 20.0);
    Draw::fill(cr, ink);
    Draw::ellipse(cr, 0.32 * s, -0.2 * s, 0.17 * s, 0.13 * s, 20.0);
    Draw::fill(cr, ink);
    Draw::polygon(cr, {{-0.05 * s, -0.32 * s},
                       {-0.05 * s, 0.42 * s},
                       {0.47 * s, 0.54 * s},
                       {0.47 * s, -0.2 * s},
                       {0.39 * s, -0.2 * s},
                       {0.39 * s, 0.3 * s},
                       {0.03 * s, 0.22 * s},
                       {0.03 * s, -0.32 * s}});
    Draw::fill(cr, ink);
}

// The body's top edge, at 0.06 s, lies above the roof's base at 0.02 s, so the two shapes merge
// into one silhouette. The door goes last because it is painted over the body rather than cut out
// of it.
void houseIcon(cairo_t* cr, double s, const Colour& ink, const Colour& door) {
    Draw::polygon(cr, {{-0.48 * s, 0.02 * s}, {0.0, 0.46 * s}, {0.48 * s, 0.02 * s}});
    Draw::fillStroke(cr, ink, ink, 0.12 * s);
    Draw::roundRect(cr, 0.0, -0.18 * s, 0.66 * s, 0.48 * s, 0.06 * s);
    Draw::fill(cr, ink);
    Draw::roundRect(cr, 0.0, -0.26 * s, 0.2 * s, 0.3 * s, 0.08 * s);
    Draw::fill(cr, door);
}

// Centres stay inside the w by h box, but a star's points can reach past it. Each star takes five
// values from `rnd`, so one more draw inside the loop would move all the stars after it.
void sparkles(cairo_t* cr, Random& rnd, int count, double w, double h, double minR, double maxR) {
    for (int i = 0; i < count; ++i) {
        const double x = rnd.range(-w / 2.0, w / 2.0);
        const double y = rnd.range(-h / 2.0, h / 2.0);
        Draw::twinkle(cr, x, y, rnd.range(minR, maxR), rnd.range(0.0, 30.0));
        Draw::fill(cr, kWhite.withAlpha(rnd.range(0.6, 0.95)));
    }
}

// Each activity's scene, scaled to fill a card's picture window of winW by winH.
void spaCardScene(cairo_t* cr, double winW, double /*winH*/) {
    // The scene is 560 units wide in the window, and its point (362, 600) lands on the window's
    // centre. The translation comes after the scale, so it is given in scene units. The height
    // goes unused, but the signature has to match CardLook::scene.
    const double k = winW / 560.0;
    cairo_scale(cr, k, k);
    cairo_translate(cr, -362.0, -600.0);
    SpaArt::drawCardScene(cr);
}

void makeupCardScene(cairo_t* cr, double winW, double /*winH*/) {
    const double k = winW / 600.0;
    cairo_scale(cr, k, k);
    cairo_translate(cr, -364.0, -560.0);
    // Starts from the default look and changes four entries; the others follow whatever
    // defaultLook() returns.
    MakeupArt::Look look = MakeupArt::defaultLook();
    look[1] = 3;
    look[6] = 2;
    look[11] = 2;
    look[4] = 2;
    MakeupArt::drawScene(cr, look);
}

void dressupCardScene(cairo_t* cr, double /*winW*/, double winH) {
    // Fitted by height, unlike the other two scenes: 640 scene units fill the window from top to
    // bottom, and the width shown depends on the window's shape.
    const double k = winH / 640.0;
    cairo_scale(cr, k, k);
    cairo_translate(cr, -380.0, -640.0);
    DressupArt::drawScene(cr, {0, 1, 4, 6, 2, 3, 2, 1});
}

/// Bulbs round a bw by bh border; the two frames light alternate bulbs.
void marqueeLights(cairo_t* cr, double bw, double bh, int frame, const Colour& tint) {
    // The sides hold 9 + 12 + 9 + 12 = 42 bulbs. The total must stay even: bulb 41 and bulb 0 are
    // neighbours, and with an odd total they would light together.
    const int along = 9;
    const int down = 12;
    int index = 0;
    // `index` runs on from side to side, which carries the alternation round the corners. Frame 0
    // lights the even bulbs and frame 1 the odd ones.
    auto bulb = [&](double x, double y) {
        const bool lit = (index + frame) % 2 == 0;
        ++index;
        if (lit) {
            Draw::glow(cr, x, y, 13.0, kLemon.withAlpha(0.8));
        }
        Draw::circle(cr, x, y, 6.5);
        Draw::fillStroke(cr, lit ? kLemon.lighter(0.5) : kWhite.withAlpha(0.7), tint.darker(0.3), 1.5);
    };
    // The sides go clockwise from the top left. The half step keeps bulbs off the corners: with bw
    // = 90 the first sits at -45 + 5 = -40. The 2.0 added to y matches the card body, which is
    // also centred at y = 2.
    for (int i = 0; i < along; ++i) {
        bulb(-bw / 2.0 + bw * (i + 0.5) / along, bh / 2.0 + 2.0);
    }
    for (int i = 0; i < down; ++i) {
        bulb(bw / 2.0, bh / 2.0 - bh * (i + 0.5) / down + 2.0);
    }
    for (int i = 0; i < along; ++i) {
        bulb(bw / 2.0 - bw * (i + 0.5) / along, -bh / 2.0 + 2.0);
    }
    for (int i = 0; i < down; ++i) {
        bulb(-bw / 2.0, -bh / 2.0 + bh * (i + 0.5) / down + 2.0);
    }
}

/// The make-up card's pictogram: two lipsticks leaning apart.
void twoLipsticks(cairo_t* cr) {
    // Each part overlaps the one before by one unit (case up to -2, collar from -3 to 9, colour
    // from 8), so no seam shows. The second lipstick is painted over the first where they meet.
    for (int i = 0; i < 2; ++i) {
        cairo_save(cr);
        cairo_translate(cr, i == 0 ? -10.0 : 14.0, i == 0 ? 0.0 : -4.0);
        cairo_rotate(cr, i == 0 ? 0.3 : -0.35);
        Draw::roundRect(cr, 0.0, -12.0, 20.0, 20.0, 4.0);
        Draw::flat(cr, kGold, 2.5);
        Draw::roundRect(cr, 0.0, 3.0, 14.0, 12.0, 2.0);
        Draw::flat(cr, kSilver, 2.0);
        Draw::polygon(cr, {{-7.0, 8.0}, {7.0, 8.0}, {7.0, 20.0}, {-7.0, 26.0}});
        Draw::flat(cr, i == 0 ? kRed : kHotPink, 2.0);
        cairo_restore(cr);
    }
}

// Adapts a sized drawing to the plain signature CardLook needs. The size has to suit the card's
// badge, whose coloured disc has a radius of 0.88 * 0.94 * 50, about 41.
void spaPictogram(cairo_t* cr) {
    SpaArt::drawPictogram(cr, 34.0);
}

void dressupPictogram(cairo_t* cr) {
    DressupArt::drawPictogram(cr, 36.0);
}

// How each activity's card looks, by the activity's folder: its colour, the scene in its window
// and the pictogram on its badge. An activity with no look here yet gets a plain white card with
// an empty window and badge.
struct CardLook {
    // Compared exactly, case included. It is a view, so the text it points to must outlive the
    // table; string literals do.
    std::string_view folder;
    Colour tint;
    // Null in the plain look, so callers must test it and `pictogram` before calling. It draws
    // around the window's centre, and the caller saves the state because a scene changes the
    // transform.
    void (*scene)(cairo_t* cr, double winW, double winH);
    void (*pictogram)(cairo_t* cr);
};

// The tables are static, so the returned reference stays valid after the call. An unknown folder
// gives the plain look rather than an error; a new activity needs a row here to get its own
// colours.
const CardLook& cardLook(std::string_view folder) {
    static const CardLook kLooks[] = {
        {"spa", rgb(0x6FD6C8), spaCardScene, spaPictogram},
        {"makeup", rgb(0xFF8FC0), makeupCardScene, twoLipsticks},
        {"dressup", rgb(0xB592F5), dressupCardScene, dressupPictogram},
    };
    static const CardLook kPlain{"", kWhite, nullptr, nullptr};
    for (const CardLook& look : kLooks) {
        if (look.folder == folder) {
            return look;
        }
    }
    return kPlain;
}

} // namespace

// The disc radius is 0.94 of `extent` to leave room for the shadow below: with extent 100 the disc
// ends at -94 and the shadow at -1.04 * 94 = -97.8.
void UiArt::badge(cairo_t* cr, double extent, const Colour& tint) {
    // `extent` is the whole button, its shadow included.
    const double r = extent * 0.94;
    Draw::circle(cr, 0.0, -0.04 * r, r);
    Draw::fill(cr, tint.darker(0.45).withAlpha(0.35));
    Draw::circle(cr, 0.0, 0.0, r);
    Draw::fill(cr, kWhite);
    Draw::circle(cr, 0.0, 0.0, 0.88 * r);
    // Runs from top to bottom, lighter at the top. The stops are in user space, so the gradient
    // follows the caller's translation and scale.
    cairo_pattern_t* p = cairo_pattern_create_linear(0.0, 0.88 * r, 0.0, -0.88 * r);
    cairo_pattern_add_color_stop_rgb(p, 0.0, tint.lighter(0.3).r, tint.lighter(0.3).g, tint.lighter(0.3).b);
    cairo_pattern_add_color_stop_rgb(p, 1.0, tint.r, tint.g, tint.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern; this releases the one from its creation.
    cairo_pattern_destroy(p);
    // cairo_fill() has consumed the path, so the circle is built again for the rim.
    Draw::circle(cr, 0.0, 0.0, 0.88 * r);
    Draw::stroke(cr, tint.darker(0.2), 0.035 * r);
    Draw::gleam(cr, -0.38 * r, 0.48 * r, 0.3 * r, 0.14 * r, 30.0, 0.5);
}

// The body is centred at y = 1, and cardWindow() uses the same centre; move one and the other must
// follow.
void UiArt::cardFrame(cairo_t* cr, double w, double h, const Colour& tint) {
    Draw::roundRect(cr, 0.0, -1.0, w - 8.0, h - 8.0, 13.0);
    Draw::fill(cr, tint.darker(0.4).withAlpha(0.3));
    Draw::roundRect(cr, 0.0, 1.0, w - 8.0, h - 8.0, 13.0);
    Draw::fillStroke(cr, kWhite, tint.darker(0.15), 2.5);
}

void UiArt::cardWindow(cairo_t* cr, double w, double h) {
    Draw::roundRect(cr, 0.0, 1.0, w - 13.0, h - 13.0, 9.0);
}

void UiArt::cardGloss(cairo_t* cr, double w, double h) {
    Draw::gleam(cr, -w * 0.26, h * 0.38, w * 0.12, h * 0.035, 25.0, 0.55);
}

// Shows a crop of a larger drawing: the drawing's point (cropX, cropY) lands on the card's centre.
// `cropWidth` must not be zero, as it divides the scale, and `drawInside` must be callable and
// leave its own saves and restores balanced.
void UiArt::variantCard(cairo_t* cr, double w, double h, const Colour& tint, double cropX, double cropY,
                        double cropWidth, const std::function<void(cairo_t*)>& drawInside) {
    cardFrame(cr, w, h, tint);
    cairo_save(cr);
    cardWindow(cr, w, h);
    cairo_clip(cr);
    Draw::colour(cr, tint.lighter(0.75));
    cairo_paint(cr);
    // With w = 110 and cropWidth = 200 the scale is 0.5. The window is w - 13 = 97 wide, so it
    // shows 194 of the 200 units and the crop always reaches past its edges.
    const double k = (w - 10.0) / cropWidth;
    cairo_scale(cr, k, k);
    cairo_translate(cr, -cropX, -cropY);
    drawInside(cr);
    // Drops both the clip and the crop's transform, so the gloss is placed in card units and lies
    // over the picture.
    cairo_restore(cr);
    cardGloss(cr, w, h);
}

// Only the upper corners are rounded. The outline runs 10 units past the left, right and bottom of
// the w by h area, which keeps the 5 wide edge stroke outside it on those sides; at the top the
// stroke ends 1.5 units inside.
void UiArt::shelf(cairo_t* cr, double w, double h, const Colour& top, const Colour& edge) {
    const double x0 = -w / 2.0;
    cairo_new_path(cr);
    cairo_move_to(cr, x0 - 10.0, -h / 2.0 - 10.0);
    cairo_line_to(cr, x0 - 10.0, h / 2.0 - 22.0);
    cairo_curve_to(cr, x0 - 10.0, h / 2.0 - 4.0, x0 + 10.0, h / 2.0 - 4.0, x0 + 30.0, h / 2.0 - 4.0);
    cairo_line_to(cr, -x0 - 30.0, h / 2.0 - 4.0);
    cairo_curve_to(cr, -x0 - 10.0, h / 2.0 - 4.0, -x0 + 10.0, h / 2.0 - 4.0, -x0 + 10.0, h / 2.0 - 22.0);
    cairo_line_to(cr, -x0 + 10.0, -h / 2.0 - 10.0);
    cairo_close_path(cr);
    Draw::fillStroke(cr, top, edge, 5.0);
    cairo_rectangle(cr, x0, h / 2.0 - 30.0, w, 10.0);
    Draw::fill(cr, kWhite.withAlpha(0.45));
    // Scalloped trim along the front edge.
    for (double x = x0 + 16.0; x < -x0; x += 32.0) {
        Draw::circle(cr, x, h / 2.0 - 40.0, 9.0);
        Draw::fill(cr, edge.withAlpha(0.35));
    }
}

void UiArt::sideTray(cairo_t* cr, double w, double h, const Colour& fill, const Colour& edge) {
    Draw::roundRect(cr, 0.0, -3.0, w - 6.0, h - 8.0, 24.0);
    Draw::fill(cr, edge.darker(0.4).withAlpha(0.3));
    Draw::roundRect(cr, 0.0, 1.0, w - 6.0, h - 8.0, 24.0);
    Draw::fillStroke(cr, fill, edge, 4.0);
    Draw::roundRect(cr, 0.0, 1.0, w - 22.0, h - 24.0, 16.0);
    Draw::fillStroke(cr, kWhite.withAlpha(0.55), edge.withAlpha(0.5), 2.0);
    for (int i = 0; i < 3; ++i) {
        Draw::heart(cr, 0.0, h / 2.0 - 18.0 - 0.0 * i, 10.0);
    }
    Draw::fill(cr, edge);
}

// A corner radius of half the height makes each shape a capsule. The inner line is 11 units inside
// the body on every side and takes half its own height as radius, so it stays parallel round the
// ends.
void UiArt::paintButtonPanel(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    const double h = c.height();
    Draw::roundRect(cr, 0.0, -4.0, w - 8.0, h - 14.0, (h - 14.0) / 2.0);
    Draw::fill(cr, rgb(0x9B6BE8, 0.3));
    Draw::roundRect(cr, 0.0, 2.0, w - 8.0, h - 14.0, (h - 14.0) / 2.0);
    Draw::fillStroke(cr, rgb(0xFFE3F1), rgb(0xF58CC0), 5.0);
    Draw::roundRect(cr, 0.0, 2.0, w - 30.0, h - 36.0, (h - 36.0) / 2.0);
    Draw::stroke(cr, rgb(0xFFFFFF, 0.8), 3.0);
    Random rnd(std::string_view("button panel"));
    for (int i = 0; i < 9; ++i) {
        // Nine hearts span eight gaps, the first and last 40 units from the picture's sides: w =
        // 440 gives steps of 45 from -180 to 180. Only the height is random.
        const double x = -w / 2.0 + 40.0 + i * (w - 80.0) / 8.0;
        Draw::heart(cr, x, rnd.range(-20.0, 20.0), 12.0);
        Draw::fill(cr, rgb(0xFFB3D6));
    }
}

void UiArt::paintMoreApps(Canvas& c) {
    cairo_t* cr = c.cr();
    const double r = c.width() / 2.0 - 4.0;
    badge(cr, r, kOrange);
    const Colour tiles[] = {kHotPink, kSky, kLemon, kMint};
    // Fills the 2 by 2 grid row by row from the top left. Tiles 0.38 r wide at centres 0.48 r
    // apart leave 0.1 r between them, of which the two outlines take 0.06 r.
    for (int i = 0; i < 4; ++i) {
        const double x = (i % 2 == 0 ? -1.0 : 1.0) * 0.24 * r;
        const double y = (i < 2 ? 1.0 : -1.0) * 0.24 * r;
        Draw::roundRect(cr, x, y, 0.38 * r, 0.38 * r, 0.1 * r);
        Draw::fillStroke(cr, tiles[i], kWhite, 0.06 * r);
    }
}

void UiArt::paintSpeaker(Canvas& c, bool on) {
    cairo_t* cr = c.cr();
    const double r = c.width() / 2.0 - 4.0;
    badge(cr, r, on ? kBlue : rgb(0x9AA6C0));
    cairo_save(cr);
    // Moves the icon left so that speaker and waves together look centred; the restore at the end
    // also undoes the line join set by speaker().
    cairo_translate(cr, -0.12 * r, 0.0);
    speaker(cr, r, kWhite);
    if (on) {
        for (int i = 0; i < 2; ++i) {
            // Without a fresh path cairo_arc() would draw a line from any current point to the
            // start of the arc.
            cairo_new_path(cr);
            cairo_arc(cr, 0.05 * r, 0.0, (0.24 + 0.18 * i) * r, -0.8, 0.8);
            Draw::stroke(cr, kWhite, 0.09 * r);
        }
    } else {
        cairo_new_path(cr);
        cairo_move_to(cr, 0.18 * r, 0.2 * r);
        cairo_line_to(cr, 0.5 * r, -0.2 * r);
        cairo_move_to(cr, 0.18 * r, -0.2 * r);
        cairo_line_to(cr, 0.5 * r, 0.2 * r);
        Draw::stroke(cr, kRed, 0.12 * r);
    }
    cairo_restore(cr);
}

void UiArt::paintPlay(Canvas& c) {
    cairo_t* cr = c.cr();
    const double r = c.width() / 2.0 - 5.0;
    // A soft glow ring makes it the obvious thing to tap.
    Draw::glow(cr, 0.0, 0.0, r + 4.0, kLemon.withAlpha(0.7));
    // Smaller than the glow, so a ring of light stays visible around it.
    badge(cr, 0.9 * r, kGreen);
    // The triangle reaches further right than left (0.44 r against 0.26 r) because its centre of
    // area lies nearer the flat side; this puts that centre close to the badge's middle.
    Draw::polygon(cr, {{-0.26 * r, -0.38 * r}, {0.44 * r, 0.0}, {-0.26 * r, 0.38 * r}});
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Draw::fillStroke(cr, kWhite, kWhite, 0.14 * r);
}

void UiArt::paintTitle(Canvas& c, int frame) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    const double h = c.height();
    // A soft cloud plaque behind the letters.
    std::vector<Point> cloud;
    // Must be even, so that the full and 0.94 radii still alternate where the last point meets the
    // first.
    constexpr int kBumps = 22;
    for (int i = 0; i < kBumps; ++i) {
        const double a = 2.0 * kPi * i / kBumps;
        const double k = (i % 2 == 0) ? 1.0 : 0.94;
        cloud.push_back({0.46 * w * k * std::cos(a), 0.36 * h * k * std::sin(a)});
    }
    cairo_save(cr);
    cairo_translate(cr, 0.0, -5.0);
    // The outline is built twice, once inside the lowered transform for the shadow and once in
    // place for the plaque.
    Draw::smoothClosed(cr, cloud);
    Draw::fill(cr, rgb(0x9B6BE8, 0.3));
    cairo_restore(cr);
    Draw::smoothClosed(cr, cloud);
    Draw::fillStroke(cr, rgb(0xFFF4FA), rgb(0xF58CC0), 5.0);
    const double letterHeight = 100.0;
    const double textW = Lettering::width() * letterHeight;
    // Frame 0 passes -1.0, and any frame after 1 gets 0.75.
    const double shine = frame == 0 ? -1.0 : (frame == 1 ? 0.3 : 0.75);
    Lettering::draw(cr, -textW / 2.0, -42.0, letterHeight, shine, frame == 0 ? 0.0 : 0.04 * frame);
    const Colour starColours[] = {kLemon, kSky, kPink};
    for (int i = 0; i < 3; ++i) {
        // Each star moves on a small ellipse around its base position, 0.35 radians further with
        // each frame.
        const double a = 0.6 + i * 0.9 + frame * 0.35;
        Draw::star(cr, (i - 1) * 0.42 * w + 10.0 * std::cos(a), 0.36 * h + 8.0 * std::sin(a), 15.0, 7.0, 5,
                   90.0 + 12.0 * frame);
        // Colours move along by one star per frame: the left star is kLemon in frame 0 and kSky in
        // frame 1. `frame` must not be negative, or the index could fall before the array.
        Draw::fillStroke(cr, starColours[(i + frame) % 3], kInk, 2.5);
    }
}

void UiArt::paintCard(Canvas& c, std::string_view activity, int frame) {
    cairo_t* cr = c.cr();
    const double w = c.width();
    const double h = c.height();
    const CardLook& look = cardLook(activity);
    const Colour tint = look.tint;
    Draw::roundRect(cr, 0.0, -6.0, w - 16.0, h - 18.0, 40.0);
    Draw::fill(cr, tint.darker(0.5).withAlpha(0.35));
    Draw::roundRect(cr, 0.0, 2.0, w - 16.0, h - 18.0, 40.0);
    Draw::fillStroke(cr, tint, tint.darker(0.3), 6.0);
    // The picture window and the scene inside it.
    const double winW = w - 76.0;
    // The window lies between -h/2 + 144 and h/2 - 56. The badge at the foot reaches -h/2 + 136,
    // or + 139 when frame 1 lifts it, so it stays below the window's border, which ends at + 140.
    // Changing one of these numbers means checking the others.
    const double winH = h - 200.0;
    const double winY = 44.0;
    Draw::roundRect(cr, 0.0, winY, winW, winH, 28.0);
    Draw::fillStroke(cr, tint.lighter(0.8), kWhite, 8.0);
    cairo_save(cr);
    // The white border is 8 wide, 4 of it inside the window, so this clip follows its inner edge
    // and the scene cannot paint over it. The radius shrinks by the same 4, from 28 to 24.
    Draw::roundRect(cr, 0.0, winY, winW - 8.0, winH - 8.0, 24.0);
    cairo_clip(cr);
    cairo_translate(cr, 0.0, winY);
    if (look.scene != nullptr) {
        look.scene(cr, winW, winH);
    }
    // Sparkles and bulbs come after this because they are placed on the whole card and must not be
    // cut by the window's clip.
    cairo_restore(cr);
    // A second seed scatters the sparkles anew for the other frame, so they seem to flicker when
    // the frames alternate.
    Random rnd(frame == 0 ? "card sparkles a" : "card sparkles b");
    sparkles(cr, rnd, 7, winW - 40.0, winH - 40.0, 6.0, 13.0);
    marqueeLights(cr, w - 40.0, h - 42.0, frame, tint);
    // The activity's pictogram at the foot of the card.
    cairo_save(cr);
    cairo_translate(cr, 0.0, -h / 2.0 + 86.0 + (frame == 1 ? 3.0 : 0.0));
    badge(cr, 50.0, tint.lighter(0.35));
    if (look.pictogram != nullptr) {
        look.pictogram(cr);
    }
    cairo_restore(cr);
}

void UiArt::paintArrow(Canvas& c) {
    cairo_t* cr = c.cr();
    // The size comes from the layout constant, not from the canvas width as in the other round
    // buttons, so a larger canvas only adds empty margin.
    const double r = layout::kArrowVisibleRadius;
    badge(cr, r, rgb(0x4FC8B0));
    Draw::polygon(cr, {{-0.42 * r, 0.16 * r},
                       {0.02 * r, 0.16 * r},
                       {0.02 * r, 0.42 * r},
                       {0.5 * r, 0.0},
                       {0.02 * r, -0.42 * r},
                       {0.02 * r, -0.16 * r},
                       {-0.42 * r, -0.16 * r}});
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    Draw::fillStroke(cr, kWhite, kWhite, 0.1 * r);
}

void UiArt::paintHome(Canvas& c) {
    cairo_t* cr = c.cr();
    const double r = c.width() / 2.0 - 4.0;
    badge(cr, r, kHotPink);
    // The door takes the badge's tint, so it reads as an opening in the white house.
    houseIcon(cr, r, kWhite, kHotPink);
}

void UiArt::paintSetting(Canvas& c, int n, bool on) {
    cairo_t* cr = c.cr();
    const double r = c.width() / 2.0 - 4.0;
    // Indexed by `n` without a check, so `n` must be from 0 to 4. `on` matters only for button 3,
    // where it selects the tint and leaves out the red stroke.
    const Colour tints[] = {kWhite, kPurple, kHotPink, on ? kBlue : rgb(0x9AA6C0), kGreen};
    badge(cr, r, tints[n]);
    switch (n) {
    case 1:
        gearPath(cr, 0.5 * r, 8);
        Draw::circle(cr, 0.0, 0.0, 0.18 * r);
        // With this rule an area enclosed by both the gear and the circle counts as outside, which
        // opens the hub.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        Draw::fill(cr, kWhite);
        // The fill rule stays in the cairo state, so the default is put back for whatever is drawn
        // next.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        break;
    case 2:
        for (int i = 0; i < 4; ++i) {
            Draw::roundRect(cr, (i % 2 == 0 ? -1.0 : 1.0) * 0.22 * r, (i < 2 ? 1.0 : -1.0) * 0.22 * r,
                            0.36 * r, 0.36 * r, 0.08 * r);
            Draw::fill(cr, kWhite);
        }
        break;
    case 3:
        note(cr, 0.9 * r, kWhite);
        if (!on) {
            cairo_new_path(cr);
            cairo_move_to(cr, -0.5 * r, -0.5 * r);
            cairo_line_to(cr, 0.5 * r, 0.5 * r);
            Draw::stroke(cr, kRed, 0.13 * r);
        }
        break;
    default:
        // The links are drawn before the dots, so the dots cover the line ends.
        for (const Point& p : {Point{-0.3 * r, 0.0}, Point{0.28 * r, 0.3 * r}, Point{0.28 * r, -0.3 * r}}) {
            cairo_new_path(cr);
            cairo_move_to(cr, -0.3 * r, 0.0);
            cairo_line_to(cr, p.x, p.y);
            Draw::stroke(cr, kWhite, 0.1 * r);
        }
        for (const Point& p : {Point{-0.3 * r, 0.0}, Point{0.28 * r, 0.3 * r}, Point{0.28 * r, -0.3 * r}}) {
            Draw::circle(cr, p.x, p.y, 0.15 * r);
            Draw::fill(cr, kWhite);
        }
        break;
    }
}

} // namespace lumi::assets
