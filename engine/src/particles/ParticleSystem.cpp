/*
 * Runs a particle effect: a fixed pool is allocated at initialisation, update ages, moves and
 * emits particles, and draw turns each live one into a textured quad. The live particles are the
 * first count_ entries of the pool, and both emission and removal keep them packed there. Emission
 * is paced by a time counter against a fixed interval, so the rate does not depend on the frame
 * rate so long as the pool has room. Position type decides which space a particle's birthplace is
 * stored in, and update and draw must agree on it.
 */
#include "engine/particles/ParticleSystem.hpp"

#include "engine/scene/Director.hpp"
#include "engine/scene/DrawContext.hpp"
#include "engine/scene/FixedStep.hpp"
#include "engine/services/Log.hpp"

#include <cmath>
#include <mutex>
#include <numbers>
#include <set>

namespace engine {

namespace {

// Summed float steps can end just short of a lifespan; this margin keeps a particle from living
// one more step because of rounding.
constexpr float kAgeEpsilon = 1e-5f;
constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

void logMissingOnce(const std::string& name) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (!reported.insert(name).second) {
            return;
        }
    }
    log("missing asset: %s", name.c_str());
}

float lerp(float from, float to, float t) {
    return from + (to - from) * t;
}

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

} // namespace

Color4F ParticleSystem::Particle::color() const {
    const float t = progress();
    return {lerp(startColor.r, finishColor.r, t), lerp(startColor.g, finishColor.g, t),
            lerp(startColor.b, finishColor.b, t), lerp(startColor.a, finishColor.a, t)};
}

float ParticleSystem::Particle::size() const {
    return std::max(0.0f, lerp(startSize, finishSize, progress()));
}

float ParticleSystem::Particle::rotation() const {
    return lerp(startRotation, finishRotation, progress());
}

ParticleSystem* ParticleSystem::create(const std::string& file) {
    return createAutoreleasedWith(&ParticleSystem::initWithFile, file);
}

ParticleSystem* ParticleSystem::createWithDefinition(const ParticleDefinition& definition) {
    return createAutoreleasedWith(&ParticleSystem::initWithDefinition, definition);
}

// A file that cannot be loaded still gives a working node, one that emits and draws nothing, so
// callers need not handle a missing effect separately.
bool ParticleSystem::initWithFile(const std::string& file) {
    Director* director = Director::getInstance();
    ParticleDefinition definition;
    if (definition.loadFromAsset(file)) {
        definition.loadTexture(&director->getTextureCache());
    } else {
        logMissingOnce(file);
        // Emits nothing: maxParticles stays 0.
        definition = ParticleDefinition{};
        definition.sourceName = file;
    }
    return initWithDefinition(definition);
}

bool ParticleSystem::initWithDefinition(const ParticleDefinition& definition) {
    // Works on a copy, so the limits applied below and the cleared picture text do not touch the
    // caller's definition.
    definition_ = definition;
    // Limits are applied here as well because a definition may be filled in by code and never pass
    // through readFrom.
    definition_.maxParticles =
        std::clamp(definition_.maxParticles, 0, ParticleDefinition::kMaxParticlesLimit);
    definition_.particleLifespan = std::max(definition_.particleLifespan, ParticleDefinition::kMinLifespan);
    if (!definition_.texture) {
        definition_.texture =
            Texture::createFromImage(ParticleDefinition::makeSoftDot(), "particle dot", false);
    }
    // Only the texture is drawn from here on; the picture's text is not needed twice.
    definition_.textureImageData.clear();
    definition_.textureImageData.shrink_to_fit();
    // The pool gets its full size once. spawn only takes the next slot, so emitting does not
    // allocate.
    particles_.assign(static_cast<std::size_t>(definition_.maxParticles), Particle{});
    count_ = 0;
    positionType_ = definition_.positionType;
    blend_ = definition_.blendMode();
    const float rate = definition_.emissionRate();
    // Seconds between births: 50 a second gives 0.02. With a rate of 0 the interval is 0 too,
    // which update reads as "never emit".
    emitInterval_ = rate > 0.0f ? 1.0 / static_cast<double>(rate) : 0.0;
    std::uint64_t seed = kFixedSeed;
    if (Director* director = Director::peekInstance()) {
        seed = director->getRandom().nextU32();
    }
    // Each system has its own generator, seeded with one number from the director when there is
    // one and with a fixed seed otherwise.
    random_.reseed(seed);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize({});
    resetSystem();
    scheduleUpdate();
    return true;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// Ends emission only. Live particles go on moving in update until their lives run out.
void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0.0;
}

// Drops live particles by setting the count to 0; spawn clears a slot before using it again. The
// random generator is not reseeded, so a restarted effect does not repeat itself.
void ParticleSystem::resetSystem() {
    count_ = 0;
    active_ = true;
    elapsed_ = 0.0;
    emitCounter_ = 0.0;
}

