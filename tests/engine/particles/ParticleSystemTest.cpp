/*
 * Checks particle systems at two levels. The larger group runs without a director: a definition is
 * adjusted, turned into a system, stepped by hand with a fixed time step, and then its particles
 * or the quads it draws are compared with values worked out from age and life. The smaller group
 * runs systems inside a headless driver, which supplies seeds, assets, updates and a renderer that
 * keeps the last frame. Most expected counts follow from one relation: the birth rate is
 * maxParticles divided by the lifespan, as long as the pool has room.
 */
#include "engine/particles/ParticleSystem.hpp"

#include "engine/null/NullRenderer.hpp"
#include "engine/particles/ParticleTestSupport.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/DrawContext.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/services/Log.hpp"
#include "engine/testing/HeadlessDriver.hpp"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <numbers>
#include <unistd.h>

using engine::AffineTransform;
using engine::BlendMode;
using engine::DrawContext;
using engine::ParticleDefinition;
using engine::ParticleSystem;
using engine::RefPtr;
using engine::Vec2;
using namespace particle_test;

namespace {

// The engine's own fixed step, narrowed to the float that update() takes. The frame counts in the
// tests assume 60 of these to a second.
constexpr float kDt = static_cast<float>(engine::kStepSeconds);
constexpr float kPi = std::numbers::pi_v<float>;

// Particle maths without a director: the system keeps its fixed seed and is driven by update().
class ParticleSystemMath : public ::testing::Test {
protected:
    // A director left over from an earlier test in the same process would hand out seeds, and the
    // systems would no longer use their fixed one.
    void SetUp() override { engine::Director::destroyInstance(); }
    // No frame loop runs in these tests, so the pool is drained here to keep autoreleased objects
    // from piling up from one test to the next.
    void TearDown() override { engine::AutoreleasePool::instance().drain(); }

