/*
 * Runs the spa screen, where tools dragged from a paged tray change the character's face. A touch
 * that begins turns a page or sets activeTool; each move is sent by the tool's kind to a handler
 * that places the tool and the invisible hitProbe, then works on the face parts the probe's box
 * overlaps. Progress is kept in the nodes themselves, as opacity that rises or falls and a tag
 * that marks a finished part, with a few counters beside them. A finished job clears activeTool,
 * so that the end of the touch finds nothing left to put away.
 */
#include "activities/spa/spa_View.hpp"

#include "activities/spa/SpaToolTable.hpp"
#include "activities/spa/arc4random.hpp"
#include "app/DesignSize.hpp"
#include "app/ScreenFactory.hpp"
#include "app/ScreenMetrics.hpp"
#include "engine/Actions.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/services/Log.hpp"
#include "panel/SettingPanel.hpp"

#include <algorithm>

namespace {

using Kind = SpaToolTable::Kind;

// Used for both arrows, the left one mirrored, and for the hit probe, whose box takes its size
// from this picture.
constexpr char kArrowPicture[] = "LevelDone_next.png";
// A page of the tray is one screen wide.
constexpr float kPageWidth = kDesignSize.width;

// Where the eye pads can lie: over the eye on the screen's left (slot 1) and on its right.
constexpr engine::Vec2 kEyeSlot1{262.0f, 642.0f};
constexpr engine::Vec2 kEyeSlot2{461.0f, 642.0f};
// The side of a slot's square hit area, before the ratios.
constexpr float kEyeSlotSide = 10.0f;
// The eye pads lie on this tray page, and the second piece is kept in its layer.
constexpr int kEyePadPage = 4;
// The eye pad tool: `useTool[8]` is its first piece, `secondPad` the other.
constexpr int kEyePadTool = 8;

// The drawing order, back to front (global z-orders).
namespace DrawOrder {
constexpr float kHitProbe = -300.0f;  // unseen, behind everything
constexpr float kWaterDrops = -30.0f; // behind the background
constexpr float kFaceMarks = 15.0f;   // shadows and brows on the face
constexpr float kBottomPanel = 20.0f;
constexpr float kTrayPage = 30.0f;
constexpr float kFaceMask = 30.0f;
constexpr float kToolEffects = 49.0f; // the shower's water and the steam
constexpr float kBursts = 100.0f;
constexpr float kTrayIcon = 250.0f;
constexpr float kToolAtRest = 275.0f;
constexpr float kInHand = 300.0f; // the tool in hand, the arrows, the falling hair
} // namespace DrawOrder
// Local z-orders among the layer's children: the towel over the face, the bursts over the towel.
constexpr int kTowelLocalZ = 35;
constexpr int kBurstLocalZ = 100;

// The face's targets, in design points.
constexpr int kPimpleCount = 7;
// Entry 0 belongs to pimple[1], and so on up to entry 6 for pimple[7].
constexpr engine::Vec2 kPimplePoints[kPimpleCount] = {{295.0f, 583.0f}, {300.0f, 484.0f}, {482.0f, 504.0f},
                                                      {492.0f, 585.0f}, {450.0f, 785.0f}, {334.0f, 766.0f},
                                                      {410.0f, 443.0f}};
constexpr int kDirtCount = 2;
constexpr engine::Vec2 kDirtPoints[kDirtCount] = {{366.0f, 628.0f}, {387.0f, 590.0f}};

// One row per mark. buildFace pairs the rows with the member pointers by position, so the two
// lists must keep the same order.
struct FaceMark {
    const char* member;
    const char* picture;
    engine::Vec2 point;
};
// Go by the points, not the names, for sides: shadowLeft stands at x 269 on the screen's left, but
// browLeft at x 469 on its right.
constexpr FaceMark kFaceMarks[] = {{"shadowLeft", "Left_eye_sedow.png", {269.0f, 614.0f}},
                                   {"shadowRight", "Rigth_eye_Sedow.png", {455.0f, 613.0f}},
                                   {"browLeft", "brow_left.png", {469.0f, 715.0f}},
                                   {"browRight", "brow_right.png", {263.0f, 715.0f}}};

// The effects made from a particle file: the tools' own wait parked at scale 1 and follow the
// tool; the pimple burst stands stopped where it is seen, at the mean ratio.
struct ParticleRow {
    const char* member;
    const char* file;
    bool startsParked;
    engine::Vec2 point; ///< design point, when not parked
    int localZ;
    float globalZ;
};
// The rows are matched by position with the list of members in buildEffects; a new row needs a new
// entry there at the same place.
constexpr ParticleRow kParticleRows[] = {
    {"showerParticle", "shower.plist", true, {0.0f, 0.0f}, 0, DrawOrder::kToolEffects},
    {"steamParticle", "steamWave.plist", true, {0.0f, 0.0f}, 0, DrawOrder::kToolEffects},
    {"pimpleParticle", "pimple.plist", false, {365.0f, 555.0f}, kBurstLocalZ, DrawOrder::kBursts},
};

// The hit probe and the falling hair start at this share of the mean ratio.
constexpr float kHelperShrink = 0.8f;

// Progress thresholds, in opacity: a mask rubbed up to 250 is on; a mask, a patch of water drops or
// a shadow below 26 is gone; a brow below 6 is plucked (each pluck takes 10).
constexpr std::uint8_t kMaskOnFrom = 250;
// A part that starts at 255 and loses 1 per move is at 25 after 230 moves, and the next move that
// meets it finishes the job.
constexpr std::uint8_t kGoneBelow = 26;
// From 255, 25 plucks of 10 leave a brow at 5, and the 26th pluck marks it as done.
constexpr std::uint8_t kBrowPluckedBelow = 6;
constexpr int kPluckFade = 10;
// A plucked brow counts this much of the plucker's progress; both make 10.
constexpr int kBrowShare = 5;
// The last shower of the tray (tool 9) also lifts the eye pads off.
constexpr int kPadLiftingShower = 9;

// Opacity is an engine byte. Every step saturates rather than wraps: a patch washed past zero (a
// wash broken off by a page turn leaves the dirt ahead of its fresh mask) stays at 0 instead of
// jumping back to full, until the wash of its mask parks it.
std::uint8_t raised(std::uint8_t opacity, int by) {
    // The sum is made in int before the clamp: 255 + 1 gives 256 and is cut to 255, where a byte
    // would wrap to 0.
    return static_cast<std::uint8_t>(std::min(255, static_cast<int>(opacity) + by));
}

// The difference can go below zero in int, so 5 - 10 gives -5 and is lifted to 0.
std::uint8_t lowered(std::uint8_t opacity, int by) {
    return static_cast<std::uint8_t>(std::max(0, static_cast<int>(opacity) - by));
}

void raiseOpacity(engine::Node* node, int by) {
    node->setOpacity(raised(node->getOpacity(), by));
}

void lowerOpacity(engine::Node* node, int by) {
    node->setOpacity(lowered(node->getOpacity(), by));
}

// p + (dx, dy): the offset is mapped by the ratios, the touch point is not.
engine::Vec2 offset(engine::Vec2 p, float dx, float dy) {
    return {p.x + ScreenMetrics::rx() * dx, p.y + ScreenMetrics::ry() * dy};
}

// Gives names such as "pimple[3]", which match the array element that holds the node.
std::string indexed(const char* member, int index) {
    return engine::formatString("%s[%d]", member, index);
}

engine::AudioEngine& audio() {
    return engine::Director::getInstance()->getAudio();
}

} // namespace

