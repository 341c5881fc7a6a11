// The SDL software renderer drawing real scenes headless: a golden picture of a small scene that
// uses every drawing feature, the SDL call each kind of sprite takes, blending, the placeholder
// for a missing picture, the fade veil and the texture copies' lifetime.
#include "engine/sdl/SdlRenderer.hpp"

#include "engine/scene/Director.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/TextureCache.hpp"
#include "engine/services/Log.hpp"
#include "engine/testing/HeadlessDriver.hpp"
#include "engine/testing/TestPictures.hpp"
#include "engine/ui/ScrollView.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace {

using engine::Image;
using engine::sdl::SdlRenderer;

struct Rgba {
    int r, g, b, a;
};

Rgba pixelAt(const Image& image, int x, int y) {
    const std::uint8_t* p = &image.pixels[image.offsetOf(x, y)];
    return {p[0], p[1], p[2], p[3]};
}

// A picture whose orientation shows: red left half, blue right half, a yellow top row and a
// green top-left texel.
Image arrowImage() {
    Image image;
    image.width = 16;
    image.height = 8;
    image.pixels.resize(16 * 8 * 4);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            std::uint8_t* p = &image.pixels[static_cast<std::size_t>(y * 16 + x) * 4];
            const bool left = x < 8;
            p[0] = left ? 220 : 30;
            p[1] = 40;
            p[2] = left ? 30 : 220;
            p[3] = 255;
            if (y == 0) {
                p[0] = 250, p[1] = 230, p[2] = 20;
            }
            if (x == 0 && y == 0) {
                p[0] = 0, p[1] = 255, p[2] = 0;
            }
        }
    }
    return image;
}

// A white disc fading out towards its rim.
Image glowImage() {
    Image image;
    image.width = 12;
    image.height = 12;
    image.pixels.resize(12 * 12 * 4);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            const float dx = static_cast<float>(x) - 5.5f;
            const float dy = static_cast<float>(y) - 5.5f;
            const float fall = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy) / 6.0f, 0.0f, 1.0f);
            std::uint8_t* p = &image.pixels[static_cast<std::size_t>(y * 12 + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(fall * 255.0f);
        }
    }
    return image;
}

Image solidImage(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Image image;
    image.width = 4;
    image.height = 4;
    image.pixels.resize(64);
    for (int i = 0; i < 16; ++i) {
        image.pixels[static_cast<std::size_t>(i) * 4 + 0] = r;
        image.pixels[static_cast<std::size_t>(i) * 4 + 1] = g;
        image.pixels[static_cast<std::size_t>(i) * 4 + 2] = b;
        image.pixels[static_cast<std::size_t>(i) * 4 + 3] = 255;
    }
    return image;
}

engine::Sprite* spriteOf(Image image, const std::string& name) {
    engine::Texture* texture = engine::Texture::createFromImage(std::move(image), name, false);
    engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
    sprite->setName(name);
    return sprite;
}

engine::HeadlessOptions optionsWithRenderer(engine::Size design) {
    engine::HeadlessOptions options;
    options.designSize = design;
    options.renderer = SdlRenderer::create(design);
    return options;
}

SdlRenderer& rendererOf(engine::HeadlessDriver& driver) {
    return dynamic_cast<SdlRenderer&>(driver.director().getRenderer());
}

std::string outputFolder() {
    const std::string folder = std::string(LUMI_BINARY_DIR) + "/test-output/backends";
    std::filesystem::create_directories(folder);
    return folder;
}

