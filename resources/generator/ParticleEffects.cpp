/*
 * Holds the settings of the effects as plain data and turns one of them into property-list text.
 * Each builder function fills a ParticleEffect, all() gathers the results into one shared table,
 * and propertyList() writes an entry out key by key. A variance is a plus-or-minus spread around
 * the value it goes with. Readers of this format commonly emit maxParticles / life particles a
 * second, so changing either one also changes how dense an effect looks.
 */
#include "ParticleEffects.hpp"

#include "PropertyListWriter.hpp"

namespace lumi::assets {

namespace {

// All five are gravity emitters.

/// Slow twinkles across the whole screen, endless.
ParticleEffect backgroundTwinkles() {
    // The spawn box reaches 384 and 512 either side of the source, an area of 768 x 1024, and an
    // angle spread of 180 lets twinkles drift in any direction. At 36 / 2.4 that is 15 new ones a
    // second, each living 1.4 to 3.4 seconds. Blending with kBlendOne as destination adds light,
    // so overlaps brighten and never darken the picture behind. The final alpha of 0 makes them
    // fade out instead of vanishing.
    return {
        .file = "bgshine.plist",
        .texture = "particle_twinkle.png",
        .role = "slow twinkles across the whole screen",
        .maxParticles = 36,
        .duration = -1.0,
        .life = 2.4,
        .lifeVariance = 1.0,
        .angle = 90.0,
        .angleVariance = 180.0,
        .speed = 6.0,
        .speedVariance = 4.0,
        .gravityX = 0.0,
        .gravityY = 0.0,
        .radialAccel = 0.0,
        .radialAccelVariance = 0.0,
        .tangentialAccel = 0.0,
        .tangentialAccelVariance = 0.0,
        .spawnHalfWidth = 384.0,
        .spawnHalfHeight = 512.0,
        .startSize = 30.0,
        .startSizeVariance = 12.0,
        .finishSize = 4.0,
        .finishSizeVariance = 2.0,
        .rotationStart = 0.0,
        .rotationStartVariance = 45.0,
        .rotationEnd = 120.0,
        .rotationEndVariance = 60.0,
        .startColour = {1.0, 0.96, 0.82, 0.9},
        .startColourVariance = {0.0, 0.04, 0.18, 0.1},
        .finishColour = {1.0, 0.86, 1.0, 0.0},
        .finishColourVariance = {0.0, 0.0, 0.0, 0.0},
        .blendSource = kBlendSourceAlpha,
        .blendDestination = kBlendOne,
    };
}

/// A burst of 62 stars in a quarter second, gone about a second after a restart.
ParticleEffect celebrationBurst() {
    // The rate is 150 / 0.6 = 250 stars a second, so 0.25 seconds give about 62, well below the
    // cap of 150. A star born last can live 0.6 + 0.3 seconds, so everything is gone by about
    // 1.15. Lengthening life therefore makes the burst both thinner and longer. The colour
    // variances stop exactly at full strength: green 0.78 + 0.22 and blue 0.5 + 0.5 both reach
    // 1.0.
    return {
        .file = "New_Event_Complete.plist",
        .texture = "particle_star.png",
        .role = "celebration burst of stars, about one second",
        .maxParticles = 150,
        .duration = 0.25,
        .life = 0.6,
        .lifeVariance = 0.3,
        .angle = 90.0,
        .angleVariance = 180.0,
        .speed = 260.0,
        .speedVariance = 90.0,
        .gravityX = 0.0,
        .gravityY = -420.0,
        .radialAccel = -120.0,
        .radialAccelVariance = 0.0,
        .tangentialAccel = 40.0,
        .tangentialAccelVariance = 60.0,
        .spawnHalfWidth = 6.0,
        .spawnHalfHeight = 6.0,
        .startSize = 34.0,
        .startSizeVariance = 10.0,
        .finishSize = 10.0,
        .finishSizeVariance = 4.0,
        .rotationStart = 0.0,
        .rotationStartVariance = 180.0,
        .rotationEnd = 360.0,
        .rotationEndVariance = 180.0,
        .startColour = {1.0, 0.78, 0.5, 1.0},
        .startColourVariance = {0.0, 0.22, 0.5, 0.0},
        .finishColour = {1.0, 0.55, 0.9, 0.0},
        .finishColourVariance = {0.0, 0.3, 0.1, 0.0},
        .blendSource = kBlendSourceAlpha,
        .blendDestination = kBlendOneMinusSourceAlpha,
    };
}

/// A dozen specks where a pimple comes off.
ParticleEffect pimplePop() {
    // The count follows from three fields: 40 / 0.35 is about 114 specks a second, and 0.1 seconds
    // of that makes about 11. The last one is gone by 0.1 + 0.45 = 0.55 seconds.
    return {
        .file = "pimple.plist",
        .texture = "particle_pop.png",
        .role = "a small pop where a pimple comes off",
        .maxParticles = 40,
        .duration = 0.1,
        .life = 0.35,
        .lifeVariance = 0.1,
        .angle = 90.0,
        .angleVariance = 180.0,
        .speed = 110.0,
        .speedVariance = 30.0,
        .gravityX = 0.0,
        .gravityY = -150.0,
        .radialAccel = 0.0,
        .radialAccelVariance = 0.0,
        .tangentialAccel = 0.0,
        .tangentialAccelVariance = 0.0,
        .spawnHalfWidth = 3.0,
        .spawnHalfHeight = 3.0,
        .startSize = 16.0,
        .startSizeVariance = 4.0,
        .finishSize = 3.0,
        .finishSizeVariance = 1.0,
        .rotationStart = 0.0,
        .rotationStartVariance = 90.0,
        .rotationEnd = 0.0,
        .rotationEndVariance = 90.0,
        .startColour = {1.0, 0.92, 0.96, 1.0},
        .startColourVariance = {0.0, 0.05, 0.04, 0.0},
        .finishColour = {1.0, 0.6, 0.78, 0.0},
        .finishColourVariance = {0.0, 0.1, 0.1, 0.0},
        .blendSource = kBlendSourceAlpha,
        .blendDestination = kBlendOneMinusSourceAlpha,
    };
}

/// Water leaving the shower head at 239 degrees, toward the point 125 left of and level with the
/// finger; endless.
ParticleEffect showerSpray() {
    // Straight down is 270 degrees, so 239 leans 31 degrees to the left, and the fixed rotation of
    // 30 tilts the drop picture by nearly the same amount; start and end are equal so that drops
    // do not spin on average. In its 0.42 seconds a typical drop moves about 65 left and 152 down,
    // 44 of that from gravity. A change of angle needs a matching change of rotation.
    return {
        .file = "shower.plist",
        .texture = "particle_drop.png",
        .role = "endless water spray from the shower head",
        .maxParticles = 90,
        .duration = -1.0,
        .life = 0.42,
        .lifeVariance = 0.08,
        .angle = 239.0,
        .angleVariance = 9.0,
        .speed = 300.0,
        .speedVariance = 40.0,
        .gravityX = 0.0,
        .gravityY = -500.0,
        .radialAccel = 0.0,
        .radialAccelVariance = 0.0,
        .tangentialAccel = 0.0,
        .tangentialAccelVariance = 0.0,
        .spawnHalfWidth = 8.0,
        .spawnHalfHeight = 8.0,
        .startSize = 13.0,
        .startSizeVariance = 4.0,
        .finishSize = 6.0,
        .finishSizeVariance = 2.0,
        .rotationStart = 30.0,
        .rotationStartVariance = 6.0,
        .rotationEnd = 30.0,
        .rotationEndVariance = 6.0,
        .startColour = {0.78, 0.92, 1.0, 0.95},
        .startColourVariance = {0.05, 0.05, 0.0, 0.05},
        .finishColour = {0.62, 0.86, 1.0, 0.25},
        .finishColourVariance = {0.0, 0.0, 0.0, 0.0},
        .blendSource = kBlendSourceAlpha,
        .blendDestination = kBlendOneMinusSourceAlpha,
    };
}

/// Soft steam rising from the nozzle, endless.
ParticleEffect steamPuffs() {
    // Gravity is positive here, so puffs gain speed as they rise: in 1.5 seconds a typical one
    // climbs 55 * 1.5 + 0.5 * 12 * 1.5 * 1.5 = 96 units. It grows from 36 to 84 while its alpha
    // falls from 0.55 to 0, which thins it out as it spreads. The tangential pull averages 0 but
    // varies by 30 either way, so puffs curl to both sides.
    return {
        .file = "steamWave.plist",
        .texture = "particle_puff.png",
        .role = "endless soft steam rising from the nozzle",
        .maxParticles = 40,
        .duration = -1.0,
        .life = 1.5,
        .lifeVariance = 0.4,
        .angle = 90.0,
        .angleVariance = 14.0,
        .speed = 55.0,
        .speedVariance = 15.0,
        .gravityX = 0.0,
        .gravityY = 12.0,
        .radialAccel = 0.0,
        .radialAccelVariance = 0.0,
        .tangentialAccel = 0.0,
        .tangentialAccelVariance = 30.0,
        .spawnHalfWidth = 10.0,
        .spawnHalfHeight = 4.0,
        .startSize = 36.0,
        .startSizeVariance = 10.0,
        .finishSize = 84.0,
        .finishSizeVariance = 16.0,
        .rotationStart = 0.0,
        .rotationStartVariance = 180.0,
        .rotationEnd = 90.0,
        .rotationEndVariance = 90.0,
        .startColour = {1.0, 1.0, 1.0, 0.55},
        .startColourVariance = {0.0, 0.0, 0.0, 0.1},
        .finishColour = {1.0, 1.0, 1.0, 0.0},
        .finishColourVariance = {0.0, 0.0, 0.0, 0.0},
        .blendSource = kBlendSourceAlpha,
        .blendDestination = kBlendOneMinusSourceAlpha,
    };
}

} // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. A new effect has to be added to this list to be seen by code that walks it.
const std::vector<ParticleEffect>& ParticleEffects::all() {
    static const std::vector<ParticleEffect> kEffects = {backgroundTwinkles(), celebrationBurst(),
                                                         pimplePop(), showerSpray(), steamPuffs()};
    return kEffects;
}

// Everything but role ends up in the file; role is only a description for people.
std::string ParticleEffects::propertyList(const ParticleEffect& e) {
    PropertyListWriter w;
    static const char* const kChannels[4] = {"Red", "Green", "Blue", "Alpha"};
    // The name is the text before the first dot, bgshine for bgshine.plist; with no dot, find
    // returns npos and substr keeps the whole name.
    w.string("configName", std::string(e.file).substr(0, std::string(e.file).find('.')));
    // 0 is the gravity emitter, the kind the keys for gravity, radial and tangential pull below
    // belong to.
    w.integer("emitterType", 0);
    w.integer("maxParticles", e.maxParticles);
    w.real("duration", e.duration);
    w.real("particleLifespan", e.life);
    w.real("particleLifespanVariance", e.lifeVariance);
    w.real("angle", e.angle);
    w.real("angleVariance", e.angleVariance);
    w.real("speed", e.speed);
    w.real("speedVariance", e.speedVariance);
    w.real("gravityx", e.gravityX);
    w.real("gravityy", e.gravityY);
    // The value's key spells out Acceleration and the variance's key shortens it to Accel. That is
    // how the format has it, and readers look keys up by exact text, so do not even them out.
    w.real("radialAcceleration", e.radialAccel);
    w.real("radialAccelVariance", e.radialAccelVariance);
    w.real("tangentialAcceleration", e.tangentialAccel);
    w.real("tangentialAccelVariance", e.tangentialAccelVariance);
    // The source stays at the origin, and the variances alone spread the particles around it.
    w.real("sourcePositionx", 0.0);
    w.real("sourcePositiony", 0.0);
    w.real("sourcePositionVariancex", e.spawnHalfWidth);
    w.real("sourcePositionVariancey", e.spawnHalfHeight);
    w.real("startParticleSize", e.startSize);
    w.real("startParticleSizeVariance", e.startSizeVariance);
    w.real("finishParticleSize", e.finishSize);
    w.real("finishParticleSizeVariance", e.finishSizeVariance);
    w.real("rotationStart", e.rotationStart);
    w.real("rotationStartVariance", e.rotationStartVariance);
    w.real("rotationEnd", e.rotationEnd);
    w.real("rotationEndVariance", e.rotationEndVariance);
    // The colour arrays are in red, green, blue, alpha order, matching kChannels, so c = 0 writes
    // startColorRed from startColour[0].
    for (int c = 0; c < 4; ++c) {
        const std::string ch = kChannels[c];
        w.real("startColor" + ch, e.startColour[c]);
        w.real("startColorVariance" + ch, e.startColourVariance[c]);
        w.real("finishColor" + ch, e.finishColour[c]);
        w.real("finishColorVariance" + ch, e.finishColourVariance[c]);
    }
    w.integer("blendFuncSource", e.blendSource);
    w.integer("blendFuncDestination", e.blendDestination);
    w.integer("positionType", 0);
    w.string("textureFileName", e.texture);
    w.string("textureImageData", "");
    return w.text();
}

} // namespace lumi::assets
