/*
 * Fills a particle definition from a property list and then finds a picture for its particles.
 * Loading resets the object, records the name and folder, parses the bytes and copies the values
 * over through tables that pair a key with a member. Loading the texture is a separate step that
 * must come afterwards, since it works from the picture text, file name, folder and source name
 * left by the first. It prefers the embedded picture, then the named file, and ends with a
 * generated soft dot. The remaining methods derive the blend mode and emission rate from the
 * stored numbers.
 */
#include "engine/particles/ParticleDefinition.hpp"

#include "engine/backends/Platform.hpp"
#include "engine/particles/PropertyList.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/TextureCache.hpp"
#include "engine/services/Log.hpp"
#include "particles/Base64.hpp"
#include "particles/Inflate.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <set>

namespace engine {

namespace {

// Files from editors hold values in the hundreds; anything past this is a broken file, and
// keeping every number finite and in float range keeps the physics finite too.
constexpr double kValueLimit = 1.0e6;

// Clamping comes before the narrowing, so a huge double such as 1e300 becomes 1e6 and not a float
// infinity.
float toFloat(double value) {
    return static_cast<float>(std::clamp(value, -kValueLimit, kValueLimit));
}

// Clamps first so that lround gets a value it can represent, then rounds to the nearest whole
// number: 2.6 gives 3.
int toInt(double value, int low, int high) {
    return static_cast<int>(
        std::lround(std::clamp(value, static_cast<double>(low), static_cast<double>(high))));
}

using Def = ParticleDefinition;

// Pairs a key with a pointer to member, so that one loop in readFrom can fill all the plain float
// fields.
struct FloatKey {
    const char* key;
    float Def::*member;
};

// A new plain float setting needs just a row here. A key that the list lacks leaves its member as
// it was.
constexpr FloatKey kFloatKeys[] = {
    {"duration", &Def::duration},
    {"particleLifespan", &Def::particleLifespan},
    {"particleLifespanVariance", &Def::particleLifespanVariance},
    {"angle", &Def::angle},
    {"angleVariance", &Def::angleVariance},
    {"speed", &Def::speed},
    {"speedVariance", &Def::speedVariance},
    {"radialAcceleration", &Def::radialAcceleration},
    {"radialAccelVariance", &Def::radialAccelVariance},
    {"tangentialAcceleration", &Def::tangentialAcceleration},
    {"tangentialAccelVariance", &Def::tangentialAccelVariance},
    {"maxRadius", &Def::maxRadius},
    {"maxRadiusVariance", &Def::maxRadiusVariance},
    {"minRadius", &Def::minRadius},
    {"minRadiusVariance", &Def::minRadiusVariance},
    {"rotatePerSecond", &Def::rotatePerSecond},
    {"rotatePerSecondVariance", &Def::rotatePerSecondVariance},
    {"startParticleSize", &Def::startParticleSize},
    {"startParticleSizeVariance", &Def::startParticleSizeVariance},
    {"finishParticleSize", &Def::finishParticleSize},
    {"finishParticleSizeVariance", &Def::finishParticleSizeVariance},
    {"rotationStart", &Def::rotationStart},
    {"rotationStartVariance", &Def::rotationStartVariance},
    {"rotationEnd", &Def::rotationEnd},
    {"rotationEndVariance", &Def::rotationEndVariance},
};

// Two member pointers are applied in turn: the first picks the vector in the definition, the
// second picks x or y inside it.
struct VectorKey {
    const char* key;
    Vec2 Def::*member;
    float Vec2::*axis;
};

constexpr VectorKey kVectorKeys[] = {
    {"sourcePositionVariancex", &Def::sourcePositionVariance, &Vec2::x},
    {"sourcePositionVariancey", &Def::sourcePositionVariance, &Vec2::y},
    {"gravityx", &Def::gravity, &Vec2::x},
    {"gravityy", &Def::gravity, &Vec2::y},
};

// Works like VectorKey, with a colour and one of its channels in place of a vector and an axis.
struct ColorKey {
    const char* key;
    Color4F Def::*member;
    float Color4F::*channel;
    bool reportMissing; // the base colours; a missing variance is an ordinary 0
};

constexpr ColorKey kColorKeys[] = {
    {"startColorRed", &Def::startColor, &Color4F::r, true},
    {"startColorGreen", &Def::startColor, &Color4F::g, true},
    {"startColorBlue", &Def::startColor, &Color4F::b, true},
    {"startColorAlpha", &Def::startColor, &Color4F::a, true},
    {"finishColorRed", &Def::finishColor, &Color4F::r, true},
    {"finishColorGreen", &Def::finishColor, &Color4F::g, true},
    {"finishColorBlue", &Def::finishColor, &Color4F::b, true},
    {"finishColorAlpha", &Def::finishColor, &Color4F::a, true},
    {"startColorVarianceRed", &Def::startColorVariance, &Color4F::r, false},
    {"startColorVarianceGreen", &Def::startColorVariance, &Color4F::g, false},
    {"startColorVarianceBlue", &Def::startColorVariance, &Color4F::b, false},
    {"startColorVarianceAlpha", &Def::startColorVariance, &Color4F::a, false},
    {"finishColorVarianceRed", &Def::finishColorVariance, &Color4F::r, false},
    {"finishColorVarianceGreen", &Def::finishColorVariance, &Color4F::g, false},
    {"finishColorVarianceBlue", &Def::finishColorVariance, &Color4F::b, false},
    {"finishColorVarianceAlpha", &Def::finishColorVariance, &Color4F::a, false},
};

std::string displayName(const std::string& sourceName) {
    return sourceName.empty() ? std::string("(particle definition)") : sourceName;
}

// One line per definition name for a picture that cannot be used, however often it is loaded.
void logTextureProblemOnce(const std::string& sourceName) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    {
        // The lock covers just the set and is released before logging. The set is shared by all
        // definitions in the process.
        const std::lock_guard<std::mutex> lock(mutex);
        // Definitions without a name share the empty string as their entry, so together they get
        // one line.
        if (!reported.insert(sourceName).second) {
            return;
        }
    }
    log("particles: the picture embedded in %s does not decode; drawing soft dots",
        displayName(sourceName).c_str());
}

Texture* makeSoftDotTexture() {
    return Texture::createFromImage(ParticleDefinition::makeSoftDot(), "particle dot", false);
}

// Text made up of white space alone counts as no picture, which lets loadTexture go on to the file
// name.
bool hasContent(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        return !(c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v');
    });
}

} // namespace