// The small scene: a stretched background, plain, mirrored, turned, skewed, tinted, faded,
// additive and missing pictures, a global z-order override and a clipping scroll view.
engine::Scene* buildGoldenScene() {
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* layer = engine::Layer::create();
    layer->setName("layer");
    scene->addChild(layer);

    engine::Sprite* background = spriteOf(solidImage(60, 70, 90), "background");
    background->setAnchorPoint({0.0f, 0.0f});
    background->setScale(24.0f, 32.0f); // 4 x 4 texels over the 96 x 128 surface
    layer->addChild(background, -10);

    engine::Sprite* plain = spriteOf(arrowImage(), "plain");
    plain->setPosition(20.0f, 110.0f);
    layer->addChild(plain);

    engine::Sprite* mirrored = spriteOf(arrowImage(), "mirrored");
    mirrored->setPosition(60.0f, 110.0f);
    mirrored->setFlippedX(true);
    layer->addChild(mirrored);

    engine::Sprite* upsideDown = spriteOf(arrowImage(), "upsideDown");
    upsideDown->setPosition(82.0f, 110.0f);
    upsideDown->setScale(1.0f, -1.0f);
    layer->addChild(upsideDown);

    engine::Sprite* turned = spriteOf(arrowImage(), "turned");
    turned->setPosition(24.0f, 80.0f);
    turned->setRotation(30.0f);
    turned->setScale(1.5f);
    layer->addChild(turned);

    // A non-uniform parent scale over a turned child: a skew, drawn with triangles.
    engine::Node* squash = engine::Node::create();
    squash->setPosition(68.0f, 80.0f);
    squash->setScale(2.0f, 1.0f);
    layer->addChild(squash);
    engine::Sprite* skewed = spriteOf(arrowImage(), "skewed");
    skewed->setRotation(45.0f);
    squash->addChild(skewed);

    engine::Sprite* tinted = spriteOf(arrowImage(), "tinted");
    tinted->setPosition(20.0f, 52.0f);
    tinted->setColor({120, 255, 120});
    tinted->setOpacity(128);
    layer->addChild(tinted);

    engine::Sprite* glow = spriteOf(glowImage(), "glow");
    glow->setPosition(50.0f, 52.0f);
    glow->setScale(2.0f);
    glow->setBlendMode(engine::BlendMode::Additive);
    layer->addChild(glow);

    engine::Sprite* missing = engine::Sprite::create("golden_missing_picture.png");
    missing->setName("missing");
    missing->setScale(0.25f);
    missing->setPosition(82.0f, 52.0f);
    layer->addChild(missing);

    // Added first, drawn last: the global z-order beats the tree order.
    engine::Sprite* onTop = spriteOf(solidImage(250, 250, 250), "onTop");
    onTop->setPosition(18.0f, 20.0f);
    onTop->setScale(3.0f);
    onTop->setGlobalZOrder(5.0f);
    layer->addChild(onTop, -5);
    engine::Sprite* under = spriteOf(solidImage(20, 20, 20), "under");
    under->setPosition(26.0f, 20.0f);
    under->setScale(3.0f);
    layer->addChild(under, 5);

    engine::ScrollView* scroll = engine::ScrollView::create({30.0f, 20.0f});
    scroll->setName("scroll");
    scroll->setPosition(56.0f, 8.0f);
    engine::Sprite* big = spriteOf(arrowImage(), "big");
    big->setAnchorPoint({0.0f, 0.0f});
    big->setScale(3.0f);
    big->setPosition(-6.0f, -2.0f);
    scroll->addChild(big);
    layer->addChild(scroll);
    return scene;
}

// Per-channel comparison; writes the actual picture and a difference picture when they differ.
::testing::AssertionResult matchesGolden(const Image& actual, const std::string& goldenName, int tolerance) {
    const std::string goldenPath =
        std::string(LUMI_SOURCE_DIR) + "/tests/engine/backends/golden/" + goldenName;
    const std::string actualPath = outputFolder() + "/" + goldenName;
    if (const char* update = std::getenv("LUMI_UPDATE_GOLDEN"); update != nullptr && *update == '1') {
        engine::writePng(engine::testPictures(), actual, goldenPath);
        return ::testing::AssertionSuccess() << "golden rewritten: " << goldenPath;
    }
    std::ifstream file(goldenPath, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()};
    Image golden;
    if (bytes.empty() || !engine::decodeImage(engine::testPictures(), bytes.data(), bytes.size(), golden)) {
        engine::writePng(engine::testPictures(), actual, actualPath);
        return ::testing::AssertionFailure()
               << "no golden picture at " << goldenPath << "; actual written to " << actualPath
               << " (LUMI_UPDATE_GOLDEN=1 makes it the golden)";
    }
    if (golden.width != actual.width || golden.height != actual.height) {
        engine::writePng(engine::testPictures(), actual, actualPath);
        return ::testing::AssertionFailure() << "size " << actual.width << "x" << actual.height
                                             << " vs golden " << golden.width << "x" << golden.height;
    }
    Image difference = actual;
    int worst = 0;
    int differing = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            const std::size_t i = actual.offsetOf(x, y);
            int pixelWorst = 0;
            for (std::size_t c = 0; c < 4; ++c) {
                pixelWorst = std::max(pixelWorst, std::abs(actual.pixels[i + c] - golden.pixels[i + c]));
            }
            worst = std::max(worst, pixelWorst);
            const bool off = pixelWorst > tolerance;
            if (off && differing++ == 0) {
                firstX = x;
                firstY = y;
            }
            // Differences in red on a dimmed copy of the picture.
            difference.pixels[i + 0] = static_cast<std::uint8_t>(off ? 255 : actual.pixels[i + 0] / 4);
            difference.pixels[i + 1] = static_cast<std::uint8_t>(off ? 0 : actual.pixels[i + 1] / 4);
            difference.pixels[i + 2] = static_cast<std::uint8_t>(off ? 0 : actual.pixels[i + 2] / 4);
            difference.pixels[i + 3] = 255;
        }
    }
    if (differing == 0) {
        return ::testing::AssertionSuccess();
    }
    const std::string differencePath = outputFolder() + "/diff-" + goldenName;
    engine::writePng(engine::testPictures(), actual, actualPath);
    engine::writePng(engine::testPictures(), difference, differencePath);
    return ::testing::AssertionFailure()
           << differing << " pixels differ by more than " << tolerance << " (worst " << worst << ", first at "
           << firstX << "," << firstY << "); actual: " << actualPath << ", difference: " << differencePath;
}

