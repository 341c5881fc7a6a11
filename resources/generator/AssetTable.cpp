/*
 * Builds the full list of files the generator makes: every picture, sound and particle definition,
 * with its name, role, size and the function that produces it. One function a screen or kind first
 * names its section, then adds rows through a shared builder, which stamps that section on each
 * row. Nothing is drawn or synthesised here: a row only holds a callable that runs later, after
 * the function that added it has returned. So whatever a callable captures must be a copy or must
 * outlive the table. Numbered file names come from small "%d" patterns filled by loops that count
 * from 1.
 */
#include "AssetTable.hpp"

#include "DressupArt.hpp"
#include "HomeArt.hpp"
#include "Layout.hpp"
#include "MakeupArt.hpp"
#include "ParticleArt.hpp"
#include "ParticleEffects.hpp"
#include "SceneryArt.hpp"
#include "SoundDesign.hpp"
#include "SpaArt.hpp"
#include "UiArt.hpp"
#include "activities/ActivityTable.hpp"

#include <string>

namespace lumi::assets {

namespace {

using layout::Sz;

// The format needs as many "%d" as there are numbers passed: one too many stays in the file name
// as text, and a surplus number is dropped without an error.
std::string numbered(std::string_view format, int a) {
    return AssetTable::fillNumbers(format, {a});
}

// The numbers go in from left to right, category before variant: "P3_panel_%d_%d.png" with 2 and 7
// gives "P3_panel_2_7.png".
std::string numbered(std::string_view format, int a, int b) {
    return AssetTable::fillNumbers(format, {a, b});
}

// Collects rows in the order they are added. It keeps no index and does not look for duplicates,
// so adding a file name twice gives two rows.
class TableBuilder {
public:
    std::vector<AssetEntry> entries;
    // Copied into each row as it is added, so it must be set before a group's first row; otherwise
    // the rows fall under the previous group's heading.
    std::string section;

    // The returned reference lets a caller change a field the parameters do not cover, such as the
    // anchor, which otherwise stays at the middle (0.5, 0.5). Use it at once: the next row added
    // may move the vector's storage and leave the reference dangling.
    AssetEntry& picture(std::string file, Sz size, std::string role, bool clearBorder,
                        std::function<void(Canvas&)> paint) {
        AssetEntry e;
        e.file = std::move(file);
        e.kind = AssetKind::Picture;
        e.role = std::move(role);
        e.section = section;
        e.width = size.w;
        e.height = size.h;
        e.clearBorder = clearBorder;
        e.paint = std::move(paint);
        entries.push_back(std::move(e));
        return entries.back();
    }

    void sound(std::string file, std::string role, bool loops, std::function<std::vector<float>()> synth) {
        AssetEntry e;
        e.file = std::move(file);
        e.kind = AssetKind::Sound;
        e.role = std::move(role);
        e.section = section;
        e.loops = loops;
        e.synthesise = std::move(synth);
        entries.push_back(std::move(e));
    }