engine::Scene* spa_View::createScene() {
    return ScreenFactory::scene<spa_View>();
}

spa_View* spa_View::create() {
    return ScreenFactory::create<spa_View>();
}

spa_View::~spa_View() = default;

// --- building ----------------------------------------------------------------------------------

bool spa_View::init() {
    // Nothing has been built when the base class fails, so there is nothing to undo here.
    if (!ScreenLayer::init()) {
        return false;
    }
    setName("spa_View");
    listenForTouches();

    background = addPicture("background", "spa_bg.png", {384.0f, 512.0f}, true);
    addBackgroundSparkle();

    // Turning a page slides this one node, and the page layers go with it, carrying the icons, the
    // resting tools and the second eye pad.
    pageContainer = engine::Layer::create();
    pageContainer->setName("pageContainer");
    pageContainer->setPosition(ScreenMetrics::point(0.0f, 0.0f));
    pageContainer->setScale(1.0f);
    addChild(pageContainer);
    // The page layers must exist before buildTools and buildHelpers, which hang their nodes in
    // them.
    buildPages();

    bottomPanel = addPicture("bottomPanel", "Panel.png", {384.0f, -10.0f}, true);
    bottomPanel->setAnchorPoint({0.5f, 0.0f});
    bottomPanel->setGlobalZOrder(DrawOrder::kBottomPanel);

    character = addPicture("character", "spa_char.png", {380.0f, 519.0f}, true);

    // The screen opens on the first page, so the right arrow starts active and the left one
    // dimmed; turnPage ignores a dimmed arrow.
    nextArrow = addPicture("nextArrow", kArrowPicture, {708.0f, 60.0f}, false);
    nextArrow->setOpacity(kOnPage);
    nextArrow->setGlobalZOrder(DrawOrder::kInHand);

    prevArrow = addPicture("prevArrow", kArrowPicture, {60.0f, 60.0f}, false);
    prevArrow->setFlippedX(true);
    prevArrow->setOpacity(kDimmed);
    prevArrow->setGlobalZOrder(DrawOrder::kInHand);

    buildTools();
    buildFace();
    // Must follow buildFace, because the celebration burst is placed at faceMask's position.
    buildEffects();
    buildHelpers();

    settingPanel = SettingPanel::createIn(this);

    resetEyeSlots();
    return true;
}