    // Returns a counted reference, so the system belongs to the test and does not depend on a
    // parent node or on the autorelease pool.
    static RefPtr<ParticleSystem> make(const ParticleDefinition& d) {
        return keep(ParticleSystem::createWithDefinition(d));
    }
    // Steps the system directly, without a scene. The step is the same each time, so a number of
    // frames stands for an exact time: 30 frames are half a second.
    static void run(ParticleSystem& system, int frames) {
        for (int i = 0; i < frames; ++i) {
            system.update(kDt);
        }
    }
    // Collects what a node and its children would draw, with the node's parent space taken as the
    // world. finish() has to come before quads() is read, and the list is returned by value
    // because the context ends with this call.
    static std::vector<engine::DrawQuad> draw(engine::Node& root) {
        DrawContext context;
        root.visit(context, AffineTransform::identity());
        context.finish();
        return context.quads();
    }
};

// --- rate, duration, stop and reset -----------------------------------------------------------

TEST_F(ParticleSystemMath, EmitsAtMaxParticlesOverLifespan) {
    // The rate is maxParticles over lifespan: 100 / 10 is 10 a second, one birth every 6 frames.
    // The tenth falls on frame 60 and the eleventh not before frame 66, so 60 and 65 frames both
    // give 10. With a duration of 0.5 the same rate stops at 5.
    struct Case {
        const char* name;
        int maxParticles;
        float lifespan;
        float duration;
        int frames;
        std::size_t expected;
    };
    const std::vector<Case> cases = {
        {"10 per second, one second", 100, 10.0f, -1.0f, 60, 10},
        {"10 per second, just past one second", 100, 10.0f, -1.0f, 65, 10},
        {"60 per second: one a frame", 600, 10.0f, -1.0f, 45, 45},
        {"half a second of 10 per second", 100, 10.0f, 0.5f, 120, 5},
        {"one second of 60 per second, lives of 10", 600, 10.0f, 1.0f, 200, 60},
        // The counter waits while the pool is full, so a death and the next birth fall on
        // different frames: a full pool of 30 alternates between 30 and 29.
        {"full pool refills", 30, 1.0f, -1.0f, 241, 30},
        {"full pool, the frame of a death", 30, 1.0f, -1.0f, 242, 29},
        {"no particles", 0, 1.0f, -1.0f, 60, 0},
    };
    for (const Case& c : cases) {
        ParticleDefinition d = stillEmitter();
        d.maxParticles = c.maxParticles;
        d.particleLifespan = c.lifespan;
        d.duration = c.duration;
        auto system = make(d);
        run(*system, c.frames);
        EXPECT_EQ(system->getParticleCount(), c.expected) << c.name;
    }
}

TEST_F(ParticleSystemMath, AHighRateWithAShortDurationIsABurstOfAtMostMaxParticles) {
    // Short lifespans give rates far beyond the pool: 200 / 0.05 is 4000 a second, so 0.2 seconds
    // ask for 800 births while only 200 fit at once. The row with 40 asks for exactly its pool:
    // 400 a second for 0.1 seconds.
    struct Case {
        int maxParticles;
        float lifespan;
        float lifespanVariance;
        float duration;
    };
    const std::vector<Case> cases = {
        {50, 0.01f, 0.0f, 0.05f}, // 5000 a second, lives shorter than a frame
        {200, 0.05f, 2.0f, 0.2f}, // a burst with long, scattered lives
        {40, 0.1f, 0.0f, 0.1f},
        {2000, 0.05f, 1.95f, 0.2f},
    };
    for (const Case& c : cases) {
        ParticleDefinition d = stillEmitter();
        d.maxParticles = c.maxParticles;
        d.particleLifespan = c.lifespan;
        d.particleLifespanVariance = c.lifespanVariance;
        d.duration = c.duration;
        auto system = make(d);
        std::size_t most = 0;
        int frame = 0;
        // The first two updates run whatever isDone() says, so the burst has a chance to begin.
        // The five second limit keeps a system that does not finish from hanging the test; the
        // longest wait here is about 2.25 seconds, a duration of 0.2 and a life of up to 2.05.
        for (; frame < engine::kStepsPerSecond * 5 && (frame < 2 || !system->isDone()); ++frame) {
            system->update(kDt);
            most = std::max(most, system->getParticleCount());
            ASSERT_LE(system->getParticleCount(), static_cast<std::size_t>(c.maxParticles));
        }
        // A tenth is left for particles that die, or are drawn with no life, while the burst is
        // still filling the pool. The product is taken before the division, so 40 gives 36 and not
        // 0.
        EXPECT_GE(most, static_cast<std::size_t>(c.maxParticles) * 9 / 10) << c.maxParticles;
        EXPECT_FALSE(system->isActive());
        EXPECT_EQ(system->getParticleCount(), 0u) << "every burst particle has played out";
    }
}

TEST_F(ParticleSystemMath, EndlessKeepsEmittingAndFiniteStops) {
    ParticleDefinition d = stillEmitter();
    d.maxParticles = 60;
    d.particleLifespan = 1.0f;
    auto endless = make(d);
    // The endless system is already made, and this change must not reach it: its isActive() checks
    // below would fail from frame 15 on.
    d.duration = 0.25f;
    auto finite = make(d);
    for (int frame = 1; frame <= 600; ++frame) {
        endless->update(kDt);
        finite->update(kDt);
        EXPECT_TRUE(endless->isActive());
        // 0.25 seconds are 15 steps, so the system is still active after 14 updates and has
        // stopped after the fifteenth.
        EXPECT_EQ(finite->isActive(), frame < 15) << frame;
    }
    EXPECT_EQ(endless->getParticleCount(), 60u);
    // The last birth is on frame 15 at the latest and lives 60 frames, so the pool is empty long
    // before frame 600.
    EXPECT_EQ(finite->getParticleCount(), 0u);
    EXPECT_TRUE(finite->isDone());
    EXPECT_NEAR(endless->getElapsed(), 10.0, 1e-4);
}

TEST_F(ParticleSystemMath, StoppedSystemsPlayOutTheirParticles) {
    ParticleDefinition d = stillEmitter();
    d.maxParticles = 60;
    d.particleLifespan = 1.0f;
    auto system = make(d);
    run(*system, 30);
    // 60 over one second is one birth a frame, and after 30 frames none has reached its full
    // second.
    ASSERT_EQ(system->getParticleCount(), 30u);
    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 30u) << "stopping keeps the live particles";
    std::size_t previous = system->getParticleCount();
    int frames = 0;
    // The frame limit ends the loop if particles fail to die, and the exact count after it then
    // reports the failure.
    while (system->getParticleCount() > 0 && frames < 120) {
        system->update(kDt);
        EXPECT_LE(system->getParticleCount(), previous);
        previous = system->getParticleCount();
        ++frames;
    }
    // The youngest was born on frame 30 and lives one second.
    EXPECT_EQ(frames, 60);
    run(*system, 60);
    EXPECT_EQ(system->getParticleCount(), 0u);
}