TEST(SdlRendererGolden, SmallSceneMatchesTheGoldenPicture) {
    engine::HeadlessDriver driver(optionsWithRenderer({96.0f, 128.0f}));
    driver.runScene(buildGoldenScene());
    driver.step();
    Image frame;
    ASSERT_TRUE(rendererOf(driver).readPixels(frame));
    ASSERT_EQ(frame.width, 96);
    ASSERT_EQ(frame.height, 128);
    // Rounding in SDL's blitters may move a channel by a step or two between builds; anything
    // more is a real change of the picture.
    EXPECT_TRUE(matchesGolden(frame, "small-scene.png", 3));

    // Landmarks the golden picture must show, checked on their own so a bad golden cannot hide them.
    // The plain arrow's green top-left texel: the sprite is 16 x 8 centred on (20, 110), so its
    // top-left is design (12, 114) = screen column 12, row 128 - 114 = 14.
    const Rgba plainCorner = pixelAt(frame, 12, 14);
    EXPECT_EQ(plainCorner.g, 255);
    EXPECT_EQ(plainCorner.r, 0);
    // Mirrored: the green texel is at the top-right instead, blue on the left.
    const Rgba mirroredCorner = pixelAt(frame, 67, 14);
    EXPECT_EQ(mirroredCorner.g, 255);
    EXPECT_GT(pixelAt(frame, 54, 18).b, 200);
    // Upside down: the yellow row is at the bottom.
    const Rgba upsideBottom = pixelAt(frame, 84, 21);
    EXPECT_GT(upsideBottom.r, 240);
    EXPECT_GT(upsideBottom.g, 220);
    // The white square with global z 5 covers the dark one added after it where they overlap.
    const Rgba overlap = pixelAt(frame, 22, 108);
    EXPECT_GT(overlap.r, 240);
    // The scroll view clips the big arrow to its 30 x 20 view at (56, 8): just outside stays background.
    const Rgba insideClip = pixelAt(frame, 60, 110);
    const Rgba outsideClip = pixelAt(frame, 60, 122);
    EXPECT_GT(insideClip.r, 200);
    EXPECT_EQ(outsideClip.r, 60);
    EXPECT_EQ(outsideClip.b, 90);
}

TEST(SdlRendererPaths, EachKindOfSpriteTakesItsCall) {
    engine::HeadlessDriver driver(optionsWithRenderer({96.0f, 128.0f}));
    driver.runScene(buildGoldenScene());
    driver.step();
    const SdlRenderer::FrameStats& stats = rendererOf(driver).lastFrameStats();
    // background, plain, tinted, glow, missing, onTop, under, big: plain copies.
    EXPECT_EQ(stats.copies, 8);
    // mirrored, upsideDown, turned.
    EXPECT_EQ(stats.copiesEx, 3);
    // skewed.
    EXPECT_EQ(stats.geometry, 1);
    EXPECT_EQ(stats.skipped, 0);
    // Every sprite above has a texture object of its own, each uploaded once.
    EXPECT_EQ(stats.uploads, 12);
    driver.step();
    EXPECT_EQ(rendererOf(driver).lastFrameStats().uploads, 0);
}

