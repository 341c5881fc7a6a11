/*
 * Checks how a particle definition is read from property-list XML and how it finds its picture.
 * Most tests build the XML from key and value entries, pass it through load() and compare the
 * fields that come out. The later ones go on to loadTexture(), which takes an embedded base64
 * picture first, then a file next to the definition, and falls back to a soft dot. The log is
 * shared by all tests, so those that count lines either clear it first or search for a name of
 * their own.
 */
#include "engine/particles/ParticleDefinition.hpp"

#include "engine/particles/ParticleTestSupport.hpp"
#include "engine/particles/PropertyList.hpp"
#include "engine/scene/Director.hpp"
#include "engine/services/Log.hpp"
#include "engine/testing/HeadlessDriver.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using engine::BlendMode;
using engine::Log;
using engine::ParticleDefinition;
using namespace particle_test;

namespace {

// The name matters as well as the bytes: it appears in log lines, and its folder part is where
// picture files are looked up. The check is an EXPECT because ASSERT cannot be used in a function
// that returns a value.
ParticleDefinition load(const std::string& xml, const std::string& name = "test.plist") {
    ParticleDefinition d;
    EXPECT_TRUE(d.loadFromMemory(reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size(), name));
    return d;
}

// Counts lines that contain the fragment, not how often it occurs, so a message that names it
// twice still counts once.
std::size_t countLines(const std::string& fragment) {
    const auto lines = Log::lines();
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(fragment) != std::string::npos;
    }));
}

// A full set of colour keys, so that definitions built on it do not log the missing-colour line.
const std::vector<Entry> kAllColours = {
    {"startColorRed", real(1)},   {"startColorGreen", real(0.5)}, {"startColorBlue", real(0.25)},
    {"startColorAlpha", real(1)}, {"finishColorRed", real(0)},    {"finishColorGreen", real(0)},
    {"finishColorBlue", real(1)}, {"finishColorAlpha", real(0)},
};

// An empty dictionary is valid input: loading succeeds and each field checked here gets a usable
// value. The lifespan becomes the shortest allowed one instead of 0, which keeps the emission rate
// a plain 0 and not 0 / 0.
TEST(ParticleDefinition, AbsentKeysTakeTheirDefaults) {
    Log::clear();
    const ParticleDefinition d = load(plist({}), "empty.plist");
    EXPECT_EQ(d.emitterType, ParticleDefinition::EmitterType::Gravity);
    EXPECT_EQ(d.maxParticles, 0);
    EXPECT_FLOAT_EQ(d.duration, -1.0f);
    EXPECT_FLOAT_EQ(d.particleLifespan, ParticleDefinition::kMinLifespan);
    EXPECT_EQ(d.blendFuncSource, 770);
    EXPECT_EQ(d.blendFuncDestination, 771);
    EXPECT_EQ(d.positionType, ParticleDefinition::PositionType::Free);
    EXPECT_EQ(d.startColor, (engine::Color4F{0, 0, 0, 0}));
    EXPECT_EQ(d.finishColor, (engine::Color4F{0, 0, 0, 0}));
    EXPECT_FLOAT_EQ(d.speed, 0.0f);
    EXPECT_EQ(d.gravity, engine::Vec2{});
    EXPECT_TRUE(d.textureFileName.empty());
    EXPECT_FLOAT_EQ(d.emissionRate(), 0.0f);
    // Missing colours are reported in one line, naming the keys.
    EXPECT_EQ(countLines("empty.plist has no"), 1u);
    EXPECT_TRUE(Log::contains("startColorRed"));
    EXPECT_TRUE(Log::contains("finishColorAlpha"));
}

// The counterpart of the case above: with all eight keys present the log must not mention the
// definition, not even for components whose value is 0.
TEST(ParticleDefinition, CompleteColoursLogNothing) {
    Log::clear();
    const ParticleDefinition d = load(plist(kAllColours), "colours.plist");
    EXPECT_EQ(countLines("colours.plist"), 0u);
    EXPECT_EQ(d.startColor, (engine::Color4F{1.0f, 0.5f, 0.25f, 1.0f}));
    EXPECT_EQ(d.finishColor, (engine::Color4F{0.0f, 0.0f, 1.0f, 0.0f}));
}