TEST_F(ParticleSystemMath, ResetClearsAndStartsAgainFromTheBeginning) {
    ParticleDefinition d = stillEmitter();
    d.maxParticles = 60;
    d.particleLifespan = 10.0f;
    d.duration = 0.5f;
    auto system = make(d);
    run(*system, 60);
    ASSERT_FALSE(system->isActive());
    // 60 / 10 is 6 a second, and half a second of that is 3. At one second old at most, none of
    // them has died of its 10.
    ASSERT_EQ(system->getParticleCount(), 3u);
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 0u);
    // The elapsed time must go back to zero with the pool. If it kept its old value, the duration
    // would already be used up and the second run would emit nothing.
    EXPECT_DOUBLE_EQ(system->getElapsed(), 0.0);
    run(*system, 60);
    EXPECT_EQ(system->getParticleCount(), 3u) << "the whole duration runs again";
    EXPECT_FALSE(system->isActive());
    // Resetting a stopped endless system starts it too.
    d.duration = -1.0f;
    auto endless = make(d);
    endless->stopSystem();
    run(*endless, 30);
    // Stopped before its first update, the system must stay empty however long it is stepped.
    EXPECT_EQ(endless->getParticleCount(), 0u);
    endless->resetSystem();
    run(*endless, 30);
    EXPECT_EQ(endless->getParticleCount(), 3u);
}

TEST_F(ParticleSystemMath, ParticlesDrawnWithNoLifeAreSkipped) {
    ParticleDefinition d = stillEmitter();
    d.maxParticles = 500;
    d.particleLifespan = 0.0f; // clamped to the shortest life
    // With a base of almost nothing and a variance of 2, many draws come out at or below zero.
    // Such particles must not enter the pool, where a life of zero would also spoil the age / life
    // ratio.
    d.particleLifespanVariance = 2.0f;
    auto system = make(d);
    run(*system, 120);
    ASSERT_GT(system->getParticleCount(), 0u);
    EXPECT_LE(system->getParticleCount(), 500u);
    for (const auto& p : system->getParticles()) {
        EXPECT_GT(p.life, 0.0f);
        // Strictly less: a particle whose age has reached its life must be gone by the end of that
        // update.
        EXPECT_LT(p.age, p.life);
    }
}

TEST_F(ParticleSystemMath, IgnoresNonsenseTimeSteps) {
    auto system = make(stillEmitter());
    // A single NaN or infinity added to the elapsed time would stay there for good, so such steps
    // have to leave the system exactly as it was.
    for (const float dt : {0.0f, -1.0f, std::nanf(""), INFINITY}) {
        system->update(dt);
    }
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_DOUBLE_EQ(system->getElapsed(), 0.0);
}

// --- motion -------------------------------------------------------------------------------------

TEST_F(ParticleSystemMath, GravityModeIsSemiImplicitEuler) {
    ParticleDefinition d = stillEmitter();
    d.speed = 120.0f;
    d.angle = 90.0f; // straight up
    d.gravity = {30.0f, -500.0f};
    auto system = make(d);
    run(*system, 40);
    ASSERT_GT(system->getParticleCount(), 10u);
    for (const auto& p : system->getParticles()) {
        // Age grows by kDt an update, so the quotient is a whole number apart from rounding error,
        // which round() removes. A particle born in the last update has k = 0 and must still sit
        // at the origin with its starting velocity.
        const float k = std::round(p.age / kDt); // updates since birth
        const Vec2 v0{0.0f, 120.0f};
        // v_k = v0 + g k dt; x_k = sum of v_1..v_k times dt.
        const Vec2 v = v0 + d.gravity * (k * kDt);
        // The velocity is updated before the position, hence k(k + 1) / 2. For k = 2 the height is
        // 120 * 2/60 = 4 less 500 * 3/3600 = 0.417, so 3.583. Moving first and accelerating
        // afterwards would give k(k - 1) / 2 and 3.861, far outside the tolerance.
        const Vec2 x = v0 * (k * kDt) + d.gravity * (kDt * kDt * k * (k + 1.0f) / 2.0f);
        EXPECT_NEAR(p.velocity.x, v.x, 1e-3f);
        EXPECT_NEAR(p.velocity.y, v.y, 1e-3f);
        EXPECT_NEAR(p.position.x, x.x, 1e-3f) << "k=" << k;
        EXPECT_NEAR(p.position.y, x.y, 1e-3f) << "k=" << k;
    }
}

TEST_F(ParticleSystemMath, RadialAccelerationPushesAlongTheSpawnRay) {
    ParticleDefinition d = stillEmitter();
    // Births are spread along x only, so the ray from the emitter is horizontal and y must stay at
    // zero.
    d.sourcePositionVariance = {40.0f, 0.0f};
    d.radialAcceleration = 200.0f;
    auto system = make(d);
    run(*system, 60);
    ASSERT_GT(system->getParticleCount(), 10u);
    for (const auto& p : system->getParticles()) {
        EXPECT_FLOAT_EQ(p.position.y, 0.0f);
        // A particle born in the last update has not been accelerated yet, and one at x = 0 has no
        // side to move to.
        if (p.age > 0.0f && p.position.x != 0.0f) {
            // Moving away from the emitter on its own side.
            EXPECT_GT(p.velocity.x * p.position.x, 0.0f);
        }
    }
    // A particle born exactly on the emitter has no direction and feels nothing.
    ParticleDefinition centred = stillEmitter();
    // Both accelerations need the direction from the emitter, which has length zero here.
    // Normalising it without a check would turn the positions into NaN, and the comparison with
    // the origin would fail.
    centred.radialAcceleration = 200.0f;
    centred.tangentialAcceleration = 200.0f;
    auto still = make(centred);
    run(*still, 30);
    for (const auto& p : still->getParticles()) {
        EXPECT_EQ(p.position, Vec2{});
    }
}