// One solid 4 x 4 quad at the origin of a 4 x 4 surface over a cleared colour.
Image drawOne(const engine::DrawQuad& quad, engine::Color4F clear) {
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::create({4.0f, 4.0f});
    engine::FrameDrawList frame;
    frame.designSize = {4.0f, 4.0f};
    frame.clearColor = clear;
    frame.quads.push_back(quad);
    renderer->render(frame);
    Image image;
    renderer->readPixels(image);
    return image;
}

struct BlendCase {
    const char* name;
    engine::BlendMode blend;
    engine::Color4F quadColor;
    engine::Color4F clear;
    Rgba expected;
};

void PrintTo(const BlendCase& c, std::ostream* os) {
    *os << c.name;
}

class SdlRendererBlending : public ::testing::TestWithParam<BlendCase> {};

TEST_P(SdlRendererBlending, MixesLikeTheBlendModeSays) {
    const BlendCase& c = GetParam();
    for (const bool textured : {false, true}) {
        engine::Texture texture;
        ASSERT_TRUE(texture.init(solidImage(255, 255, 255), "white", false));
        engine::DrawQuad quad;
        quad.texture = textured ? &texture : nullptr;
        quad.source = {0.0f, 0.0f, 4.0f, 4.0f};
        quad.size = {4.0f, 4.0f};
        quad.color = c.quadColor;
        quad.blend = c.blend;
        const Image image = drawOne(quad, c.clear);
        ASSERT_FALSE(image.empty());
        const Rgba got = pixelAt(image, 1, 1);
        SCOPED_TRACE(textured ? "textured" : "solid");
        EXPECT_NEAR(got.r, c.expected.r, 2);
        EXPECT_NEAR(got.g, c.expected.g, 2);
        EXPECT_NEAR(got.b, c.expected.b, 2);
        EXPECT_NEAR(got.a, c.expected.a, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SdlRendererBlending,
    ::testing::Values(
        // Half-transparent red over blue: half of each.
        BlendCase{"AlphaHalf", engine::BlendMode::Alpha, {1, 0, 0, 0.5f}, {0, 0, 1, 1}, {128, 0, 127, 255}},
        BlendCase{"AlphaOpaqueTint",
                  engine::BlendMode::Alpha,
                  {0.2f, 0.6f, 1, 1},
                  {0, 0, 0, 1},
                  {51, 153, 255, 255}},
        // Additive: src * a + dst, saturating.
        BlendCase{"AdditiveHalf",
                  engine::BlendMode::Additive,
                  {1, 1, 0, 0.5f},
                  {0.2f, 0.2f, 0.2f, 1},
                  {179, 179, 51, 255}},
        BlendCase{"AdditiveSaturates",
                  engine::BlendMode::Additive,
                  {1, 1, 1, 1},
                  {0.5f, 0.5f, 0.5f, 1},
                  {255, 255, 255, 255}},
        // None: the quad's pixels replace what is there, alpha included.
        BlendCase{"NoneReplaces", engine::BlendMode::None, {0, 1, 0, 0.5f}, {1, 0, 0, 1}, {0, 255, 0, 128}}),
    [](const ::testing::TestParamInfo<BlendCase>& param) { return std::string(param.param.name); });

TEST(SdlRendererPlaceholder, MissingPictureShowsTheCheckerAndIsLoggedOnce) {
    engine::HeadlessDriver driver(optionsWithRenderer({128.0f, 128.0f}));
    engine::Scene* scene = engine::Scene::create();
    engine::Sprite* missing = engine::Sprite::create("no/such/picture_for_the_renderer.png");
    missing->setPosition(64.0f, 64.0f); // the 64 x 64 checker covers screen 32..95 both ways
    scene->addChild(missing);
    engine::Sprite* again = engine::Sprite::create("no/such/picture_for_the_renderer.png");
    again->setPosition(0.0f, 0.0f);
    scene->addChild(again);
    driver.runScene(scene);
    driver.step(2);

    Image frame;
    ASSERT_TRUE(rendererOf(driver).readPixels(frame));
    // 8-texel cells: the top-left cell is magenta, the next one white, and so on.
    const Rgba firstCell = pixelAt(frame, 32 + 3, 32 + 3);
    const Rgba secondCell = pixelAt(frame, 32 + 8 + 3, 32 + 3);
    const Rgba diagonalCell = pixelAt(frame, 32 + 8 + 3, 32 + 8 + 3);
    EXPECT_EQ(firstCell.r, 255);
    EXPECT_EQ(firstCell.g, 0);
    EXPECT_EQ(firstCell.b, 255);
    EXPECT_EQ(secondCell.g, 255);
    EXPECT_EQ(diagonalCell.g, 0);
    // Outside the sprite the clear colour stays.
    EXPECT_EQ(pixelAt(frame, 100, 20).r, 0);

    const auto lines = driver.log();
    const auto mentions = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("missing asset: no/such/picture_for_the_renderer.png") != std::string::npos;
    });
    EXPECT_EQ(mentions, 1);
}