// Overwrites just the members whose keys hold a usable number or string; the others keep their
// present values. That gives defaults when called from loadFromMemory, which resets the object
// first.
void ParticleDefinition::readFrom(const PropertyList& list) {
    if (const auto v = list.getNumber("emitterType")) {
        // The range reaches one past the valid values on purpose: 7 clamps to 2 and falls to
        // Gravity, where a range ending at 1 would turn it into Radial.
        emitterType = toInt(*v, -1, 2) == 1 ? EmitterType::Radial : EmitterType::Gravity;
    }
    if (const auto v = list.getNumber("maxParticles")) {
        // The limit on the logged value keeps the printed number short when the file holds
        // something like 1e300.
        if (*v > kMaxParticlesLimit) {
            log("particles: %s asks for %.0f particles; using %d", displayName(sourceName).c_str(),
                std::min(*v, kValueLimit), kMaxParticlesLimit);
        }
        // The inner clamp runs on the double because casting one outside the range of int is
        // undefined. The cast cuts off the fraction, so 99.9 asks for 99 particles.
        maxParticles =
            std::clamp(static_cast<int>(std::clamp(*v, 0.0, static_cast<double>(kMaxParticlesLimit))), 0,
                       kMaxParticlesLimit);
    }
    for (const FloatKey& entry : kFloatKeys) {
        if (const auto v = list.getNumber(entry.key)) {
            this->*entry.member = toFloat(*v);
        }
    }
    for (const VectorKey& entry : kVectorKeys) {
        if (const auto v = list.getNumber(entry.key)) {
            (this->*entry.member).*entry.axis = toFloat(*v);
        }
    }
    // Missing base colours are gathered first, so a file without any of them logs one line and not
    // eight.
    std::string missingColours;
    for (const ColorKey& entry : kColorKeys) {
        if (const auto v = list.getNumber(entry.key)) {
            (this->*entry.member).*entry.channel = toFloat(*v);
        } else if (entry.reportMissing) {
            missingColours += missingColours.empty() ? "" : ", ";
            missingColours += entry.key;
        }
    }
    if (!missingColours.empty()) {
        log("particles: %s has no %s; reading 0", displayName(sourceName).c_str(), missingColours.c_str());
    }
    // A life of 0 (or less) would make the rate infinite.
    particleLifespan = std::max(particleLifespan, kMinLifespan);
    if (const auto v = list.getNumber("blendFuncSource")) {
        blendFuncSource = toInt(*v, 0, 0xFFFF);
    }
    if (const auto v = list.getNumber("blendFuncDestination")) {
        blendFuncDestination = toInt(*v, 0, 0xFFFF);
    }
    if (const auto v = list.getNumber("positionType")) {
        // As with emitterType, the range ends one past the last valid value: 9 becomes 3 and so
        // Free, not Grouped.
        const int type = toInt(*v, -1, 3);
        positionType = type == 1   ? PositionType::Relative
                       : type == 2 ? PositionType::Grouped
                                   : PositionType::Free;
    }
    if (auto s = list.getString("textureFileName")) {
        textureFileName = std::move(*s);
    }
    if (auto s = list.getString("textureImageData")) {
        textureImageData = std::move(*s);
    }
}