// The caller must make sure that count_ is below the pool size, as the slot is taken without a
// check. Random numbers are drawn in a fixed order, so moving a line that calls vary changes what
// a given seed produces.
void ParticleSystem::spawn(Vec2 origin) {
    const ParticleDefinition& d = definition_;
    const auto vary = [this](float base, float variance) { return base + variance * random_.nextSigned(); };
    const float life = vary(d.particleLifespan, d.particleLifespanVariance);
    // Written as a negation so that a NaN life is refused too.
    if (!(life > 0.0f)) {
        return; // a particle drawn with no life is never born
    }
    Particle& p = particles_[count_++];
    // The slot may still hold a dead particle, and the radial and gravity branches below each set
    // only their own fields.
    p = Particle{};
    p.life = life;
    p.origin = origin;

    const auto varyColor = [&](const Color4F& base, const Color4F& variance) {
        Color4F c;
        c.r = clamp01(vary(base.r, variance.r));
        c.g = clamp01(vary(base.g, variance.g));
        c.b = clamp01(vary(base.b, variance.b));
        c.a = clamp01(vary(base.a, variance.a));
        return c;
    };
    p.startColor = varyColor(d.startColor, d.startColorVariance);
    p.finishColor = varyColor(d.finishColor, d.finishColorVariance);

    p.startSize = std::max(0.0f, vary(d.startParticleSize, d.startParticleSizeVariance));
    // Drawn even when the result goes unused, so both cases consume the same number of random
    // values.
    const float finish = vary(d.finishParticleSize, d.finishParticleSizeVariance);
    // The base value from the definition is compared, not the varied one, since variance would
    // shift it off the marker.
    p.finishSize =
        d.finishParticleSize == ParticleDefinition::kSizeSameAsStart ? p.startSize : std::max(0.0f, finish);
    p.startRotation = vary(d.rotationStart, d.rotationStartVariance);
    p.finishRotation = vary(d.rotationEnd, d.rotationEndVariance);

    const float angle = vary(d.angle, d.angleVariance) * kRadiansPerDegree;
    if (d.emitterType == ParticleDefinition::EmitterType::Radial) {
        p.polarAngle = angle;
        p.birthRadius = vary(d.maxRadius, d.maxRadiusVariance);
        p.deathRadius = vary(d.minRadius, d.minRadiusVariance);
        p.polarSpeed = vary(d.rotatePerSecond, d.rotatePerSecondVariance) * kRadiansPerDegree;
        // Angle 0 puts the particle left of the centre.
        p.position = Vec2{std::cos(p.polarAngle), std::sin(p.polarAngle)} * -p.birthRadius;
    } else {
        // Braces evaluate from left to right, so x takes its random number before y.
        p.position = {d.sourcePositionVariance.x * random_.nextSigned(),
                      d.sourcePositionVariance.y * random_.nextSigned()};
        const float speed = vary(d.speed, d.speedVariance);
        p.velocity = Vec2{std::cos(angle), std::sin(angle)} * speed;
        p.radialAccel = vary(d.radialAcceleration, d.radialAccelVariance);
        p.tangentialAccel = vary(d.tangentialAcceleration, d.tangentialAccelVariance);
    }
}

