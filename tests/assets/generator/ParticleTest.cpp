// The particle effects, read with the engine's own loader, do what the screens use them for.

#include "AssetFiles.hpp"
#include "engine/particles/ParticleDefinition.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace {

using assets_test::AssetFiles;

// The check is EXPECT because GoogleTest's fatal ASSERT can't be used in a function that returns a
// value. After a failed load the caller still goes on with the definition it gets.
engine::ParticleDefinition load(AssetFiles& files, const std::string& file) {
    engine::ParticleDefinition def;
    const std::vector<std::uint8_t> data = files.bytes(file);
    EXPECT_TRUE(def.loadFromMemory(data.data(), data.size(), file)) << file;
    return def;
}

/// Particles a (re)started emitter puts out before its emission ends.
double emitted(const engine::ParticleDefinition& d) {
    // The smaller of the particle cap and rate times duration. A cap of 50 with 100 a second for
    // 0.3 seconds gives 30. It only makes sense for a positive duration, so callers assert that
    // first.
    return std::min(static_cast<double>(d.maxParticles),
                    static_cast<double>(d.emissionRate()) * static_cast<double>(d.duration));
}

/// The longest a particle can live.
double longestLife(const engine::ParticleDefinition& d) {
    return static_cast<double>(d.particleLifespan) + static_cast<double>(d.particleLifespanVariance);
}

TEST(ParticleTest, BackgroundSparkleTwinklesSlowlyOverTheWholeScreenForever) {
    AssetFiles files;
    const engine::ParticleDefinition d = load(files, "bgshine.plist");
    EXPECT_LT(d.duration, 0.0f);
    // The variance reaches both ways from the source, so 350 and 480 spread the sparkles over at
    // least 700 by 960 of the 768 by 1024 screen.
    EXPECT_GE(d.sourcePositionVariance.x, 350.0f);
    EXPECT_GE(d.sourcePositionVariance.y, 480.0f);
    EXPECT_LE(d.speed + d.speedVariance, 30.0f) << "twinkles stay where they appear";
    EXPECT_GE(d.particleLifespan, 1.0f);
    // The small allowance absorbs float rounding when the two alphas are added.
    EXPECT_LE(d.startColor.a + d.startColorVariance.a, 1.0f + 1e-6f);
    EXPECT_FLOAT_EQ(d.finishColor.a + d.finishColorVariance.a, 0.0f) << "each twinkle fades out";
}

TEST(ParticleTest, CelebrationIsAShortBurstOfAboutOneSecond) {
    AssetFiles files;
    const engine::ParticleDefinition d = load(files, "New_Event_Complete.plist");
    ASSERT_GT(d.duration, 0.0f) << "the burst must end";
    EXPECT_GE(emitted(d), 30.0) << "a celebration needs a crowd of stars";
    // A particle born at the very end of the emission can still live its longest life, so the sum
    // bounds how long the effect is visible: 0.3 + 0.6 would give 0.9 seconds.
    const double over = static_cast<double>(d.duration) + longestLife(d);
    EXPECT_GE(over, 0.6);
    EXPECT_LE(over, 1.5);
    EXPECT_GE(d.speed, 120.0f) << "the stars fly out";
}

TEST(ParticleTest, PimplePopIsSmallAndQuick) {
    AssetFiles files;
    const engine::ParticleDefinition d = load(files, "pimple.plist");
    ASSERT_GT(d.duration, 0.0f);
    EXPECT_LE(static_cast<double>(d.duration) + longestLife(d), 0.7);
    EXPECT_GE(emitted(d), 5.0);
    EXPECT_LE(emitted(d), 30.0);
    EXPECT_LE(d.startParticleSize + d.startParticleSizeVariance, 30.0f);
}

TEST(ParticleTest, ShowerSprayIsEndlessAndReachesTheProbeLeftOfTheFinger) {
    AssetFiles files;
    const engine::ParticleDefinition d = load(files, "shower.plist");
    EXPECT_LT(d.duration, 0.0f);
    // The spray leaves from 60 left of and 110 above the finger toward the probe 125 left of it.
    const double dx = -125.0 - -60.0;
    const double dy = 1.0 - 110.0;
    // With dx = -65 and dy = -109 this gives about -120.8 degrees, down and to the left. Adding
    // 360 makes it 239.2, so the effect's angle may lie between about 227 and 251.
    double toward = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
    if (toward < 0.0) {
        toward += 360.0;
    }
    EXPECT_NEAR(static_cast<double>(d.angle), toward, 12.0);
    // Distance covered in an average life at average speed, leaving gravity and variance aside.
    // The probe is about 126.9 away, so the reach must fall between about 89 and 203.
    const double reach = static_cast<double>(d.speed) * static_cast<double>(d.particleLifespan);
    EXPECT_GT(reach, 0.7 * std::hypot(dx, dy));
    EXPECT_LT(reach, 1.6 * std::hypot(dx, dy));
}

TEST(ParticleTest, SteamRisesForever) {
    AssetFiles files;
    const engine::ParticleDefinition d = load(files, "steamWave.plist");
    EXPECT_LT(d.duration, 0.0f);
    // 90 degrees is straight up, so the steam may lean 20 degrees either way, and the gravity
    // check below keeps it from being pulled back down.
    EXPECT_NEAR(d.angle, 90.0f, 20.0f);
    EXPECT_GE(d.gravity.y, 0.0f);
    EXPECT_GT(d.finishParticleSize, d.startParticleSize) << "steam spreads as it rises";
}

} // namespace
