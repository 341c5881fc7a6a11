// Counts every heap allocation of this test program so the per-frame path of a warmed-up
// particle system can be shown to allocate nothing. AddressSanitizer owns operator new itself
// (and reports a replacement as mismatched frees), so sanitizer builds skip the count.

#include "engine/particles/ParticleSystem.hpp"
#include "engine/particles/ParticleTestSupport.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/DrawContext.hpp"
#include "engine/scene/FixedStep.hpp"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with this macro, while Clang is asked through __has_feature. That
// test sits in its own nested #if because a preprocessor without __has_feature could not parse the
// call.
#define LUMI_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMI_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef LUMI_COUNT_ALLOCATIONS
// Counting is the default; it applies when neither check above has set the macro to 0.
#define LUMI_COUNT_ALLOCATIONS 1
#endif

namespace {
// The replaced operators serve the whole program, on whatever thread allocates, so both globals
// are atomic. Allocations count only while this flag is set.
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
} // namespace

#if LUMI_COUNT_ALLOCATIONS
namespace {
// A size of 0 becomes 1, because malloc(0) may return null while operator new must return a usable
// pointer. Relaxed order is enough, since only the total matters.
void* allocate(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed)) {
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
// Memory from allocate() comes from malloc, so each form of delete has to be replaced too and hand
// it back to free. The sized forms ignore the size.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

namespace {

using engine::ParticleDefinition;
using engine::ParticleSystem;

TEST(ParticleAllocations, AWarmSystemUpdatesAndDrawsWithoutAllocating) {
    if (!LUMI_COUNT_ALLOCATIONS) {
        GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    }
    engine::Director::destroyInstance();
    struct Case {
        ParticleDefinition::EmitterType emitter;
        ParticleDefinition::PositionType position;
    };
    const Case cases[] = {
        {ParticleDefinition::EmitterType::Gravity, ParticleDefinition::PositionType::Free},
        {ParticleDefinition::EmitterType::Gravity, ParticleDefinition::PositionType::Relative},
        {ParticleDefinition::EmitterType::Radial, ParticleDefinition::PositionType::Grouped},
    };
    for (const Case& c : cases) {
        ParticleDefinition d = particle_test::stillEmitter();
        d.maxParticles = 800;
        d.particleLifespan = 0.5f;
        d.particleLifespanVariance = 0.4f;
        d.emitterType = c.emitter;
        d.positionType = c.position;
        d.speed = 100.0f;
        d.angleVariance = 180.0f;
        d.maxRadius = 60.0f;
        d.rotatePerSecond = 90.0f;
        d.rotationEnd = 180.0f;
        auto parent = particle_test::keep(engine::Node::create());
        auto system = particle_test::keep(ParticleSystem::createWithDefinition(d));
        parent->addChild(system.get());
        engine::DrawContext context;
        // One frame of work. The draw context is cleared and reused rather than rebuilt, so the
        // storage it has grown stays in place.
        const auto frame = [&](int i) {
            system->setPosition(static_cast<float>(i % 50), 3.0f);
            system->update(static_cast<float>(engine::kStepSeconds));
            context.clear();
            parent->visit(context, engine::AffineTransform::identity());
        };
        // Warm up: the pool fills and the draw list reaches its largest size.
        for (int i = 0; i < 120; ++i) {
            frame(i);
        }
        // Makes sure the pool of 800 is nearly full; with few particles a count of zero would
        // prove little.
        ASSERT_GT(system->getParticleCount(), 700u);
        gAllocations = 0;
        gCounting = true;
        // The counted stretch includes a stop and a restart, so neither of them may allocate
        // either.
        for (int i = 0; i < 300; ++i) {
            frame(i);
            if (i == 100) {
                system->stopSystem();
            }
            if (i == 150) {
                system->resetSystem();
            }
        }
        // Switched off before the checks, whose messages may allocate.
        gCounting = false;
        EXPECT_EQ(gAllocations.load(), 0)
            << static_cast<int>(c.emitter) << "/" << static_cast<int>(c.position);
        EXPECT_GT(system->getParticleCount(), 0u);
    }
    engine::AutoreleasePool::instance().drain();
}

} // namespace