void spa_View::buildFace() {
    // All seven pimples are added first and placed afterwards.
    for (int k = 1; k <= kPimpleCount; ++k) {
        pimple[k] = engine::Sprite::create("pimple.png");
        pimple[k]->setName(indexed("pimple", k));
        ScreenMetrics::applyRatioScale(pimple[k]);
        addChild(pimple[k]);
    }
    for (int k = 1; k <= kPimpleCount; ++k) {
        // The nodes count from 1 and the points from 0, hence k - 1.
        pimple[k]->setPosition(ScreenMetrics::point(kPimplePoints[k - 1]));
    }

    // Same order as kFaceMarks: entry m receives the node built from row m. Changing the order of
    // one list alone would put the nodes in the wrong members.
    engine::Sprite** const marks[] = {&shadowLeft, &shadowRight, &browLeft, &browRight};
    for (std::size_t m = 0; m < std::size(kFaceMarks); ++m) {
        const FaceMark& mark = kFaceMarks[m];
        *marks[m] = addPicture(mark.member, mark.picture, mark.point, true);
        (*marks[m])->setGlobalZOrder(DrawOrder::kFaceMarks);
    }

    // One sprite serves the three mask tools. The picture and point given here are those of tool
    // 1; pickToolIcons replaces them when a mask icon is touched.
    faceMask = addPicture("faceMask", "mask_1.png", {371.0f, 605.0f}, false);
    // Starts unseen and gains opacity as a mask tool rubs over it.
    faceMask->setOpacity(0);
    faceMask->setGlobalZOrder(DrawOrder::kFaceMask);

    towel = addPicture("towel", "spa_towel.png", {353.0f, 775.0f}, true);
    towel->setLocalZOrder(kTowelLocalZ);

    // Both water-drop sprites lie behind the background: their progress is felt, not seen.
    waterDrops1 = addPicture("waterDrops1", "Water_Drops.png", {371.0f, 605.0f}, false);
    waterDrops1->setGlobalZOrder(DrawOrder::kWaterDrops);
    waterDrops2 = addPicture("waterDrops2", "Water_Drops.png", {371.0f, 605.0f}, false);
    waterDrops2->setGlobalZOrder(DrawOrder::kWaterDrops);

    for (int d = 1; d <= kDirtCount; ++d) {
        dirt[d] = engine::Sprite::create(engine::formatString("Dirt_%d.png", d));
        dirt[d]->setName(indexed("dirt", d));
        ScreenMetrics::applyRatioScale(dirt[d]);
        addChild(dirt[d]);
    }
    for (int d = 1; d <= kDirtCount; ++d) {
        dirt[d]->setPosition(ScreenMetrics::point(kDirtPoints[d - 1]));
    }
}

void spa_View::buildEffects() {
    eventParticle = createCelebrationBurst();
    eventParticle->setName("eventParticle");
    // The burst is shared by several jobs. A placed pad, a plucked brow or a faded shadow moves it
    // to itself, and touching a tool icon brings it back over the mask.
    eventParticle->setPosition(faceMask->getPosition());
    addChild(eventParticle, kBurstLocalZ);
    eventParticle->setGlobalZOrder(DrawOrder::kBursts);

    // Same order as kParticleRows, so that each system lands in the member its row names.
    engine::ParticleSystem** const systems[] = {&showerParticle, &steamParticle, &pimpleParticle};
    for (std::size_t r = 0; r < std::size(kParticleRows); ++r) {
        const ParticleRow& row = kParticleRows[r];
        engine::ParticleSystem* system = engine::ParticleSystem::create(row.file);
        *systems[r] = system;
        system->setName(row.member);
        if (row.startsParked) {
            // Shower and steam are not stopped here but kept far off the screen. The move handlers
            // show them by bringing them to the tool, and parking hides them again.
            park(system);
            system->setScale(1.0f);
        } else {
            system->setPosition(ScreenMetrics::point(row.point));
            ScreenMetrics::applyMeanScale(system);
        }
        addChild(system, row.localZ);
        system->setGlobalZOrder(row.globalZ);
        if (!row.startsParked) {
            // Seen where it stands, so it waits for its first pimple.
            system->stopSystem();
        }
    }
}

void spa_View::buildHelpers() {
    const float mean = ScreenMetrics::mean();
    // A movable box for hit tests rather than a picture to look at. Each move handler sets its
    // scale and position before testing, so the reach of a tool is the size chosen there, not the
    // one given below.
    hitProbe = engine::Sprite::create(kArrowPicture);
    hitProbe->setName("hitProbe");
    park(hitProbe);
    hitProbe->setScale(kHelperShrink * mean);
    hitProbe->setGlobalZOrder(DrawOrder::kHitProbe);
    addChild(hitProbe);

    pluckedHair = engine::Sprite::create("right_hair_1.png");
    pluckedHair->setName("pluckedHair");
    // Waits far away until the first pluck; movePlucker brings it to the probe, shows it for the
    // fall and hides it at the end.
    park(pluckedHair);
    pluckedHair->setScale(kHelperShrink * mean);
    pluckedHair->setGlobalZOrder(DrawOrder::kInHand);
    addChild(pluckedHair);

    secondPad = engine::Sprite::create("use_tool_8_1.png");
    secondPad->setName("secondPad");
    secondPad->setPosition(ScreenMetrics::point(SpaToolTable::kSecondPadSpot));
    ScreenMetrics::applyMeanScale(secondPad);
    // Both pads hang in page 4's layer, so their positions are in the same coordinates and they
    // slide along with their page.
    pageLayer[kEyePadPage]->addChild(secondPad);
    secondPad->setGlobalZOrder(DrawOrder::kTrayIcon);
}

void spa_View::buildPages() {
    for (int p = 1; p <= SpaToolTable::kPageCount; ++p) {
        pageLayer[p] = engine::Layer::create();
        pageLayer[p]->setName(indexed("pageLayer", p));
        // Page p lies p - 1 screen widths to the right: page 3 starts two widths over, and comes
        // into view once the container has moved two widths left.
        pageLayer[p]->setPosition(ScreenMetrics::point(kPageWidth * static_cast<float>(p - 1), 1.0f));
        pageContainer->addChild(pageLayer[p]);
        ScreenMetrics::applyRatioScale(pageLayer[p]);
        pageLayer[p]->setGlobalZOrder(DrawOrder::kTrayPage);
    }
}

