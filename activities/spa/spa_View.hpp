#pragma once
// The spa facial. The character's face shows its blemishes (seven pimples, two dirt patches, two
// under-eye shadows, two eyebrows to thin out); twelve treatment tools lie on a six-page tray
// along the bottom edge. The child drags a tool over the face and every move on which the tool's
// hit area meets a target takes one step of that target's progress.
//
// Progress lives in the face sprites themselves: opacity is the amount done, tag 10 marks a
// finished target and tag 100 a mask that is off or pads back in the tray. Three counters count
// what comes in numbers (pimples, eyebrows, pads). The treatment never ends: the child leaves
// through the settings panel.
//
// Hit area: `hitProbe`, an unseen sprite of "LevelDone_next.png" drawn behind everything, is
// scaled and placed near the finger by each tool; its bounding box meeting a target's (edges
// included) is a hit. An offset p + (dx, dy) is (p.x + rx * dx, p.y + ry * dy): the offset is
// mapped by the ratios, the touch point is not.
//
// Parking: a node not in use is moved to (9000 + a mod 1000, 9000 + b mod 1000), a and b drawn
// from spa::arc4random (the engine's seeded source), far outside the screen.
//
// Every node kept here is named after its member ("useTool[8]", "pimple[4]", "faceMask", ...) and
// the layer itself "spa_View", so tests and the automation dump find them by name.

#include "app/ScreenLayer.hpp"
#include "engine/scene/Geometry.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Layer;
class ParticleSystem;
class Scene;
class Sprite;
} // namespace engine

class SettingPanel;

class spa_View : public ScreenLayer {
public:
    /// Tags that carry progress on the face sprites.
    static constexpr int kTagFinished = 10;
    static constexpr int kTagOff = 100;
    /// Opacity flags of the tray: an icon at 255 is on the page in view, 254 on another page; an
    /// arrow at 150 is dimmed.
    static constexpr std::uint8_t kOnPage = 255;
    static constexpr std::uint8_t kOffPage = 254;
    static constexpr std::uint8_t kDimmed = 150;

    /// Sounds and keys of the run-once callbacks.
    static constexpr char kShowerSound[] = "Shower.mp3";
    static constexpr char kRubSound[] = "soap rub.mp3";
    static constexpr char kSparkleSound[] = "particle_sparkle.mp3";
    static constexpr char kRubSoundKey[] = "rub_Sound";
    static constexpr char kPluckLockKey[] = "resetsoundTag";

    /// The scene factory: a new scene holding a new spa screen (what the carousel's spa card opens
    /// through a 1.0 s fade).
    static engine::Scene* createScene();
    /// The create-and-initialise factory: autoreleased, or nullptr when the layer cannot be made.
    static spa_View* create();

    ~spa_View() override;
    bool init() override;

    /// Marks the icons of the page in view (255) and all others (254).
    void layer_opacity();
    /// Takes the face mask off and returns both eye pads to their tray spots on page 4.
    void resetView();
    /// A target or a tool finished: silences every playing effect (the looping shower too), plays
    /// the sparkle and restarts the celebration burst where it stands.
    void showToolParticle();
    /// A pimple came off: the sparkle (other effects keep playing) and the pimple burst.
    void pimple_partical();
    /// Run-once: the rubbing sound may start again.
    void rub_Sound();
    /// Run-once: an eyebrow may be plucked again.
    void textur_chnge();

    // What the touch handling has done so far (tests and the automation dump read these).
    int getActiveTool() const { return activeTool; }
    int getPageIndex() const { return pageIndex; }
    int getPimplesRemoved() const { return pimplesRemoved; }
    int getBrowProgress() const { return browProgress; }
    int getPadsPlaced() const { return padsPlaced; }
    bool isRubSoundBusy() const { return rubSoundBusy; }
    bool isPluckBusy() const { return pluckBusy; }
    /// Slot 1 (over the eye on the screen's left) or 2; a slot holding a pad is parked.
    engine::Vec2 getEyeSlot(int slot) const { return eyeSlot[slot == 2 ? 2 : 1]; }
    SettingPanel* getSettingPanel() const { return settingPanel; }

