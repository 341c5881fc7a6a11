#pragma once
// A particle effect in the scene graph: emits particles as its definition says and draws each
// live one as a tinted, rotated square of the definition's picture.
//
// The emitter sits at the node's position (its content size stays 0). The node's scale and
// rotation apply about the emitter to particle positions and sizes alike. Random values come
// from the system's own seeded source, so the same seed gives the same particles on every run.

#include "engine/particles/ParticleDefinition.hpp"
#include "engine/scene/Node.hpp"
#include "engine/services/RandomSource.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

class ParticleSystem : public Node {
public:
    using PositionType = ParticleDefinition::PositionType;

    /// One live particle. Positions are points relative to where the emitter stood when the
    /// particle was born, before the node's scale; angles of motion are radians.
    struct Particle {
        Vec2 position;
        /// Where the emitter stood at birth: world point (free), parent-space point (relative);
        /// unused when grouped.
        Vec2 origin;
        Vec2 velocity;
        float radialAccel = 0.0f;
        float tangentialAccel = 0.0f;
        float polarAngle = 0.0f;
        float polarSpeed = 0.0f;
        float birthRadius = 0.0f;
        float deathRadius = 0.0f;
        Color4F startColor;
        Color4F finishColor;
        float startSize = 0.0f;
        float finishSize = 0.0f;
        float startRotation = 0.0f;
        float finishRotation = 0.0f;
        float age = 0.0f;
        float life = 0.0f;

        /// Progress through the life, 0 at birth.
        float progress() const { return life > 0.0f ? std::min(age / life, 1.0f) : 1.0f; }
        Color4F color() const;
        float size() const;
        float rotation() const;
    };

    /// The seed used when no director is running.
    static constexpr std::uint64_t kFixedSeed = 0x5EEDu;

    /// Reads the definition asset `file` (relative to the asset root) and its picture. A
    /// missing or broken file is logged once per name as "missing asset: NAME" and gives a
    /// system that emits nothing. Never returns nullptr (short of memory running out).
    static ParticleSystem* create(const std::string& file);
    /// A system of `definition` (whose texture, when not loaded, becomes the soft dot).
    static ParticleSystem* createWithDefinition(const ParticleDefinition& definition);
    bool init() override { return initWithDefinition(ParticleDefinition{}); }
    bool initWithFile(const std::string& file);
    bool initWithDefinition(const ParticleDefinition& definition);
    const char* typeName() const override { return "particles"; }

    /// Ends emission; live particles play out their lives.
    void stopSystem();
    /// Clears every particle and starts emitting again from elapsed time 0.
    void resetSystem();
    /// Whether the system is emitting (false once stopped or its duration has run out).
    bool isActive() const { return active_; }
    /// Not emitting and no particle left.
    bool isDone() const { return !active_ && count_ == 0; }
    std::size_t getParticleCount() const { return count_; }
    /// The live particles (in no particular order).
    std::span<const Particle> getParticles() const { return {particles_.data(), count_}; }
    /// Seconds of emission since the last (re)start.
    double getElapsed() const { return elapsed_; }

    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }
    const ParticleDefinition& getDefinition() const { return definition_; }
    Texture* getTexture() const { return definition_.texture.get(); }
    BlendMode getBlendMode() const { return blend_; }
    void setBlendMode(BlendMode mode) { blend_ = mode; }
    /// Restarts the random sequence (tests and replays).
    void setRandomSeed(std::uint64_t seed) { random_.reseed(seed); }

    /// Ages and moves the particles, then emits new ones (allocation-free).
    void update(float dt) override;
    /// One quad per live particle, at the node's global z-order.
    void draw(DrawContext& context, const AffineTransform& worldTransform) override;
    /// Removal from a parent unschedules updates; entering a tree again brings them back.
    void onEnter() override;

private:
    void spawn(Vec2 origin);

    ParticleDefinition definition_;
    std::vector<Particle> particles_; // the pool: maxParticles entries, the first count_ alive
    std::size_t count_ = 0;
    RandomSource random_{kFixedSeed};
    PositionType positionType_ = PositionType::Free;
    BlendMode blend_ = BlendMode::Alpha;
    bool active_ = true;
    double elapsed_ = 0.0;
    double emitCounter_ = 0.0;
    double emitInterval_ = 0.0; // seconds per particle; 0 emits nothing
};

} // namespace engine