TEST_F(ParticleSystemMath, TangentialAccelerationTurnsCounterClockwise) {
    ParticleDefinition d = stillEmitter();
    // Variance on both axes spreads the births around the emitter, so the turn is checked in
    // different directions and not along one ray only.
    d.sourcePositionVariance = {40.0f, 40.0f};
    d.tangentialAcceleration = 300.0f;
    auto system = make(d);
    run(*system, 30);
    int checked = 0;
    for (const auto& p : system->getParticles()) {
        if (p.age > 0.0f) {
            // r x v > 0: the particle swings counter-clockwise about the emitter.
            EXPECT_GT(p.position.x * p.velocity.y - p.position.y * p.velocity.x, 0.0f);
            ++checked;
        }
    }
    // Guards against passing with an empty loop, as newborn particles are left out of the check.
    EXPECT_GT(checked, 5);
}

TEST_F(ParticleSystemMath, RadialModePositionFormula) {
    struct Case {
        float angle;
        Vec2 expected; // for a radius of 100
    };
    // Angle 0 is left of the centre: position = centre - (cos, sin) * radius.
    const std::vector<Case> cases = {{0.0f, {-100.0f, 0.0f}},
                                     {90.0f, {0.0f, -100.0f}},
                                     {180.0f, {100.0f, 0.0f}},
                                     {270.0f, {0.0f, 100.0f}}};
    for (const Case& c : cases) {
        ParticleDefinition d = stillEmitter();
        d.emitterType = ParticleDefinition::EmitterType::Radial;
        d.angle = c.angle;
        // Equal radii keep the distance at 100 throughout the life, so the expected position does
        // not depend on a particle's age.
        d.maxRadius = 100.0f;
        d.minRadius = 100.0f;
        d.speed = 500.0f;       // ignored in radial mode
        d.gravity = {0, -1000}; // ignored too
        // Moving the birth point must have no effect either: the exact positions expected below
        // leave no room for an offset of up to 50.
        d.sourcePositionVariance = {50, 50};
        auto system = make(d);
        run(*system, 20);
        ASSERT_GT(system->getParticleCount(), 0u);
        for (const auto& p : system->getParticles()) {
            EXPECT_NEAR(p.position.x, c.expected.x, 1e-3f) << c.angle;
            EXPECT_NEAR(p.position.y, c.expected.y, 1e-3f) << c.angle;
        }
    }
}

TEST_F(ParticleSystemMath, RadialModeTurnsAndMovesTheRadiusLinearly) {
    ParticleDefinition d = stillEmitter();
    d.emitterType = ParticleDefinition::EmitterType::Radial;
    d.particleLifespan = 2.0f;
    d.angle = 30.0f;
    d.maxRadius = 200.0f;
    d.minRadius = 20.0f;
    d.rotatePerSecond = 90.0f;
    auto system = make(d);
    // 90 frames are 1.5 seconds of a 2 second life, so the ages cover most of the path and nothing
    // has died yet.
    run(*system, 90);
    ASSERT_GT(system->getParticleCount(), 20u);
    for (const auto& p : system->getParticles()) {
        const float t = p.age / p.life;
        // The radius runs from maxRadius at birth to minRadius at death, while the angle grows
        // with age in seconds and not with the share of life. At age 1, t is 0.5, the radius 110
        // and the angle 120 degrees, which puts the particle at (55, -95.26).
        const float radius = 200.0f + (20.0f - 200.0f) * t;
        const float angle = (30.0f + 90.0f * p.age) * kPi / 180.0f;
        EXPECT_NEAR(p.position.x, -std::cos(angle) * radius, 2e-2f) << p.age;
        EXPECT_NEAR(p.position.y, -std::sin(angle) * radius, 2e-2f) << p.age;
    }
}

// --- appearance ---------------------------------------------------------------------------------

