// The texture cache decodes through the director's codec, in the renderer's pixel format, and at a
// density above one reads the pictures drawn for it.
#include "PictureBytes.hpp"
#include "engine/null/NullPictureCodec.hpp"
#include "engine/null/NullRenderer.hpp"
#include "engine/pictures/PngTiffCodec.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/TextureCache.hpp"
#include "engine/testing/HeadlessDriver.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <unistd.h>
#include <utility>

namespace {

using engine::PixelFormat;

/// A folder of pictures written by the test, removed afterwards.
class PictureFolder {
public:
    // The process id keeps test programs running side by side apart, and the counter keeps apart
    // the folders made within one process, so no test sees another's pictures.
    PictureFolder()
        : root_(std::filesystem::temp_directory_path() /
                ("lumirelle-pictures-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++))) {
        std::filesystem::create_directories(root_);
    }
    // Uses the overload that reports through an error code: a folder that cannot be removed must
    // not throw out of a destructor.
    ~PictureFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    // A copy would name the same folder, and whichever of the two was destroyed first would delete
    // the pictures under the other.
    PictureFolder(const PictureFolder&) = delete;
    PictureFolder& operator=(const PictureFolder&) = delete;

    /// A picture of `width` x `height` of one colour.
    void write(const std::string& name, int width, int height,
               std::vector<std::uint16_t> rgba = {10, 20, 30, 255}) {
        picturebytes::Png png{width, height, 8, 6, false, {}, {}, {}};
        for (int i = 0; i < width * height; ++i) {
            png.samples.insert(png.samples.end(), rgba.begin(), rgba.end());
        }
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // on disk before a test asks the cache for it. Binary mode keeps the bytes from being
        // translated.
        std::ofstream(root_ / name, std::ios::binary) << png.bytes();
    }
    std::string root() const { return root_.string(); }

private:
    // One number shared by every folder of the process. It is returned by reference so that the
    // constructor can increment it in place.
    static int& counter() {
        static int next = 0;
        return next;
    }
    std::filesystem::path root_;
};

// Points the asset root at the folder, which is how plain names such as "card.png" find the
// pictures written by a test. The tests declare the folder before the driver, so it is removed
// only after the driver has gone.
engine::HeadlessOptions optionsFor(const PictureFolder& folder) {
    engine::HeadlessOptions options;
    options.designSize = {768.0f, 1024.0f};
    options.assetRoot = folder.root();
    return options;
}

TEST(TextureCacheDensity, AtDensityOneThePlainPictureIsReadAndItsPixelsArePoints) {
    PictureFolder folder;
    folder.write("card.png", 6, 4);
    folder.write("card@2x.png", 12, 8);
    folder.write("only@2x.png", 10, 10);
    engine::HeadlessDriver driver(optionsFor(folder));
    engine::TextureCache& cache = driver.director().getTextureCache();
    EXPECT_EQ(cache.density(), 1.0f);
    engine::Texture* card = cache.addImage("card.png");
    EXPECT_EQ(card->getPixelsWide(), 6);
    EXPECT_EQ(card->getDensity(), 1.0f);
    EXPECT_EQ(card->getContentSize().width, 6.0f);
    EXPECT_EQ(card->getContentSize().height, 4.0f);
    // A picture that exists only at twice the density is not looked for at one.
    EXPECT_TRUE(cache.addImage("only.png")->isPlaceholder());
}

TEST(TextureCacheDensity, AboveOneThePictureDrawnAtTwiceTheDensityIsReadWhenThereIsOne) {
    PictureFolder folder;
    folder.write("card.png", 6, 4);
    folder.write("card@2x.png", 12, 8);
    folder.write("plain.png", 5, 3);
    folder.write("only@2x.png", 10, 6);
    folder.write("broken@2x.png", 1, 1);
    // Overwrites the valid picture written just above with text. The file is still found but
    // cannot be decoded, so the cache has to go on to broken.png, whose 7 pixels are scaled to 14.
    std::ofstream(std::filesystem::path(folder.root()) / "broken@2x.png", std::ios::binary)
        << "not a picture";
    folder.write("broken.png", 7, 7);
    struct Case {
        float density;
        const char* file;
        int pixelsWide;
        // The density the texture really has, its pixels divided by its points, which whole pixels
        // can push away from the one asked for. At 1.3 the card needs 6 * 1.3 = 7.8 pixels, gets 8
        // and has density 8 / 6; at 0.5 the plain picture needs 2.5, gets 3 and has 3 / 5 = 0.6.
        float textureDensity;
        float pointsWide, pointsHigh;
    };
    // Where the screen's density is not the one a picture was drawn at, the picture is scaled to
    // it once (whole pixels, its points kept).
    for (const Case& c :
         {Case{2.0f, "card.png", 12, 2.0f, 6.0f, 4.0f}, Case{1.5f, "card.png", 9, 1.5f, 6.0f, 4.0f},
          Case{1.3f, "card.png", 8, 8.0f / 6.0f, 6.0f, 4.0f}, Case{3.0f, "card.png", 18, 3.0f, 6.0f, 4.0f},
          Case{2.0f, "plain.png", 10, 2.0f, 5.0f, 3.0f}, Case{0.5f, "plain.png", 3, 0.6f, 5.0f, 3.0f},
          Case{2.0f, "only.png", 10, 2.0f, 5.0f, 3.0f}, Case{2.0f, "broken.png", 14, 2.0f, 7.0f, 7.0f}}) {
        SCOPED_TRACE(std::string(c.file) + " at " + std::to_string(c.density));
        // A new driver for each case means an empty cache, so the picture is read at this density
        // and not carried over from the one before.
        engine::HeadlessDriver driver(optionsFor(folder));
        engine::TextureCache& cache = driver.director().getTextureCache();
        cache.setDensity(c.density);
        engine::Texture* texture = cache.addImage(c.file);
        EXPECT_FALSE(texture->isPlaceholder());
        EXPECT_EQ(texture->getPixelsWide(), c.pixelsWide);
        EXPECT_EQ(texture->getDensity(), c.textureDensity);
        EXPECT_EQ(texture->getContentSize().width, c.pointsWide);
        EXPECT_EQ(texture->getContentSize().height, c.pointsHigh);
        // Kept under the name asked for.
        EXPECT_EQ(texture->path(), c.file);
        EXPECT_EQ(cache.getTextureForKey(c.file), texture);
    }
}

TEST(TextureCacheDensity, ASpriteIsAsLargeInPointsAtEveryDensityAndDrawsEveryPixel) {
    PictureFolder folder;
    folder.write("card.png", 6, 4);
    folder.write("card@2x.png", 12, 8);
    engine::HeadlessDriver driver(optionsFor(folder));
    engine::TextureCache& cache = driver.director().getTextureCache();
    for (const float density : {1.0f, 2.0f}) {
        SCOPED_TRACE(density);
        // The driver and its cache are kept for both rounds, so the second one covers a card that
        // was loaded at density 1 and then changed to 2.
        cache.setDensity(density);
        engine::Scene* scene = engine::Scene::create();
        engine::Sprite* sprite = engine::Sprite::create("card.png");
        sprite->setPosition({100.0f, 200.0f});
        scene->addChild(sprite);
        driver.runScene(scene);
        driver.step();
        EXPECT_EQ(sprite->getContentSize().width, 6.0f);
        EXPECT_EQ(sprite->getContentSize().height, 4.0f);
        const engine::Rect box = engine::HeadlessDriver::screenBox(sprite);
        EXPECT_EQ(box.size.width, 6.0f);
        // The sprite stands with its middle at x 100 and is 6 points wide, so its left edge is at
        // 100 - 3 = 97 at either density.
        EXPECT_EQ(box.origin.x, 97.0f);
        const engine::FrameDrawList& frame = driver.director().lastDrawList();
        ASSERT_EQ(frame.quads.size(), 1u);
        EXPECT_EQ(frame.quads[0].size.width, 6.0f);
        EXPECT_EQ(frame.quads[0].size.height, 4.0f);
        // The quad's size is in points but its source rectangle is in texture pixels, so only the
        // source doubles: 12 x 8 pixels drawn into 6 x 4 points.
        EXPECT_EQ(frame.quads[0].source.size.width, density == 1.0f ? 6.0f : 12.0f);
        EXPECT_EQ(frame.quads[0].source.size.height, density == 1.0f ? 4.0f : 8.0f);
    }
}

TEST(TextureCacheDensity, ChangingTheDensityReadsThePicturesInUseAgainInPlaceAndForgetsTheRest) {
    PictureFolder folder;
    folder.write("card.png", 6, 4);
    folder.write("card@2x.png", 12, 8);
    folder.write("idle.png", 3, 3);
    engine::HeadlessDriver driver(optionsFor(folder));
    engine::TextureCache& cache = driver.director().getTextureCache();
    // This reference is what marks the card as in use when the density changes. The idle picture
    // below is loaded without one.
    engine::RefPtr<engine::Texture> card = cache.addImage("card.png");
    cache.addImage("idle.png");
    // Only the cache holds the idle picture once the frame's pool lets it go.
    engine::AutoreleasePool::instance().drain();
    const std::uint64_t firstId = card->id();
    cache.setDensity(2.0f);
    // The same texture, so whatever shows it follows; new pixels under a new id, the same points.
    EXPECT_EQ(cache.getTextureForKey("card.png"), card.get());
    EXPECT_EQ(card->getPixelsWide(), 12);
    EXPECT_EQ(card->getDensity(), 2.0f);
    EXPECT_EQ(card->getContentSize().width, 6.0f);
    EXPECT_NE(card->id(), firstId);
    EXPECT_EQ(cache.getTextureForKey("idle.png"), nullptr);
    cache.setDensity(1.5f);
    EXPECT_EQ(card->getPixelsWide(), 9);
    EXPECT_EQ(card->getContentSize().height, 4.0f);
    // The same density again keeps what is loaded; NaN is one, and a density is held to 0.25..4.
    const std::uint64_t keptId = card->id();
    cache.setDensity(1.5f);
    // An unchanged id shows that nothing was read again: the reload at 2.0 above gave the texture
    // a new one.
    EXPECT_EQ(card->id(), keptId);
    for (const auto& [asked, held] : {std::pair{std::numeric_limits<float>::quiet_NaN(), 1.0f},
                                      std::pair{0.5f, 0.5f}, std::pair{0.1f, 0.25f}, std::pair{9.0f, 4.0f}}) {
        // The requests run one after another on the same cache, so each starts from the density
        // held before it.
        cache.setDensity(asked);
        EXPECT_EQ(cache.density(), held) << asked;
    }
}

TEST(TextureCacheDensity, APictureScaledToTheScreensDensityIsDrawnTexelForPixel) {
    PictureFolder folder;
    folder.write("card@2x.png", 12, 8);
    folder.write("card.png", 6, 4);
    engine::HeadlessDriver driver(optionsFor(folder));
    engine::TextureCache& cache = driver.director().getTextureCache();
    cache.setDensity(1.5f);
    engine::Scene* scene = engine::Scene::create();
    engine::Sprite* sprite = engine::Sprite::create("card.png");
    // The card is 6 x 4 points around this position, so its box starts at (98, 200), which at 1.5
    // pixels a point is pixel (147, 300). Both are whole, so its edges fall between pixels.
    sprite->setPosition({101.0f, 202.0f});
    scene->addChild(sprite);
    driver.runScene(scene);
    driver.step();
    const engine::FrameDrawList& frame = driver.director().lastDrawList();
    ASSERT_EQ(frame.quads.size(), 1u);
    // 6 x 4 points on a screen of 1.5 pixels a point are 9 x 6 pixels, and so is the picture.
    EXPECT_EQ(frame.quads[0].size.width * 1.5f, 9.0f);
    EXPECT_EQ(frame.quads[0].source.size.width, 9.0f);
    EXPECT_EQ(frame.quads[0].source.size.height, 6.0f);
}

/// A renderer that draws premultiplied pixels.
class PremultipliedRenderer : public engine::NullRenderer {
public:
    // Only the format it reports differs from the null renderer; that answer is all the cache
    // needs to choose how pictures are decoded.
    PixelFormat textureFormat() const override { return PixelFormat::PremultipliedRgba; }
};

TEST(TextureCachePixelFormat, PicturesAreDecodedInTheRenderersFormat) {
    PictureFolder folder;
    folder.write("glass.png", 2, 2, {200, 100, 50, 128});
    // Encoded once, outside the loop: the file's bytes are the same for both renderers and only
    // the decoded pixels differ.
    const std::string bytes = picturebytes::Png{1, 1, 8, 6, false, {}, {}, {90, 60, 30, 51}}.bytes();
    struct Case {
        bool premultiplied;
        std::vector<std::uint8_t> file, memory;
    };
    // Premultiplying scales each colour by alpha / 255 and rounds it. For the file, 200 * 128 /
    // 255 = 100.4 gives 100, and 100 and 50 give 50 and 25; for the memory picture 51 / 255 is a
    // fifth, so 90, 60, 30 become 18, 12, 6. Alpha itself is unchanged.
    for (const Case& c : {Case{false, {200, 100, 50, 128}, {90, 60, 30, 51}},
                          Case{true, {100, 50, 25, 128}, {18, 12, 6, 51}}}) {
        SCOPED_TRACE(c.premultiplied);
        engine::HeadlessOptions options = optionsFor(folder);
        if (c.premultiplied) {
            options.renderer = std::make_unique<PremultipliedRenderer>();
        }
        // The options own the renderer through a unique pointer, so they have to be moved in.
        engine::HeadlessDriver driver(std::move(options));
        engine::TextureCache& cache = driver.director().getTextureCache();
        const PixelFormat format =
            c.premultiplied ? PixelFormat::PremultipliedRgba : PixelFormat::StraightRgba;
        EXPECT_EQ(cache.pixelFormat(), format);
        const engine::Image& file = cache.addImage("glass.png")->image();
        EXPECT_EQ(file.format, format);
        // The picture is one colour throughout, so its first pixel, four bytes, stands for all of
        // them.
        EXPECT_EQ(std::vector<std::uint8_t>(file.pixels.begin(), file.pixels.begin() + 4), c.file);
        engine::Texture* memory = cache.addImageFromMemory("drop", picturebytes::data(bytes), bytes.size());
        ASSERT_NE(memory, nullptr);
        EXPECT_EQ(memory->image().pixels, c.memory);
        // The placeholder is opaque: the same in both formats, and says which it is.
        const engine::Image& missing = cache.addImage("missing.png")->image();
        EXPECT_EQ(missing.format, format);
        EXPECT_EQ(missing.pixels[1], 0);
        // A renderer swapped in later has the pictures loaded after it decoded in its format.
        driver.director().setRenderer(std::make_unique<engine::NullRenderer>());
        // This says something only in the premultiplied round; in the other the format was
        // straight already.
        EXPECT_EQ(cache.pixelFormat(), PixelFormat::StraightRgba);
    }
}

TEST(TextureCacheCodec, AHostWithNoPicturesShowsThePlaceholderForEveryPicture) {
    PictureFolder folder;
    folder.write("card.png", 6, 4);
    engine::HeadlessOptions options = optionsFor(folder);
    options.pictures = std::make_unique<engine::NullPictureCodec>();
    engine::HeadlessDriver driver(std::move(options));
    engine::TextureCache& cache = driver.director().getTextureCache();
    engine::Texture* card = cache.addImage("card.png");
    // The file exists and is a valid picture, so it is the codec's refusal alone that leads to the
    // placeholder and to the "missing asset" line in the log.
    EXPECT_TRUE(card->isPlaceholder());
    EXPECT_EQ(card->getPixelsWide(), 64);
    EXPECT_TRUE(driver.logContains("missing asset: card.png"));
    const std::string bytes = picturebytes::Png{1, 1, 8, 6, false, {}, {}, {1, 2, 3, 4}}.bytes();
    // Bytes from memory get no placeholder: the caller receives null and has to check for it,
    // unlike with addImage.
    EXPECT_EQ(cache.addImageFromMemory("drop", picturebytes::data(bytes), bytes.size()), nullptr);
    // The free functions go through the director's codec too while it runs.
    engine::Image image;
    EXPECT_FALSE(engine::decodeImage(picturebytes::data(bytes), bytes.size(), image));
    std::string error;
    EXPECT_FALSE(engine::writePng(card->image(), folder.root() + "/out.png", error));
    EXPECT_NE(error.find("encodes no pictures"), std::string::npos) << error;
    // The refusal must come before the output file is created, or an empty picture would be left
    // behind.
    EXPECT_FALSE(std::filesystem::exists(folder.root() + "/out.png"));
}

// With no engine running there is no codec to fall back on: the calls that name none fail and
// say so, and the same bytes go through a codec that is named.
TEST(TextureCacheCodec, WithoutADirectorOnlyANamedCodecReadsAndWritesPictures) {
    // Makes sure no director is running, since the free functions would otherwise borrow its
    // codec.
    engine::Director::destroyInstance();
    const std::string bytes = picturebytes::Png{2, 1, 8, 2, false, {}, {}, {1, 2, 3, 4, 5, 6}}.bytes();
    engine::Image image;
    EXPECT_FALSE(engine::decodeImage(picturebytes::data(bytes), bytes.size(), image));
    // The failed call leaves the image empty, not half filled.
    EXPECT_TRUE(image.empty());
    std::string encoded;
    // A well-formed image, 2 x 1 pixels in 8 bytes, so the missing codec is the only reason left
    // for the call to fail.
    EXPECT_FALSE(engine::encodePng(engine::Image{2, 1, std::vector<std::uint8_t>(8, 9)}, encoded));
    std::string error;
    EXPECT_FALSE(engine::writePng(engine::Image{2, 1, std::vector<std::uint8_t>(8, 9)},
                                  "/tmp/never-written.png", error));
    EXPECT_NE(error.find("no picture codec"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists("/tmp/never-written.png"));

    const engine::PngTiffCodec codec;
    ASSERT_TRUE(engine::decodeImage(codec, picturebytes::data(bytes), bytes.size(), image));
    EXPECT_EQ(image.pixels, (std::vector<std::uint8_t>{1, 2, 3, 255, 4, 5, 6, 255}));
    // Encodes what was just decoded and reads it back. PNG is lossless, so the pixels have to
    // match exactly, including the alpha of 255 that the decoder added.
    ASSERT_TRUE(engine::encodePng(codec, image, encoded));
    engine::Image again;
    ASSERT_TRUE(engine::decodeImage(codec, picturebytes::data(encoded), encoded.size(), again));
    EXPECT_EQ(again.pixels, image.pixels);
}

} // namespace
