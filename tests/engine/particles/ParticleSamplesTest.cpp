// The real files that particle editors export: read from the shared samples folder (never
// copied into the repository), skipped when that folder is not there.

#include "engine/null/NullRenderer.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/particles/ParticleTestSupport.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/services/Log.hpp"
#include "engine/testing/HeadlessDriver.hpp"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

using engine::BlendMode;
using engine::ParticleDefinition;
using engine::ParticleSystem;

namespace {

// The two literals join at compile time, so LUMI_SHARED_DIR must expand to a string literal and
// not to an expression.
const std::string kSamples = LUMI_SHARED_DIR "/particle-samples";

// What a sample must load as. These are properties of the exported files themselves, so a row
// changes only when its file does.
struct Sample {
    const char* file;
    ParticleDefinition::EmitterType emitter;
    bool endless;
    bool embeddedPicture; // else a file that is not shipped with the samples
    BlendMode blend;
    int maxParticles;
};

const Sample kSamplesTable[] = {
    {"fire.plist", ParticleDefinition::EmitterType::Gravity, true, false, BlendMode::Additive, 500},
    {"hyperflash.plist", ParticleDefinition::EmitterType::Radial, false, false, BlendMode::Additive, 10},
    {"duman-2.plist", ParticleDefinition::EmitterType::Gravity, false, true, BlendMode::Alpha, 2000},
    {"ex.plist", ParticleDefinition::EmitterType::Gravity, false, true, BlendMode::Additive, 343},
    {"frosty-blood.plist", ParticleDefinition::EmitterType::Gravity, true, false, BlendMode::Additive, 2000},
};

// A NaN fails ordinary comparisons without saying why, and one bad term in the matrix would lose
// the whole quad, so the six terms are tested one by one.
bool finite(const engine::AffineTransform& t) {
    return std::isfinite(t.a) && std::isfinite(t.b) && std::isfinite(t.c) && std::isfinite(t.d) &&
           std::isfinite(t.tx) && std::isfinite(t.ty);
}

class ParticleSamples : public ::testing::TestWithParam<Sample> {};

TEST_P(ParticleSamples, LoadsAndEmitsSensibly) {
    if (!std::filesystem::is_directory(kSamples)) {
        GTEST_SKIP() << "no particle samples at " << kSamples;
    }
    const Sample& sample = GetParam();
    engine::HeadlessOptions options;
    options.designSize = {768.0f, 1024.0f};
    options.assetRoot = kSamples;
    engine::HeadlessDriver driver(std::move(options));
    auto* scene = engine::Scene::create();
    driver.runScene(scene);

    ParticleSystem* system = ParticleSystem::create(sample.file);
    ASSERT_NE(system, nullptr);
    const ParticleDefinition& d = system->getDefinition();
    EXPECT_EQ(d.emitterType, sample.emitter);
    // The file's own limit is checked here first, because the frame loop below uses d.maxParticles
    // as its upper bound.
    EXPECT_EQ(d.maxParticles, sample.maxParticles);
    // A negative duration marks an endless emitter; zero or more is a finite one.
    EXPECT_EQ(d.duration < 0.0f, sample.endless);
    EXPECT_EQ(system->getBlendMode(), sample.blend);
    EXPECT_GE(d.particleLifespan, ParticleDefinition::kMinLifespan);

    const engine::Texture* texture = system->getTexture();
    ASSERT_NE(texture, nullptr);
    const engine::Image dot = ParticleDefinition::makeSoftDot();
    // The dot is recognised by its pixels, so a sample whose picture failed to load and fell back
    // to the dot shows up as isDot.
    const bool isDot = texture->image().pixels == dot.pixels;
    EXPECT_EQ(isDot, !sample.embeddedPicture) << "embedded pictures decode; missing files become the dot";
    if (sample.embeddedPicture) {
        EXPECT_FALSE(driver.logContains("does not decode"));
    } else {
        EXPECT_TRUE(driver.logContains("missing asset: " + d.textureFileName));
    }

    system->setPosition(384.0f, 512.0f);
    system->setScale(0.75f);
    scene->addChild(system);
    std::size_t most = 0;
    // 180 steps are three seconds at 60 a second, long enough for the finite samples to stop
    // emitting before isActive() is checked below.
    for (int frame = 0; frame < 180; ++frame) {
        driver.step();
        const std::size_t count = system->getParticleCount();
        ASSERT_LE(count, static_cast<std::size_t>(d.maxParticles));
        // The peak is kept because a short burst may be over by the last frame, when the count
        // alone would look as if nothing had been emitted.
        most = std::max(most, count);
        const auto& quads =
            static_cast<engine::NullRenderer&>(driver.director().getRenderer()).lastFrame().quads;
        // One quad for each live particle, and nothing else in the scene draws, so the totals must
        // match exactly.
        ASSERT_EQ(quads.size(), count);
        for (const auto& q : quads) {
            ASSERT_TRUE(finite(q.transform));
            ASSERT_GE(q.size.width, 0.0f);
            ASSERT_GE(q.color.a, 0.0f);
            ASSERT_LE(q.color.a, 1.0f);
        }
    }
    EXPECT_GT(most, 0u) << "something was drawn";
    EXPECT_EQ(system->isActive(), sample.endless);
    if (!sample.endless) {
        // A finished burst plays out and can be fired again.
        driver.advance(3.0);
        // Three more seconds must outlast the longest life in the file, so that the count after
        // resetSystem() can only come from new births.
        EXPECT_EQ(system->getParticleCount(), 0u);
        system->resetSystem();
        driver.step(3);
        EXPECT_GT(system->getParticleCount(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(RealFiles, ParticleSamples, ::testing::ValuesIn(kSamplesTable),
                         [](const ::testing::TestParamInfo<Sample>& param) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must differ from each other. The extension is cut
                             // at the first dot and hyphens are dropped: "duman-2.plist" becomes
                             // "duman2".
                             std::string name = param.param.file;
                             name = name.substr(0, name.find('.'));
                             std::erase(name, '-');
                             return name;
                         });

} // namespace