// Works in three passes: create the nodes and hang them in their pages, then place or park the
// tools, then place the icons.
void spa_View::buildTools() {
    for (int n = 1; n <= SpaToolTable::kToolCount; ++n) {
        const SpaToolTable::Tool& tool = SpaToolTable::tool(n);
        toolIcon[n] = engine::Sprite::create(engine::formatString("Spa_penal_tool_1_%d.png", n));
        toolIcon[n]->setName(indexed("toolIcon", n));
        ScreenMetrics::applyRatioScale(toolIcon[n]);
        // Starts as an icon of a page out of view; the page 1 test further down lifts the flag for
        // the icons in view.
        toolIcon[n]->setOpacity(kOffPage);

        useTool[n] = engine::Sprite::create(engine::formatString("use_tool_%d.png", n));
        useTool[n]->setName(indexed("useTool", n));
        ScreenMetrics::applyRatioScale(useTool[n]);
        // Above the icons at 250 and below kInHand at 300, so a resting tool covers its icon and
        // passes under one being dragged.
        useTool[n]->setGlobalZOrder(DrawOrder::kToolAtRest);
        // Each parking draws two random values. Adding, dropping or moving such a call shifts the
        // points that later calls get in a scripted run.
        park(useTool[n]);

        pageLayer[tool.page]->addChild(toolIcon[n]);
        pageLayer[tool.page]->addChild(useTool[n]);
        if (tool.page == 1) {
            toolIcon[n]->setOpacity(kOnPage);
        }
        toolIcon[n]->setGlobalZOrder(DrawOrder::kTrayIcon);
    }
    for (int n = 1; n <= SpaToolTable::kToolCount; ++n) {
        const SpaToolTable::Tool& tool = SpaToolTable::tool(n);
        if (tool.restsInTray) {
            useTool[n]->setPosition(ScreenMetrics::point(tool.traySpot));
        } else {
            // A second parking for the seven tools that do not rest in the tray; the other five
            // take their tray spots.
            park(useTool[n]);
        }
    }
    for (int n = 1; n <= SpaToolTable::kToolCount; ++n) {
        toolIcon[n]->setPosition(ScreenMetrics::point(SpaToolTable::tool(n).icon));
    }
}

// Puts both target points back over the eyes. moveEyePad sends a filled slot far away, so this is
// what makes an eye free again.
void spa_View::resetEyeSlots() {
    eyeSlot[1] = ScreenMetrics::point(kEyeSlot1);
    eyeSlot[2] = ScreenMetrics::point(kEyeSlot2);
}

// --- tray pages --------------------------------------------------------------------------------

void spa_View::layer_opacity() {
    for (int n = 1; n <= SpaToolTable::kToolCount; ++n) {
        toolIcon[n]->setOpacity(kOffPage);
    }
    for (int n = 1; n <= SpaToolTable::kToolCount; ++n) {
        if (SpaToolTable::isOnPage(n, pageIndex)) {
            toolIcon[n]->setOpacity(kOnPage);
        }
    }
}

// Takes off what lies loosely on the face, the pads and the mask, when a page turns. Pimples,
// brows, shadows, water drops and dirt keep their progress.
void spa_View::resetView() {
    padsPlaced = 0;
    resetEyeSlots();
    useTool[kEyePadTool]->setPosition(ScreenMetrics::point(SpaToolTable::kFirstPadSpot));
    secondPad->setPosition(ScreenMetrics::point(SpaToolTable::kSecondPadSpot));
    useTool[kEyePadTool]->setTag(kTagOff);
    // Full opacity is what lets pickUpEyePad take the piece again; a placed pad has 254.
    useTool[kEyePadTool]->setOpacity(255);
    secondPad->setTag(kTagOff);
    secondPad->setOpacity(255);
    // Opacity and tag must go back together: a mask at 0 still tagged as finished would count as
    // washed off at the shower's first contact.
    faceMask->setOpacity(0);
    faceMask->setTag(kTagOff);
}

bool spa_View::turnPage(engine::Vec2 p) {
    // The target of a slide is worked out from the container's present position, so a second step
    // begun in mid-slide would leave the tray standing between two pages.
    const bool sliding = pageContainer->getNumberOfRunningActions() != 0;
    const float pageShift = kPageWidth * ScreenMetrics::rx();
    if (nextArrow->getBoundingBox().containsPoint(p) && !sliding && nextArrow->getOpacity() == kOnPage) {
        // Changed before layer_opacity runs, which reads it to choose the icons in view.
        pageIndex += 1;
        resetView();
        // After a step forward there is a page behind, so the left arrow is active whatever it was
        // before.
        prevArrow->setOpacity(kOnPage);
        pressPulse(nextArrow);
        pageContainer->runAction(
            engine::MoveTo::create(0.5, {pageContainer->getPositionX() - pageShift, 0.0f}));
        // The last index is 5: stepping on from 4 dims the arrow, and its opacity then bars any
        // further step.
        if (pageIndex == SpaToolTable::kPageCount - 1) {
            nextArrow->setOpacity(kDimmed);
        }
        layer_opacity();
        return true;
    }
    // The mirror of the step above: the container moves right by a page width, and the left arrow
    // dims at index 0.
    if (prevArrow->getBoundingBox().containsPoint(p) && !sliding && prevArrow->getOpacity() == kOnPage) {
        pageIndex -= 1;
        resetView();
        nextArrow->setOpacity(kOnPage);
        pressPulse(prevArrow);
        pageContainer->runAction(
            engine::MoveTo::create(0.5, {pageContainer->getPositionX() + pageShift, 0.0f}));
        if (pageIndex == 0) {
            prevArrow->setOpacity(kDimmed);
        }
        layer_opacity();
        return true;
    }
    // Tells touchesBegan that no page turned, so the touch may still pick up an eye pad.
    return false;
}

// --- touches -----------------------------------------------------------------------------------

void spa_View::touchesBegan(engine::Vec2 p) {
    if (!turnPage(p)) {
        pickUpEyePad(p);
    }
    // Runs after a page turn too, by then against the flags of the new page.
    pickToolIcons(p);
}

