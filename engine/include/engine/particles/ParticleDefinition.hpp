#pragma once
// What a particle effect looks like and how it moves: the keys of a particle-editor property
// list with their defaults, and the picture the particles are drawn with.
//
// Units: points (y up) for lengths, degrees counter-clockwise from +x for directions, seconds for
// times, 0 to 1 for colour channels (straight alpha). Every value with a matching "Variance" is
// drawn once per particle as value + variance * r, r uniform in [-1, 1].

#include "engine/backends/BlendMode.hpp"
#include "engine/scene/Geometry.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Texture.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PropertyList;
class TextureCache;

class ParticleDefinition {
public:
    enum class EmitterType {
        Gravity = 0, ///< speed, gravity and the two accelerations move the particles
        Radial = 1,  ///< particles circle the emitter on a shrinking or growing radius
    };
    enum class PositionType {
        Free = 0, ///< live particles stay where they were born (in the world) when the emitter moves
        Relative =
            1,       ///< they stay put in the emitter's parent, so they follow the parent but not the emitter
        Grouped = 2, ///< they move with the emitter
    };
    /// The largest pool a system allocates, whatever a file asks for.
    static constexpr int kMaxParticlesLimit = 10000;
    /// The shortest base life span; a 0 in a file means this.
    static constexpr float kMinLifespan = 0.01f;

    EmitterType emitterType = EmitterType::Gravity;
    /// Most particles alive at once (0 emits nothing); at most kMaxParticlesLimit.
    int maxParticles = 0;
    /// Seconds of emission after a (re)start; negative is endless.
    float duration = -1.0f;
    float particleLifespan = kMinLifespan;
    float particleLifespanVariance = 0.0f;
    /// Half-size of the spawn box around the emitter (gravity mode).
    Vec2 sourcePositionVariance;
    float angle = 0.0f;
    float angleVariance = 0.0f;

    // Gravity mode.
    float speed = 0.0f;
    float speedVariance = 0.0f;
    Vec2 gravity;
    float radialAcceleration = 0.0f;
    float radialAccelVariance = 0.0f;
    float tangentialAcceleration = 0.0f;
    float tangentialAccelVariance = 0.0f;

    // Radial mode.
    float maxRadius = 0.0f;
    float maxRadiusVariance = 0.0f;
    float minRadius = 0.0f;
    float minRadiusVariance = 0.0f;
    float rotatePerSecond = 0.0f;
    float rotatePerSecondVariance = 0.0f;

    // Appearance over each particle's life.
    float startParticleSize = 0.0f;
    float startParticleSizeVariance = 0.0f;
    /// kSizeSameAsStart keeps each particle at its start size.
    float finishParticleSize = 0.0f;
    float finishParticleSizeVariance = 0.0f;
    static constexpr float kSizeSameAsStart = -1.0f;
    /// The particle's own rotation in degrees, clockwise like a node's.
    float rotationStart = 0.0f;
    float rotationStartVariance = 0.0f;
    float rotationEnd = 0.0f;
    float rotationEndVariance = 0.0f;
    Color4F startColor{0.0f, 0.0f, 0.0f, 0.0f};
    Color4F startColorVariance{0.0f, 0.0f, 0.0f, 0.0f};
    Color4F finishColor{0.0f, 0.0f, 0.0f, 0.0f};
    Color4F finishColorVariance{0.0f, 0.0f, 0.0f, 0.0f};

    /// OpenGL blend factors as the editor wrote them (see blendMode()).
    int blendFuncSource = 770;
    int blendFuncDestination = 771;
    PositionType positionType = PositionType::Free;

    std::string textureFileName;
    /// Base64 of a PNG or TIFF, gzip- or zlib-compressed or not; empty means "use the file".
    std::string textureImageData;

    /// The asset name (or path) the definition was read from; "" when built in code.
    std::string sourceName;
    /// The folder texture file names are relative to ("" is the asset root, else ends in '/').
    std::string folder;
    /// The picture the particles are drawn with; set by loadTexture() (nullptr before).
    RefPtr<Texture> texture;

    /// Reads every key from `list`; absent keys keep the defaults above, out-of-range values are
    /// clamped. Logs one line when colour keys are missing. The texture is not touched.
    void readFrom(const PropertyList& list);
    /// Parses property-list bytes and reads them. `name` sets sourceName and folder. False when
    /// the bytes are not a property list (the definition is then left at its defaults).
    bool loadFromMemory(const std::uint8_t* data, std::size_t size, const std::string& name);
    /// Reads asset `name` through the director's platform. False when it is missing or broken.
    /// Does not log and does not load the texture.
    bool loadFromAsset(const std::string& name);
    /// Picks the picture: the embedded image data when not empty, else textureFileName (in
    /// `folder`) through `cache`, else a soft dot made in memory. A picture that is missing or
    /// does not decode becomes the soft dot, logged once per definition name. `cache` may be
    /// nullptr (then only embedded pictures and the dot are possible).
    void loadTexture(TextureCache* cache);

    /// The engine blend mode for the factor pair: a destination of ONE (or DST_ALPHA, which is 1
    /// on an opaque frame) adds light; every other pair, premultiplied 1/771 included (our
    /// textures are straight alpha), is normal alpha blending.
    BlendMode blendMode() const;
    /// Particles per second: maxParticles / particleLifespan.
    float emissionRate() const;

    /// The picture bytes inside textureImageData-style text: base64 (white space skipped), then
    /// inflated when it is a gzip or zlib stream, else taken raw. False when the text is not
    /// base64 or holds nothing.
    static bool unpackImageData(std::string_view base64Text, std::vector<std::uint8_t>& out);
    enum class ImageFormat { Unknown, Png, Tiff };
    static ImageFormat detectImageFormat(const std::uint8_t* data, std::size_t size);
    /// A white dot with a soft edge, `size` texels across.
    static Image makeSoftDot(int size = 32);
};

} // namespace engine
