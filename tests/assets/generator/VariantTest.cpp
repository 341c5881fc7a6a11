// The families of pictures: complete, ten variants that differ from each other in colour and
// in shape, frame pairs that really animate, and worn layers that fit the character they dress.

#include "AssetFiles.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using assets_test::AssetFiles;

// Fills the first %d with `a` and any later one with `b`: "P3_panel_%d_%d.png" with 2 and 7 gives
// "P3_panel_2_7.png". A format with two numbers needs `b` passed, or the default -1 ends up in the
// file name.
std::string name(const std::string& format, int a, int b = -1) {
    std::string out;
    int used = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 'd') {
            out += std::to_string(used == 0 ? a : b);
            ++used;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

/// Each pixel as transparent, dark or light for its own picture (lighter or darker than the
/// picture's mean), so the pattern is the drawing's shape whatever its colours.
std::vector<std::uint8_t> pattern(const engine::Image& img) {
    // Pixels are four bytes each, red, green, blue, alpha, so byte i * 4 + 3 is the alpha of pixel
    // i.
    const std::size_t n = img.pixels.size() / 4;
    std::vector<double> lum(n);
    double sum = 0.0;
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i) {
        lum[i] = 0.3 * img.pixels[i * 4] + 0.59 * img.pixels[i * 4 + 1] + 0.11 * img.pixels[i * 4 + 2];
        // Pixels at alpha 127 or less stay out of the mean, so the colour stored under transparent
        // areas cannot shift the line between dark and light.
        if (img.pixels[i * 4 + 3] > 127) {
            sum += lum[i];
            ++count;
        }
    }
    const double mean = count > 0 ? sum / static_cast<double>(count) : 0.0;
    std::vector<std::uint8_t> out(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        if (img.pixels[i * 4 + 3] > 127) {
            // 2 is light, 1 is dark and the initial 0 stays for transparent. A pixel exactly at
            // the mean counts as dark.
            out[i] = lum[i] > mean ? 2 : 1;
        }
    }
    return out;
}

/// The share of pixels whose pattern differs between two same-sized pictures.
double shapeDifference(const engine::Image& a, const engine::Image& b) {
    const std::vector<std::uint8_t> pa = pattern(a);
    const std::vector<std::uint8_t> pb = pattern(b);
    std::size_t differ = 0;
    // Walks the pixels of `a` and reads `b` at the same index, so both need the same pixel count.
    // That count must not be 0, or the division below yields NaN.
    for (std::size_t i = 0; i < pa.size(); ++i) {
        differ += pa[i] != pb[i] ? 1u : 0u;
    }
    // In a picture of 100 x 100, 20 differing pixels give 0.002.
    return static_cast<double>(differ) / static_cast<double>(pa.size());
}

// Channels run from 0 to 1. The zeros remain as the result for a picture that is wholly
// transparent.
struct MeanColour {
    double r = 0, g = 0, b = 0;
};

// Averages the colour weighted by alpha, so faint pixels count for little. One pixel with red 255
// at alpha 255 and one with red 0 at alpha 85 give r = 1 / (1 + 1/3) = 0.75.
MeanColour meanColour(const engine::Image& img) {
    MeanColour m;
    double weight = 0.0;
    for (std::size_t i = 0; i + 3 < img.pixels.size(); i += 4) {
        const double a = img.pixels[i + 3] / 255.0;
        m.r += a * img.pixels[i] / 255.0;
        m.g += a * img.pixels[i + 1] / 255.0;
        m.b += a * img.pixels[i + 2] / 255.0;
        weight += a;
    }
    if (weight > 0.0) {
        m.r /= weight;
        m.g /= weight;
        m.b /= weight;
    }
    return m;
}