void spa_View::pickUpEyePad(engine::Vec2 p) {
    // The pieces are tested in page 4's coordinates whatever page is in view.
    const bool sliding = pageContainer->getNumberOfRunningActions() != 0;
    // The second pad is tested first and so wins where the two overlap. A pad lying on an eye has
    // opacity 254 and cannot be picked up.
    if (secondPad->getBoundingBox().containsPoint(p) && !sliding && secondPad->getOpacity() == 255) {
        activeTool = SpaToolTable::kSecondPad;
    } else if (useTool[kEyePadTool]->getBoundingBox().containsPoint(p) && !sliding &&
               useTool[kEyePadTool]->getOpacity() == 255) {
        activeTool = kEyePadTool;
    }
}

void spa_View::pickToolIcons(engine::Vec2 p) {
    // Every icon's box is taken in its own page layer, so icons of different pages overlap here;
    // only the page flag (opacity 255) tells them apart. Overlapping picks: the last one wins.
    for (int n = 1; n <= SpaToolTable::kToolCount; ++n) {
        if (!toolIcon[n]->getBoundingBox().containsPoint(p) || toolIcon[n]->getOpacity() != kOnPage) {
            continue;
        }
        const SpaToolTable::Tool& tool = SpaToolTable::tool(n);
        // The eye pad icon puts nothing in the hand; its two pieces are taken by pickUpEyePad,
        // which also checks that they are free.
        if (tool.kind != Kind::EyePad) {
            activeTool = n;
        }
        eventParticle->setPosition(faceMask->getPosition());
        if (tool.kind == Kind::Mask) {
            // Changes the picture only, not the opacity, so a mask that is already on the face
            // stays as strong as it was.
            faceMask->setTexture(tool.maskPicture);
            faceMask->setPosition(ScreenMetrics::point(tool.maskPoint));
        } else if (tool.kind == Kind::Shower) {
            // Begins with the touch rather than with the water's first contact, and is cut off
            // when the tool is let go or finishes.
            playEffect(kShowerSound, true);
        }
    }
}

void spa_View::touchesMoved(engine::Vec2 p) {
    // Must come before the range check and the table: 100 is no tool number, and the table would
    // answer it with tool 1's entry, a mask.
    if (activeTool == SpaToolTable::kSecondPad) {
        moveEyePad(secondPad, p);
        return;
    }
    // An empty hand is 0. Without this return the table would again answer with tool 1, and a drag
    // with nothing in hand would move its mask tool.
    if (activeTool < 1 || activeTool > SpaToolTable::kToolCount) {
        return;
    }
    // Several tools can share a kind, so the number goes along to tell the handler which nodes and
    // which table row to use.
    switch (SpaToolTable::tool(activeTool).kind) {
    case Kind::Mask:
        moveMaskTool(activeTool, p);
        break;
    case Kind::Shower:
        moveShowerTool(activeTool, p);
        break;
    case Kind::Steamer:
        moveSteamer(activeTool, p);
        break;
    case Kind::Pimple:
        movePimpleTool(activeTool, p);
        break;
    case Kind::EyePad:
        moveEyePad(useTool[activeTool], p);
        break;
    case Kind::Plucker:
        movePlucker(activeTool, p);
        break;
    case Kind::ShadowRemover:
        moveShadowRemover(activeTool, p);
        break;
    case Kind::Dryer:
        moveDryer(activeTool, p);
        break;
    }
}

void spa_View::touchesEnded(engine::Vec2) {
    const int tool = activeTool;
    if (tool == SpaToolTable::kSecondPad) {
        // A pad that reached a slot has already cleared activeTool, so this glide home is for one
        // let go short of an eye.
        secondPad->runAction(engine::MoveTo::create(0.2, ScreenMetrics::point(SpaToolTable::kSecondPadSpot)));
        activeTool = 0;
        return;
    }
    // Also covers a tool that finished during the drag: its handler has put it away and set
    // activeTool to 0.
    if (tool < 1 || tool > SpaToolTable::kToolCount) {
        return;
    }
    switch (SpaToolTable::tool(tool).kind) {
    case Kind::Mask:
        // Mask tools stay visible beside their icon, so they return to their tray spot instead of
        // being parked.
        putBackInTray(tool);
        audio().stopAllEffects();
        break;
    case Kind::Shower:
        park(useTool[tool]);
        // Undoes the hiding done by moveShowerTool, which takes the icon away while the tool is in
        // the hand.
        toolIcon[tool]->setVisible(true);
        park(showerParticle);
        audio().stopAllEffects();
        break;
    case Kind::Steamer:
        park(useTool[tool]);
        toolIcon[tool]->setVisible(true);
        audio().stopAllEffects();
        park(steamParticle);
        break;
    case Kind::Dryer:
        // The rubbing sound plays on.
        putBackInTray(tool);
        break;
    case Kind::Pimple:
        park(useTool[tool]);
        toolIcon[tool]->setVisible(true);
        break;
    case Kind::EyePad:
        // Stopping short of an eye leaves tag and opacity untouched, so the pad can be picked up
        // again at once.
        useTool[tool]->runAction(
            engine::MoveTo::create(0.2, ScreenMetrics::point(SpaToolTable::kFirstPadSpot)));
        break;
    case Kind::Plucker:
    case Kind::ShadowRemover:
        park(useTool[tool]);
        toolIcon[tool]->setVisible(true);
        audio().stopAllEffects();
        break;
    }
    activeTool = 0;
}

// --- the face-cleansing tools ------------------------------------------------------------------