// Writes the same values once as reals and once as integers, since both spellings must load alike.
TEST(ParticleDefinition, ReadsEveryKeyWhetherIntegerOrReal) {
    struct Case {
        std::string key;
        double value;
        // A pointer to member lets one loop check every plain float field; a new key needs only
        // one more row in the table.
        float ParticleDefinition::*member;
    };
    const std::vector<Case> cases = {
        {"duration", 0.5, &ParticleDefinition::duration},
        {"particleLifespan", 3, &ParticleDefinition::particleLifespan},
        {"particleLifespanVariance", 1, &ParticleDefinition::particleLifespanVariance},
        {"angle", 90, &ParticleDefinition::angle},
        {"angleVariance", 10, &ParticleDefinition::angleVariance},
        {"speed", 100, &ParticleDefinition::speed},
        {"speedVariance", 5, &ParticleDefinition::speedVariance},
        {"radialAcceleration", -20, &ParticleDefinition::radialAcceleration},
        {"radialAccelVariance", 2, &ParticleDefinition::radialAccelVariance},
        {"tangentialAcceleration", 30, &ParticleDefinition::tangentialAcceleration},
        {"tangentialAccelVariance", 3, &ParticleDefinition::tangentialAccelVariance},
        {"maxRadius", 200, &ParticleDefinition::maxRadius},
        {"maxRadiusVariance", 20, &ParticleDefinition::maxRadiusVariance},
        {"minRadius", 4, &ParticleDefinition::minRadius},
        {"minRadiusVariance", 1, &ParticleDefinition::minRadiusVariance},
        {"rotatePerSecond", 45, &ParticleDefinition::rotatePerSecond},
        {"rotatePerSecondVariance", 9, &ParticleDefinition::rotatePerSecondVariance},
        {"startParticleSize", 32, &ParticleDefinition::startParticleSize},
        {"startParticleSizeVariance", 8, &ParticleDefinition::startParticleSizeVariance},
        {"finishParticleSize", -1, &ParticleDefinition::finishParticleSize},
        {"finishParticleSizeVariance", 6, &ParticleDefinition::finishParticleSizeVariance},
        {"rotationStart", 15, &ParticleDefinition::rotationStart},
        {"rotationStartVariance", 7, &ParticleDefinition::rotationStartVariance},
        {"rotationEnd", 270, &ParticleDefinition::rotationEnd},
        {"rotationEndVariance", 11, &ParticleDefinition::rotationEndVariance},
    };
    for (const bool asInteger : {false, true}) {
        std::vector<Entry> entries = kAllColours;
        for (const Case& c : cases) {
            // Only whole values can be written as integers. A duration of 0.5 casts to 0, which
            // differs, so it stays real in both passes, while 90 becomes an integer in the second.
            entries.push_back({c.key, asInteger && c.value == static_cast<double>(static_cast<long>(c.value))
                                          ? integer(static_cast<long>(c.value))
                                          : real(c.value)});
        }
        entries.push_back({"sourcePositionVariancex", asInteger ? integer(7) : real(7)});
        entries.push_back({"sourcePositionVariancey", real(8)});
        entries.push_back({"gravityx", real(-1.5)});
        entries.push_back({"gravityy", asInteger ? integer(-600) : real(-600)});
        entries.push_back({"maxParticles", asInteger ? integer(250) : real(250)});
        // The enumerations arrive as numbers too, even as a real 1.0: emitter type 1 gives Radial
        // and position type 2 gives Grouped.
        entries.push_back({"emitterType", asInteger ? integer(1) : real(1.0)});
        entries.push_back({"positionType", asInteger ? integer(2) : real(2)});
        entries.push_back({"blendFuncSource", asInteger ? integer(1) : real(1)});
        entries.push_back({"blendFuncDestination", asInteger ? integer(1) : real(1)});
        entries.push_back({"textureFileName", string("spark.png")});
        // This key and configName have no check below; they are here so that loading is seen to
        // work with them present.
        entries.push_back({"yCoordFlipped", integer(1)});
        entries.push_back({"configName", string("whatever")});
        const ParticleDefinition d = load(plist(entries));
        for (const Case& c : cases) {
            // A finish size of -1 must come through as written, so negative values are not clamped
            // in general.
            EXPECT_FLOAT_EQ(d.*c.member, static_cast<float>(c.value)) << c.key << " integer=" << asInteger;
        }
        EXPECT_EQ(d.sourcePositionVariance, (engine::Vec2{7, 8}));
        EXPECT_EQ(d.gravity, (engine::Vec2{-1.5f, -600}));
        EXPECT_EQ(d.maxParticles, 250);
        EXPECT_EQ(d.emitterType, ParticleDefinition::EmitterType::Radial);
        EXPECT_EQ(d.positionType, ParticleDefinition::PositionType::Grouped);
        EXPECT_EQ(d.blendFuncSource, 1);
        EXPECT_EQ(d.blendFuncDestination, 1);
        EXPECT_EQ(d.textureFileName, "spark.png");
        // The rate is the particle count divided by the mean lifespan, here 250 / 3, or about 83.3
        // a second.
        EXPECT_FLOAT_EQ(d.emissionRate(), 250.0f / 3.0f);
    }
}