TEST(SdlRendererFade, VeilDarkensTheOutgoingSceneHalfwayThroughItsHalf) {
    engine::HeadlessDriver driver(optionsWithRenderer({64.0f, 64.0f}));
    engine::Scene* first = engine::Scene::create();
    engine::Sprite* white = spriteOf(solidImage(255, 255, 255), "white");
    white->setAnchorPoint({0.0f, 0.0f});
    white->setScale(16.0f);
    first->addChild(white);
    driver.runScene(first);
    driver.step();

    driver.director().replaceSceneWithFade(engine::Scene::create(), 1.0);
    // A 1 s fade darkens the outgoing scene over its first half second: a quarter second in, the
    // black veil is half opaque.
    driver.step(15);
    Image frame;
    ASSERT_TRUE(rendererOf(driver).readPixels(frame));
    EXPECT_NEAR(pixelAt(frame, 32, 32).r, 128, 8);
    EXPECT_NEAR(pixelAt(frame, 5, 60).g, 128, 8);
}

TEST(SdlRendererTextures, CopiesAreDroppedWithTheirTexture) {
    engine::HeadlessDriver driver(optionsWithRenderer({64.0f, 64.0f}));
    engine::Scene* scene = engine::Scene::create();
    engine::Sprite* keep = spriteOf(solidImage(10, 200, 10), "keep");
    engine::Sprite* drop = spriteOf(solidImage(200, 10, 10), "drop");
    scene->addChild(keep);
    scene->addChild(drop);
    driver.runScene(scene);
    driver.step();
    EXPECT_EQ(rendererOf(driver).cachedTextureCount(), 2u);

    drop->removeFromParent(); // the last owner of its texture
    driver.step();
    EXPECT_EQ(rendererOf(driver).cachedTextureCount(), 1u);
    EXPECT_EQ(rendererOf(driver).lastFrameStats().copies, 1);
}

TEST(SdlRendererCapture, ThreadedCaptureWritesTheDrawnFrame) {
    engine::HeadlessDriver driver(optionsWithRenderer({64.0f, 32.0f}));
    engine::Scene* scene = engine::Scene::create();
    engine::Sprite* left = spriteOf(solidImage(250, 20, 20), "left");
    left->setAnchorPoint({0.0f, 0.0f});
    left->setScale(8.0f); // the left half, 32 x 32
    scene->addChild(left);
    driver.runScene(scene);

    bool called = false;
    bool succeeded = false;
    std::string written;
    driver.director().captureScreen(
        [&](bool ok, const std::string& path) {
            called = true;
            succeeded = ok;
            written = path;
        },
        "capture.png");
    driver.step();
    driver.director().finishCaptures();
    driver.step(); // the completion comes on the main thread's next frame
    ASSERT_TRUE(called);
    ASSERT_TRUE(succeeded) << written;

    std::ifstream file(written, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()};
    Image image;
    ASSERT_TRUE(engine::decodeImage(engine::testPictures(), bytes.data(), bytes.size(), image));
    ASSERT_EQ(image.width, 64);
    ASSERT_EQ(image.height, 32);
    EXPECT_EQ(pixelAt(image, 5, 5).r, 250);
    EXPECT_EQ(pixelAt(image, 40, 5).r, 0);
    EXPECT_EQ(pixelAt(image, 40, 5).a, 255);
}

TEST(SdlRendererFrames, NothingToReadBeforeTheFirstFrameAndSurfaceFollowsTheDesignSize) {
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::create({768.0f, 1024.0f});
    ASSERT_NE(renderer, nullptr);
    Image image;
    EXPECT_FALSE(renderer->readPixels(image));
    EXPECT_EQ(renderer->surface()->w, 768);
    EXPECT_EQ(renderer->surface()->h, 1024);

    engine::FrameDrawList frame;
    frame.designSize = {32.0f, 48.0f};
    frame.clearColor = {0.0f, 1.0f, 0.0f, 1.0f};
    renderer->render(frame);
    ASSERT_TRUE(renderer->readPixels(image));
    EXPECT_EQ(image.width, 32);
    EXPECT_EQ(image.height, 48);
    EXPECT_EQ(pixelAt(image, 31, 47).g, 255);
    EXPECT_EQ(pixelAt(image, 31, 47).a, 255);
}