void spa_View::moveMaskTool(int tool, engine::Vec2 p) {
    hitProbe->setScale(0.2f * ScreenMetrics::mean());
    useTool[tool]->setPosition(p);
    hitProbe->setPosition(p);
    // A full mask is left alone, so rubbing on makes no sound and does not repeat the burst.
    if (!probeMeets(faceMask) || faceMask->getOpacity() == 255) {
        return;
    }
    playRubSound();
    if (faceMask->getOpacity() < kMaskOnFrom) {
        raiseOpacity(faceMask, 1);
        return;
    }
    faceMask->setOpacity(255);
    // This tag is what the shower looks for; a half-rubbed mask cannot be washed off.
    faceMask->setTag(kTagFinished);
    putBackInTray(tool);
    // Ends the job in mid-drag: later moves of the same touch find an empty hand and leave the
    // tool in the tray.
    activeTool = 0;
    showToolParticle();
}

void spa_View::moveShowerTool(int tool, engine::Vec2 p) {
    // The tool, its water and the probe stand at different distances from the finger. With both
    // ratios at 1, a touch at (400, 600) puts the picture at (360, 650), the water at (340, 710)
    // and the probe at (275, 601).
    useTool[tool]->setPosition(offset(p, -40.0f, 50.0f));
    showerParticle->setPosition(offset(p, -60.0f, 110.0f));
    toolIcon[tool]->setVisible(false);
    hitProbe->setScale(0.5f * ScreenMetrics::mean());
    useTool[tool]->setGlobalZOrder(DrawOrder::kInHand);
    hitProbe->setPosition(offset(p, -125.0f, 1.0f));

    // Tool 2 washes dirt[1] and tool 9 dirt[2]; tool 4 has no patch and gets a null pointer, hence
    // the checks below.
    engine::Sprite* patch = dirtOf(tool);
    if (probeMeets(faceMask) && faceMask->getTag() == kTagFinished) {
        if (faceMask->getOpacity() < kGoneBelow) {
            faceMask->setOpacity(0);
            // Back to the unfinished state, so that a mask can be rubbed on again and the shower
            // does nothing until then.
            faceMask->setTag(kTagOff);
            park(useTool[tool]);
            park(showerParticle);
            toolIcon[tool]->setVisible(true);
            showToolParticle();
            activeTool = 0;
            if (patch != nullptr) {
                // Moves the patch off the face for good, whatever opacity it had reached; nothing
                // in this screen's handlers brings it back.
                park(patch);
            }
        } else {
            lowerOpacity(faceMask, 1);
            if (patch != nullptr) {
                // Fades in step with the mask, one for one.
                lowerOpacity(patch, 1);
            }
        }
    }
    // The last shower also lifts the eye pads off, whatever state the mask is in.
    if (tool == kPadLiftingShower && activeTool == kPadLiftingShower && probeMeets(faceMask) &&
        padsPlaced != 0) {
        // The call sets padsPlaced to 0, so the following moves do not start the lift again. The
        // test of activeTool leaves out the move that has just finished the wash and put the
        // shower away.
        liftEyePads();
    }
}

void spa_View::liftEyePads() {
    // Count and slots are freed at once, while the pads are still on their way. Their opacity of
    // 254 keeps them from being picked up before they arrive.
    padsPlaced = 0;
    resetEyeSlots();
    // They can be picked up again once they are back: the fade to 255 comes at the end.
    useTool[kEyePadTool]->runAction(engine::Sequence::create(
        {engine::MoveTo::create(0.5, ScreenMetrics::point(SpaToolTable::kFirstPadSpot)),
         engine::FadeTo::create(0.0, 255)}));
    secondPad->runAction(engine::Sequence::create(
        {engine::MoveTo::create(0.5, ScreenMetrics::point(SpaToolTable::kSecondPadSpot)),
         engine::FadeTo::create(0.0, 255)}));
    // Without clearing the tags, moveEyePad would skip the slots and the pads could not be placed
    // a second time.
    useTool[kEyePadTool]->setTag(kTagOff);
    secondPad->setTag(kTagOff);
}

void spa_View::moveSteamer(int tool, engine::Vec2 p) {
    hitProbe->setScale(0.2f * ScreenMetrics::mean());
    useTool[tool]->setPosition(p);
    useTool[tool]->setGlobalZOrder(DrawOrder::kInHand);
    toolIcon[tool]->setVisible(false);
    steamParticle->setPosition(offset(p, -20.0f, 175.0f));
    // The probe sits 150 up, inside the steam rather than under the finger, so it is the steam
    // that has to reach the drops.
    hitProbe->setPosition(offset(p, -1.0f, 150.0f));
    if (!probeMeets(waterDrops1) || waterDrops1->getTag() == kTagFinished) {
        return;
    }
    playRubSound();
    if (waterDrops1->getOpacity() < kGoneBelow) {
        waterDrops1->setOpacity(0);
        // resetView does not touch this tag, so the drops stay dried after a page turn and the
        // steamer has no more effect.
        waterDrops1->setTag(kTagFinished);
        activeTool = 0;
        toolIcon[tool]->setVisible(true);
        park(steamParticle);
        park(useTool[tool]);
        showToolParticle();
    } else {
        lowerOpacity(waterDrops1, 1);
    }
}

void spa_View::moveDryer(int tool, engine::Vec2 p) {
    hitProbe->setScale(0.2f * ScreenMetrics::mean());
    useTool[tool]->setPosition(p);
    hitProbe->setPosition(p);
    if (!probeMeets(waterDrops2) || waterDrops2->getTag() == kTagFinished) {
        // Finished drops end the handler after the tool has moved, so the dryer can still be
        // dragged about without sound or burst.
        return;
    }
    playRubSound();
    if (waterDrops2->getOpacity() < kGoneBelow) {
        // The dryer has a tray spot, so it goes back there where the steamer is parked.
        putBackInTray(tool);
        toolIcon[tool]->setVisible(true);
        activeTool = 0;
        waterDrops2->setOpacity(0);
        waterDrops2->setTag(kTagFinished);
        showToolParticle();
    } else {
        lowerOpacity(waterDrops2, 1);
    }
}