/// The largest difference between two same-sized pictures over any 8 x 8 block (mean of all
/// channels, 0 to 1): a difference a child can see somewhere, not a change spread thin.
double visibleDifference(const engine::Image& a, const engine::Image& b) {
    double best = 0.0;
    // Blocks advance by 4, half their size, so a mark cut by the edge of one block lies further
    // inside a neighbour. A picture under 8 pixels in either direction has no block and gives 0,
    // and up to 3 rows or columns at the far edges can fall outside the last block.
    for (int by = 0; by + 8 <= a.height; by += 4) {
        for (int bx = 0; bx + 8 <= a.width; bx += 4) {
            double sum = 0.0;
            for (int y = by; y < by + 8; ++y) {
                for (int x = bx; x < bx + 8; ++x) {
                    // The index comes from the width of `a` and is used for both pictures, so `b`
                    // must have the same size.
                    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(a.width) +
                                           static_cast<std::size_t>(x)) *
                                          4;
                    for (std::size_t ch = 0; ch < 4; ++ch) {
                        sum += std::fabs(static_cast<double>(a.pixels[i + ch]) -
                                         static_cast<double>(b.pixels[i + ch]));
                    }
                }
            }
            // A block holds 8 x 8 x 4 = 256 channel values of at most 255 each. If 16 of its
            // pixels go from alpha 0 to 255 and nothing else changes, the block scores 16 / 256 =
            // 0.0625.
            best = std::max(best, sum / (255.0 * 256.0));
        }
    }
    return best;
}

/// Mean absolute difference of all channels, 0 to 1.
double pixelDifference(const engine::Image& a, const engine::Image& b) {
    double sum = 0.0;
    // Unlike visibleDifference this averages over the whole picture, so a small change in a large
    // picture scores low. Both pictures need the same size, and at least one pixel.
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        sum += std::fabs(static_cast<double>(a.pixels[i]) - static_cast<double>(b.pixels[i]));
    }
    return sum / (255.0 * static_cast<double>(a.pixels.size()));
}

class VariantTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so a missing manifest is
        // reported as such and not as a long list of missing pictures.
        if (!files.manifestLoaded()) {
            GTEST_FAIL() << "no manifest in " << files.dir();
        }
    }
    AssetFiles files;
};

// One naming scheme; `first` and `last` are both included. With variants above 0 the format takes
// a second number, counted from 1.
struct Family {
    const char* format;
    int first;
    int last;
    int variants; ///< 0 for a single-numbered family
};

TEST_F(VariantTest, EveryFamilyIsCompleteWithOneSizePerCategory) {
    const Family families[] = {
        {"makup_panel_%d_%d.png", 1, 11, 10},
        {"makeup_use_item_%d_%d.png", 1, 11, 10},
        {"P3_panel_%d_%d.png", 1, 7, 10},
        {"P3_char_item_%d_%d.png", 1, 7, 10},
        {"Botam_makup_item_%d.png", 1, 11, 0},
        {"down_penal_tool_%d.png", 1, 7, 0},
        {"Spa_penal_tool_1_%d.png", 1, 12, 0},
        {"use_tool_%d.png", 1, 12, 0},
        {"setting_%d.png", 1, 4, 0},
        {"Level_%d.png", 1, 3, 0},
        {"Level_%d_1.png", 1, 3, 0},
        {"mask_%d.png", 1, 3, 0},
        {"Dirt_%d.png", 1, 2, 0},
        {"dressup_body_%d.png", 1, 1, 0},
    };
    for (const Family& f : families) {
        for (int n = f.first; n <= f.last; ++n) {
            // Single-numbered pictures are checked for presence alone, with EXPECT, so one run
            // lists every gap among them up to a fatal failure.
            if (f.variants == 0) {
                EXPECT_NE(files.entry(name(f.format, n)), nullptr) << name(f.format, n);
                continue;
            }
            // Variant 1 sets the size for its own category. Different categories of a family may
            // differ in size.
            const std::string first = name(f.format, n, 1);
            for (int v = 1; v <= f.variants; ++v) {
                const std::string file = name(f.format, n, v);
                // Fatal, because the size checks below need the picture; it ends the whole test,
                // not just this family.
                ASSERT_NE(files.entry(file), nullptr) << file << " is missing";
                EXPECT_EQ(files.image(file).width, files.image(first).width) << file;
                EXPECT_EQ(files.image(file).height, files.image(first).height) << file;
            }
        }
    }
}

