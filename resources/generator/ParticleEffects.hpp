#pragma once
// The five particle effects of the game, as data, and their property-list files.

#include <string>
#include <vector>

namespace lumi::assets {

// Blend factors as the particle-editor files spell them: the OpenGL enumerators' numbers.
inline constexpr int kBlendOne = 1;
inline constexpr int kBlendSourceAlpha = 770;
inline constexpr int kBlendOneMinusSourceAlpha = 771;

struct ParticleEffect {
    const char* file;
    const char* texture;
    const char* role;
    int maxParticles;
    double duration; ///< seconds of emission, -1 endless
    double life, lifeVariance;
    double angle, angleVariance;
    double speed, speedVariance;
    double gravityX, gravityY;
    double radialAccel, radialAccelVariance;
    double tangentialAccel, tangentialAccelVariance;
    double spawnHalfWidth, spawnHalfHeight;
    double startSize, startSizeVariance, finishSize, finishSizeVariance;
    double rotationStart, rotationStartVariance, rotationEnd, rotationEndVariance;
    double startColour[4], startColourVariance[4], finishColour[4], finishColourVariance[4];
    int blendSource, blendDestination;
};

class ParticleEffects {
public:
    static const std::vector<ParticleEffect>& all();
    /// The effect as a particle-editor property list.
    static std::string propertyList(const ParticleEffect& effect);
};

} // namespace lumi::assets