TEST(ParticleDefinition, ClampsWhatCannotBeUsedAsWritten) {
    struct Case {
        std::vector<Entry> entries;
        int maxParticles;
        float lifespan;
    };
    const std::vector<Case> cases = {
        {{{"particleLifespan", real(0)}, {"maxParticles", integer(20)}},
         20,
         ParticleDefinition::kMinLifespan},
        {{{"particleLifespan", real(-3)}}, 0, ParticleDefinition::kMinLifespan},
        {{{"particleLifespan", "<integer></integer>"}}, 0, ParticleDefinition::kMinLifespan},
        {{{"maxParticles", integer(-5)}}, 0, ParticleDefinition::kMinLifespan},
        {{{"maxParticles", real(1e12)}},
         ParticleDefinition::kMaxParticlesLimit,
         ParticleDefinition::kMinLifespan},
        {{{"maxParticles", "<integer></integer>"}}, 0, ParticleDefinition::kMinLifespan},
        {{{"maxParticles", real(12.4)}, {"particleLifespan", real(1e30)}}, 12, 1.0e6f},
    };
    for (const Case& c : cases) {
        const ParticleDefinition d = load(plist(c.entries));
        EXPECT_EQ(d.maxParticles, c.maxParticles) << plist(c.entries);
        EXPECT_FLOAT_EQ(d.particleLifespan, c.lifespan) << plist(c.entries);
        // The lower bound on the lifespan is what guarantees this, because the rate divides by it.
        EXPECT_TRUE(std::isfinite(d.emissionRate()));
    }
    // A lifespan of 0 still gives a finite rate: maxParticles / the shortest life.
    const ParticleDefinition zero =
        load(plist({{"particleLifespan", real(0)}, {"maxParticles", integer(20)}}));
    EXPECT_FLOAT_EQ(zero.emissionRate(), 20.0f / ParticleDefinition::kMinLifespan);
    // Out-of-range enumerations fall back to the first choice.
    const ParticleDefinition odd = load(plist({{"emitterType", integer(7)}, {"positionType", integer(-2)}}));
    // 7 is above the range and -2 below it, so both ends are tried.
    EXPECT_EQ(odd.emitterType, ParticleDefinition::EmitterType::Gravity);
    EXPECT_EQ(odd.positionType, ParticleDefinition::PositionType::Free);
}