// Categories count from 1 to `categories`; the tests that use this type go through ten variants in
// each.
struct WornFamily {
    const char* format;
    int categories;
};

TEST_F(VariantTest, TenWornVariantsDifferInShapeAndInColour) {
    const WornFamily families[] = {{"makeup_use_item_%d_%d.png", 11}, {"P3_char_item_%d_%d.png", 7}};
    for (const WornFamily& f : families) {
        for (int n = 1; n <= f.categories; ++n) {
            for (int v = 1; v <= 10; ++v) {
                // Starting at v + 1 compares each pair once and no picture with itself: 45 pairs
                // per category.
                for (int w = v + 1; w <= 10; ++w) {
                    const std::string a = name(f.format, n, v);
                    const std::string b = name(f.format, n, w);
                    // Both references are held together, so fetching the second picture must leave
                    // the first one valid.
                    const engine::Image& ia = files.image(a);
                    const engine::Image& ib = files.image(b);
                    // shapeDifference indexes both patterns by the size of the first, so unequal
                    // sizes must stop the test here.
                    ASSERT_EQ(ia.pixels.size(), ib.pixels.size()) << a << " / " << b;
                    // Shape: the drawn area differs by a share of the picture that shows.
                    EXPECT_GT(shapeDifference(ia, ib), 0.002) << a << " and " << b << " have the same shape";
                    const MeanColour ca = meanColour(ia);
                    const MeanColour cb = meanColour(ib);
                    const double colour =
                        std::fabs(ca.r - cb.r) + std::fabs(ca.g - cb.g) + std::fabs(ca.b - cb.b);
                    // The sum of three channel differences runs from 0 to 3. A mean red that moves
                    // 8 of 255 levels, with the rest equal, gives 0.031 and just passes.
                    EXPECT_GT(colour, 0.03) << a << " and " << b << " have the same colours";
                }
            }
        }
    }
}

// Judges each pair by its most different block, so one clear local change is enough. The limit of
// 0.045 equals about 11.5 of a block's 256 channel values changing fully. It relies on the equal
// sizes that the family test checks.
TEST_F(VariantTest, ListPicturesOfAFamilyAreAllDifferent) {
    const WornFamily families[] = {{"makup_panel_%d_%d.png", 11}, {"P3_panel_%d_%d.png", 7}};
    for (const WornFamily& f : families) {
        for (int n = 1; n <= f.categories; ++n) {
            for (int v = 1; v <= 10; ++v) {
                for (int w = v + 1; w <= 10; ++w) {
                    const std::string a = name(f.format, n, v);
                    const std::string b = name(f.format, n, w);
                    EXPECT_GT(visibleDifference(files.image(a), files.image(b)), 0.045) << a << " and " << b;
                }
            }
        }
    }
}

TEST_F(VariantTest, FramePairsDifferSoTheyAnimate) {
    const std::pair<const char*, const char*> pairs[] = {
        {"main_eye_bg.png", "main_eye_close_bg.png"},
        {"main_eye_bg_1.png", "main_eye_close_bg_1.png"},
        {"main_eye_bg_2.png", "main_eye_close_bg_2.png"},
        {"main_eye_bg_3.png", "main_eye_close_bg_3.png"},
        {"main_title.png", "main_title_1.png"},
        {"main_title_1.png", "main_title_2.png"},
        {"main_title.png", "main_title_2.png"},
        {"Level_1.png", "Level_1_1.png"},
        {"Level_2.png", "Level_2_1.png"},
        {"Level_3.png", "Level_3_1.png"},
        {"use_tool_10.png", "use_tool_10_1.png"},
        {"setting_3.png", "Setting_3_off.png"},
        {"sounodn.png", "soundof.png"},
    };
    for (const auto& [a, b] : pairs) {
        const engine::Image& ia = files.image(a);
        const engine::Image& ib = files.image(b);
        // Both dimensions must match before pixelDifference, which reads the two pictures at the
        // same byte index.
        ASSERT_EQ(ia.width, ib.width) << a << " / " << b;
        ASSERT_EQ(ia.height, ib.height) << a << " / " << b;
        // The limit is low because the mean covers the whole picture: in 100 x 100 pixels, 0.001
        // equals 40 of the 40000 channel values changing fully.
        EXPECT_GT(pixelDifference(ia, ib), 0.001) << a << " and " << b << " look the same";
    }
}

