/*
 * Maps a texture's file name to its pixel size and to a white shape painted around the origin. The
 * two functions test the names separately, so a new texture may need a case in both; without one
 * it is 32 x 32 and a plain glow.
 */
#include "ParticleArt.hpp"

#include "Draw.hpp"
#include "Palette.hpp"

namespace lumi::assets {

namespace {
using namespace palette;
}

layout::Sz ParticleArt::textureSize(const std::string& name) {
    if (name == "particle_star.png") {
        return {48, 48};
    }
    if (name == "particle_puff.png") {
        return {64, 64};
    }
    return {32, 32};
}

void ParticleArt::paintTexture(Canvas& c, const std::string& name) {
    cairo_t* cr = c.cr();
    // The 1.5 taken off leaves a margin at the edge: a width of 32 gives r = 14.5.
    const double r = c.width() / 2.0 - 1.5;
    if (name == "particle_twinkle.png") {
        Draw::glow(cr, 0.0, 0.0, r * 0.7, kWhite.withAlpha(0.7));
        Draw::twinkle(cr, 0.0, 0.0, r, 0.0);
        Draw::fill(cr, kWhite);
    } else if (name == "particle_star.png") {
        Draw::star(cr, 0.0, 0.0, r * 0.95, r * 0.45, 5);
        Draw::fill(cr, kWhite);
    } else if (name == "particle_pop.png") {
        // cairo_arc would draw a line from a leftover current point, so the path is emptied first.
        cairo_new_path(cr);
        cairo_arc(cr, 0.0, 0.0, r * 0.7, 0.0, 6.283185307179586);
        Draw::stroke(cr, kWhite, r * 0.35);
    } else if (name == "particle_drop.png") {
        Draw::drop(cr, 0.0, -0.3 * r, 0.55 * r, 0.0);
        Draw::fill(cr, kWhite.withAlpha(0.95));
    } else {
        // particle_puff.png is drawn here too.
        Draw::glow(cr, 0.0, 0.0, r, kWhite.withAlpha(0.9));
    }
}

} // namespace lumi::assets