// Starts from defaults so that nothing of an earlier load remains. When parsing fails, the name
// and folder are still set while the other members hold their defaults.
bool ParticleDefinition::loadFromMemory(const std::uint8_t* data, std::size_t size, const std::string& name) {
    *this = ParticleDefinition{};
    sourceName = name;
    const std::size_t slash = name.find_last_of('/');
    // Keeps the slash, so that loadTexture can simply join the two: "fx/fire.plist" gives "fx/",
    // and "fire.plist" gives an empty folder.
    folder = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    PropertyList list;
    if (!list.loadFromMemory(data, size)) {
        return false;
    }
    readFrom(list);
    return true;
}

bool ParticleDefinition::loadFromAsset(const std::string& name) {
    const Platform& platform = Director::getInstance()->getPlatform();
    const auto bytes = platform.readFile(platform.fullPathForAsset(name));
    if (!bytes) {
        *this = ParticleDefinition{};
        // The name survives a failed read, so that later messages can still say which definition
        // is meant.
        sourceName = name;
        return false;
    }
    return loadFromMemory(bytes->data(), bytes->size(), name);
}

// Leaves a texture from one of three sources, in order: embedded picture, named file, soft dot. It
// may run with a null cache, but then a named file is not tried.
void ParticleDefinition::loadTexture(TextureCache* cache) {
    texture.reset();
    if (hasContent(textureImageData)) {
        // The same effect is often created many times; unpack and decode its picture once.
        const std::string key = sourceName.empty() ? std::string() : sourceName + "#textureImageData";
        // Without a name there is no key to tell one definition's picture from another's, so
        // unnamed ones bypass the cache and decode each time.
        if (cache != nullptr && !key.empty()) {
            if (Texture* cached = cache->getTextureForKey(key)) {
                texture = cached;
                return;
            }
        }
        std::vector<std::uint8_t> bytes;
        // The format check stops data that is neither PNG nor TIFF before any image decoder sees
        // it.
        if (unpackImageData(textureImageData, bytes) &&
            detectImageFormat(bytes.data(), bytes.size()) != ImageFormat::Unknown) {
            Texture* decoded = nullptr;
            if (cache != nullptr && !key.empty()) {
                decoded = cache->addImageFromMemory(key, bytes.data(), bytes.size());
            } else {
                Image image;
                if (decodeImage(bytes.data(), bytes.size(), image)) {
                    decoded = Texture::createFromImage(std::move(image), key, false);
                }
            }
            if (decoded != nullptr) {
                texture = decoded;
                return;
            }
        }
        // An embedded picture that fails ends the search here with a dot; textureFileName is not
        // tried as a second choice.
        logTextureProblemOnce(sourceName);
        texture = makeSoftDotTexture();
        return;
    }
    if (!textureFileName.empty() && cache != nullptr) {
        // A leading slash marks a path to use as it stands. Other names are relative to the
        // definition: "dot.png" in folder "fx/" becomes "fx/dot.png".
        const std::string path = textureFileName.front() == '/' ? textureFileName : folder + textureFileName;
        // The cache logs a missing file once ("missing asset: NAME") and hands back its
        // placeholder; a soft dot looks far better as a particle than the checker.
        Texture* loaded = cache->addImage(path);
        if (loaded != nullptr && !loaded->isPlaceholder()) {
            texture = loaded;
            return;
        }
    }
    texture = makeSoftDotTexture();
}