// A named point in screen units with y upwards: the crown in the hair test lies at 790, above the
// eyes at 604 and the lips at 446.
struct ScreenPoint {
    double x;
    double y;
    const char* what;
};

TEST_F(VariantTest, HairFramesTheFaceAndLeavesItsFeaturesClear) {
    struct Case {
        const char* format;
        int category;
        // The place the layer is put on the screen, handed to alphaAtScreen with each point. The
        // points are in screen units too, so they hold for all ten variants.
        double anchorX, anchorY;
        std::vector<ScreenPoint> clear;
        ScreenPoint covered; ///< the crown of the head
    };
    const Case cases[] = {
        {"makeup_use_item_%d_%d.png",
         1,
         344,
         400,
         {{280, 604, "left eye"},
          {448, 604, "right eye"},
          {364, 446, "lips"},
          {364, 520, "nose"},
          {280, 665, "brow"}},
         {364, 790, "crown"}},
        {"P3_char_item_%d_%d.png",
         2,
         342,
         813,
         {{315, 828, "left eye"}, {375, 828, "right eye"}, {345, 787, "mouth"}},
         {345, 900, "crown"}},
    };
    for (const Case& c : cases) {
        for (int v = 1; v <= 10; ++v) {
            const std::string f = name(c.format, c.category, v);
            for (const ScreenPoint& p : c.clear) {
                // Exactly 0 is asked for, so the slightest tint over a feature fails. So does a
                // point outside the picture, for which alphaAtScreen gives -1.
                EXPECT_EQ(files.alphaAtScreen(f, c.anchorX, c.anchorY, p.x, p.y), 0)
                    << f << " covers the " << p.what;
            }
            EXPECT_EQ(files.alphaAtScreen(f, c.anchorX, c.anchorY, c.covered.x, c.covered.y), 255)
                << f << " leaves the " << c.covered.what << " bare";
        }
    }
}

TEST_F(VariantTest, MakeupEyesShowThroughThePortraitOntoTheWhitesAndIrises) {
    for (const ScreenPoint& eye : {ScreenPoint{280, 604, "left"}, ScreenPoint{448, 604, "right"}}) {
        // The portrait must be fully transparent at the eye's centre and fully opaque 60 units
        // below it, so the opening exists and ends before the cheek.
        EXPECT_EQ(files.alphaAtScreen("macup_char_1.png", 380, 482, eye.x, eye.y), 0) << eye.what << " eye";
        EXPECT_EQ(files.alphaAtScreen("macup_char_1.png", 380, 482, eye.x, eye.y - 60), 255)
            << eye.what << " cheek";
        EXPECT_EQ(files.alphaAtScreen("mack_Eye_Back.png", 362, 605, eye.x + 30, eye.y + 20), 255)
            << eye.what;
        for (int v = 1; v <= 10; ++v) {
            const std::string f = name("makeup_use_item_%d_%d.png", 3, v);
            // Samples slightly towards the middle of the face, whose line is x = 364: the left eye
            // at 280 is read at 283, the right one at 448 is read at 445, both at y 602.
            EXPECT_EQ(files.alphaAtScreen(f, 362, 600, eye.x + (eye.x < 364 ? 3 : -3), eye.y - 2), 255) << f;
        }
    }
}

