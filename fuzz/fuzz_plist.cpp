// Feeds arbitrary bytes to the property-list reader and the particle-definition loader, unpacks
// any embedded picture text (base64, then gzip/zlib) without decoding pictures, and runs a small
// system of the result for a few frames. Nothing is read from disk.

#include "engine/particles/ParticleDefinition.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/particles/PropertyList.hpp"
#include "engine/scene/DrawContext.hpp"
#include "engine/scene/FixedStep.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/services/Log.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::PropertyList list;
    if (list.loadFromMemory(data, size)) {
        for (const auto& entry : list.entries()) {
            (void)list.getNumber(entry.first);
            (void)list.getBool(entry.first);
            (void)list.getString(entry.first);
        }
    }

    engine::ParticleDefinition definition;
    definition.loadFromMemory(data, size, "fuzz/input.plist");
    std::vector<std::uint8_t> picture;
    if (engine::ParticleDefinition::unpackImageData(definition.textureImageData, picture)) {
        (void)engine::ParticleDefinition::detectImageFormat(picture.data(), picture.size());
    }
    // The raw bytes as picture text too: base64 and inflate see every input, not only valid XML.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (engine::ParticleDefinition::unpackImageData(text, picture)) {
        (void)engine::ParticleDefinition::detectImageFormat(picture.data(), picture.size());
    }

    // A few frames of what the file describes (a small pool keeps each run quick).
    definition.textureImageData.clear();
    definition.maxParticles = std::min(definition.maxParticles, 64);
    if (engine::ParticleSystem* system = engine::ParticleSystem::createWithDefinition(definition)) {
        engine::DrawContext context;
        system->setScale(0.5f);
        for (int frame = 0; frame < 8; ++frame) {
            system->update(static_cast<float>(engine::kStepSeconds));
            system->draw(context, engine::AffineTransform::identity());
            if (frame == 4) {
                system->stopSystem();
            }
        }
        system->resetSystem();
        system->update(static_cast<float>(engine::kStepSeconds));
    }
    engine::AutoreleasePool::instance().drain();
    // The log keeps every line in memory; a fuzzing run writes millions.
    engine::Log::clear();
    return 0;
}