// The destination factor alone decides. One and destination alpha both give additive drawing,
// whatever blendFuncSource says, and other values fall back to ordinary alpha blending.
BlendMode ParticleDefinition::blendMode() const {
    constexpr int kOne = 1;
    constexpr int kDstAlpha = 772;
    if (blendFuncDestination == kOne || blendFuncDestination == kDstAlpha) {
        return BlendMode::Additive;
    }
    return BlendMode::Alpha;
}

// Births per second that keep the pool just full: 100 particles living 2 seconds need 50 a second,
// as many as die in that time. The lower bound on the lifespan prevents a division by zero.
float ParticleDefinition::emissionRate() const {
    return static_cast<float>(std::max(maxParticles, 0)) / std::max(particleLifespan, kMinLifespan);
}

// Turns the text into picture bytes in up to two steps, base64 and then inflation. Returns true
// with non-empty bytes, which may still be no picture; loadTexture checks that next.
bool ParticleDefinition::unpackImageData(std::string_view base64Text, std::vector<std::uint8_t>& out) {
    if (!detail::decodeBase64(base64Text, out) || out.empty()) {
        out.clear();
        return false;
    }
    std::vector<std::uint8_t> inflated;
    // Failing to inflate is no error, since the picture may have been stored uncompressed; the
    // decoded bytes then stay. A separate vector is needed because the call clears its output
    // while still reading from out.
    if (detail::inflateGzipOrZlib(out.data(), out.size(), inflated)) {
        out = std::move(inflated);
    }
    return !out.empty();
}

ParticleDefinition::ImageFormat ParticleDefinition::detectImageFormat(const std::uint8_t* data,
                                                                      std::size_t size) {
    static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static constexpr std::uint8_t kTiffLittle[4] = {'I', 'I', 42, 0};
    static constexpr std::uint8_t kTiffBig[4] = {'M', 'M', 0, 42};
    if (data == nullptr) {
        return ImageFormat::Unknown;
    }
    // The size is tested first, so that memcmp does not read past the end of a short buffer.
    if (size >= sizeof kPng && std::memcmp(data, kPng, sizeof kPng) == 0) {
        return ImageFormat::Png;
    }
    if (size >= 4 && (std::memcmp(data, kTiffLittle, 4) == 0 || std::memcmp(data, kTiffBig, 4) == 0)) {
        return ImageFormat::Tiff;
    }
    return ImageFormat::Unknown;
}

// Builds a square white picture, 2 to 256 pixels a side, whose shape lies in the alpha channel
// alone, so particle colours tint it directly.
Image ParticleDefinition::makeSoftDot(int size) {
    Image image;
    size = std::clamp(size, 2, 256);
    image.width = size;
    image.height = size;
    image.pixels.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    const float radius = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The added half measures from pixel centres and keeps the dot symmetric: at size 4,
            // column 0 lies at -0.75 and column 3 at 0.75.
            const float dx = (static_cast<float>(x) + 0.5f - radius) / radius;
            const float dy = (static_cast<float>(y) + 0.5f - radius) / radius;
            // Corners lie beyond the rim and are held at 1, which gives alpha 0. At size 4 a
            // corner is 1.06 away and held, while the inner pixels at 0.354 get alpha 107.
            const float d = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
            // Full in the middle, fading to nothing at the rim without a visible edge.
            const float falloff = (1.0f - d) * (1.0f - d);
            std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                                             static_cast<std::size_t>(x)) *
                                            4];
            p[0] = 255;
            p[1] = 255;
            p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(falloff * 255.0f));
        }
    }
    return image;
}

} // namespace engine