    // The text is written only when the row's callable runs, and that callable refers to the
    // caller's effect rather than holding a copy. The effect passed in must therefore live as long
    // as the table's rows.
    void particles(const ParticleEffect& effect) {
        AssetEntry e;
        e.file = effect.file;
        e.kind = AssetKind::Particles;
        e.role = effect.role;
        e.section = section;
        e.texture = effect.texture;
        e.emitSeconds = effect.duration;
        e.writeText = [&effect]() { return ParticleEffects::propertyList(effect); };
        entries.push_back(std::move(e));
    }
};

// The names the makeup and dress-up screens give their categories, for the roles.
constexpr const char* kMakeupCategoryNames[AssetTable::kMakeupCategories + 1] = {
    "",     "hair",     "blush",     "eyeballs", "eyelashes", "eyeliner",
    "lips", "eyebrows", "eyeshadow", "earrings", "necklace",  "head accessory"};
// Categories count from 1, so slot 0 is blank filler. The numbering is this screen's own: the
// necklace is 5 here and 10 in the makeup names, the hair 2 here and 1 there. A name left out
// would leave a null pointer at the end, which must not be joined to a string.
constexpr const char* kDressCategoryNames[AssetTable::kDressCategories + 1] = {
    "", "outfit", "hair", "head accessory", "earrings", "necklace", "item beside the figure", "shoes"};

void home(TableBuilder& t) {
    using namespace layout;
    t.section = "splash and home";
    t.picture("Default1.png", kScreen, "splash picture, stretched over the screen", false,
              [](Canvas& c) { SceneryArt::paintSplash(c); });
    t.picture("main_background.png", kScreen, "home background", false,
              [](Canvas& c) { SceneryArt::paintHome(c); });
    // One friend's pair of pictures. Both share one size, so the eyes can shut without the rest of
    // the picture shifting.
    struct Blinker {
        const char* open;
        const char* closed;
        HomeArt::Friend who;
        Sz size;
        const char* role;
    };
    const Blinker blinkers[] = {
        {"main_eye_bg.png", "main_eye_close_bg.png", HomeArt::Friend::Girl, kHomeGirlSize,
         "the character, waving"},
        {"main_eye_bg_1.png", "main_eye_close_bg_1.png", HomeArt::Friend::Puppy, kHomePuppySize, "puppy"},
        {"main_eye_bg_2.png", "main_eye_close_bg_2.png", HomeArt::Friend::Kitten, kHomeKittenSize, "kitten"},
        {"main_eye_bg_3.png", "main_eye_close_bg_3.png", HomeArt::Friend::Bunny, kHomeBunnySize, "bunny"},
    };
    for (const Blinker& b : blinkers) {
        // Copied out of the row because the painters run after this function's local array is
        // gone; capturing the loop's reference would leave them reading dead memory.
        const HomeArt::Friend who = b.who;
        t.picture(b.open, b.size, std::string("blinking picture, eyes open: ") + b.role, true,
                  [who](Canvas& c) { HomeArt::paintFriend(c, who, true); });
        t.picture(b.closed, b.size, std::string("blinking picture, eyes shut (frame 2): ") + b.role, true,
                  [who](Canvas& c) { HomeArt::paintFriend(c, who, false); });
    }
    t.picture("button_panle.png", kButtonPanelSize, "home button panel behind the buttons", true,
              [](Canvas& c) { UiArt::paintButtonPanel(c); });
    t.picture("moreapp.png", kRoundButtonSize, "more-apps button", true,
              [](Canvas& c) { UiArt::paintMoreApps(c); });
    t.picture("sounodn.png", kRoundButtonSize, "home sound button, music on", true,
              [](Canvas& c) { UiArt::paintSpeaker(c, true); });
    t.picture("soundof.png", kRoundButtonSize, "home sound button, music off", true,
              [](Canvas& c) { UiArt::paintSpeaker(c, false); });
    t.picture("play.png", kPlaySize, "play button", true, [](Canvas& c) { UiArt::paintPlay(c); });
    const char* titles[] = {"main_title.png", "main_title_1.png", "main_title_2.png"};
    // The painter counts frames from 0 and the role from 1: f = 0 paints "main_title.png" and is
    // described as frame 1 of 3.
    for (int f = 0; f < 3; ++f) {
        t.picture(titles[f], kTitleSize, "title, frame " + std::to_string(f + 1) + " of 3", true,
                  [f](Canvas& c) { UiArt::paintTitle(c, f); });
    }
}

void selection(TableBuilder& t) {
    using namespace layout;
    t.section = "activity selection";
    t.picture("level_background.png", kScreen, "activity selection background (shown at opacity 100)", false,
              [](Canvas& c) { SceneryArt::paintLevel(c); });
    for (const Activity& activity : ActivityTable::kAll) {
        for (int frame = 0; frame < 2; ++frame) {
            const std::string file(frame == 0 ? activity.card : activity.cardBlink);
            // Only a view is captured, not the characters, so the folder's text in the activity
            // table must outlive the rows. The file name, in contrast, is copied into a string of
            // its own.
            const std::string_view folder = activity.folder;
            t.picture(file, kCardSize,
                      "activity card: " + std::string(activity.title) + ", frame " +
                          std::to_string(frame + 1) + " of 2",
                      true, [folder, frame](Canvas& c) { UiArt::paintCard(c, folder, frame); });
        }
    }
    t.picture("LevelDone_next.png", kArrowSize, "next arrow (flipped for previous); the spa's hit probe",
              true, [](Canvas& c) { UiArt::paintArrow(c); });
    t.picture("Home.png", kHomeButtonSize, "home button", true, [](Canvas& c) { UiArt::paintHome(c); });
}

void settings(TableBuilder& t) {
    using namespace layout;
    t.section = "settings panel";
    // Indexed by the button's number, so slot 0 is never read; a fifth button needs a role here as
    // well as a higher loop limit.
    static const char* const kRoles[] = {"", "settings button: opens the row",
                                         "level button: back to the cards", "music button, on",
                                         "share button"};
    for (int n = 1; n <= 4; ++n) {
        t.picture(numbered("setting_%d.png", n), kSettingSize, kRoles[n], true,
                  [n](Canvas& c) { UiArt::paintSetting(c, n, true); });
    }
    // Button 3 is the only one with an off state. Its name starts with a capital letter, unlike
    // the "setting_3.png" of the loop, and the difference matters on file systems that tell case
    // apart.
    t.picture("Setting_3_off.png", kSettingSize, "music button, off", true,
              [](Canvas& c) { UiArt::paintSetting(c, 3, false); });
}

void spa(TableBuilder& t) {
    using namespace layout;
    t.section = "spa";
    t.picture("spa_bg.png", kScreen, "spa background", false, [](Canvas& c) { SceneryArt::paintSpa(c); });
    // The anchor is a fraction of the size measured from the bottom, so 0.0 puts it on the lower
    // edge while the horizontal one stays at the middle. It is set through the returned reference
    // before another row is added.
    t.picture("Panel.png", kSpaPanelSize, "tool tray, anchored at the middle of its bottom edge", false,
              [](Canvas& c) { SpaArt::paintPanel(c); })
        .anchorY = 0.0;
    t.picture("spa_char.png", kSpaCharSize, "the character's face for the facial", false,
              [](Canvas& c) { SpaArt::paintCharacter(c); });
    t.picture("pimple.png", kPimpleSize, "pimple, seven on the face", true,
              [](Canvas& c) { SpaArt::paintPimple(c); });
    t.picture("Left_eye_sedow.png", kShadowSize, "under-eye shadow, screen left", true,
              [](Canvas& c) { SpaArt::paintShadow(c, false); });
    t.picture("Rigth_eye_Sedow.png", kShadowSize, "under-eye shadow, screen right", true,
              [](Canvas& c) { SpaArt::paintShadow(c, true); });
    // The flag follows the screen, not the character: true goes with the picture on the screen's
    // right, as for the shadows above, so the left brow is the one that passes true.
    t.picture("brow_left.png", kBrowSize, "bushy eyebrow to pluck, the character's left (screen right)", true,
              [](Canvas& c) { SpaArt::paintBushyBrow(c, true); });
    t.picture("brow_right.png", kBrowSize, "bushy eyebrow to pluck, the character's right (screen left)",
              true, [](Canvas& c) { SpaArt::paintBushyBrow(c, false); });
    for (int m = 1; m <= 3; ++m) {
        t.picture(numbered("mask_%d.png", m), kMaskSize, "face mask " + std::to_string(m), true,
                  [m](Canvas& c) { SpaArt::paintMask(c, m); });
    }
    t.picture("spa_towel.png", kTowelSize, "towel wrapped on the head", true,
              [](Canvas& c) { SpaArt::paintTowel(c); });
    t.picture("Water_Drops.png", kWaterDropsSize, "water drops on the face (steamer and drying targets)",
              true, [](Canvas& c) { SpaArt::paintWaterDrops(c); });
    t.picture("Dirt_1.png", kDirt1Size, "dirt on the nose bridge", true,
              [](Canvas& c) { SpaArt::paintDirt(c, 1); });
    t.picture("Dirt_2.png", kDirt2Size, "dirt on the nose", true, [](Canvas& c) { SpaArt::paintDirt(c, 2); });
    t.picture("right_hair_1.png", kPluckedHairSize, "a plucked hair falling", true,
              [](Canvas& c) { SpaArt::paintPluckedHair(c); });
    // The first 1 in this pattern is plain text and only the last part is filled, so tool 7 gives
    // "Spa_penal_tool_1_7.png".
    for (int n = 1; n <= AssetTable::kSpaTools; ++n) {
        t.picture(numbered("Spa_penal_tool_1_%d.png", n), kSpaIconSize,
                  "tray icon of tool " + std::to_string(n), true,
                  [n](Canvas& c) { SpaArt::paintIcon(c, n); });
    }
    for (int n = 1; n <= AssetTable::kSpaTools; ++n) {
        t.picture(numbered("use_tool_%d.png", n), SpaArt::toolSize(n, 0), SpaArt::toolRole(n, 0), true,
                  [n](Canvas& c) { SpaArt::paintTool(c, n, 0); });
        // These two tools have a second picture, state 1, beside the state 0 that every tool has.
        // The state passed to the size, the role and the painter must be the same, or the drawing
        // would not match its canvas or its description.
        if (n == 8 || n == 10) {
            t.picture(numbered("use_tool_%d_1.png", n), SpaArt::toolSize(n, 1), SpaArt::toolRole(n, 1), true,
                      [n](Canvas& c) { SpaArt::paintTool(c, n, 1); });
        }
    }
}

void makeup(TableBuilder& t) {
    using namespace layout;
    t.section = "makeup";
    t.picture("makeup_bg.png", kScreen, "makeup background", false,
              [](Canvas& c) { MakeupArt::paintBackground(c); });
    t.picture("macup_char_1.png", kMakeupCharSize, "the character's portrait, eyes see-through", false,
              [](Canvas& c) { MakeupArt::paintCharacter(c); });
    t.picture("mack_Eye_Back.png", kEyeBackSize, "whites of the eyes, under the portrait", true,
              [](Canvas& c) { MakeupArt::paintEyeBack(c); });
    t.picture("mackup_Panel.png", kMakeupBottomPanelSize, "tray behind the category buttons", false,
              [](Canvas& c) { MakeupArt::paintBottomPanel(c); });
    t.picture("makeup_side_Panal.png", kMakeupSidePanelSize, "side tray holding the scroll lists", true,
              [](Canvas& c) { MakeupArt::paintSidePanel(c); });
    for (int n = 1; n <= AssetTable::kMakeupCategories; ++n) {
        t.picture(numbered("Botam_makup_item_%d.png", n), kMakeupButtonSize,
                  std::string("category button: ") + kMakeupCategoryNames[n], true,
                  [n](Canvas& c) { MakeupArt::paintCategoryButton(c, n); });
    }
    // The category and variant are captured by value, since each painter runs long after the loop
    // has moved on.
    for (int n = 1; n <= AssetTable::kMakeupCategories; ++n) {
        for (int v = 1; v <= AssetTable::kVariants; ++v) {
            t.picture(numbered("makup_panel_%d_%d.png", n, v), kMakeupVariantSize,
                      std::string("list picture: ") + kMakeupCategoryNames[n] + " " + std::to_string(v), true,
                      [n, v](Canvas& c) { MakeupArt::paintVariantCard(c, n, v); });
        }
    }
    for (int n = 1; n <= AssetTable::kMakeupCategories; ++n) {
        for (int v = 1; v <= AssetTable::kVariants; ++v) {
            // The size depends on the category alone, so all variants of one category share a
            // canvas and can replace one another in the same place.
            t.picture(numbered("makeup_use_item_%d_%d.png", n, v), kMakeupWornSize[n],
                      std::string("worn layer: ") + kMakeupCategoryNames[n] + " " + std::to_string(v), true,
                      [n, v](Canvas& c) { MakeupArt::paintWorn(c, n, v); });
        }
    }
}

void dressup(TableBuilder& t) {
    using namespace layout;
    t.section = "dress-up";
    t.picture("ipad_dreesup_bg.png", kScreen, "dress-up background", false,
              [](Canvas& c) { DressupArt::paintBackground(c); });
    t.picture("dressup_body_1.png", kDressBodySize, "the character's whole figure", true,
              [](Canvas& c) { DressupArt::paintBody(c); });
    t.picture("dress_Side_panle.png", kDressSidePanelSize, "side tray holding the scroll lists", true,
              [](Canvas& c) { DressupArt::paintSidePanel(c); });
    for (int n = 1; n <= AssetTable::kDressCategories; ++n) {
        t.picture(numbered("down_penal_tool_%d.png", n), kDressButtonSize,
                  std::string("category button: ") + kDressCategoryNames[n], true,
                  [n](Canvas& c) { DressupArt::paintCategoryButton(c, n); });
    }
    for (int n = 1; n <= AssetTable::kDressCategories; ++n) {
        for (int v = 1; v <= AssetTable::kVariants; ++v) {
            t.picture(numbered("P3_panel_%d_%d.png", n, v), kDressVariantSize,
                      std::string("list picture: ") + kDressCategoryNames[n] + " " + std::to_string(v), true,
                      [n, v](Canvas& c) { DressupArt::paintVariantCard(c, n, v); });
        }
    }
    for (int n = 1; n <= AssetTable::kDressCategories; ++n) {
        for (int v = 1; v <= AssetTable::kVariants; ++v) {
            // Sizes are looked up by this screen's category numbers; the makeup table's sizes
            // follow another order and cannot stand in for them.
            t.picture(numbered("P3_char_item_%d_%d.png", n, v), kDressWornSize[n],
                      std::string("worn layer: ") + kDressCategoryNames[n] + " " + std::to_string(v), true,
                      [n, v](Canvas& c) { DressupArt::paintWorn(c, n, v); });
        }
    }
}

void effects(TableBuilder& t) {
    t.section = "particles";
    for (const ParticleEffect& e : ParticleEffects::all()) {
        // An own copy of the name, which the painter captures by value to know which texture to
        // draw.
        const std::string texture = e.texture;
        t.picture(texture, ParticleArt::textureSize(texture), std::string("particle picture of ") + e.file,
                  true, [texture](Canvas& c) { ParticleArt::paintTexture(c, texture); });
    }
    // A second pass, so that all the particle pictures come before the definitions that name them.
    for (const ParticleEffect& e : ParticleEffects::all()) {
        t.particles(e);
    }
}

void sounds(TableBuilder& t) {
    t.section = "sounds";
    // Passed as function addresses, so no samples are computed until a row's callable is run.
    t.sound("bg_sound.mp3", "background music, loops", true, &SoundDesign::backgroundTune);
    t.sound("title.mp3", "title jingle", false, &SoundDesign::titleJingle);
    t.sound("tap button.mp3", "tapped button", false, &SoundDesign::tap);
    t.sound("particle_sparkle.mp3", "celebration and accepted item", false, &SoundDesign::sparkle);
    t.sound("Shower.mp3", "running shower, loops while a shower tool is held", true, &SoundDesign::shower);
    t.sound("soap rub.mp3", "rubbing, at most once every 0.5 s", false, &SoundDesign::soapRub);
}

} // namespace

// Replaces each bare "%d" with the next number and copies everything else as it stands. Widths are
// not understood: "%02d" would come out unchanged.
std::string AssetTable::fillNumbers(std::string_view format, std::initializer_list<int> numbers) {
    std::string out;
    auto next = numbers.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        // The length check comes before the look at the following character, so a "%" at the very
        // end is copied rather than read past. Once the numbers run out, later "%d" are copied
        // too.
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 'd' && next != numbers.end()) {
            out += std::to_string(*next++);
            // Steps over the "d", and the loop then steps past it: in "mask_%d.png" the "%" is at
            // 5, so copying resumes at 7 with the dot.
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

// The calls' order is the order of the rows. Each group sets its own section, so groups can be
// reordered without changing what a row says.
std::vector<AssetEntry> AssetTable::build() {
    TableBuilder t;
    home(t);
    selection(t);
    settings(t);
    spa(t);
    makeup(t);
    dressup(t);
    effects(t);
    sounds(t);
    // The rows are a member of a local object, which the language does not move on return by
    // itself; without the explicit move the whole table would be copied.
    return std::move(t.entries);
}

} // namespace lumi::assets
