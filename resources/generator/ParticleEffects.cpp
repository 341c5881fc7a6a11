#include "ParticleEffects.hpp"

#include "PropertyListWriter.hpp"

namespace lumi::assets {

const std::vector<ParticleEffect>& ParticleEffects::all() {
    // Gravity emitters all. The burst emits 62 particles in a quarter second and is gone about
    // a second after a restart; the pop is a dozen; the spray leaves at 239 degrees, toward the
    // point 125 left of and level with the finger; sparkle and steam are endless.
    static const std::vector<ParticleEffect> kEffects = {
        {"bgshine.plist",
         "particle_twinkle.png",
         "slow twinkles across the whole screen",
         36,
         -1.0,
         2.4,
         1.0,
         90.0,
         180.0,
         6.0,
         4.0,
         0.0,
         0.0,
         0.0,
         0.0,
         0.0,
         0.0,
         384.0,
         512.0,
         30.0,
         12.0,
         4.0,
         2.0,
         0.0,
         45.0,
         120.0,
         60.0,
         {1.0, 0.96, 0.82, 0.9},
         {0.0, 0.04, 0.18, 0.1},
         {1.0, 0.86, 1.0, 0.0},
         {0.0, 0.0, 0.0, 0.0},
         770,
         1},
        {"New_Event_Complete.plist",
         "particle_star.png",
         "celebration burst of stars, about one second",
         150,
         0.25,
         0.6,
         0.3,
         90.0,
         180.0,
         260.0,
         90.0,
         0.0,
         -420.0,
         -120.0,
         0.0,
         40.0,
         60.0,
         6.0,
         6.0,
         34.0,
         10.0,
         10.0,
         4.0,
         0.0,
         180.0,
         360.0,
         180.0,
         {1.0, 0.78, 0.5, 1.0},
         {0.0, 0.22, 0.5, 0.0},
         {1.0, 0.55, 0.9, 0.0},
         {0.0, 0.3, 0.1, 0.0},
         770,
         771},
        {"pimple.plist",
         "particle_pop.png",
         "a small pop where a pimple comes off",
         40,
         0.1,
         0.35,
         0.1,
         90.0,
         180.0,
         110.0,
         30.0,
         0.0,
         -150.0,
         0.0,
         0.0,
         0.0,
         0.0,
         3.0,
         3.0,
         16.0,
         4.0,
         3.0,
         1.0,
         0.0,
         90.0,
         0.0,
         90.0,
         {1.0, 0.92, 0.96, 1.0},
         {0.0, 0.05, 0.04, 0.0},
         {1.0, 0.6, 0.78, 0.0},
         {0.0, 0.1, 0.1, 0.0},
         770,
         771},
        {"shower.plist",
         "particle_drop.png",
         "endless water spray from the shower head",
         90,
         -1.0,
         0.42,
         0.08,
         239.0,
         9.0,
         300.0,
         40.0,
         0.0,
         -500.0,
         0.0,
         0.0,
         0.0,
         0.0,
         8.0,
         8.0,
         13.0,
         4.0,
         6.0,
         2.0,
         30.0,
         6.0,
         30.0,
         6.0,
         {0.78, 0.92, 1.0, 0.95},
         {0.05, 0.05, 0.0, 0.05},
         {0.62, 0.86, 1.0, 0.25},
         {0.0, 0.0, 0.0, 0.0},
         770,
         771},
        {"steamWave.plist",
         "particle_puff.png",
         "endless soft steam rising from the nozzle",
         40,
         -1.0,
         1.5,
         0.4,
         90.0,
         14.0,
         55.0,
         15.0,
         0.0,
         12.0,
         0.0,
         0.0,
         0.0,
         30.0,
         10.0,
         4.0,
         36.0,
         10.0,
         84.0,
         16.0,
         0.0,
         180.0,
         90.0,
         90.0,
         {1.0, 1.0, 1.0, 0.55},
         {0.0, 0.0, 0.0, 0.1},
         {1.0, 1.0, 1.0, 0.0},
         {0.0, 0.0, 0.0, 0.0},
         770,
         771},
    };
    return kEffects;
}

std::string ParticleEffects::propertyList(const ParticleEffect& e) {
    PropertyListWriter w;
    static const char* const kChannels[4] = {"Red", "Green", "Blue", "Alpha"};
    w.string("configName", std::string(e.file).substr(0, std::string(e.file).find('.')));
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
    w.real("radialAcceleration", e.radialAccel);
    w.real("radialAccelVariance", e.radialAccelVariance);
    w.real("tangentialAcceleration", e.tangentialAccel);
    w.real("tangentialAccelVariance", e.tangentialAccelVariance);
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