// --- the detail tools --------------------------------------------------------------------------

void spa_View::movePimpleTool(int tool, engine::Vec2 p) {
    useTool[tool]->setPosition(p);
    useTool[tool]->setGlobalZOrder(DrawOrder::kInHand);
    toolIcon[tool]->setVisible(false);
    hitProbe->setScale(0.1f * ScreenMetrics::mean());
    // The touch's y is scaled and the 8 is not: the probe sits at the tool's tip.
    hitProbe->setPosition(p.x - 105.0f * ScreenMetrics::rx(), ScreenMetrics::ry() * p.y - 8.0f);
    // With both ratios at 1, a touch at (400, 600) puts the probe at (295, 592), next to pimple 1
    // at (295, 583). One move can take off more than one pimple if the box meets several.
    for (int k = 1; k <= kPimpleCount; ++k) {
        if (probeMeets(pimple[k]) && pimple[k]->getTag() != kTagFinished) {
            // The node stays where it is, merely unseen, so the tag is what keeps a pimple from
            // being counted twice.
            pimple[k]->setTag(kTagFinished);
            pimple[k]->setOpacity(0);
            pimpleParticle->setPosition(pimple[k]->getPosition());
            pimple_partical();
            pimplesRemoved += 1;
        }
    }
    // The count survives page turns. Once it stands at 8 the tool can still be picked up and
    // dragged, but it finishes nothing.
    if (pimplesRemoved == kPimpleCount) {
        // Counted one past the last, so that the tool is put away once.
        pimplesRemoved = kPimpleCount + 1;
        activeTool = 0;
        park(useTool[tool]);
        toolIcon[tool]->setVisible(true);
        showToolParticle();
    }
}

// Serves both pieces: the caller passes useTool[8] or secondPad, and either may land on either
// eye.
void spa_View::moveEyePad(engine::Sprite* piece, engine::Vec2 p) {
    piece->setPosition(p);
    hitProbe->setScale(0.1f * ScreenMetrics::mean());
    piece->setGlobalZOrder(DrawOrder::kInHand);
    hitProbe->setPosition(p);
    for (int s = 1; s <= 2; ++s) {
        // The tag set on landing also stops the same piece from taking the second slot later in
        // this loop.
        if (!probeMeets(eyeSlotArea(s)) || piece->getTag() == kTagFinished) {
            continue;
        }
        activeTool = 0;
        piece->setPosition(eyeSlot[s]);
        piece->setTag(kTagFinished);
        // One below full looks the same but makes pickUpEyePad refuse the piece while it lies on
        // the eye.
        piece->setOpacity(254);
        padsPlaced += 1;
        eventParticle->setPosition(eyeSlot[s]);
        // Moves the filled slot out of the probe's reach, so the other pad has to go to the other
        // eye. It must come after the lines that still read the slot's point.
        eyeSlot[s] = parkedPoint();
        showToolParticle();
    }
}

void spa_View::movePlucker(int tool, engine::Vec2 p) {
    useTool[tool]->setPosition(offset(p, 40.0f, 1.0f));
    toolIcon[tool]->setVisible(false);
    useTool[tool]->setGlobalZOrder(DrawOrder::kInHand);
    hitProbe->setScale(0.1f * ScreenMetrics::mean());
    // As for the pimple tool: y scaled, the 5 units up not.
    hitProbe->setPosition(p.x + 120.0f * ScreenMetrics::rx(), ScreenMetrics::ry() * p.y + 5.0f);
    for (engine::Sprite* brow : {browLeft, browRight}) {
        // Once one brow is plucked the lock is set, so the other is skipped in the same move, and
        // nothing more is plucked for 0.4 s. The 26 plucks of a brow therefore take at least 10 s.
        if (!probeMeets(brow) || brow->getTag() == kTagFinished || pluckBusy) {
            continue;
        }
        // One hair falls per pluck. The fall of the one before is cut short, so that its hide
        // cannot swallow the new hair halfway down.
        const engine::Vec2 from = hitProbe->getPosition();
        pluckedHair->stopAllActions();
        pluckedHair->setPosition(from);
        pluckedHair->runAction(engine::Sequence::create(
            {engine::Show::create(),
             engine::MoveTo::create(0.5, {from.x, from.y - 100.0f * ScreenMetrics::ry()}),
             engine::Hide::create()}));
        if (brow->getOpacity() < kBrowPluckedBelow) {
            // The brow keeps its last faint opacity, 5 when it began at 255; the tag alone says it
            // is done.
            brow->setTag(kTagFinished);
            eventParticle->setPosition(brow->getPosition());
            browProgress += kBrowShare;
            showToolParticle();
        } else {
            lowerOpacity(brow, kPluckFade);
        }
        // Shows the second plucker picture at the moment of the pluck; the sequence below brings
        // the usual one back after 0.2 s.
        useTool[tool]->setTexture("use_tool_10_1.png");
        setPluckLock();
        // A single frame of 0.1 s. With the delay this ends after 0.3 s, before the 0.4 s lock
        // opens, so the picture is back before the next pluck changes it.
        engine::Animation* closing = engine::Animation::create({"use_tool_10.png"}, 0.1);
        useTool[tool]->runAction(
            engine::Sequence::create({engine::DelayTime::create(0.2), engine::Animate::create(closing)}));
    }
    if (browProgress == 2 * kBrowShare) {
        // Counted one past both, so that the tool is put away once.
        browProgress = 2 * kBrowShare + 1;
        park(useTool[tool]);
        toolIcon[tool]->setVisible(true);
        activeTool = 0;
    }
}