// Only the two factors are set, because the mode depends on nothing else here. Pairs the engine
// cannot reproduce must still give a mode, and that is Alpha.
TEST(ParticleDefinition, BlendPairsMapToEngineModes) {
    struct Case {
        int source, destination;
        BlendMode expected;
    };
    const std::vector<Case> cases = {
        {770, 771, BlendMode::Alpha},  // normal
        {1, 771, BlendMode::Alpha},    // premultiplied, but our textures are straight alpha
        {770, 1, BlendMode::Additive}, // additive glow
        {1, 1, BlendMode::Additive},   // additive
        {1, 772, BlendMode::Additive}, // destination alpha is 1 on an opaque frame
        {774, 0, BlendMode::Alpha},    // multiply: not available, drawn normally
        {0, 769, BlendMode::Alpha},
    };
    for (const Case& c : cases) {
        ParticleDefinition d;
        d.blendFuncSource = c.source;
        d.blendFuncDestination = c.destination;
        EXPECT_EQ(d.blendMode(), c.expected) << c.source << "/" << c.destination;
    }
}

// The XML stops in the middle of a value. The 99 set beforehand shows that a failed load does not
// keep old values: the fields go back to their defaults, not to the 5 that was partly read.
TEST(ParticleDefinition, BrokenBytesLeaveTheDefaults) {
    ParticleDefinition d;
    d.maxParticles = 99;
    const std::string junk = "<plist><dict><key>maxParticles</key><real>5";
    EXPECT_FALSE(
        d.loadFromMemory(reinterpret_cast<const std::uint8_t*>(junk.data()), junk.size(), "a/b/c.plist"));
    EXPECT_EQ(d.maxParticles, 0);
    // The name and folder are set even when parsing fails. The folder keeps its last slash, so a
    // file name can be appended directly, and it is empty when the name has no slash.
    EXPECT_EQ(d.sourceName, "a/b/c.plist");
    EXPECT_EQ(d.folder, "a/b/");
    EXPECT_FALSE(d.loadFromMemory(nullptr, 0, "x.plist"));
    EXPECT_EQ(d.folder, "");
}

// --- embedded pictures ----------------------------------------------------------------------

struct Packing {
    // One way of writing picture bytes into XML. `wrapper` has no effect when `compressed` is
    // false, so its value in the raw rows does not matter.
    const char* name;
    bool compressed;
    Wrapper wrapper;
    bool wrapLines;
};

const Packing kPackings[] = {
    {"gzip", true, Wrapper::Gzip, false},
    {"zlib", true, Wrapper::Zlib, false},
    {"raw", false, Wrapper::Gzip, false},
    {"gzip, wrapped lines", true, Wrapper::Gzip, true},
    {"raw, wrapped lines", false, Wrapper::Zlib, true},
};

// Follows the order used when writing such files: compress if asked, then base64, then break the
// lines. Unpacking has to undo these steps in reverse.
std::string pack(const std::vector<std::uint8_t>& bytes, const Packing& packing) {
    std::string text = base64(packing.compressed ? compress(bytes, packing.wrapper) : bytes);
    if (packing.wrapLines) {
        // Editors and hand edits break long base64 into indented lines.
        std::string wrapped = "\n\t\t";
        for (std::size_t i = 0; i < text.size(); ++i) {
            wrapped += text[i];
            // A break comes after every 60 characters, and the two kinds take turns: i = 59 gets a
            // line feed with a tab, i = 119 a carriage return and line feed with spaces. The
            // unpacker must therefore skip all four kinds of white space.
            if (i % 60 == 59) {
                wrapped += (i % 120 == 119) ? "\r\n  " : "\n\t ";
            }
        }
        text = wrapped + "\n";
    }
    return text;
}