TEST_F(VariantTest, FaceLayersLieOnTheFace) {
    struct Case {
        int category;
        double anchorX, anchorY;
        ScreenPoint on;
    };
    // A point each variant of the layer draws on, and one off the face it leaves alone.
    const Case cases[] = {{2, 370, 475, {250, 500, "left cheek"}},
                          {6, 368, 442, {364, 446, "mouth"}},
                          {7, 365, 665, {280, 660, "left brow"}}};
    for (const Case& c : cases) {
        for (int v = 1; v <= 10; ++v) {
            const std::string f = name("makeup_use_item_%d_%d.png", c.category, v);
            int best = 0;
            // Searches 7 x 9 points around the target and keeps the strongest alpha, so variants
            // may place their strokes a little differently. Points outside the picture give -1 and
            // cannot raise the starting 0.
            for (int dx = -12; dx <= 12; dx += 4) {
                for (int dy = -16; dy <= 16; dy += 4) {
                    best = std::max(best,
                                    files.alphaAtScreen(f, c.anchorX, c.anchorY, c.on.x + dx, c.on.y + dy));
                }
            }
            // 60 of 255 is about 24 percent opacity, which lets translucent makeup pass.
            EXPECT_GT(best, 60) << f << " draws nothing on the " << c.on.what;
        }
    }
}

TEST_F(VariantTest, SpaFaceCarriesItsBlemishesAndTheTowelAndMasksLeaveThemInView) {
    const ScreenPoint pimples[] = {{295, 583, "pimple 1"}, {300, 484, "pimple 2"}, {482, 504, "pimple 3"},
                                   {492, 585, "pimple 4"}, {450, 785, "pimple 5"}, {334, 766, "pimple 6"},
                                   {410, 443, "pimple 7"}};
    const ScreenPoint features[] = {{269, 614, "left shadow"}, {455, 613, "right shadow"},
                                    {263, 715, "right brow"},  {469, 715, "left brow"},
                                    {366, 628, "nose bridge"}, {387, 590, "nose"},
                                    {267, 647, "left eye"},    {466, 647, "right eye"}};
    for (const ScreenPoint& p : pimples) {
        EXPECT_EQ(files.alphaAtScreen("spa_char.png", 380, 519, p.x, p.y), 255)
            << p.what << " is off the face";
        // The towel on the head never hides a pimple, nor anything else of the face.
        for (double dx : {-12.0, 0.0, 12.0}) {
            // Together with dx this tests nine points, the pimple's centre and 12 units to each
            // side, so the towel must keep clear of its surroundings as well.
            for (double dy : {-12.0, 0.0, 12.0}) {
                // Outside the towel's picture (-1) is uncovered too.
                EXPECT_LE(files.alphaAtScreen("spa_towel.png", 353, 775, p.x + dx, p.y + dy), 0)
                    << "the towel covers " << p.what;
            }
        }
    }
    for (const ScreenPoint& p : features) {
        EXPECT_EQ(files.alphaAtScreen("spa_char.png", 380, 519, p.x, p.y), 255)
            << p.what << " is off the face";
        // Stricter than for the pimples: -1 fails here, so each feature must lie inside the
        // towel's picture and be transparent there.
        EXPECT_EQ(files.alphaAtScreen("spa_towel.png", 353, 775, p.x, p.y), 0)
            << "the towel covers the " << p.what;
    }
    // The masks cover the cheeks and leave the eyes open, where the pads go.
    const double maskAt[4][2] = {{0, 0}, {371, 605}, {368, 624}, {368, 624}};
    // `m` is both the number in the file name and the row of maskAt; row 0 is a filler that keeps
    // the two in step.
    for (int m = 1; m <= 3; ++m) {
        const std::string f = "mask_" + std::to_string(m) + ".png";
        // These two points are pimples 1 and 3 from the list above, and the two below are its
        // eyes, so a change there belongs here too.
        EXPECT_EQ(files.alphaAtScreen(f, maskAt[m][0], maskAt[m][1], 295, 583), 255) << f;
        EXPECT_EQ(files.alphaAtScreen(f, maskAt[m][0], maskAt[m][1], 482, 504), 255) << f;
        EXPECT_EQ(files.alphaAtScreen(f, maskAt[m][0], maskAt[m][1], 267, 647), 0)
            << f << " covers the left eye";
        EXPECT_EQ(files.alphaAtScreen(f, maskAt[m][0], maskAt[m][1], 466, 647), 0)
            << f << " covers the right eye";
    }
}