// Moves the live particles first and emits afterwards, so a new particle is first moved by the
// next update.
void ParticleSystem::update(float dt) {
    // The negated comparison also refuses NaN. One bad step would otherwise spread into ages,
    // positions and the emission counter.
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        return;
    }
    const bool radial = definition_.emitterType == ParticleDefinition::EmitterType::Radial;
    const Vec2 gravity = definition_.gravity;
    for (std::size_t i = 0; i < count_;) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age + kAgeEpsilon >= p.life) {
            // Swap the last live particle into the hole: order does not matter, the pool stays packed.
            p = particles_[count_ - 1];
            --count_;
            // i stays put, because the particle just moved into this slot has not had its own step
            // yet.
            continue;
        }
        if (radial) {
            p.polarAngle += p.polarSpeed * dt;
            // The position is computed afresh from angle and radius, not accumulated. With radii
            // 100 at birth and 0 at death, a particle at half its progress sits 50 from the
            // centre.
            const float radius = lerp(p.birthRadius, p.deathRadius, p.progress());
            p.position = Vec2{std::cos(p.polarAngle), std::sin(p.polarAngle)} * -radius;
        } else {
            // Semi-implicit Euler: the new velocity moves the particle.
            const float length = p.position.length();
            // A particle exactly on the emitter has no outward direction; a zero vector there
            // avoids dividing by zero and leaves just gravity.
            const Vec2 unit = length > 0.0f ? p.position * (1.0f / length) : Vec2{};
            const Vec2 radialAccel = unit * p.radialAccel;
            // The outward direction turned a quarter: (1, 0) becomes (0, 1), so the pull runs
            // along the circle around the emitter.
            const Vec2 tangentialAccel = Vec2{-unit.y, unit.x} * p.tangentialAccel;
            p.velocity += (radialAccel + tangentialAccel + gravity) * dt;
            p.position += p.velocity * dt;
        }
        ++i;
    }

    if (!active_) {
        return;
    }
    const std::size_t pool = particles_.size();
    // While the pool is full the counter stands still, so no births pile up during the wait.
    if (emitInterval_ > 0.0 && count_ < pool) {
        emitCounter_ += static_cast<double>(dt);
        if (emitCounter_ + kTimeTolerance >= emitInterval_) {
            Vec2 origin;
            // The birthplace is taken once per update and shared by the particles born in it.
            // Grouped ones need none, as draw places them from their position alone.
            if (positionType_ == PositionType::Free) {
                origin = getNodeToWorldTransform().apply({0.0f, 0.0f});
            } else if (positionType_ == PositionType::Relative) {
                origin = getNodeToParentTransform().apply({0.0f, 0.0f});
            }
            // Particles drawn with no life use up emission without filling the pool; bound the
            // attempts so such a definition cannot spin here.
            std::size_t attempts = pool * 4 + 16;
            while (count_ < pool && attempts > 0 && emitCounter_ + kTimeTolerance >= emitInterval_) {
                // The remainder carries over: at an interval of 0.02, a step of 0.05 starting from
                // zero emits two and keeps 0.01 for the next update.
                emitCounter_ -= emitInterval_;
                spawn(origin);
                --attempts;
            }
            // What could not be emitted into a full pool is dropped, not saved up for a burst later.
            if (count_ == pool || attempts == 0) {
                emitCounter_ = std::min(emitCounter_, emitInterval_);
            }
        }
    }
    elapsed_ += static_cast<double>(dt);
    // A negative duration runs until stopSystem is called. The test follows emission, so the step
    // that reaches the end still emits its share.
    if (definition_.duration >= 0.0f &&
        elapsed_ + kTimeTolerance >= static_cast<double>(definition_.duration)) {
        stopSystem();
    }
}

void ParticleSystem::draw(DrawContext& context, const AffineTransform& worldTransform) {
    const Texture* texture = definition_.texture.get();
    if (count_ == 0 || texture == nullptr) {
        return;
    }
    // Free and relative particles keep the emitter's old place; bring it into the node's current
    // space once per frame.
    AffineTransform originToNode;
    if (positionType_ == PositionType::Free) {
        originToNode = getNodeToWorldTransform().inverse();
    } else if (positionType_ == PositionType::Relative) {
        originToNode = getNodeToParentTransform().inverse();
    }
    const Color3B tint = getColor();
    const float tintR = static_cast<float>(tint.r) / 255.0f;
    const float tintG = static_cast<float>(tint.g) / 255.0f;
    const float tintB = static_cast<float>(tint.b) / 255.0f;
    const float opacity = static_cast<float>(getOpacity()) / 255.0f;

    DrawQuad quad;
    quad.texture = texture;
    quad.source = {0.0f, 0.0f, static_cast<float>(texture->getPixelsWide()),
                   static_cast<float>(texture->getPixelsHigh())};
    quad.blend = blend_;
    quad.globalZOrder = getGlobalZOrder();
    for (std::size_t i = 0; i < count_; ++i) {
        const Particle& p = particles_[i];
        // An emitter without rotation or scale that moves from (100, 0) to (130, 0) sees an older
        // origin at (-30, 0), so the particle stays behind where it was born.
        const Vec2 centre =
            positionType_ == PositionType::Grouped ? p.position : originToNode.apply(p.origin) + p.position;
        const float size = p.size();
        const float half = size * 0.5f;
        const float degrees = p.rotation();
        float cosine = 1.0f;
        float sine = 0.0f;
        if (degrees != 0.0f) {
            cosine = std::cos(degrees * kRadiansPerDegree);
            sine = std::sin(degrees * kRadiansPerDegree);
        }
        // The square (0, 0, size) turned clockwise about its middle, its middle on the particle.
        AffineTransform local;
        local.a = cosine;
        local.b = -sine;
        local.c = sine;
        local.d = cosine;
        // Solves for the shift that takes the square's middle (half, half) to the centre.
        // Unrotated, with size 10 and centre (50, 50), the corner lands at (45, 45).
        local.tx = centre.x - (local.a * half + local.c * half);
        local.ty = centre.y - (local.b * half + local.d * half);
        quad.transform = worldTransform.concat(local);
        quad.size = {size, size};
        const Color4F c = p.color();
        quad.color = {c.r * tintR, c.g * tintG, c.b * tintB, c.a * opacity};
        context.add(quad);
    }
}

} // namespace engine