// The pattern steps by 7, which shares no factor with 256, so 300 bytes run through every byte
// value at least once. At 400 base64 characters the raw form is also long enough to be wrapped
// several times.
TEST(ParticleDefinition, UnpacksImageDataInEveryPacking) {
    std::vector<std::uint8_t> picture(300);
    for (std::size_t i = 0; i < picture.size(); ++i) {
        picture[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    // The raw form must not start like a compressed stream.
    picture[0] = 'I';
    picture[1] = 'I';
    for (const Packing& packing : kPackings) {
        std::vector<std::uint8_t> out;
        ASSERT_TRUE(ParticleDefinition::unpackImageData(pack(picture, packing), out)) << packing.name;
        EXPECT_EQ(out, picture) << packing.name;
    }
}

// Separates two kinds of bad input. Text that is empty or not base64 is refused and leaves `out`
// empty, while text that decodes but does not inflate is accepted as raw bytes, leaving it to the
// picture decoder to judge them.
TEST(ParticleDefinition, UnpackRejectsWhatIsNotBase64AndKeepsStreamsThatDoNotInflate) {
    std::vector<std::uint8_t> out;
    EXPECT_FALSE(ParticleDefinition::unpackImageData("", out));
    EXPECT_FALSE(ParticleDefinition::unpackImageData("  \n\t ", out));
    EXPECT_FALSE(ParticleDefinition::unpackImageData("abc$def", out));
    EXPECT_FALSE(ParticleDefinition::unpackImageData("A", out)); // a lone sextet holds no byte
    EXPECT_TRUE(out.empty());
    // A gzip stream cut short does not inflate: its bytes are taken as they are.
    std::vector<std::uint8_t> picture(2000, 0x55);
    std::vector<std::uint8_t> gz = compress(picture, Wrapper::Gzip);
    // Half the stream still begins with a valid gzip header, so the header alone must not be taken
    // as proof that the data inflates.
    gz.resize(gz.size() / 2);
    ASSERT_TRUE(ParticleDefinition::unpackImageData(base64(gz), out));
    EXPECT_EQ(out, gz);
}

// Only the leading bytes decide. Both byte orders of TIFF are known, GIF is not, and three bytes
// of a PNG signature are too few to count.
TEST(ParticleDefinition, DetectsPictureFormatsBySignature) {
    using F = ParticleDefinition::ImageFormat;
    const auto detect = [](const std::vector<std::uint8_t>& b) {
        return ParticleDefinition::detectImageFormat(b.data(), b.size());
    };
    EXPECT_EQ(detect(pngBytes(2, 2, 1, 2, 3)), F::Png);
    EXPECT_EQ(detect(tiffBytes(2, 2, 1, 2, 3)), F::Tiff);
    EXPECT_EQ(detect({'M', 'M', 0, 42, 0, 0, 0, 8}), F::Tiff);
    EXPECT_EQ(detect({'G', 'I', 'F', '8', '9', 'a'}), F::Unknown);
    EXPECT_EQ(detect({0x89, 'P', 'N'}), F::Unknown);
    // The vector is empty, so data() may be null here; the size has to be checked before a byte is
    // read.
    EXPECT_EQ(detect({}), F::Unknown);
}

class ParticleTextures : public PictureFolderTest {
protected:
    ParticleTextures() : PictureFolderTest("lumirelle-particle-assets") {}

    // Puts one 4 x 2 green picture into a subfolder. Its width of 4 and its green first texel are
    // how later cases recognise that the file was used.
    void placeAssets() override {
        std::filesystem::create_directories(root_ / "effects");
        writeAsset("effects/spark.png", pngBytes(4, 2, 0, 200, 0));
    }
};

// Compares contents and not pointers, so it does not matter whether the dot is shared or made
// anew. A null texture is simply not a dot.
bool isSoftDot(const engine::Texture* texture) {
    const engine::Image dot = ParticleDefinition::makeSoftDot();
    return texture != nullptr && texture->image().width == dot.width && texture->image().pixels == dot.pixels;
}

// The first texel's colour.
std::vector<std::uint8_t> firstTexel(const engine::Texture* texture) {
    // Reads the first four bytes without a size check, so the texture must have at least one
    // pixel.
    const auto& p = texture->image().pixels;
    return {p[0], p[1], p[2], p[3]};
}

// Each definition also names a real file, so these checks show that the embedded picture wins: it
// is 3 x 5, while the file is 4 x 2. The unequal sides would also reveal swapped width and height.
TEST_F(ParticleTextures, EmbeddedPicturesDecodeInEveryPackingAndFormat) {
    int index = 0;
    for (const bool tiff : {false, true}) {
        const auto picture = tiff ? tiffBytes(3, 5, 10, 20, 30) : pngBytes(3, 5, 10, 20, 30);
        ASSERT_FALSE(picture.empty());
        for (const Packing& packing : kPackings) {
            // Every round gets its own name, so a texture cached in an earlier round cannot stand
            // in for this one.
            const std::string name = "embedded" + std::to_string(index++) + ".plist";
            ParticleDefinition d = load(plist({{"textureImageData", string(pack(picture, packing))},
                                               {"textureFileName", string("effects/spark.png")}}),
                                        name);
            d.loadTexture(&cache());
            ASSERT_TRUE(d.texture) << packing.name;
            EXPECT_EQ(d.texture->getPixelsWide(), 3) << packing.name << " tiff=" << tiff;
            EXPECT_EQ(d.texture->getPixelsHigh(), 5) << packing.name << " tiff=" << tiff;
            EXPECT_EQ(firstTexel(d.texture.get()), (std::vector<std::uint8_t>{10, 20, 30, 255}))
                << packing.name;
        }
    }
    EXPECT_FALSE(Log::contains("does not decode"));
    EXPECT_FALSE(Log::contains("missing asset"));
}

// Two separate definitions with the same name and data must end up with the very same texture
// object, which shows that the second load comes from the cache.
TEST_F(ParticleTextures, TheSameEmbeddedPictureIsDecodedOnce) {
    const std::string xml =
        plist({{"textureImageData", string(base64(compress(pngBytes(2, 2, 1, 1, 1), Wrapper::Gzip)))}});
    ParticleDefinition a = load(xml, "shared.plist");
    ParticleDefinition b = load(xml, "shared.plist");
    a.loadTexture(&cache());
    b.loadTexture(&cache());
    EXPECT_EQ(a.texture.get(), b.texture.get());
}

// Each broken picture fails at a different stage: at base64, at the signature, or inside the
// decoder after a good signature. All of them must end in the soft dot, never in a null texture.
TEST_F(ParticleTextures, UndecodablePicturesFallBackToTheSoftDotAndLogOnce) {
    const std::vector<std::string> broken = {
        base64({1, 2, 3, 4, 5, 6, 7, 8, 9}),                                   // no known signature
        base64(compress({'G', 'I', 'F', '8', '9', 'a', 0, 0}, Wrapper::Zlib)), // unknown inside the stream
        "not*base64",
        base64({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0}), // a PNG signature and nothing more
        base64({'I', 'I', 42, 0, 0xFF, 0xFF, 0xFF, 0x7F}),              // a TIFF pointing nowhere
    };
    int index = 0;
    for (const std::string& data : broken) {
        const std::string name = "broken" + std::to_string(index++) + ".plist";
        // The second attempt uses a fresh definition with the same name, so the memory of having
        // logged already must live outside the definition.
        for (int attempt = 0; attempt < 2; ++attempt) {
            ParticleDefinition d = load(plist({{"textureImageData", string(data)}}), name);
            d.loadTexture(&cache());
            EXPECT_TRUE(isSoftDot(d.texture.get())) << data;
        }
        EXPECT_EQ(countLines("picture embedded in " + name + " does not decode"), 1u) << data;
    }
}

// The definition lies in effects/, so "spark.png" is looked up as effects/spark.png. An empty
// picture entry must count as absent and not as a broken picture.
TEST_F(ParticleTextures, FileNamesAreRelativeToTheDefinitionsFolder) {
    ParticleDefinition d =
        load(plist({{"textureFileName", string("spark.png")}, {"textureImageData", string("")}}),
             "effects/glow.plist");
    d.loadTexture(&cache());
    ASSERT_TRUE(d.texture);
    EXPECT_EQ(d.texture->getPixelsWide(), 4);
    EXPECT_EQ(firstTexel(d.texture.get()), (std::vector<std::uint8_t>{0, 200, 0, 255}));
    EXPECT_FALSE(isSoftDot(d.texture.get()));
    // White space alone is no embedded picture.
    ParticleDefinition spaced =
        load(plist({{"textureFileName", string("spark.png")}, {"textureImageData", string("\n\t  \n")}}),
             "effects/spaced.plist");
    spaced.loadTexture(&cache());
    // The same pointer, because both definitions lead to the same file and the cache hands out one
    // texture for it.
    EXPECT_EQ(spaced.texture.get(), d.texture.get());
}

TEST_F(ParticleTextures, MissingFilesAndNoPictureGiveTheSoftDot) {
    ParticleDefinition missing = load(plist({{"textureFileName", string("gone.png")}}), "effects/lost.plist");
    missing.loadTexture(&cache());
    EXPECT_TRUE(isSoftDot(missing.texture.get()));
    // Loading again must not repeat the log line, so the count below stays at one.
    missing.loadTexture(&cache());
    EXPECT_EQ(countLines("missing asset: effects/gone.png"), 1u);

    ParticleDefinition none = load(plist({}), "plain.plist");
    none.loadTexture(&cache());
    EXPECT_TRUE(isSoftDot(none.texture.get()));
    // Works without a cache as well: a definition with no picture needs none to get its dot.
    none.loadTexture(nullptr);
    EXPECT_TRUE(isSoftDot(none.texture.get()));
    // Having no picture at all is normal and must not be reported as a decoding failure.
    EXPECT_FALSE(Log::contains("plain.plist does not decode"));
}

TEST_F(ParticleTextures, LoadsADefinitionAssetThroughThePlatform) {
    const std::string xml = plist({{"maxParticles", integer(33)}, {"textureFileName", string("spark.png")}});
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the definition is loaded from it.
    std::ofstream(root_ / "effects" / "asset.plist") << xml;
    ParticleDefinition d;
    ASSERT_TRUE(d.loadFromAsset("effects/asset.plist"));
    EXPECT_EQ(d.maxParticles, 33);
    EXPECT_EQ(d.folder, "effects/");
    d.loadTexture(&cache());
    EXPECT_EQ(d.texture->getPixelsWide(), 4);
    // A missing asset resets the definition just as broken bytes do: the 33 read before is gone.
    EXPECT_FALSE(d.loadFromAsset("effects/absent.plist"));
    EXPECT_EQ(d.maxParticles, 0);
}

TEST(ParticleDefinitionDot, SoftDotIsWhiteAndFadesOutward) {
    const engine::Image dot = ParticleDefinition::makeSoftDot(32);
    ASSERT_EQ(dot.width, 32);
    ASSERT_EQ(dot.pixels.size(), 32u * 32u * 4u);
    // Rows follow one another with four bytes per pixel, and alpha is the last of them. For (16,
    // 24) that is (24 * 32 + 16) * 4 + 3 = 3139.
    const auto alpha = [&](int x, int y) { return dot.pixels[static_cast<std::size_t>(y * 32 + x) * 4 + 3]; };
    EXPECT_GT(alpha(16, 16), 200);
    EXPECT_EQ(alpha(0, 0), 0);
    // The samples lie 0, 8 and 14 pixels from (16, 16), so alpha has to fall at each step outward.
    EXPECT_GT(alpha(16, 16), alpha(16, 24));
    EXPECT_GT(alpha(16, 24), alpha(16, 30));
    // The colour stays white even in the corner where alpha is 0; only alpha carries the fade.
    EXPECT_EQ(dot.pixels[0], 255);
}

} // namespace