void spa_View::moveShadowRemover(int tool, engine::Vec2 p) {
    useTool[tool]->setPosition(p);
    useTool[tool]->setGlobalZOrder(DrawOrder::kInHand);
    toolIcon[tool]->setVisible(false);
    hitProbe->setScale(0.1f * ScreenMetrics::mean());
    hitProbe->setPosition(offset(p, -90.0f, 10.0f));
    // Both shadows are tested on each move, so a probe that meets the two fades them together.
    for (engine::Sprite* shadow : {shadowLeft, shadowRight}) {
        if (!probeMeets(shadow) || shadow->getTag() == kTagFinished) {
            continue;
        }
        if (shadow->getOpacity() < kGoneBelow) {
            shadow->setOpacity(0);
            shadow->setTag(kTagFinished);
            eventParticle->setPosition(shadow->getPosition());
            showToolParticle();
        } else {
            lowerOpacity(shadow, 1);
        }
    }
    // Tested on the tags, not on a counter, so a remover picked up after both are gone is put away
    // again at its first move.
    if (shadowLeft->getTag() == kTagFinished && shadowRight->getTag() == kTagFinished) {
        activeTool = 0;
        toolIcon[tool]->setVisible(true);
        park(useTool[tool]);
    }
}

// --- effects and locks -------------------------------------------------------------------------

void spa_View::showToolParticle() {
    // Must come before the sparkle: it silences the rubbing or the shower, and in the other order
    // would cut the sparkle too.
    audio().stopAllEffects();
    playEffect(kSparkleSound);
    // Restarts the burst at its present position, so callers that want it elsewhere move it first.
    eventParticle->resetSystem();
}

// Unlike showToolParticle, this leaves other sounds playing and uses a burst of its own, so each
// pimple is marked where it was.
void spa_View::pimple_partical() {
    playEffect(kSparkleSound);
    pimpleParticle->resetSystem();
}

// The timer's end of the lock set by playRubSound; it plays nothing itself.
void spa_View::rub_Sound() {
    rubSoundBusy = false;
}

// The timer's end of the pluck lock; the tool's picture is changed elsewhere, in movePlucker.
void spa_View::textur_chnge() {
    pluckBusy = false;
}

void spa_View::playRubSound() {
    if (rubSoundBusy) {
        return;
    }
    // Handlers call this on each move that rubs, so the flag thins the calls to one sound per half
    // second.
    rubSoundBusy = true;
    playEffect(kRubSound);
    scheduleOnce([this] { rub_Sound(); }, 0.5, kRubSoundKey);
}

void spa_View::setPluckLock() {
    // Set before the timer starts and read by the brow loop in the same move, which is how the
    // second brow is held back.
    pluckBusy = true;
    scheduleOnce([this] { textur_chnge(); }, 0.4, kPluckLockKey);
}

// --- geometry ----------------------------------------------------------------------------------

bool spa_View::probeMeets(const engine::Node* target) const {
    // Compares plain boxes, so transparent corners count as hits. Each box is in its own parent's
    // coordinates and is not converted, so a target should share the probe's parent.
    return hitProbe->getBoundingBox().intersectsRect(target->getBoundingBox());
}

bool spa_View::probeMeets(const engine::Rect& area) const {
    return hitProbe->getBoundingBox().intersectsRect(area);
}

engine::Rect spa_View::eyeSlotArea(int slot) const {
    // Built afresh from eyeSlot on each call, so it follows a slot that has been parked or reset.
    return {eyeSlot[slot], {kEyeSlotSide * ScreenMetrics::rx(), kEyeSlotSide * ScreenMetrics::ry()}};
}

engine::Vec2 spa_View::parkedPoint() {
    // Two draws in a fixed order, x first. A pair ending in 345 and 007 gives (9345, 9007); both
    // coordinates lie from 9000 to 9999, far beyond the face.
    const std::uint32_t a = spa::arc4random();
    const std::uint32_t b = spa::arc4random();
    return {9000.0f + static_cast<float>(a % 1000u), 9000.0f + static_cast<float>(b % 1000u)};
}

void spa_View::park(engine::Node* node) {
    // Changes the position only: opacity, tag and running actions stay as they are.
    node->setPosition(parkedPoint());
}

void spa_View::putBackInTray(int tool) {
    // Meant for tools that rest in the tray, as the callers' masks and dryer do; other rows hold
    // just a placeholder point.
    useTool[tool]->setPosition(ScreenMetrics::point(SpaToolTable::tool(tool).traySpot));
}

engine::Sprite* spa_View::dirtOf(int tool) const {
    const int patch = SpaToolTable::tool(tool).dirt;
    // 0 stands for no patch and must not be used as an index, since the patches are built from 1.
    return patch == 0 ? nullptr : dirt[patch];
}

std::vector<std::pair<std::string, int>> spa_View::dumpFields() const {
    // The two locks are written as 1 or 0 because the dump carries integers.
    return {{"activeTool", activeTool},         {"pageIndex", pageIndex},
            {"pimplesRemoved", pimplesRemoved}, {"browProgress", browProgress},
            {"padsPlaced", padsPlaced},         {"rubSoundBusy", rubSoundBusy ? 1 : 0},
            {"pluckBusy", pluckBusy ? 1 : 0}};
}