TEST_F(ParticleSystemMath, SizeRotationAndColourFollowTheLife) {
    // Halfway through its life the first row gives size 20 and 45 degrees, so the x axis is
    // (0.707, -0.707). The second gives size 20 and 0 degrees, because its turn passes from 45
    // through zero to -45.
    struct Case {
        const char* name;
        float startSize, finishSize;
        float startRotation, finishRotation;
    };
    const std::vector<Case> cases = {
        {"grow and turn", 10.0f, 30.0f, 0.0f, 90.0f},
        {"shrink to nothing", 40.0f, 0.0f, 45.0f, -45.0f},
        {"finish -1 keeps the start", 16.0f, -1.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        ParticleDefinition d = stillEmitter();
        d.particleLifespan = 1.0f;
        d.startParticleSize = c.startSize;
        d.finishParticleSize = c.finishSize;
        d.rotationStart = c.startRotation;
        d.rotationEnd = c.finishRotation;
        d.startColor = {1.0f, 0.0f, 0.5f, 1.0f};
        d.finishColor = {0.0f, 1.0f, 0.5f, 0.0f};
        auto system = make(d);
        run(*system, 50);
        const auto quads = draw(*system);
        ASSERT_EQ(quads.size(), system->getParticleCount()) << c.name;
        // A negative finish size is a marker and not a size: the third row must stay at 16 and not
        // shrink towards -1.
        const float finish = c.finishSize < 0.0f ? c.startSize : c.finishSize;
        for (std::size_t i = 0; i < quads.size(); ++i) {
            // Quad i is compared with particle i, so this relies on drawing in the order of
            // getParticles() without leaving any out.
            const auto& p = system->getParticles()[i];
            const float t = p.age / p.life;
            const float size = c.startSize + (finish - c.startSize) * t;
            EXPECT_NEAR(quads[i].size.width, size, 1e-3f) << c.name;
            EXPECT_FLOAT_EQ(quads[i].size.width, quads[i].size.height);
            // Clockwise rotation: the quad's x axis (a, b) = (cos, -sin).
            const float radians = (c.startRotation + (c.finishRotation - c.startRotation) * t) * kPi / 180.0f;
            EXPECT_NEAR(quads[i].transform.a, std::cos(radians), 1e-4f) << c.name;
            EXPECT_NEAR(quads[i].transform.b, -std::sin(radians), 1e-4f) << c.name;
            EXPECT_NEAR(quads[i].color.r, 1.0f - t, 1e-4f);
            EXPECT_NEAR(quads[i].color.g, t, 1e-4f);
            EXPECT_NEAR(quads[i].color.b, 0.5f, 1e-4f);
            EXPECT_NEAR(quads[i].color.a, 1.0f - t, 1e-4f);
            // The quad's middle sits on the particle.
            EXPECT_NEAR(quadCentre(quads[i]).x, p.position.x, 1e-3f);
            EXPECT_NEAR(quadCentre(quads[i]).y, p.position.y, 1e-3f);
        }
    }
}

TEST_F(ParticleSystemMath, VariancesAreClampedAtBirth) {
    ParticleDefinition d = stillEmitter();
    d.maxParticles = 400;
    d.startColor = {0.5f, 0.5f, 0.5f, 0.5f};
    // 0.5 with a variance of 2 reaches from -1.5 to 2.5, and a size of 5 with 50 goes down to -45.
    // A good part of the draws therefore falls outside the allowed range and has to be clamped.
    d.startColorVariance = {2.0f, 2.0f, 2.0f, 2.0f};
    d.finishColor = {0.5f, 0.5f, 0.5f, 0.5f};
    d.finishColorVariance = {2.0f, 2.0f, 2.0f, 2.0f};
    d.startParticleSize = 5.0f;
    d.startParticleSizeVariance = 50.0f;
    d.finishParticleSize = 5.0f;
    d.finishParticleSizeVariance = 50.0f;
    auto system = make(d);
    run(*system, 110);
    ASSERT_GT(system->getParticleCount(), 100u);
    bool sawLow = false;
    bool sawHigh = false;
    for (const auto& p : system->getParticles()) {
        for (const float channel : {p.startColor.r, p.startColor.g, p.startColor.b, p.startColor.a,
                                    p.finishColor.r, p.finishColor.g, p.finishColor.b, p.finishColor.a}) {
            EXPECT_GE(channel, 0.0f);
            EXPECT_LE(channel, 1.0f);
            // Exact comparison is intended: clamping yields exactly 0 or 1, which an unclamped
            // random draw would hardly hit.
            sawLow = sawLow || channel == 0.0f;
            sawHigh = sawHigh || channel == 1.0f;
        }
        EXPECT_GE(p.startSize, 0.0f);
        EXPECT_GE(p.finishSize, 0.0f);
        EXPECT_GE(p.size(), 0.0f);
    }
    // Without this the range checks could pass simply because no draw had left the range.
    EXPECT_TRUE(sawLow && sawHigh) << "the variance reaches past both ends";
}

TEST_F(ParticleSystemMath, DrawsOneQuadPerParticleWithTheSystemsLook) {
    ParticleDefinition d = stillEmitter();
    d.blendFuncSource = 770;
    // Together with the source factor above, this pair must come out as BlendMode::Additive on the
    // quads.
    d.blendFuncDestination = 1;
    auto system = make(d);
    system->setGlobalZOrder(49.0f);
    system->setOpacity(51);
    system->setColor({255, 0, 255});
    run(*system, 30);
    const auto quads = draw(*system);
    ASSERT_EQ(quads.size(), 30u);
    for (const auto& q : quads) {
        EXPECT_EQ(q.texture, system->getTexture());
        EXPECT_EQ(q.blend, BlendMode::Additive);
        EXPECT_FLOAT_EQ(q.globalZOrder, 49.0f);
        // The node's opacity and colour multiply into each particle's colour: 51 / 255 is 0.2 for
        // alpha, and the zero green of the tint removes green.
        EXPECT_NEAR(q.color.a, 0.2f, 1e-4f);
        EXPECT_FLOAT_EQ(q.color.g, 0.0f);
        EXPECT_FLOAT_EQ(q.color.r, 1.0f);
        // The source rectangle is in pixels and covers the whole texture.
        EXPECT_EQ(q.source, (engine::Rect{0, 0, static_cast<float>(system->getTexture()->getPixelsWide()),
                                          static_cast<float>(system->getTexture()->getPixelsHigh())}));
    }
    system->setVisible(false);
    EXPECT_TRUE(draw(*system).empty());
}

// --- position types and scale -------------------------------------------------------------------

TEST_F(ParticleSystemMath, PositionTypesDecideWhoParticlesFollow) {
    struct Case {
        ParticleDefinition::PositionType type;
        Vec2 expected; // where the still particles are drawn after both moves
    };
    // Born with the parent at (100, 100) and the emitter at (10, 0) in it: world (110, 100).
    // Then the parent moves to (200, 100) and the emitter to (50, 0).
    const std::vector<Case> cases = {
        {ParticleDefinition::PositionType::Free, {110.0f, 100.0f}},     // stays in the world
        {ParticleDefinition::PositionType::Relative, {210.0f, 100.0f}}, // stays in the parent
        {ParticleDefinition::PositionType::Grouped, {250.0f, 100.0f}},  // moves with the emitter
    };
    // Drawing before the move shows that the three types agree at first, at 100 + 10 = 110. Only
    // the later moves of the parent and the emitter set them apart.
    for (const Case& c : cases) {
        auto parent = keep(engine::Node::create());
        parent->setPosition(100.0f, 100.0f);
        ParticleDefinition d = stillEmitter();
        d.positionType = c.type;
        auto system = make(d);
        parent->addChild(system.get());
        system->setPosition(10.0f, 0.0f);
        run(*system, 10);
        for (const auto& q : draw(*parent)) {
            EXPECT_NEAR(quadCentre(q).x, 110.0f, 1e-3f);
            EXPECT_NEAR(quadCentre(q).y, 100.0f, 1e-3f);
        }
        // Nodes are moved without an update in between, so any change in the quads comes from how
        // positions are mapped when drawing and not from motion. Relative gives 200 + 10, Grouped
        // 200 + 50, and Free keeps 110.
        parent->setPosition(200.0f, 100.0f);
        system->setPosition(50.0f, 0.0f);
        const auto quads = draw(*parent);
        ASSERT_EQ(quads.size(), 10u);
        for (const auto& q : quads) {
            EXPECT_NEAR(quadCentre(q).x, c.expected.x, 1e-3f) << static_cast<int>(c.type);
            EXPECT_NEAR(quadCentre(q).y, c.expected.y, 1e-3f) << static_cast<int>(c.type);
        }
        // New particles are born where the emitter is now.
        run(*system, 1);
        const auto after = draw(*parent);
        // The parent at 200 and the emitter at 50 put the birth point at 250 for all three types.
        // One update is enough, since these settings give one birth a frame.
        const bool bornHere = std::any_of(after.begin(), after.end(), [](const engine::DrawQuad& q) {
            return std::fabs(quadCentre(q).x - 250.0f) < 1e-3f;
        });
        EXPECT_TRUE(bornHere) << static_cast<int>(c.type);
    }
}

TEST_F(ParticleSystemMath, TheSystemsScaleScalesPositionsAndSizesAboutTheEmitter) {
    ParticleDefinition d = stillEmitter();
    d.emitterType = ParticleDefinition::EmitterType::Radial;
    d.maxRadius = 100.0f;
    d.minRadius = 100.0f;
    d.startParticleSize = 12.0f;
    d.finishParticleSize = -1.0f;
    for (const auto type :
         {ParticleDefinition::PositionType::Free, ParticleDefinition::PositionType::Grouped}) {
        d.positionType = type;
        auto system = make(d);
        system->setPosition(300.0f, 400.0f);
        // The scale is set before the first update, so the Free particles are born under it as
        // well.
        system->setScale(1.5f);
        run(*system, 5);
        const auto quads = draw(*system);
        ASSERT_EQ(quads.size(), 5u);
        for (const auto& q : quads) {
            // The radius of 100 becomes 150 to the left of the emitter: 300 - 150. The emitter's
            // own position must not be scaled.
            EXPECT_NEAR(quadCentre(q).x, 300.0f - 150.0f, 1e-3f);
            EXPECT_NEAR(quadCentre(q).y, 400.0f, 1e-3f);
            // The edge (size, 0) maps to 1.5 times its length.
            EXPECT_NEAR(std::hypot(q.transform.a, q.transform.b) * q.size.width, 18.0f, 1e-3f);
        }
    }
}

// --- determinism --------------------------------------------------------------------------------

std::vector<ParticleSystem::Particle> snapshot(const ParticleSystem& system) {
    const auto span = system.getParticles();
    return {span.begin(), span.end()};
}

// Compares bit for bit, so even the smallest rounding difference counts. The size test comes
// first, as memcmp would otherwise read past the shorter list. A new Particle field that brings
// padding bytes or a pointer could make equal states compare as different.
bool sameParticles(const std::vector<ParticleSystem::Particle>& a,
                   const std::vector<ParticleSystem::Particle>& b) {
    return a.size() == b.size() &&
           std::memcmp(a.data(), b.data(), a.size() * sizeof(ParticleSystem::Particle)) == 0;
}

// Spreads speed, direction, birth place, life and colour at random. With an emitter that draws
// nothing at random, different seeds would give equal particles and the seed tests would prove
// nothing.
ParticleDefinition lively() {
    ParticleDefinition d = stillEmitter();
    d.speed = 80.0f;
    d.speedVariance = 40.0f;
    d.angleVariance = 180.0f;
    d.sourcePositionVariance = {20.0f, 5.0f};
    d.particleLifespanVariance = 0.5f;
    d.startColorVariance = {0.3f, 0.3f, 0.3f, 0.3f};
    d.gravity = {0.0f, -100.0f};
    d.tangentialAcceleration = 10.0f;
    d.tangentialAccelVariance = 10.0f;
    return d;
}

TEST_F(ParticleSystemMath, TheSameSeedGivesTheSameParticles) {
    auto a = make(lively());
    auto b = make(lively());
    run(*a, 90);
    run(*b, 90);
    EXPECT_TRUE(sameParticles(snapshot(*a), snapshot(*b))) << "no director: both use the fixed seed";
    a->setRandomSeed(7);
    b->setRandomSeed(8);
    // The reset after the new seed clears the particles drawn from the old one, so the two runs
    // differ only through seeds 7 and 8.
    a->resetSystem();
    b->resetSystem();
    run(*a, 90);
    run(*b, 90);
    EXPECT_FALSE(sameParticles(snapshot(*a), snapshot(*b)));
}

TEST(ParticleSystemDirector, SeedsComeFromTheDirectorsRandomSource) {
    // Builds a fresh driver for each run, so nothing carries over but the seed. The results are
    // copied out before the driver and its scene end with the call. EXPECT is used because ASSERT
    // returns void, which a lambda with a result cannot do.
    const auto runOnce = [](std::uint64_t seed) {
        engine::HeadlessOptions options;
        options.designSize = {320.0f, 480.0f};
        options.seed = seed;
        engine::HeadlessDriver driver(std::move(options));
        auto* scene = engine::Scene::create();
        driver.runScene(scene);
        auto* first = ParticleSystem::createWithDefinition(lively());
        auto* second = ParticleSystem::createWithDefinition(lively());
        scene->addChild(first);
        scene->addChild(second);
        driver.step(90);
        EXPECT_GT(first->getParticleCount(), 20u);
        EXPECT_FALSE(sameParticles(snapshot(*first), snapshot(*second))) << "each system draws its own seed";
        return std::make_pair(snapshot(*first), snapshot(*second));
    };
    // Systems are paired by creation order: equal director seeds must give the first system the
    // same particles in both runs, and likewise the second.
    const auto run1 = runOnce(42);
    const auto run2 = runOnce(42);
    const auto run3 = runOnce(43);
    EXPECT_TRUE(sameParticles(run1.first, run2.first));
    EXPECT_TRUE(sameParticles(run1.second, run2.second));
    EXPECT_FALSE(sameParticles(run1.first, run3.first));
}

// --- in a running scene -------------------------------------------------------------------------

class ParticleSystemScene : public ::testing::Test {
protected:
    // The process id and the test name make the folder unique, so tests running in parallel do not
    // overwrite or delete each other's assets. The folder must exist before the driver starts with
    // it as its asset root.
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("lumirelle-particle-scene-" + std::to_string(::getpid()) + "-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(root_);
        engine::HeadlessOptions options;
        options.designSize = {768.0f, 1024.0f};
        options.assetRoot = root_.string();
        driver_ = std::make_unique<engine::HeadlessDriver>(std::move(options));
        scene_ = engine::Scene::create();
        driver_->runScene(scene_);
    }
    void TearDown() override {
        // The driver goes before the folder it reads from. scene_ must not be used after this
        // line.
        driver_.reset();
        std::error_code ignored;
        // With the error code overload, a folder that cannot be removed does not throw and so does
        // not fail the test.
        std::filesystem::remove_all(root_, ignored);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next line of a test loads it.
    void writeAsset(const std::string& name, const std::string& text) { std::ofstream(root_ / name) << text; }
    const engine::FrameDrawList& lastFrame() {
        // The cast is unchecked and holds only as long as the headless driver draws with a
        // NullRenderer.
        return static_cast<engine::NullRenderer&>(driver_->director().getRenderer()).lastFrame();
    }

    std::filesystem::path root_;
    std::unique_ptr<engine::HeadlessDriver> driver_;
    // Not owned here: the driver runs the scene, and the pointer is good only while the driver
    // lives.
    engine::Scene* scene_ = nullptr;
};

TEST_F(ParticleSystemScene, TheDirectorUpdatesAndDrawsIt) {
    writeAsset("sparkle.plist", plist({{"maxParticles", integer(60)},
                                       {"particleLifespan", real(1)},
                                       {"startParticleSize", real(8)},
                                       {"finishParticleSize", real(8)},
                                       {"startColorRed", real(1)},
                                       {"startColorGreen", real(1)},
                                       {"startColorBlue", real(1)},
                                       {"startColorAlpha", real(1)},
                                       {"finishColorRed", real(1)},
                                       {"finishColorGreen", real(1)},
                                       {"finishColorBlue", real(1)},
                                       {"finishColorAlpha", real(1)}}));
    ParticleSystem* system = ParticleSystem::create("sparkle.plist");
    ASSERT_NE(system, nullptr);
    EXPECT_STREQ(system->typeName(), "particles");
    system->setPosition(384.0f, 512.0f);
    system->setGlobalZOrder(100.0f);
    scene_->addChild(system, 100);
    driver_->step(30);
    // 60 particles over a life of one second is one birth a frame, this time with the steps coming
    // from the driver and not from the test.
    EXPECT_EQ(system->getParticleCount(), 30u);
    std::size_t drawn = 0;
    for (const auto& q : lastFrame().quads) {
        // Only quads with this system's texture are counted, so anything else in the frame would
        // not disturb the total.
        if (q.texture == system->getTexture()) {
            ++drawn;
            EXPECT_FLOAT_EQ(q.globalZOrder, 100.0f);
            EXPECT_NEAR(quadCentre(q).x, 384.0f, 1e-3f);
        }
    }
    EXPECT_EQ(drawn, 30u);
    // Taken out and put back, it keeps running.
    RefPtr<ParticleSystem> held = system;
    // The reference taken above keeps the system alive here, where the scene gives up its own.
    system->removeFromParent();
    scene_->addChild(system);
    driver_->step(10);
    // The 30 old particles survive the move and ten frames add ten. A system that restarted on
    // entering the scene would show only 10.
    EXPECT_EQ(system->getParticleCount(), 40u);
}

TEST_F(ParticleSystemScene, MissingOrBrokenFilesGiveASilentSystemAndOneLogLine) {
    // The text breaks off before the closing tags, so the file exists but cannot be parsed, even
    // though it names a particle count.
    writeAsset("broken.plist", "<plist><dict><key>maxParticles</key><integer>5");
    for (const std::string name : {"nowhere.plist", "broken.plist"}) {
        // Three systems from the same name must leave a single line in the log, so the message may
        // not be repeated with each creation.
        for (int i = 0; i < 3; ++i) {
            ParticleSystem* system = ParticleSystem::create(name);
            ASSERT_NE(system, nullptr) << name;
            scene_->addChild(system);
            driver_->step(20);
            EXPECT_EQ(system->getParticleCount(), 0u) << name;
            // A reset starts emission again in a normal system; here it must not bring any
            // particles to life.
            system->resetSystem();
            driver_->step(5);
            EXPECT_EQ(system->getParticleCount(), 0u) << name;
        }
        const auto lines = driver_->log();
        // Whole lines are compared, so the message has to match exactly. A file that is there but
        // broken is reported with the same words as a missing one.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "missing asset: " + name), 1) << name;
    }
}

} // namespace