struct ToolEnd {
    const char* file;
    double x; ///< the working end, from the picture's centre, y up
    double y;
    // Half the side of the searched square: a reach of 8 covers 17 x 17 pixels.
    double reach; ///< how far from it drawn pixels must be found
};

TEST_F(VariantTest, ToolsAreDrawnWithTheirWorkingEndWhereTheProbeGoes) {
    // Offsets from each picture's centre: the pimple wand's tip 105 left and 8 below the finger,
    // the tweezers' 120 right and 5 above (the picture sits 40 right of the finger), the
    // shadow remover's 90 left and 10 above, the steamer's nozzle 150 above; the shower head
    // (its picture 40 left of and 50 above the finger) sprays from 60 left and 110 above.
    const ToolEnd ends[] = {
        {"use_tool_6.png", -105, -8, 8}, {"use_tool_10.png", 80, 4, 6},   {"use_tool_10_1.png", 80, 4, 6},
        {"use_tool_11.png", -90, 10, 6}, {"use_tool_5.png", -1, 150, 12}, {"use_tool_2.png", -20, 60, 10},
        {"use_tool_4.png", -20, 60, 10}, {"use_tool_9.png", -20, 60, 10}, {"use_tool_1.png", 0, 0, 4},
        {"use_tool_3.png", 0, 0, 4},     {"use_tool_7.png", 0, 0, 4},     {"use_tool_12.png", 0, 0, 4}};
    for (const ToolEnd& e : ends) {
        const engine::Image& img = files.image(e.file);
        ASSERT_FALSE(img.empty()) << e.file;
        // Divides by 2.0 so that an odd size keeps its half pixel until the final cast.
        const double cx = img.width / 2.0;
        const double cy = img.height / 2.0;
        int found = 0;
        for (int dx = -static_cast<int>(e.reach); dx <= e.reach; ++dx) {
            for (int dy = -static_cast<int>(e.reach); dy <= e.reach; ++dy) {
                const int px = static_cast<int>(cx + e.x + dx);
                // Rows count downwards while the offsets have y up, hence the subtraction: in a
                // picture 400 high, an end at y 150 lies on row 200 - 150 = 50.
                const int py = static_cast<int>(cy - e.y - dy);
                // Parts of the square beyond the picture's edge are skipped, so a working end
                // close to the border is still allowed.
                if (px >= 0 && py >= 0 && px < img.width && py < img.height) {
                    found = std::max<int>(
                        found,
                        img.pixels[(static_cast<std::size_t>(py) * static_cast<std::size_t>(img.width) +
                                    static_cast<std::size_t>(px)) *
                                       4 +
                                   3]);
                }
            }
        }
        // One nearly opaque pixel in the square is enough; faint edges or a soft shadow under
        // alpha 200 do not count.
        EXPECT_GE(found, 200) << e.file << " has nothing drawn at its working end";
    }
    // Nothing of the pimple wand and the shadow remover reaches past their tips.
    for (const ToolEnd& e : {ends[0], ends[3]}) {
        const engine::Image& img = files.image(e.file);
        const int tipColumn = static_cast<int>(img.width / 2.0 + e.x);
        for (int y = 0; y < img.height; ++y) {
            // Leaves 16 columns of margin beyond the tip. In a picture 300 wide with x = -105, the
            // tip is at column 45 and columns 0 to 28 are checked. With the tip at column 16 or
            // less there is nothing to check.
            for (int x = 0; x < tipColumn - 16; ++x) {
                // Alpha below 40 is tolerated as a faint edge. The check is fatal, so the first
                // pixel that breaks it ends the test instead of reporting every one.
                ASSERT_LT(img.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(img.width) +
                                      static_cast<std::size_t>(x)) *
                                         4 +
                                     3],
                          40)
                    << e.file << " reaches beyond its tip at column " << x;
            }
        }
    }
}

} // namespace