    /// The flags and counters under their member names, in a fixed order, for the runner's dump:
    /// activeTool, pageIndex, pimplesRemoved, browProgress, padsPlaced, rubSoundBusy, pluckBusy.
    std::vector<std::pair<std::string, int>> dumpFields() const override;

protected:
    void touchesBegan(engine::Vec2 point) override;
    void touchesMoved(engine::Vec2 point) override;
    void touchesEnded(engine::Vec2 point) override;

private:
    friend class ScreenFactory;
    spa_View() = default;

    // Building.
    void buildPages();
    void buildTools();
    void buildFace();
    void buildEffects();
    /// The hit probe, the falling hair and the second eye pad.
    void buildHelpers();
    void resetEyeSlots();

    // Touch began.
    bool turnPage(engine::Vec2 p);
    void pickUpEyePad(engine::Vec2 p);
    void pickToolIcons(engine::Vec2 p);

    // Touch moved, one branch per kind of tool.
    void moveMaskTool(int tool, engine::Vec2 p);
    void moveShowerTool(int tool, engine::Vec2 p);
    void moveSteamer(int tool, engine::Vec2 p);
    void moveDryer(int tool, engine::Vec2 p);
    void movePimpleTool(int tool, engine::Vec2 p);
    void moveEyePad(engine::Sprite* piece, engine::Vec2 p);
    void movePlucker(int tool, engine::Vec2 p);
    void moveShadowRemover(int tool, engine::Vec2 p);
    void liftEyePads();

    // Shared steps.
    void playRubSound();
    void setPluckLock();
    bool probeMeets(const engine::Node* target) const;
    bool probeMeets(const engine::Rect& area) const;
    engine::Rect eyeSlotArea(int slot) const;
    /// A fresh parking point (draws x first, then y).
    static engine::Vec2 parkedPoint();
    static void park(engine::Node* node);
    /// The tool picture back at its tray spot, at once.
    void putBackInTray(int tool);
    engine::Sprite* dirtOf(int tool) const;

    // Members, in the screen's order. Arrays run from 1: index 0 stays empty.
    SettingPanel* settingPanel = nullptr;
    engine::Vec2 eyeSlot[3];
    engine::Sprite* background = nullptr;
    engine::Sprite* bottomPanel = nullptr;
    engine::Sprite* character = nullptr;
    engine::Sprite* nextArrow = nullptr;
    engine::Sprite* prevArrow = nullptr;
    engine::Sprite* toolIcon[13] = {};
    engine::Sprite* pimple[8] = {};
    engine::Sprite* faceMask = nullptr;
    engine::Sprite* browLeft = nullptr;
    engine::Sprite* browRight = nullptr;
    engine::Sprite* dirt[3] = {};
    engine::Sprite* useTool[13] = {};
    engine::Sprite* hitProbe = nullptr;
    engine::Sprite* waterDrops1 = nullptr;
    engine::Sprite* secondPad = nullptr;
    engine::Sprite* waterDrops2 = nullptr;
    engine::Sprite* pluckedHair = nullptr;
    engine::Sprite* towel = nullptr;
    engine::Sprite* shadowLeft = nullptr;
    engine::Sprite* shadowRight = nullptr;
    bool rubSoundBusy = false;
    bool pluckBusy = false;
    engine::Layer* pageContainer = nullptr;
    engine::Layer* pageLayer[7] = {};
    int pageIndex = 0;
    int activeTool = 0;
    int pimplesRemoved = 0;
    int browProgress = 0;
    int padsPlaced = 0;
    engine::ParticleSystem* eventParticle = nullptr;
    engine::ParticleSystem* pimpleParticle = nullptr;
    engine::ParticleSystem* showerParticle = nullptr;
    engine::ParticleSystem* steamParticle = nullptr;
};