TEST(SdlRendererFrames, OnDemandDrawsOnlyWhenThePixelsAreAskedFor) {
    std::unique_ptr<SdlRenderer> renderer = SdlRenderer::create({32.0f, 32.0f});
    ASSERT_NE(renderer, nullptr);
    renderer->setDrawOnDemand(true);
    engine::FrameDrawList frame;
    frame.designSize = {32.0f, 32.0f};
    frame.clearColor = {0.0f, 0.0f, 1.0f, 1.0f};
    engine::DrawQuad red;
    red.size = {16.0f, 32.0f};
    red.color = {1.0f, 0.0f, 0.0f, 1.0f};
    frame.quads.push_back(red);
    renderer->render(frame);
    EXPECT_EQ(renderer->lastFrameStats().copies, 0) << "nothing is drawn until someone looks";

    // The list handed over may go away: the renderer keeps what it needs.
    frame.quads.clear();
    Image image;
    ASSERT_TRUE(renderer->readPixels(image));
    EXPECT_EQ(renderer->lastFrameStats().copies, 1);
    EXPECT_EQ(pixelAt(image, 4, 4).r, 255);
    EXPECT_EQ(pixelAt(image, 28, 4).b, 255);

    // A texture the waiting frame does not name may go: the frame (now empty) is still drawn.
    renderer->render(frame);
    renderer->forgetTexture(12345);
    ASSERT_TRUE(renderer->readPixels(image));
    EXPECT_EQ(pixelAt(image, 4, 4).r, 0) << "the empty frame, drawn";
}

TEST(SdlRendererFrames, AnOpaqueBackdropOverBlackIsCopiedDarkenedAndLooksBlended) {
    // A full-screen opaque picture at opacity 100 first in the frame, as the carousel has it.
    Image backdrop;
    backdrop.width = 32;
    backdrop.height = 32;
    backdrop.pixels.resize(32 * 32 * 4);
    for (std::size_t i = 0; i < backdrop.pixels.size(); i += 4) {
        backdrop.pixels[i] = static_cast<std::uint8_t>(i % 251);
        backdrop.pixels[i + 1] = 200;
        backdrop.pixels[i + 2] = 40;
        backdrop.pixels[i + 3] = 255;
    }
    const engine::RefPtr<engine::Texture> texture =
        engine::Texture::createFromImage(backdrop, "backdrop", false);
    engine::AutoreleasePool::instance().drain(); // no director runs a frame here: the RefPtr owns it
    engine::DrawQuad quad;
    quad.texture = texture.get();
    quad.source = {0.0f, 0.0f, 32.0f, 32.0f};
    quad.size = {32.0f, 32.0f};
    quad.color = {1.0f, 1.0f, 1.0f, 100.0f / 255.0f};

    const auto draw = [&](bool blendedAfterAnEmptyQuad, SdlRenderer::FrameStats& stats) {
        std::unique_ptr<SdlRenderer> renderer = SdlRenderer::create({32.0f, 32.0f});
        engine::FrameDrawList frame;
        frame.designSize = {32.0f, 32.0f};
        if (blendedAfterAnEmptyQuad) {
            engine::DrawQuad nothing;
            nothing.size = {1.0f, 1.0f};
            nothing.color = {0.0f, 0.0f, 0.0f, 0.0f};
            frame.quads.push_back(nothing);
        }
        frame.quads.push_back(quad);
        renderer->render(frame);
        stats = renderer->lastFrameStats();
        Image out;
        EXPECT_TRUE(renderer->readPixels(out));
        return out;
    };
    SdlRenderer::FrameStats fast;
    SdlRenderer::FrameStats blended;
    const Image a = draw(false, fast);
    const Image b = draw(true, blended);
    EXPECT_EQ(fast.copies, 1);
    ASSERT_EQ(a.pixels.size(), b.pixels.size());
    int worst = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        worst = std::max(worst, std::abs(int(a.pixels[i]) - int(b.pixels[i])));
    }
    EXPECT_LE(worst, 1) << "the copy must look like the blend";
    EXPECT_NEAR(pixelAt(a, 3, 3).g, 200 * 100 / 255, 1);
}

} // namespace
